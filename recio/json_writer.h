// The JSON document that a run writes on standard output in place of its
// listing: one object, indented, with the containers that hold records laid
// out one element to a line and each record on one line, LF line ends and a
// final newline, so that two documents compare record by record. Every byte
// goes through the console's buffer like a listing's, but as the document's
// own bytes: no carriage control, and no console line left open for the end
// of the run to close. Nothing is allocated per value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "recio/bytes.h"
#include "recio/console.h"
#include "recio/decimal.h"
#include "recio/types.h"

namespace recio {

// The most characters of an i32: a sign and ten digits.
inline constexpr std::size_t jsonNumberRoom = decimalRoom;

// Puts the value's digits at p, with a minus sign when it is negative; returns
// the end.
inline char* putJsonNumber(char* p, i32 value) {
  return putDecimal(p, value);
}

// Puts a text at p as its stored bytes, in quotes: printable ASCII as it is,
// with a quote or a backslash escaped by a backslash, and every other byte as
// \u00XX, the byte read as Latin-1, so that the document is UTF-8 and the
// bytes can be rebuilt from it. Needs room for 2 + 6n characters; returns the
// end.
char* putJsonText(char* p, const char* bytes, std::size_t n);

// Puts literal characters of the document at p (names, punctuation); returns
// the end.
template <std::size_t N>
char* putJsonLiteral(char* p, const char (&s)[N]) {
  std::memcpy(p, s, N - 1);
  return p + N - 1;
}

// Puts characters already in the document's form at p (such as a value made
// once and written many times); returns the end.
inline char* putJsonBytes(char* p, const char* bytes, std::size_t n) {
  copyBytes(p, bytes, n);
  return p + n;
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
  // Closes the document's object and ends its last line.
  void end();

  // The name of the member whose value comes next (a plain name of the
  // system's own, written as it is).
  void key(std::string_view name);
  void beginObject(Layout layout);
  void endObject();
  void beginArray(Layout layout);
  void endArray();

  void number(i32 value) {
    separate();
    console_.filled(putJsonNumber(console_.room(jsonNumberRoom), value));
  }
  // An array of numbers on one line.
  void numbers(std::span<const i16> values);
  void numbers(std::span<const i32> values);
  // A text as its stored bytes (see putJsonText); at most maxText bytes.
  static constexpr std::size_t maxText = 1024;
  void text(const char* bytes, std::size_t n) {
    separate();
    console_.filled(putJsonText(console_.room(2 + 6 * n), bytes, n));
  }
  template <std::size_t L>
  void text(const Text<L>& t) {
    static_assert(L <= maxText, "a text of the tables");
    text(t.data(), L);
  }
  // A value that the file never gave.
  void null();

  // A record on a line of its own, the next element of a container laid out
  // by lines, put in place: the caller puts at most n characters (at most
  // maxRecord) from the pointer returned and says where they end.
  static constexpr std::size_t maxRecord = 4096;
  char* beginRecord(std::size_t n) {
    Level& l = levels_[depth_ - 1];
    if (afterKey_ || l.layout != Layout::Lines) {
      separate();
      return console_.room(n);
    }
    // The line's start and the record take one piece of room.
    const std::size_t first = l.empty ? 1 : 0;
    l.empty = false;
    char* p = console_.room(lineStartSize + n);
    std::memcpy(p, lineStart + first, lineStartSize);
    return p + 2 + 2 * static_cast<std::size_t>(depth_) - first;
  }
  void endRecord(const char* end) { console_.filled(end); }

 private:
  friend class JsonRecords;
  static constexpr int maxDepth = 8;
  struct Level {
    Layout layout;
    bool empty;
  };

  // What stands before a value or a member's name: the comma after the one
  // before, then a new line and the indentation, or a blank.
  void separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    Level& l = levels_[depth_ - 1];
    if (l.layout == Layout::Lines) {
      newLine(l.empty);
    } else if (!l.empty) {
      console_.put(", ", 2);
    }
    l.empty = false;
  }
  // The whole of lineStart (from its new line for the first element) is put
  // and the end set after the depth's indentation: one copy of a constant
  // length, with no branch.
  void newLine(bool first) {
    const std::size_t indent = 2 * static_cast<std::size_t>(depth_);
    char* p = console_.room(lineStartSize);
    std::memcpy(p, lineStart + (first ? 1 : 0), lineStartSize);
    console_.filled(p + 2 + indent - (first ? 1 : 0));
  }
  // A comma, a new line and the blanks of the deepest indentation, and one
  // byte more, so that lineStartSize bytes can be taken from its second.
  static constexpr char lineStart[] = ",\n                ";
  static constexpr std::size_t lineStartSize = sizeof lineStart - 1;
  void open(char bracket, Layout layout);
  void close(char bracket);
  template <class T>
  void putNumbers(std::span<const T> values);

  Console& console_;
  Level levels_[maxDepth];
  int depth_ = 0;
  bool afterKey_ = false;
};

// A run of records, the next elements of the innermost container, which is
// laid out by lines: each on a line of its own, put in place as with
// beginRecord, but with the end of the bytes and the room left kept here
// rather than in the console, so that a long loop of small records does not
// go back to the console for each one. While it lasts nothing else is
// written to the document; finish hands the bytes to the console.
class JsonRecords {
 public:
  explicit JsonRecords(JsonWriter& doc)
      : doc_(doc), indent_(2 * static_cast<std::size_t>(doc.depth_)) {
    JsonWriter::Level& l = doc_.levels_[doc_.depth_ - 1];
    skip_ = l.empty ? 1 : 0;
    l.empty = false;
    end_ = limit_ = doc_.console_.room(0);
  }
  JsonRecords(const JsonRecords&) = delete;
  JsonRecords& operator=(const JsonRecords&) = delete;

  // The next record, at most n characters (at most JsonWriter::maxRecord)
  // from the pointer returned; end is told where they end.
  char* begin(std::size_t n) {
    if (lineStartSize + n > static_cast<std::size_t>(limit_ - end_)) more(n);
    std::memcpy(end_, JsonWriter::lineStart + skip_, lineStartSize);
    char* p = end_ + 2 + indent_ - skip_;
    skip_ = 0;
    return p;
  }
  void end(char* e) { end_ = e; }
  // Hands the records to the console; after that the run writes no more, and
  // a second finish does nothing.
  void finish() {
    if (end_ == nullptr) return;
    doc_.console_.filled(end_);
    end_ = limit_ = nullptr;
    // A run without records leaves its container as it found it.
    if (skip_ == 1) doc_.levels_[doc_.depth_ - 1].empty = true;
  }

 private:
  static constexpr std::size_t lineStartSize = JsonWriter::lineStartSize;
  // The room for the next record, asked of the console (which hands its
  // bytes to standard output first when the record would not fit, as for
  // beginRecord), and all that follows it in the buffer.
  void more(std::size_t n) {
    Console& c = doc_.console_;
    c.filled(end_);
    end_ = c.room(lineStartSize + n);
    limit_ = end_ + c.spareSize();
  }

  JsonWriter& doc_;
  std::size_t indent_;
  std::size_t skip_;
  char* end_;
  char* limit_;
};

}  // namespace recio
