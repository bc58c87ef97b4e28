#include "recio/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "recio/run_state.h"

namespace recio {

namespace {

// The bytes that a text keeps as they are: printable ASCII but " and \.
constexpr std::array<bool, 256> plainBytes = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x7F; ++c) t[c] = c != '"' && c != '\\';
  return t;
}();

constexpr char hexDigits[] = "0123456789abcdef";

// Blanks for the deepest indentation.
constexpr std::string_view blanks = "                ";

// The most characters of an i32: a sign and ten digits.
constexpr std::size_t numberRoom = 11;

}  // namespace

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

void JsonWriter::separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  Level& l = levels_[depth_ - 1];
  if (!l.empty) console_.put(',');
  if (l.layout == Layout::Lines) {
    console_.put('\n');
    put(blanks.substr(0, 2 * static_cast<std::size_t>(depth_)));
  } else if (!l.empty) {
    console_.put(' ');
  }
  l.empty = false;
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
    console_.put('\n');
    put(blanks.substr(0, 2 * static_cast<std::size_t>(depth_)));
  }
  console_.put(bracket);
}

void JsonWriter::key(std::string_view name) {
  separate();
  char* p = console_.room(name.size() + 4);
  *p++ = '"';
  p = std::copy(name.begin(), name.end(), p);
  *p++ = '"';
  *p++ = ':';
  *p++ = ' ';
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

void JsonWriter::number(i32 value) {
  separate();
  char* p = console_.room(numberRoom);
  console_.filled(std::to_chars(p, p + numberRoom, value).ptr);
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
    char* p = console_.room(n * (numberRoom + 2));
    for (const T v : values.first(n)) {
      if (!first) {
        *p++ = ',';
        *p++ = ' ';
      }
      first = false;
      p = std::to_chars(p, p + numberRoom, static_cast<i32>(v)).ptr;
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

void JsonWriter::text(const char* bytes, std::size_t n) {
  separate();
  console_.put('"');
  // Each byte takes at most the six characters of \u00XX.
  constexpr std::size_t chunk = 1024;
  while (n > 0) {
    const std::size_t k = std::min(n, chunk);
    char* p = console_.room(6 * k);
    for (std::size_t i = 0; i < k; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (plainBytes[c]) {
        *p++ = static_cast<char>(c);
      } else if (c == '"' || c == '\\') {
        *p++ = '\\';
        *p++ = static_cast<char>(c);
      } else {
        p = std::copy_n("\\u00", 4, p);
        *p++ = hexDigits[c >> 4];
        *p++ = hexDigits[c & 0xF];
      }
    }
    console_.filled(p);
    bytes += k;
    n -= k;
  }
  console_.put('"');
}

void JsonWriter::null() {
  separate();
  put("null");
}

}  // namespace recio
