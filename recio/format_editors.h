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
#include <utility>

#include "recio/bytes.h"
#include "recio/decimal.h"
#include "recio/file_unit.h"
#include "recio/format_program.h"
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

// ---------------------------------------------------------------------------
// The field editors. FieldEditor<L> edits the fields of the letter L (one of
// fieldLetters, format_program.h), and both ways of running a statement edit
// through it alone:
//
//   takes(kind)        whether it serves the elements of items of the kind;
//                      the walk refuses any other (format_walk.h)
//   widest(kind, len)  on output, the most columns an element's value takes
//                      (len: the characters of a text), at most 16 unless
//                      the editor copies; a wider field holds blanks before
//                      them
//   copies             its fields hold a text's own characters: texts as
//                      wide as their field follow one another as one run,
//                      a long text may be put a piece at a time, and the
//                      columns need not be blank first
//   put(d, w, e)       on output, element e into w <= widest columns at d,
//                      which are blank unless the editor copies
//   get(u, p, f, w, e) on input, a field of w columns of the record's view
//                      [p, f) into element e; leaves p after the field. A
//                      field that runs past the record's end takes what is
//                      left of it
//
// An element is a number (i16 or i32; read into an i16& or i32&) or a text
// (TextOut written, TextIn read into).
template <char Letter>
struct FieldEditor;

struct TextOut {
  const char* chars;
  std::size_t len;
};
struct TextIn {
  char* chars;
  std::size_t len;
};

template <class Int>
inline constexpr Item::Kind numberKind = sizeof(Int) == 2 ? Item::Kind::I16 : Item::Kind::I32;

// Moves p on by n columns, no further than e.
inline void skipColumns(const char*& p, const char* e, std::size_t n) {
  p += std::min(n, static_cast<std::size_t>(e - p));
}

// I editing: numbers, right-aligned, asterisks in every column when the
// value needs more; on input blanks, an optional sign and digits.
template <>
struct FieldEditor<'I'> {
  static constexpr bool takes(Item::Kind k) { return k != Item::Kind::Text; }
  // The sign included.
  static constexpr std::size_t widest(Item::Kind k, std::size_t) {
    return k == Item::Kind::I16 ? 6 : 11;
  }
  static constexpr bool copies = false;

  template <class Int>
  static void put(char* d, std::size_t w, Int value) {
    const i32 v = value;
    const std::uint32_t u =
        v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    if (w < widest(numberKind<Int>, 0)) {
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

  // Blanks, an optional sign and digits filling the field to its end are
  // read here; anything else (tabs, commas, the radix form, a malformed
  // number) takes the whole rule.
  template <class Int>
  static void get(FileUnit& u, const char*& p, const char* e, std::size_t w, Int& out) {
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
};

// A editing: a field of w columns and a text of len characters share
// n = min(w, len) characters: the text's first n stand in the field's last
// n columns. The field's other columns are blanks on output and passed over
// on input; the text's other characters are not written, and are blanks
// after a read. So a wider field has blanks before the text, and a narrower
// one holds the text's first w characters.
struct TextFit {
  std::size_t lead;   // columns of the field before the shared characters
  std::size_t count;  // the shared characters
};
constexpr TextFit textFit(std::size_t w, std::size_t len) {
  return w > len ? TextFit{w - len, len} : TextFit{0, w};
}

template <>
struct FieldEditor<'A'> {
  static constexpr bool takes(Item::Kind k) { return k == Item::Kind::Text; }
  static constexpr std::size_t widest(Item::Kind, std::size_t len) { return len; }
  static constexpr bool copies = true;

  static void put(char* d, std::size_t w, TextOut t) { copyBytes(d, t.chars, w); }

  // Blanks where the record ended first.
  static void get(FileUnit&, const char*& p, const char* e, std::size_t w, TextIn t) {
    const TextFit f = textFit(w, t.len);
    skipColumns(p, e, f.lead);
    const auto left = static_cast<std::size_t>(e - p);
    if (left >= f.count) [[likely]] {
      copyBytes(t.chars, p, f.count);
      p += f.count;
      fillBlanks(t.chars + f.count, t.len - f.count);
    } else {
      std::memcpy(t.chars, p, left);
      p += left;
      std::memset(t.chars + left, ' ', t.len - left);
    }
  }
};

// Calls f.template operator()<FieldEditor<letter>>() for a field letter.
template <class F>
constexpr void withFieldEditor(char letter, F&& f) {
  [&]<std::size_t... L>(std::index_sequence<L...>) {
    (void)((letter == fieldLetters[L] &&
            (f.template operator()<FieldEditor<fieldLetters[L]>>(), true)) ||
           ...);
  }
  (std::make_index_sequence<fieldLetters.size()>{});
}

// Whether a field of the letter serves the elements of an item of the kind.
constexpr bool fieldTakes(char letter, Item::Kind kind) {
  bool takes = false;
  withFieldEditor(letter, [&]<class E>() { takes = E::takes(kind); });
  return takes;
}

// Whether the fields of the letter hold a text's own characters.
constexpr bool fieldCopies(char letter) {
  bool copies = false;
  withFieldEditor(letter, [&]<class E>() { copies = E::copies; });
  return copies;
}

// The columns of an output field of w columns that hold blanks before its
// value, whatever it is.
template <class E>
constexpr std::size_t fieldLead(std::size_t w, Item::Kind kind, std::size_t len) {
  const std::size_t most = E::widest(kind, len);
  return w > most ? w - most : 0;
}

// A walked statement whose item does not suit its field: a fault of the
// program, which ends the run.
[[noreturn]] void fieldMisfit(const FormatStep& field, Item::Kind kind);

// One console record of n characters, its first one the carriage control.
void consoleRecord(const char* line, std::size_t n);

}  // namespace recio
