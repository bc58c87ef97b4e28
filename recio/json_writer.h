// The JSON document that a run writes on standard output in place of its
// listing: one object, indented, with the containers that hold records laid
// out one element to a line and each record on one line, LF line ends and a
// final newline, so that two documents compare record by record. Every byte
// goes through the console's buffer like a listing's, but as the document's
// own bytes: no carriage control, and no console line left open for the end
// of the run to close. Nothing is allocated per value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "recio/console.h"
#include "recio/types.h"

namespace recio {

class JsonWriter {
 public:
  // How a container's elements stand: one to a line, indented by its depth,
  // or after one another on the line of the container's opening.
  enum class Layout : std::uint8_t { Lines, Inline };

  // Opens the document and writes its first members: "schema", the name of
  // the schema file that describes it, and "version", which changes whenever
  // a document of that schema changes in a way that a script would notice.
  JsonWriter(std::string_view schema, i32 version);
  // Closes the document's object and ends its last line.
  void end();

  // The name of the member whose value comes next (a plain name of the
  // system's own, written as it is).
  void key(std::string_view name);
  void beginObject(Layout layout);
  void endObject();
  void beginArray(Layout layout);
  void endArray();

  void number(i32 value);
  // An array of numbers on one line.
  void numbers(std::span<const i16> values);
  void numbers(std::span<const i32> values);
  // A text as its stored bytes: printable ASCII as it is, with a quote or a
  // backslash escaped by a backslash, every other byte as \u00XX, the byte
  // read as Latin-1; so the document is UTF-8 and the bytes can be rebuilt.
  void text(const char* bytes, std::size_t n);
  template <std::size_t L>
  void text(const Text<L>& t) {
    text(t.data(), L);
  }
  // A value that the file never gave.
  void null();

 private:
  static constexpr int maxDepth = 8;
  struct Level {
    Layout layout;
    bool empty;
  };

  void put(std::string_view s) { console_.put(s.data(), s.size()); }
  // What stands before a value or a member's name: the comma after the one
  // before, then a new line or a blank.
  void separate();
  void open(char bracket, Layout layout);
  void close(char bracket);
  template <class T>
  void putNumbers(std::span<const T> values);

  Console& console_;
  Level levels_[maxDepth];
  int depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace recio
