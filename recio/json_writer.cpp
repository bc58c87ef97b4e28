#include "recio/json_writer.h"

#include <algorithm>
#include <array>

#include "recio/run_state.h"

namespace recio {

namespace {

// What each byte of a text becomes, in the first `size` of its six
// characters: printable ASCII itself, a quote or a backslash after a
// backslash, every other byte \u00XX. Each byte is put as all six, the next
// one overwriting the rest, so that no byte takes a branch.
struct Escape {
  char bytes[7];
  std::uint8_t size;
};
static_assert(sizeof(Escape) == 8);
constexpr std::array<Escape, 256> escapes = [] {
  constexpr char hexDigits[] = "0123456789abcdef";
  std::array<Escape, 256> t{};
  for (int c = 0; c < 256; ++c) {
    Escape& e = t[c];
    if (c == '"' || c == '\\') {
      e.bytes[0] = '\\';
      e.bytes[1] = static_cast<char>(c);
      e.size = 2;
    } else if (c >= 0x20 && c < 0x7F) {
      e.bytes[0] = static_cast<char>(c);
      e.size = 1;
    } else {
      const char u[] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0xF]};
      for (int i = 0; i < 6; ++i) e.bytes[i] = u[i];
      e.size = 6;
    }
  }
  return t;
}();

// Whether all eight bytes of x stand as they are in a text: none below a
// blank, none from 0x7F up, no quote and no backslash. Each test can only
// err towards "needs an escape".
constexpr bool plainWord(std::uint64_t x) {
  return (detail::wordControls(x) | detail::wordFromDelete(x) | detail::wordEqual(x, '"') |
          detail::wordEqual(x, '\\')) == 0;
}

}  // namespace

char* putJsonText(char* p, const char* bytes, std::size_t n) {
  *p++ = '"';
  // Eight bytes at a time as they are while none of them needs an escape (a
  // text of words is mostly such bytes); from the first eight that hold one,
  // byte by byte, as a text with bytes to escape tends to hold many.
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, bytes + i, 8);
    if (!plainWord(x)) break;
    std::memcpy(p, &x, 8);
    p += 8;
  }
  if (i < n) {
    // Every byte but the last is put as its whole entry, eight bytes in one
    // copy, of which the next byte's form overwrites what lies beyond this
    // one's: the room of six for each byte covers those two more, and the
    // last byte puts only its six. Two bytes go in one round of the loop.
    const auto put = [&p](char c) {
      const Escape& e = escapes[static_cast<unsigned char>(c)];
      std::memcpy(p, &e, sizeof e);
      p += e.size;
    };
    for (; i + 2 < n; i += 2) {
      put(bytes[i]);
      put(bytes[i + 1]);
    }
    if (i + 1 < n) put(bytes[i]);
    const Escape& e = escapes[static_cast<unsigned char>(bytes[n - 1])];
    std::memcpy(p, e.bytes, 6);
    p += e.size;
  }
  *p++ = '"';
  return p;
}

JsonWriter::JsonWriter(std::string_view schema, i32 version) : console_(runState().console) {
  open('{', Layout::Lines);
  key("schema");
  text(schema.data(), schema.size());
  key("version");
  number(version);
}

void JsonWriter::end() {
  close('}');
  console_.put('\n');
}

void JsonWriter::open(char bracket, Layout layout) {
  if (depth_ > 0) {
    separate();
    // Inside a container of one line everything stays on that line.
    if (levels_[depth_ - 1].layout == Layout::Inline) layout = Layout::Inline;
  }
  console_.put(bracket);
  levels_[depth_++] = {layout, true};
}

void JsonWriter::close(char bracket) {
  const Level l = levels_[--depth_];
  if (l.layout == Layout::Lines && !l.empty) {
    console_.put(lineStart + 1, 1 + 2 * static_cast<std::size_t>(depth_));
  }
  console_.put(bracket);
}

void JsonWriter::key(std::string_view name) {
  separate();
  char* p = console_.room(name.size() + 4);
  *p++ = '"';
  p = std::copy(name.begin(), name.end(), p);
  p = putJsonLiteral(p, "\": ");
  console_.filled(p);
  afterKey_ = true;
}

void JsonWriter::beginObject(Layout layout) {
  open('{', layout);
}

void JsonWriter::endObject() {
  close('}');
}

void JsonWriter::beginArray(Layout layout) {
  open('[', layout);
}

void JsonWriter::endArray() {
  close(']');
}

template <class T>
void JsonWriter::putNumbers(std::span<const T> values) {
  separate();
  console_.put('[');
  // Room for a chunk of values at a time, each with its ", ".
  constexpr std::size_t chunk = 1024;
  bool first = true;
  while (!values.empty()) {
    const std::size_t n = std::min(values.size(), chunk);
    char* p = console_.room(n * (jsonNumberRoom + 2));
    for (const T v : values.first(n)) {
      if (!first) p = putJsonLiteral(p, ", ");
      first = false;
      p = putJsonNumber(p, v);
    }
    console_.filled(p);
    values = values.subspan(n);
  }
  console_.put(']');
}

void JsonWriter::numbers(std::span<const i16> values) {
  putNumbers(values);
}

void JsonWriter::numbers(std::span<const i32> values) {
  putNumbers(values);
}

void JsonWriter::null() {
  separate();
  console_.put("null", 4);
}

}  // namespace recio
