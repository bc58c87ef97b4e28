// Fixed transfers: a statement whose program is a constant and whose items
// all have a number of elements that the compiler knows (scalars,
// std::array, spans of a fixed length, texts) is planned when it is
// compiled. The plan says, for each element in turn, which field of the
// program serves it, the columns skipped before it and its width; the
// transfer is then one straight run of small editors, with no walk over the
// steps. A statement qualifies when the program is flat and its elements fit
// one pass of it, so that one record holds them all (no reversion); every
// other statement takes the walk of format_walk.h. Both ways give the same
// records, values and failures.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "recio/bytes.h"
#include "recio/format_program.h"
#include "recio/run_state.h"
#include "recio/types.h"

namespace recio {

// ---------------------------------------------------------------------------
// I editing on output, shared with the walk's writer.

// Two decimal digits for each value below 100.
inline constexpr std::array<char, 200> digitPairs = [] {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The decimal digits of u, written so that they end just before `end`;
// returns the first.
inline char* decimalDigits(std::uint32_t u, char* end) {
  while (u >= 100) {
    const std::uint32_t r = u % 100;
    u /= 100;
    end -= 2;
    std::memcpy(end, &digitPairs[2 * r], 2);
  }
  if (u >= 10) {
    std::memcpy(end - 2, &digitPairs[2 * u], 2);
    return end - 2;
  }
  end[-1] = static_cast<char>('0' + u);
  return end - 1;
}

// How many decimal digits u has: from its bit width, then one comparison.
inline std::size_t digitCount(std::uint32_t u) {
  static constexpr std::uint32_t powers[10] = {1,      10,      100,      1000,      10000,
                                               100000, 1000000, 10000000, 100000000, 1000000000};
  const unsigned t = static_cast<unsigned>(std::bit_width(u | 1u)) * 1233 >> 12;
  return t + 1 - (u < powers[t]);
}

// ---------------------------------------------------------------------------
// Input records, shared with the walk's reader.

// Where the fields of a record look: [p, e), in place in the unit's window
// or gathered into its line buffer.
struct RecordView {
  const char* p;
  const char* e;
  bool inPlace;  // the view lies in the unit's window, which starts the record
};

namespace detail {

constexpr std::uint64_t wordOnes = 0x0101010101010101u;
constexpr std::uint64_t wordHighs = wordOnes * 0x80;

inline std::uint64_t loadWord(const char* q) {
  std::uint64_t x;
  std::memcpy(&x, q, 8);
  return x;
}
// Nonzero when some byte of x is below a blank.
inline std::uint64_t wordControls(std::uint64_t x) {
  return (x - wordOnes * ' ') & ~x & wordHighs;
}
// The high bit of each byte of x that is a CR or LF; the lowest one set is
// always a true one.
inline std::uint64_t wordLineEnds(std::uint64_t x) {
  const std::uint64_t lf = x ^ (wordOnes * '\n');
  const std::uint64_t cr = x ^ (wordOnes * '\r');
  return (((lf - wordOnes) & ~lf) | ((cr - wordOnes) & ~cr)) & wordHighs;
}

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
      // The last eight end at e, overlapping bytes already seen to hold
      // neither.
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
  if (u.peek() < 0) u.fail(Statement::Read, Failure::EndOfFile);
  u.countRecord();
  const std::span<const char> w = u.window();
  const std::size_t n = std::min(w.size(), reach);
  const char* end = lineEnd(w.data(), n, w.size());
  // What the program can see lies in the window: it is read in place.
  if (end != w.data() + n || n == reach) return {w.data(), end, true};
  return detail::gatherRecord(u, reach);
}

// Skips the rest of the record through its line feed.
inline void endRecord(FileUnit& u, const RecordView& v) {
  if (v.inPlace) u.advance(static_cast<std::size_t>(v.e - u.window().data()));
  // Most records end right here, with CR LF or LF.
  const std::span<const char> w = u.window();
  if (w.size() > 1) {
    std::uint16_t two;
    std::memcpy(&two, w.data(), 2);
    if (std::memcmp(&two, "\r\n", 2) == 0) return u.advance(2);
  }
  if (!w.empty() && w[0] == '\n') return u.advance(1);
  detail::skipLine(u);
}

// One console record of n >= 1 characters, its first one the carriage
// control, as the walk's writer hands it over.
void consoleRecord(const char* line, std::size_t n);

namespace detail {

// ---------------------------------------------------------------------------
// What the compiler knows of an item.

template <class T>
struct FixedItem {
  static constexpr bool known = false;
};
template <class Int>
struct FixedScalar {
  static constexpr bool known = true;
  static constexpr bool text = false;
  static constexpr std::size_t count = 1;
  static constexpr std::size_t length = 0;
  template <class V>
  static auto& element(V& v, std::size_t) {
    return v;
  }
};
template <>
struct FixedItem<i16> : FixedScalar<i16> {};
template <>
struct FixedItem<i32> : FixedScalar<i32> {};
template <class Int, std::size_t N>
struct FixedArray {
  static constexpr bool known = true;
  static constexpr bool text = false;
  static constexpr std::size_t count = N;
  static constexpr std::size_t length = 0;
  template <class V>
  static auto& element(V& v, std::size_t k) {
    return v[k];
  }
};
template <std::size_t N>
struct FixedItem<std::array<i16, N>> : FixedArray<i16, N> {};
template <std::size_t N>
struct FixedItem<std::array<i32, N>> : FixedArray<i32, N> {};
// A span whose length is part of its type, such as one row of a table.
template <class Int, std::size_t N>
requires(N != std::dynamic_extent &&
         (std::is_same_v<std::remove_const_t<Int>, i16> ||
          std::is_same_v<std::remove_const_t<Int>, i32>)) struct FixedItem<std::span<Int, N>>
    : FixedArray<std::remove_const_t<Int>, N> {
};
template <std::size_t L>
struct FixedItem<Text<L>> {
  static constexpr bool known = true;
  static constexpr bool text = true;
  static constexpr std::size_t count = 1;
  static constexpr std::size_t length = L;
  template <class V>
  static auto* element(V& v, std::size_t) {
    return v.data();
  }
};
template <std::size_t L, std::size_t N>
struct FixedItem<std::array<Text<L>, N>> {
  static constexpr bool known = true;
  static constexpr bool text = true;
  static constexpr std::size_t count = N;
  static constexpr std::size_t length = L;
  template <class V>
  static auto* element(V& v, std::size_t k) {
    return v[k].data();
  }
};

template <class T>
using FixedOf = FixedItem<std::remove_cvref_t<T>>;

// ---------------------------------------------------------------------------
// The plan.

// One element of the statement: where it comes from and where it goes.
struct FixedElement {
  std::uint32_t item = 0;    // its item among the statement's
  std::uint32_t index = 0;   // its element within the item
  std::uint32_t skip = 0;    // columns skipped before it: the field's lead or gap
  std::uint32_t column = 0;  // its first column, when every field before it took its width
  std::uint32_t width = 0;
  FormatStep::Kind field = FormatStep::Kind::Int;
};

// Statements of more elements are left to the walk, which keeps the code
// that a statement compiles to small.
inline constexpr std::size_t fixedMostElements = 64;
// A written record of more columns would be assembled in pieces.
inline constexpr std::size_t fixedMostColumns = 256;

template <std::size_t E>
struct FixedPlan {
  bool ok = false;
  std::array<FixedElement, E> elements{};
  std::uint32_t columns = 0;  // the written record's length
  std::uint32_t reach = 0;    // the program's reach
};

// The walk of a flat program, done by the compiler: which field serves each
// element, up to the point where the program would be used up.
template <std::size_t E>
constexpr FixedPlan<E> planFixed(const FormatSteps& program,
                                 const std::array<std::size_t, E == 0 ? 1 : E>& owner,
                                 const std::array<std::size_t, E == 0 ? 1 : E>& index) {
  FixedPlan<E> plan;
  plan.reach = program.reach;
  if (!program.flat || E == 0 || E > fixedMostElements) return plan;
  const std::size_t end = program.count - 1;
  std::size_t pc = 0;
  std::uint32_t left = 0;
  std::uint64_t column = 0;
  for (std::size_t j = 0; j < E; ++j) {
    FixedElement& el = plan.elements[j];
    if (left == 0) {
      if (pc == end) return plan;  // reversion: a second record
      left = program.steps[pc].repeat;
      el.skip = program.steps[pc].lead;
    } else {
      el.skip = program.steps[pc].gap;
    }
    const FormatStep& s = program.steps[pc];
    el.item = static_cast<std::uint32_t>(owner[j]);
    el.index = static_cast<std::uint32_t>(index[j]);
    el.width = s.width;
    el.field = s.kind;
    column += el.skip;
    el.column = static_cast<std::uint32_t>(column);
    column += s.width;
    if (--left == 0) ++pc;
  }
  plan.columns = static_cast<std::uint32_t>(column);
  plan.ok = column <= 0xffffffffu;
  return plan;
}

template <class... Items>
constexpr std::size_t fixedElementCount() {
  if constexpr ((FixedOf<Items>::known && ...)) {
    return (std::size_t{0} + ... + FixedOf<Items>::count);
  } else {
    return 0;
  }
}

template <const FormatSteps& Program, class... Items>
constexpr auto makeFixedPlan() {
  constexpr std::size_t E = fixedElementCount<Items...>();
  std::array<std::size_t, E == 0 ? 1 : E> owner{};
  std::array<std::size_t, E == 0 ? 1 : E> index{};
  if constexpr (E > 0) {
    constexpr std::size_t counts[] = {FixedOf<Items>::count...};
    std::size_t j = 0;
    for (std::size_t i = 0; i < sizeof...(Items); ++i) {
      for (std::size_t k = 0; k < counts[i]; ++k, ++j) {
        owner[j] = i;
        index[j] = k;
      }
    }
  }
  return planFixed<E>(Program, owner, index);
}

template <const FormatSteps& Program, class... Items>
inline constexpr auto fixedPlan = makeFixedPlan<Program, Items...>();

// Whether the statement is planned, for a write (whose record must fit the
// writer's line) and for a read.
template <const FormatSteps& Program, class... Items>
inline constexpr bool fixedWrite =
    fixedPlan<Program, Items...>.ok&& fixedPlan<Program, Items...>.columns <= fixedMostColumns;
template <const FormatSteps& Program, class... Items>
inline constexpr bool fixedRead = fixedPlan<Program, Items...>.ok;

// ---------------------------------------------------------------------------
// The editors.

// An I field of w columns at d (already blank): the value right-aligned,
// asterisks when it needs more columns.
template <std::size_t W, class Int>
inline void putInt(char* d, Int value) {
  const i32 v = value;
  const std::uint32_t u =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  constexpr std::size_t widest = sizeof(Int) == 2 ? 6 : 11;
  if constexpr (W < widest) {
    const std::size_t len = digitCount(u) + (v < 0);
    if (len > W) {
      std::memset(d, '*', W);
      return;
    }
  }
  char* first = decimalDigits(u, d + W);
  if (v < 0) first[-1] = '-';
}

// An A field of w columns at d (already blank) from a text of L characters:
// blanks before the text when the field is wider, its first w characters
// when it is narrower.
template <std::size_t W, std::size_t L>
inline void putText(char* d, const char* t) {
  if constexpr (W > L) {
    std::memcpy(d + (W - L), t, L);
  } else {
    std::memcpy(d, t, W);
  }
}

template <FixedElement El, class Item>
inline void writeElement(char* line, const Item& item) {
  using F = FixedOf<Item>;
  char* d = line + El.column;
  if constexpr (F::text) {
    putText<El.width, F::length>(d, F::element(item, El.index));
  } else {
    putInt<El.width>(d, F::element(item, El.index));
  }
}

// The record of the statement, its columns blank first, in line.
template <const auto& Plan, class... Items, std::size_t... J>
inline void fillRecord(char* line, std::index_sequence<J...>, const Items&... items) {
  std::memset(line, ' ', Plan.columns);
  const auto all = std::tie(items...);
  (writeElement<Plan.elements[J]>(line, std::get<Plan.elements[J].item>(all)), ...);
}

// Moves the cursor on by n columns, no further than the record's end. In a
// whole record (one that holds every column of the plan) no field reaches
// past the end: the cursor never runs ahead of the planned columns, since a
// comma only ends a field early.
template <bool Whole>
inline void skipColumns(const char*& p, const char* e, std::size_t n) {
  if constexpr (Whole) {
    p += n;
  } else {
    p += std::min(n, static_cast<std::size_t>(e - p));
  }
}

// An I field of w columns: blanks, an optional sign and digits filling the
// field to its end are read here; anything else (tabs, commas, the radix
// form, a malformed number) takes the whole rule.
template <std::size_t W, bool Whole, class Int>
inline void readInt(FileUnit& u, const char*& p, const char* e, Int& out) {
  const char* const fe = Whole ? p + W : p + std::min(W, static_cast<std::size_t>(e - p));
  i32 v;
  if constexpr (W <= 9) {
    const char* q = p;
    while (q != fe && *q == ' ') ++q;
    bool negative = false;
    if (q != fe && (*q == '-' || *q == '+')) negative = *q++ == '-';
    std::uint32_t m = 0;
    for (unsigned d; q != fe && (d = static_cast<unsigned char>(*q) - unsigned{'0'}) < 10; ++q) {
      m = m * 10 + d;
    }
    if (q == fe) [[likely]] {
      p = fe;
      v = negative ? -static_cast<i32>(m) : static_cast<i32>(m);
    } else {
      v = readIntField(u, p, fe);
    }
  } else {
    v = readIntField(u, p, fe);
  }
  if constexpr (sizeof(Int) == 2) {
    if (v < -32768 || v > 32767) u.fail(Statement::Read, Failure::NumberOverflow);
  }
  out = static_cast<Int>(v);
}

// An A field of w columns into a text of L characters: blanks where the
// record ended first; of a wider field, the last L characters.
template <std::size_t W, std::size_t L, bool Whole>
inline void readText(const char*& p, const char* e, char* t) {
  constexpr std::size_t n = W > L ? L : W;
  if constexpr (W > L) skipColumns<Whole>(p, e, W - L);
  if (Whole || static_cast<std::size_t>(e - p) >= n) [[likely]] {
    std::memcpy(t, p, n);
    p += n;
  } else {
    const std::size_t i = static_cast<std::size_t>(e - p);
    copyBytes(t, p, i);
    p += i;
    fillBlanks(t + i, n - i);
  }
  if constexpr (L > n) fillBlanks(t + n, L - n);
}

template <FixedElement El, bool Whole, class Item>
inline void readElement(FileUnit& u, const char*& p, const char* e, Item& item) {
  using F = FixedOf<Item>;
  if (El.skip != 0) skipColumns<Whole>(p, e, El.skip);
  if constexpr (F::text) {
    readText<El.width, F::length, Whole>(p, e, F::element(item, El.index));
  } else if constexpr (El.field == FormatStep::Kind::Text) {
    skipColumns<Whole>(p, e, El.width);  // an A field over a number: its columns are passed over
  } else {
    readInt<El.width, Whole>(u, p, e, F::element(item, El.index));
  }
}

template <const auto& Plan, class... Items, std::size_t... J>
inline void readRecord(FileUnit& u, std::index_sequence<J...>, Items&... items) {
  u.beginRead();
  const RecordView v = startRecord(u, Plan.reach);
  const char* p = v.p;
  const auto all = std::tie(items...);
  if (static_cast<std::size_t>(v.e - v.p) >= Plan.columns) {
    (readElement<Plan.elements[J], true>(u, p, v.e, std::get<Plan.elements[J].item>(all)), ...);
  } else {
    (readElement<Plan.elements[J], false>(u, p, v.e, std::get<Plan.elements[J].item>(all)), ...);
  }
  endRecord(u, v);
}

}  // namespace detail

// A planned write: one record, assembled in place in the file's tail or in
// a line handed to the console.
template <const FormatSteps& Program, class... Items>
inline void fixedFormattedWrite(UnitNumber unit, const Items&... items) {
  constexpr auto& plan = detail::fixedPlan<Program, Items...>;
  constexpr auto order = std::make_index_sequence<plan.elements.size()>{};
  if (unit == console) {
    char line[plan.columns];
    detail::fillRecord<plan>(line, order, items...);
    consoleRecord(line, plan.columns);
    return;
  }
  FileUnit& u = requireUnit(unit);
  u.beginWrite();
  char* line = u.recordSpace(plan.columns);
  detail::fillRecord<plan>(line, order, items...);
  u.commitRecord(plan.columns);
}

// A planned read of one record.
template <const FormatSteps& Program, class... Items>
inline void fixedFormattedRead(UnitNumber unit, Items&... items) {
  constexpr auto& plan = detail::fixedPlan<Program, Items...>;
  detail::readRecord<plan>(requireUnit(unit), std::make_index_sequence<plan.elements.size()>{},
                           items...);
}

}  // namespace recio
