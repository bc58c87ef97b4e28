#include "frame/json_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace frame {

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

// The bytes of x that do not stand as they are in a text: those below a
// blank, those from 0x7F up, a quote and a backslash. Each test can only err
// towards "needs an escape".
constexpr std::uint64_t escaped(std::uint64_t x) {
  return recio::detail::wordOutside(x, 0x20, 0x7E) | recio::detail::wordEqual(x, '"') |
         recio::detail::wordEqual(x, '\\');
}

}  // namespace

char* detail::putJsonText(char* p, const char* bytes, std::size_t n) {
  *p++ = '"';
  // Sixteen bytes at a time, then eight, as they are while none of them
  // needs an escape (a text of words is mostly such bytes); from the first
  // that hold one, byte by byte, as a text with bytes to escape tends to hold
  // many.
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const std::uint64_t x = recio::detail::loadWord(bytes + i);
    const std::uint64_t y = recio::detail::loadWord(bytes + i + 8);
    if ((escaped(x) | escaped(y)) != 0) break;
    std::memcpy(p, bytes + i, 16);
    p += 16;
  }
  if (i + 8 <= n) {
    const std::uint64_t x = recio::detail::loadWord(bytes + i);
    if (escaped(x) == 0) {
      std::memcpy(p, &x, 8);
      p += 8;
      i += 8;
    }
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

void jsonMisuse(const char* what) {
  throw std::logic_error(std::string("JSON document: ") + what);
}

JsonWriter::JsonWriter(std::string_view schema, i32 version) : console_(recio::theConsole) {
  open(Kind::Object, Layout::Lines);
  member("schema");
  text(schema.data(), schema.size());
  member("version");
  number(version);
}

void JsonWriter::end() {
  if constexpr (jsonChecks) {
    if (depth_ != 1 || afterName_) jsonMisuse("the document ends inside a container");
  }
  shut();
  console_.put('\n');
}

void JsonWriter::open(Kind kind, Layout layout) {
  char* p;
  if (depth_ == 0) {
    p = console_.room(1);
  } else {
    if constexpr (jsonChecks) {
      if (depth_ == maxDepth) jsonMisuse("containers nested deeper than the writer's stack");
    }
    p = start(1);
    // Inside a container of one line everything stays on that line.
    if (levels_[depth_ - 1].layout == Layout::Inline) layout = Layout::Inline;
  }
  *p = kind == Kind::Object ? '{' : '[';
  console_.filled(p + 1);
  levels_[depth_++] = {kind, layout, true};
}

void JsonWriter::close(Kind kind) {
  if constexpr (jsonChecks) {
    if (depth_ < 2 || levels_[depth_ - 1].kind != kind) {
      jsonMisuse("a container closed that is not the innermost open one");
    }
    if (afterName_) jsonMisuse("a member's name without its value");
  }
  shut();
}

void JsonWriter::shut() {
  const Level l = levels_[--depth_];
  if (l.layout == Layout::Lines && !l.empty) {
    console_.put(lineStart + 1, 1 + 2 * static_cast<std::size_t>(depth_));
  }
  console_.put(l.kind == Kind::Object ? '}' : ']');
}

void JsonWriter::member(std::string_view name) {
  if constexpr (jsonChecks) {
    if (depth_ == 0 || levels_[depth_ - 1].kind != Kind::Object) {
      jsonMisuse("a member outside an object");
    }
    if (afterName_) jsonMisuse("a member's name without its value");
  }
  char* p = separate(levels_[depth_ - 1], name.size() + 4);
  *p++ = '"';
  p = std::copy(name.begin(), name.end(), p);
  std::memcpy(p, "\": ", 3);
  console_.filled(p + 3);
  afterName_ = true;
}

template <class T>
void JsonWriter::putNumbers(std::span<const T> values) {
  // Room for a chunk of values at a time, each with its ", ", and the
  // brackets.
  constexpr std::size_t chunk = 1024;
  constexpr std::size_t each = decimalRoom + 2;
  std::size_t n = std::min(values.size(), chunk);
  char* p = start(2 + n * each);
  *p++ = '[';
  for (bool first = true;;) {
    for (const T v : values.first(n)) {
      if (!first) {
        std::memcpy(p, ", ", 2);
        p += 2;
      }
      first = false;
      p = putDecimal(p, v);
    }
    values = values.subspan(n);
    if (values.empty()) break;
    console_.filled(p);
    n = std::min(values.size(), chunk);
    p = console_.room(1 + n * each);
  }
  *p++ = ']';
  console_.filled(p);
}

void JsonWriter::numbers(std::span<const i16> values) {
  putNumbers(values);
}

void JsonWriter::numbers(std::span<const i32> values) {
  putNumbers(values);
}

void JsonWriter::null() {
  char* p = start(4);
  std::memcpy(p, "null", 4);
  console_.filled(p + 4);
}

}  // namespace frame
