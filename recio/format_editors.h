// The editors of one element and the records they work in, shared by both
// ways of running a statement: the walk over a program's steps
// (format_walk.h) and the plan made of those steps when the statement is
// compiled (format_plan.h). Each editor takes the field's width as an
// argument; the plan passes constants, which the compiler folds in.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "recio/bytes.h"
#include "recio/decimal.h"
#include "recio/file_unit.h"
#include "recio/types.h"

namespace recio {

// ---------------------------------------------------------------------------
// I editing on output.

// The digits come from decimal.h, which the JSON writer shares.

// ---------------------------------------------------------------------------
// Input records.

// Where the fields of a record look: [p, e), in place in the unit's window
// or gathered into its line buffer.
struct RecordView {
  const char* p;
  const char* e;
  bool inPlace;  // the view lies in the unit's window, which starts the record
  // The end of the window, for a view in place: where the record's end is
  // looked for without asking the unit again.
  const char* windowEnd;
};

namespace detail {

// Copies the record's visible characters, as far as the program reaches,
// into the unit's line buffer: the record that the window holds only in part.
RecordView gatherRecord(FileUnit& u, std::size_t reach);
// Skips what is left of the line, through its line feed, refilling as it
// goes.
void skipLine(FileUnit& u);
// I editing on input, the whole rule: blanks and tabs are ignored and a
// comma ends the field; then an optional sign and decimal digits, or
// digits # digits in that base. Reads [p, e) and leaves p after the field.
i32 readIntField(FileUnit& u, const char*& p, const char* e);

}  // namespace detail

// The first carriage return or line feed among the n bytes at p, or p + n;
// the bytes from p to p + avail (avail >= n) may be read. Finding it looks
// at eight bytes at a time: a word in which no byte is below a blank holds
// no carriage return or line feed; only a word with such a byte is looked at
// for them.
inline const char* lineEnd(const char* p, std::size_t n, std::size_t avail) {
  if constexpr (std::endian::native == std::endian::little) {
    const char* const e = p + n;
    if (n >= 8) {
      // Thirty-two bytes at a time while no byte is below a blank; then
      // eight at a time, the last eight ending at e, overlapping bytes
      // already seen to hold neither.
      const auto controls = [](const char* q) {
        return detail::wordControls(detail::loadWord(q)) |
               detail::wordControls(detail::loadWord(q + 8)) |
               detail::wordControls(detail::loadWord(q + 16)) |
               detail::wordControls(detail::loadWord(q + 24));
      };
      while (e - p >= 32 && controls(p) == 0) p += 32;
      if (p == e) return e;
      for (;;) {
        if (e - p < 8) p = e - 8;
        const std::uint64_t x = detail::loadWord(p);
        if (detail::wordControls(x) != 0) {
          if (const std::uint64_t h = detail::wordLineEnds(x); h != 0) {
            return p + std::countr_zero(h) / 8;
          }
        }
        p += 8;
        if (p == e) return e;
      }
    }
    if (avail >= 8) {
      const std::uint64_t x = detail::loadWord(p);
      const std::uint64_t mask = (std::uint64_t{1} << (8 * n)) - 1;
      if ((detail::wordControls(x) & mask) == 0) return e;
      const std::uint64_t h = detail::wordLineEnds(x) & mask;
      return h != 0 ? p + std::countr_zero(h) / 8 : e;
    }
  }
  for (const char* e = p + n; p != e; ++p) {
    if (*p == '\n' || *p == '\r') return p;
  }
  return p;
}

// The next record's view; the end of the file fails the read.
inline RecordView startRecord(FileUnit& u, std::size_t reach) {
  // What the program can see lies in the window: it is read in place. A
  // window of eight bytes or more lets the line end of a short reach be
  // sought in one word.
  if (const std::span<const char> w = u.window();
      reach > 0 && w.size() >= std::max<std::size_t>(reach, 8)) {
    u.countRecord();
    return {w.data(), lineEnd(w.data(), reach, w.size()), true, w.data() + w.size()};
  }
  if (u.peek() < 0) u.fail(Statement::Read, Failure::EndOfFile);
  u.countRecord();
  const std::span<const char> w = u.window();
  const char* const we = w.data() + w.size();
  if (w.size() >= reach) return {w.data(), lineEnd(w.data(), reach, w.size()), true, we};
  const char* end = lineEnd(w.data(), w.size(), w.size());
  if (end != we) return {w.data(), end, true, we};
  return detail::gatherRecord(u, reach);
}

// Skips the rest of the record through its line feed.
inline void endRecord(FileUnit& u, const RecordView& v) {
  if (v.inPlace) {
    // Most records end right here, with CR LF; the view knows its window's
    // end.
    if (v.windowEnd - v.e > 1 && std::memcmp(v.e, "\r\n", 2) == 0) [[likely]] {
      return u.advanceTo(v.e + 2);
    }
    u.advanceTo(v.e);
  }
  const std::span<const char> w = u.window();
  if (w.size() > 1) {
    std::uint16_t two;
    std::memcpy(&two, w.data(), 2);
    if (std::memcmp(&two, "\r\n", 2) == 0) return u.advance(2);
  }
  if (!w.empty() && w[0] == '\n') return u.advance(1);
  // A line longer than the program reaches mostly ends within the next
  // eight bytes.
  if (std::endian::native == std::endian::little && w.size() >= 8) {
    const std::uint64_t lf = detail::loadWord(w.data()) ^ (detail::wordOnes * '\n');
    if (const std::uint64_t h = (lf - detail::wordOnes) & ~lf & detail::wordHighs; h != 0) {
      return u.advance(static_cast<std::size_t>(std::countr_zero(h)) / 8 + 1);
    }
  }
  detail::skipLine(u);
}

// The most columns a value of the type can take, its sign included: a wider
// I field has blanks before them.
template <class Int>
inline constexpr std::size_t widestInt = sizeof(Int) == 2 ? 6 : 11;

// An I field of w columns at d, already blank: the value right-aligned,
// asterisks in every column when it needs more.
template <class Int>
inline void putInt(char* d, std::size_t w, Int value) {
  const i32 v = value;
  const std::uint32_t u =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  if (w < widestInt<Int>) {
    // A field narrower than the widest value: one comparison tells whether
    // this one fits (w >= 1, so the index is never negative).
    if (u >= powersOfTen[w - (v < 0)]) {
      std::memset(d, '*', w);
      return;
    }
  }
  char* first = decimalDigits(u, d + w);
  if (v < 0) first[-1] = '-';
}

// ---------------------------------------------------------------------------
// A editing, both ways. A field of w columns and a text of len characters
// share n = min(w, len) characters: the text's first n stand in the field's
// last n columns. The field's other columns are blanks on output and passed
// over on input; the text's other characters are not written, and are
// blanks after a read. So a wider field has blanks before the text, and a
// narrower one holds the text's first w characters.
struct TextFit {
  std::size_t lead;   // columns of the field before the shared characters
  std::size_t count;  // the shared characters
};
constexpr TextFit textFit(std::size_t w, std::size_t len) {
  return w > len ? TextFit{w - len, len} : TextFit{0, w};
}

// An A field of w columns at d, already blank, from a text of len
// characters.
inline void putText(char* d, std::size_t w, const char* t, std::size_t len) {
  const TextFit f = textFit(w, len);
  copyBytes(d + f.lead, t, f.count);
}

// ---------------------------------------------------------------------------
// Editing on input, over the view [p, e) of a record; each editor leaves p
// after its field. A field that runs past the record's end takes what is
// left of it.

// Moves p on by n columns, no further than e.
inline void skipColumns(const char*& p, const char* e, std::size_t n) {
  p += std::min(n, static_cast<std::size_t>(e - p));
}

// An I field of w columns. Blanks, an optional sign and digits filling the
// field to its end are read here; anything else (tabs, commas, the radix
// form, a malformed number) takes the whole rule.
template <class Int>
inline void readInt(FileUnit& u, const char*& p, const char* e, std::size_t w, Int& out) {
  const char* const fe = p + std::min(w, static_cast<std::size_t>(e - p));
  i32 v = 0;
  bool plain = false;
  if (w <= 9) {  // at most nine digits: no overflow
    const char* q = p;
    while (q != fe && *q == ' ') ++q;
    bool negative = false;
    if (q != fe && (*q == '-' || *q == '+')) negative = *q++ == '-';
    std::uint32_t m = 0;
    for (unsigned d; q != fe && (d = static_cast<unsigned char>(*q) - unsigned{'0'}) < 10; ++q) {
      m = m * 10 + d;
    }
    v = negative ? -static_cast<i32>(m) : static_cast<i32>(m);
    plain = q == fe;
  }
  if (plain) [[likely]] {
    p = fe;
  } else {
    v = detail::readIntField(u, p, fe);
  }
  if constexpr (sizeof(Int) == 2) {
    if (v < -32768 || v > 32767) u.fail(Statement::Read, Failure::NumberOverflow);
  }
  out = static_cast<Int>(v);
}

// An A field of w columns into a text of len characters (see TextFit):
// blanks where the record ended first.
inline void readText(const char*& p, const char* e, std::size_t w, char* t, std::size_t len) {
  const TextFit f = textFit(w, len);
  skipColumns(p, e, f.lead);
  const auto left = static_cast<std::size_t>(e - p);
  if (left >= f.count) [[likely]] {
    copyBytes(t, p, f.count);
    p += f.count;
    fillBlanks(t + f.count, len - f.count);
  } else {
    std::memcpy(t, p, left);
    p += left;
    std::memset(t + left, ' ', len - left);
  }
}

// One console record of n characters, its first one the carriage control.
void consoleRecord(const char* line, std::size_t n);

}  // namespace recio
