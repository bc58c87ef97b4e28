// The JSON document that a run writes on standard output in place of its
// listing: one object, indented, with the containers that hold records laid
// out one element to a line and each record on one line, LF line ends and a
// final newline, so that two documents compare record by record. Every byte
// goes through the console's buffer like a listing's, but as the document's
// own bytes: no carriage control, and no console line left open for the end
// of the run to close. Nothing is allocated per value.
//
// A program says what the document holds (members, objects, arrays,
// numbers, texts, null, and records: objects on one line whose member names
// are constants); the writer alone puts the punctuation, the line breaks and
// indentation and the escapes, and asks the console for the room that each
// value can take. Built with FRAME_JSON_CHECKS (debug builds and the tests),
// it refuses a document that is not well formed as it is written, with
// std::logic_error: a member outside an object, a value in an object without
// its name, a container closed that is not the innermost, containers nested
// deeper than its stack.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "recio/console.h"
#include "recio/decimal.h"
#include "recio/types.h"

namespace frame {

using recio::Console;
using recio::decimalRoom;
using recio::i16;
using recio::i32;
using recio::putDecimal;
using recio::Text;

#ifdef FRAME_JSON_CHECKS
inline constexpr bool jsonChecks = true;
#else
inline constexpr bool jsonChecks = false;
#endif

// Stops a document that would not be well formed (with FRAME_JSON_CHECKS).
[[noreturn]] void jsonMisuse(const char* what);

// The name of a record's member, as a template argument: a plain name of the
// system's own, which stands in the document as it is.
template <std::size_t N>
struct JsonName {
  char chars[N]{};
  consteval JsonName(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      const char c = s[i];
      if (i + 1 < N && (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')) {
        jsonMisuse("a member's name is plain printable characters");
      }
      chars[i] = c;
    }
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

namespace detail {

// What a record puts before each of its values ("{\"name\": " before the
// first, ", \"name\": " before the others) and after the last ("}"), one
// after another, with where each starts.
template <JsonName... Names>
struct RecordText {
  static constexpr std::size_t members = sizeof...(Names);
  static constexpr std::size_t size = (... + (Names.view().size() + 6));
  std::array<char, size> chars{};
  std::array<std::size_t, members + 2> starts{};

  consteval RecordText() {
    const std::string_view names[] = {Names.view()...};
    std::size_t at = 0;
    const auto put = [&](std::string_view s) {
      for (const char c : s) chars[at++] = c;
    };
    for (std::size_t k = 0; k < members; ++k) {
      starts[k] = at;
      put(k == 0 ? "{\"" : ", \"");
      put(names[k]);
      put("\": ");
    }
    starts[members] = at;
    put("}");
    starts[members + 1] = at;
  }
};
template <JsonName... Names>
inline constexpr RecordText<Names...> recordText{};

// Puts piece k of a record's text at p; returns the end.
template <std::size_t K, JsonName... Names>
inline char* putRecordPiece(char* p) {
  constexpr const auto& t = recordText<Names...>;
  constexpr std::size_t from = t.starts[K];
  constexpr std::size_t n = t.starts[K + 1] - from;
  std::memcpy(p, t.chars.data() + from, n);
  return p + n;
}

// Puts a text at p as its stored bytes, in quotes: printable ASCII as it is,
// with a quote or a backslash escaped by a backslash, and every other byte as
// \u00XX, the byte read as Latin-1, so that the document is UTF-8 and the
// bytes can be rebuilt from it. Needs room for jsonTextRoom(n) characters;
// returns the end.
char* putJsonText(char* p, const char* bytes, std::size_t n);
constexpr std::size_t jsonTextRoom(std::size_t n) {
  return 2 + 6 * n;
}

}  // namespace detail

// A value that the writer has written once and keeps, to be put again as it
// is wherever it stands: an entry of a table that many records name, say.
// It takes at most Room characters.
template <std::size_t Room>
class JsonCopy;

// The array of the copies (JsonCopy<Room>) of a table that Max numbers name,
// 1 naming the first, as the files number their tables, up to the first 0:
// the value of a record.
template <std::size_t Room, std::size_t Max>
struct JsonPicks {
  std::span<const JsonCopy<Room>> table;
  std::span<const i32, Max> numbers;
};

namespace detail {

// How the writer puts each kind of value that a record holds, and the most
// characters it can take.
template <class V>
struct JsonValue;

template <class Int>
requires(std::is_same_v<Int, i16> || std::is_same_v<Int, i32>) struct JsonValue<Int> {
  static constexpr std::size_t room = decimalRoom;
  static char* put(char* p, Int v) { return putDecimal(p, v); }
};

// A text.
template <std::size_t L>
struct JsonValue<Text<L>> {
  static constexpr std::size_t room = jsonTextRoom(L);
  static char* put(char* p, const Text<L>& t) { return putJsonText(p, t.data(), L); }
};

// A text, or null where there is none.
template <std::size_t L>
struct JsonValue<const Text<L>*> {
  static constexpr std::size_t room = jsonTextRoom(L);
  static char* put(char* p, const Text<L>* t) {
    if (t != nullptr) return putJsonText(p, t->data(), L);
    std::memcpy(p, "null", 4);
    return p + 4;
  }
};

// Numbers, as many as the type says, in an array on the line.
template <class Int, std::size_t N>
struct JsonNumbers {
  static_assert(N > 0 && N != std::dynamic_extent);
  static constexpr std::size_t room = 2 + N * (decimalRoom + 2);
  template <class V>
  static char* put(char* p, const V& values) {
    // Each number is followed by ", ", and the last one's is taken back.
    *p++ = '[';
    for (const Int v : values) {
      p = putDecimal(p, v);
      std::memcpy(p, ", ", 2);
      p += 2;
    }
    p[-2] = ']';
    return p - 1;
  }
};
template <class Int, std::size_t N>
struct JsonValue<std::span<const Int, N>> : JsonNumbers<Int, N> {};
template <class Int, std::size_t N>
struct JsonValue<std::array<Int, N>> : JsonNumbers<Int, N> {};

template <std::size_t Room>
struct JsonValue<JsonCopy<Room>> {
  static constexpr std::size_t room = Room;
  static char* put(char* p, const JsonCopy<Room>& c);
};

template <std::size_t Room, std::size_t Max>
struct JsonValue<JsonPicks<Room, Max>> {
  static constexpr std::size_t room = 2 + Max * (Room + 2);
  static char* put(char* p, const JsonPicks<Room, Max>& picks);
};

template <class V>
using JsonValueOf = JsonValue<std::remove_cvref_t<V>>;

// Puts a record of the named members with these values at p; returns the
// end.
template <JsonName... Names, class... V, std::size_t... K>
inline char* putRecord(char* p, std::index_sequence<K...>, const V&... values) {
  ((p = JsonValueOf<V>::put(putRecordPiece<K, Names...>(p), values)), ...);
  return putRecordPiece<sizeof...(Names), Names...>(p);
}

// The most characters of the values.
template <class... V>
inline constexpr std::size_t valuesRoom = (std::size_t{0} + ... + JsonValueOf<V>::room);

}  // namespace detail

template <std::size_t Room>
class JsonCopy {
 public:
  JsonCopy() = default;

  // The record of the named members with these values.
  template <JsonName... Names, class... V>
  static JsonCopy record(const V&... values) {
    static_assert(sizeof...(Names) == sizeof...(V), "a value for each member");
    static_assert(detail::recordText<Names...>.size + detail::valuesRoom<V...> <= Room,
                  "the record fits the copy");
    JsonCopy c;
    char* const end = detail::putRecord<Names...>(c.bytes_.data() + separatorSize,
                                                  std::index_sequence_for<V...>{}, values...);
    c.size_ = static_cast<std::size_t>(end - c.bytes_.data());
    return c;
  }

 private:
  template <class V>
  friend struct detail::JsonValue;

  // The value is kept after the ", " that stands before it in an array, so
  // that one after another is one copy each; all of its room is copied, a
  // copy of a size the compiler knows, and what follows overwrites the rest.
  static constexpr std::size_t separatorSize = 2;
  std::array<char, separatorSize + Room> bytes_{',', ' '};
  std::size_t size_ = separatorSize;  // with the ", "
};

template <std::size_t Room>
char* detail::JsonValue<JsonCopy<Room>>::put(char* p, const JsonCopy<Room>& c) {
  if constexpr (jsonChecks) {
    if (c.size_ == JsonCopy<Room>::separatorSize) jsonMisuse("a copy of nothing");
  }
  std::memcpy(p, c.bytes_.data() + JsonCopy<Room>::separatorSize, Room);
  return p + c.size_ - JsonCopy<Room>::separatorSize;
}

template <std::size_t Room, std::size_t Max>
char* detail::JsonValue<JsonPicks<Room, Max>>::put(char* p, const JsonPicks<Room, Max>& picks) {
  // The table and the numbers are held apart from the bytes put, which
  // could be anything to the compiler.
  const JsonCopy<Room>* const table = picks.table.data();
  const i32* const numbers = picks.numbers.data();
  const auto copy = [table, size = picks.table.size()](i32 n) -> const JsonCopy<Room>& {
    if constexpr (jsonChecks) {
      if (n < 1 || static_cast<std::size_t>(n) > size) {
        jsonMisuse("a number that names no copy of the table");
      }
      if (table[n - 1].size_ == JsonCopy<Room>::separatorSize) jsonMisuse("a copy of nothing");
    }
    return table[n - 1];
  };
  *p++ = '[';
  if (numbers[0] != 0) {
    p = JsonValue<JsonCopy<Room>>::put(p, copy(numbers[0]));
    for (std::size_t k = 1; k < Max && numbers[k] != 0; ++k) {
      const JsonCopy<Room>& c = copy(numbers[k]);
      std::memcpy(p, c.bytes_.data(), sizeof c.bytes_);
      p += c.size_;
    }
  }
  *p++ = ']';
  return p;
}

class JsonWriter {
 public:
  // How a container's elements stand: one to a line, indented by its depth,
  // or after one another on the line of the container's opening.
  enum class Layout : std::uint8_t { Lines, Inline };

  // Opens the document and writes its first members: "schema", the name of
  // the schema file that describes it, and "version", which changes whenever
  // a document of that schema changes in a way that a script would notice.
  JsonWriter(std::string_view schema, i32 version);
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  // Closes the document's object and ends its last line.
  void end();

  // The name of the member whose value comes next (a plain name of the
  // system's own, written as it is).
  void member(std::string_view name);
  // A member and its value at once: a number, or a text of the system's
  // own.
  void member(std::string_view name, i32 value) {
    member(name);
    number(value);
  }
  void member(std::string_view name, std::string_view value) {
    member(name);
    text(value.data(), value.size());
  }

  void beginObject(Layout layout) { open(Kind::Object, layout); }
  void endObject() { close(Kind::Object); }
  void beginArray(Layout layout) { open(Kind::Array, layout); }
  void endArray() { close(Kind::Array); }

  void number(i32 value) { console_.filled(putDecimal(start(decimalRoom), value)); }
  // An array of numbers on one line.
  void numbers(std::span<const i16> values);
  void numbers(std::span<const i32> values);
  // A text as its stored bytes (see detail::putJsonText); at most maxText bytes.
  static constexpr std::size_t maxText = 1024;
  void text(const char* bytes, std::size_t n) {
    if constexpr (jsonChecks) {
      if (n > maxText) jsonMisuse("a text longer than the writer takes");
    }
    console_.filled(detail::putJsonText(start(detail::jsonTextRoom(n)), bytes, n));
  }
  template <std::size_t L>
  void text(const Text<L>& t) {
    static_assert(L <= maxText, "a text of the tables");
    text(t.data(), L);
  }
  // A value that the file never gave.
  void null();

  // A record: an object on one line, of the named members with these values
  // (numbers, texts, a text or null as a pointer, numbers of a length the
  // type knows, copies), the next element of the container, on a line of
  // its own in one laid out by lines, or a member's value.
  static constexpr std::size_t maxRecord = 4096;
  template <JsonName... Names, class... V>
  void record(const V&... values) {
    static_assert(sizeof...(Names) == sizeof...(V), "a value for each member");
    constexpr std::size_t room = detail::recordText<Names...>.size + detail::valuesRoom<V...>;
    static_assert(room <= maxRecord, "a record of a line");
    console_.filled(
        detail::putRecord<Names...>(start(room), std::index_sequence_for<V...>{}, values...));
  }
  // A value written before, as it was written.
  template <std::size_t Room>
  void value(const JsonCopy<Room>& c) {
    static_assert(Room <= maxRecord, "a record of a line");
    console_.filled(detail::JsonValue<JsonCopy<Room>>::put(start(Room), c));
  }

 private:
  enum class Kind : std::uint8_t { Object, Array };
  static constexpr int maxDepth = 8;
  struct Level {
    Kind kind;
    Layout layout;
    bool empty;
  };

  // What stands before a value: nothing after a member's name; the comma
  // after the element before it, then, in a container laid out by lines, a
  // new line and the indentation, or a blank. Returns where the value goes,
  // with room for n characters after it.
  char* start(std::size_t n) {
    if (afterName_) {
      afterName_ = false;
      return console_.room(n);
    }
    Level& l = levels_[depth_ - 1];
    if constexpr (jsonChecks) {
      if (l.kind == Kind::Object) jsonMisuse("a value in an object without its name");
    }
    return separate(l, n);
  }
  // The comma and line start before an element or a member's name, put with
  // room for n characters after them: the whole of lineStart (from its new
  // line for the first element) and the end set after the depth's
  // indentation, one copy of a constant length, with no branch.
  char* separate(Level& l, std::size_t n) {
    const std::size_t first = l.empty ? 1 : 0;
    l.empty = false;
    if (l.layout == Layout::Lines) {
      char* p = console_.room(lineStartSize + n);
      std::memcpy(p, lineStart + first, lineStartSize);
      return p + 2 + 2 * static_cast<std::size_t>(depth_) - first;
    }
    char* p = console_.room(2 + n);
    std::memcpy(p, ", ", 2);
    return p + 2 - 2 * first;
  }
  // A comma, a new line and the blanks of the deepest indentation, and one
  // byte more, so that lineStartSize bytes can be taken from its second.
  static constexpr char lineStart[] = ",\n                ";
  static constexpr std::size_t lineStartSize = sizeof lineStart - 1;
  static_assert(lineStartSize == 2 + 2 * maxDepth);
  void open(Kind kind, Layout layout);
  void close(Kind kind);
  // Closes the innermost container.
  void shut();
  template <class T>
  void putNumbers(std::span<const T> values);

  Console& console_;
  Level levels_[maxDepth];
  int depth_ = 0;
  bool afterName_ = false;
};

}  // namespace frame
