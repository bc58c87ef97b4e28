// Planned transfers: a statement whose program is a constant and whose items
// all have a number of elements that the compiler knows (scalars,
// std::array, spans of a fixed length, texts) is planned when it is
// compiled. The compiler runs the walk of format_walk.h over the items'
// shapes with an editor that records what the walk asks for, record by
// record: each element's item, its columns and its width, the runs of texts
// and the literals. The transfer is then those steps in a straight line,
// through the same editors as the walk (format_editors.h) with the widths as
// constants, so both ways give the same records, values and failures.
//
// The same recording checks the statement: its elements must fill the
// program's data slots exactly, each from an item that its field serves (an
// I field a number, an A field a text: the walk's own check); anything else
// fails the build. A statement that the walk runs, because the compiler does
// not know every item's count, has its fields checked against its items'
// kinds all the same (lettersFit).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "recio/console.h"
#include "recio/format_editors.h"
#include "recio/format_program.h"
#include "recio/format_walk.h"
#include "recio/types.h"
#include "recio/unit_table.h"

namespace recio {
namespace detail {

// ---------------------------------------------------------------------------
// What the compiler knows of an item.

template <class T>
struct KnownItem {
  static constexpr bool known = false;
};
template <class Int>
struct KnownNumbers {
  using Value = Int;
  static constexpr bool known = true;
  static constexpr Item::Kind kind = sizeof(Int) == 2 ? Item::Kind::I16 : Item::Kind::I32;
  static constexpr std::size_t length = 0;
};
template <class Int>
struct KnownScalar : KnownNumbers<Int> {
  static constexpr std::size_t count = 1;
  template <class V>
  static auto& element(V& v, std::size_t) {
    return v;
  }
};
template <>
struct KnownItem<i16> : KnownScalar<i16> {};
template <>
struct KnownItem<i32> : KnownScalar<i32> {};
template <class Int, std::size_t N>
struct KnownArray : KnownNumbers<Int> {
  static constexpr std::size_t count = N;
  template <class V>
  static auto& element(V& v, std::size_t k) {
    return v[k];
  }
};
template <std::size_t N>
struct KnownItem<std::array<i16, N>> : KnownArray<i16, N> {};
template <std::size_t N>
struct KnownItem<std::array<i32, N>> : KnownArray<i32, N> {};
// A span whose length is part of its type, such as one row of a table.
template <class Int, std::size_t N>
requires(N != std::dynamic_extent &&
         (std::is_same_v<std::remove_const_t<Int>, i16> ||
          std::is_same_v<std::remove_const_t<Int>, i32>)) struct KnownItem<std::span<Int, N>>
    : KnownArray<std::remove_const_t<Int>, N> {
};
template <std::size_t L, std::size_t N>
struct KnownTexts {
  static constexpr bool known = true;
  static constexpr Item::Kind kind = Item::Kind::Text;
  static constexpr std::size_t count = N;
  static constexpr std::size_t length = L;
  // The characters of the texts from the k-th on, which follow one another.
  template <class V>
  static auto* run(V& v, std::size_t k) {
    using C = std::conditional_t<std::is_const_v<std::remove_pointer_t<decltype(v.data())>>,
                                 const char, char>;
    return reinterpret_cast<C*>(v.data()) + k * L;
  }
};
template <std::size_t L>
struct KnownItem<Text<L>> : KnownTexts<L, 1> {
  template <class V>
  static auto* element(V& v, std::size_t) {
    return v.data();
  }
};
template <std::size_t L, std::size_t N>
struct KnownTextArray : KnownTexts<L, N> {
  template <class V>
  static auto* element(V& v, std::size_t k) {
    return v[k].data();
  }
};
template <std::size_t L, std::size_t N>
struct KnownItem<std::array<Text<L>, N>> : KnownTextArray<L, N> {};
// Texts of a span whose length is part of its type, such as two cells of a
// row.
template <std::size_t L, std::size_t N>
requires(N != std::dynamic_extent) struct KnownItem<std::span<Text<L>, N>> : KnownTextArray<L, N> {
};
template <std::size_t L, std::size_t N>
requires(N != std::dynamic_extent) struct KnownItem<std::span<const Text<L>, N>>
    : KnownTextArray<L, N> {
};

template <class T>
using KnownOf = KnownItem<std::remove_cvref_t<T>>;

template <class... Items>
inline constexpr bool allKnown = (KnownOf<Items>::known && ...);

// What the compiler knows of an item's kind, when perhaps not its count:
// a span of a length known only at run time still holds numbers or texts.
template <class T>
struct KnownKind : KnownItem<T> {};
template <class Int>
requires(std::is_same_v<std::remove_const_t<Int>, i16> ||
         std::is_same_v<std::remove_const_t<Int>, i32>) struct KnownKind<std::span<Int>>
    : KnownNumbers<std::remove_const_t<Int>> {
};
template <std::size_t L>
struct KnownKind<std::span<Text<L>>> : KnownTexts<L, 0> {};
template <std::size_t L>
struct KnownKind<std::span<const Text<L>>> : KnownTexts<L, 0> {};

template <class T>
using KnownKindOf = KnownKind<std::remove_cvref_t<T>>;

// An item as the recording walk sees it: its elements, not their values.
struct ItemShape {
  std::uint32_t count;
  std::uint32_t textLen;
  Item::Kind kind;
  std::uint32_t index;  // among the statement's items
};

// The shape of an item whose kind is known: no elements when its count is
// not.
template <class T>
constexpr ItemShape shapeOf(std::uint32_t index) {
  std::uint32_t count = 0;
  if constexpr (KnownOf<T>::known) count = static_cast<std::uint32_t>(KnownOf<T>::count);
  if constexpr (KnownKindOf<T>::known) {
    return {count, static_cast<std::uint32_t>(KnownKindOf<T>::length), KnownKindOf<T>::kind, index};
  } else {
    return {0, 0, Item::Kind::Text, index};
  }
}

// ---------------------------------------------------------------------------
// The plan.

// One step of a planned record.
struct PlanPiece {
  enum class Op : std::uint8_t {
    Element,  // one element of an item under its field
    Run,      // texts that follow one another in the record
    Literal,  // characters of the notation (written records only)
  };
  Op op = Op::Element;
  char letter = 0;           // an element's field
  std::uint32_t item = 0;    // the item among the statement's
  std::uint32_t index = 0;   // its first element
  std::uint32_t gap = 0;     // columns skipped before it since the last piece
  std::uint32_t column = 0;  // its first column, after the gap
  std::uint32_t width = 0;   // its columns
  std::uint32_t text = 0;    // a literal's offset in the notation
};

// One record: its pieces and the columns up to the end of the last one.
struct PlanRecord {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t columns = 0;
};

// Statements of more pieces are left to the walk, which keeps the code that
// a statement compiles to small.
inline constexpr std::size_t planMostPieces = 64;
// A written record of more columns would be assembled in pieces.
inline constexpr std::size_t planMostColumns = 256;

// Items that do not fit the program: during constant evaluation the call of
// a non-constexpr function stops the build with the reason in view.
constexpr void itemsDoNotFit(const char* why) {
  if (why != nullptr) malformedFormatProgram(why);
}

// What the walk's check does when the statement is compiled: an item that
// its field does not serve fails the build.
struct CompiledCheck {
  static constexpr void misfit(const FormatStep&, Item::Kind kind) {
    // One call for each reason, so that the build shows only the one met.
    if (kind == Item::Kind::Text) {
      itemsDoNotFit("a field of numbers serves a text");
    } else {
      itemsDoNotFit("a field of texts serves a number");
    }
  }
};

// The recording editor: what the walk asks for, as pieces and records, for
// a written statement (Write) or a read one, where literals take no columns.
// P and R are the pieces and records it keeps; it counts them all.
template <bool Write, std::size_t P, std::size_t R>
struct PlanRecorder : CompiledCheck {
  std::array<PlanPiece, P == 0 ? 1 : P> pieces{};
  std::array<PlanRecord, R == 0 ? 1 : R> records{};
  std::size_t pieceCount = 0;
  std::size_t recordCount = 0;
  std::uint32_t widest = 0;  // columns of the longest record
  const char* notation = nullptr;

  std::uint32_t first = 0;   // the current record's first piece
  std::uint32_t column = 0;  // the end of its last piece
  std::uint32_t gap = 0;     // columns skipped since

  constexpr void skip(std::size_t n) { gap += static_cast<std::uint32_t>(n); }
  constexpr void slash() { endRecord(); }
  // Items left over when the program is used up: a second pass.
  constexpr void recordEnd() { itemsDoNotFit("more items than the program has fields"); }
  constexpr void literal(std::string_view t) {
    if (!Write || t.empty()) return;
    PlanPiece p{.op = PlanPiece::Op::Literal};
    p.width = static_cast<std::uint32_t>(t.size());
    p.text = static_cast<std::uint32_t>(t.data() - notation);
    add(p);
  }
  constexpr void fields(const FormatStep& f, const ItemShape& it, std::uint32_t k,
                        std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i > 0) gap += f.gap;
      add(PlanPiece{.letter = f.letter, .item = it.index, .index = k + i, .width = f.width});
    }
  }
  constexpr void texts(const ItemShape& it, std::uint32_t k, std::uint32_t n) {
    add(PlanPiece{.op = PlanPiece::Op::Run, .item = it.index, .index = k, .width = n * it.textLen});
  }
  constexpr void finish() { endRecord(); }

 private:
  constexpr void add(PlanPiece p) {
    p.gap = gap;
    p.column = column + gap;
    column = p.column + p.width;
    gap = 0;
    if (pieceCount < P) pieces[pieceCount] = p;
    ++pieceCount;
  }
  constexpr void endRecord() {
    if (recordCount < R) {
      records[recordCount] = {first, static_cast<std::uint32_t>(pieceCount) - first, column};
    }
    ++recordCount;
    if (column > widest) widest = column;
    first = static_cast<std::uint32_t>(pieceCount);
    column = gap = 0;
  }
};

// The walk of the statement, recorded; P and R as above.
template <bool Write, std::size_t P, std::size_t R, const FormatSteps& Program, class... Items>
constexpr PlanRecorder<Write, P, R> recordWalk() {
  std::array<ItemShape, sizeof...(Items) == 0 ? 1 : sizeof...(Items)> shapes{};
  std::uint32_t i = 0;
  ((shapes[i] = shapeOf<Items>(i), ++i), ...);
  std::uint64_t elements = (std::uint64_t{0} + ... + KnownOf<Items>::count);
  if (elements < Program.slots) itemsDoNotFit("fewer items than the program has fields");
  PlanRecorder<Write, P, R> r;
  r.notation = Program.notation;
  walkTransfer(Program, std::span<const ItemShape>(shapes.data(), sizeof...(Items)), r);
  return r;
}

// The statement's plan: its pieces and records counted first, then kept in
// arrays of just that size; none when there are too many to plan.
template <bool Write, const FormatSteps& Program, class... Items>
struct PlanOf {
  static constexpr auto counted = recordWalk<Write, 0, 0, Program, Items...>();
  static constexpr bool ok =
      counted.pieceCount <= planMostPieces && (!Write || counted.widest <= planMostColumns);
  static constexpr std::size_t pieces = ok ? counted.pieceCount : 0;
  static constexpr std::size_t records = ok ? counted.recordCount : 0;
  static constexpr auto plan = recordWalk<Write, pieces, records, Program, Items...>();
};

// The walk's check of a statement whose items' kinds the compiler knows,
// though not all their counts. From the first item of a count known only to
// the run on, an element can stand under any field that the walk reaches
// from there, the rest of the program and its reverted part: each later item
// must suit every one of them. So the walk is run over the items before it
// and then one item of each later kind, long enough to reach all those
// fields (a length beyond lettersReach is left to the run's check).
inline constexpr std::uint32_t lettersReach = 1u << 16;

struct LetterCheck : CompiledCheck {
  constexpr void skip(std::size_t) {}
  constexpr void slash() {}
  constexpr void recordEnd() {}
  constexpr void literal(std::string_view) {}
  constexpr void fields(const FormatStep&, const ItemShape&, std::uint32_t, std::uint32_t) {}
  constexpr void texts(const ItemShape&, std::uint32_t, std::uint32_t) {}
  constexpr void finish() {}
};

template <const FormatSteps& Program, class... Items>
constexpr bool lettersFit() {
  constexpr std::size_t n = sizeof...(Items);
  const std::array<bool, n> counted{KnownOf<Items>::known...};
  const std::array<bool, n> kinded{KnownKindOf<Items>::known...};
  std::array<ItemShape, n> shapes{};
  std::uint32_t i = 0;
  ((shapes[i] = shapeOf<Items>(i), ++i), ...);
  std::array<ItemShape, n> walked{};
  std::size_t first = 0;
  for (; first < n && counted[first]; ++first) walked[first] = shapes[first];
  const std::uint32_t reach = Program.slots < lettersReach / 2 ? 2 * Program.slots : lettersReach;
  for (const Item::Kind kind : {Item::Kind::I16, Item::Kind::I32, Item::Kind::Text}) {
    bool later = false;
    for (std::size_t j = first; j < n; ++j) later = later || (kinded[j] && shapes[j].kind == kind);
    if (!later) continue;
    walked[first] = ItemShape{reach, 0, kind, static_cast<std::uint32_t>(first)};
    LetterCheck check;
    walkTransfer(Program, std::span<const ItemShape>(walked.data(), first + 1), check);
  }
  return true;
}

// Whether the statement is planned, as a write or as a read; a statement
// whose items do not fit its program stops the build here.
template <bool Write, const FormatSteps& Program, class... Items>
constexpr bool planned() {
  if constexpr (allKnown<Items...>) {
    return PlanOf<Write, Program, Items...>::ok;
  } else {
    static_assert(lettersFit<Program, Items...>());
    return false;
  }
}

// ---------------------------------------------------------------------------
// Planned writes: each record assembled in a line, its gaps blank.

// Blanks over [from, to) of the line, columns before From left alone;
// nothing when the whole record was made blank first (Filled).
template <std::size_t From, bool Filled>
inline void blanksFrom(char* line, std::size_t from, std::size_t to) {
  if constexpr (!Filled) {
    if (from < From) from = From;
    if (to > from) fillBlanks(line + from, to - from);
  }
}

// One piece of a record into the line, no column before From written: the
// console's record starts at column 1 when its carriage control is known.
template <PlanPiece Piece, const FormatSteps& Program, std::size_t From, bool Filled,
          class... Items>
inline void writePiece(char* line, const Items&... items) {
  constexpr std::size_t at = Piece.column;
  constexpr std::size_t start = at - Piece.gap;
  if constexpr (Piece.op == PlanPiece::Op::Literal) {
    constexpr std::size_t skip = at < From ? From - at : 0;
    blanksFrom<From, Filled>(line, start, at);
    copyBytes(line + at + skip, Program.notation + Piece.text + skip, Piece.width - skip);
  } else {
    const auto& item = std::get<Piece.item>(std::tie(items...));
    using K = KnownOf<decltype(item)>;
    if constexpr (Piece.op == PlanPiece::Op::Run) {
      blanksFrom<From, Filled>(line, start, at);
      copyBytes(line + at, K::run(item, Piece.index), Piece.width);
    } else {
      // The field's lead columns are blank, and so are the value's unless
      // its editor copies a text over them.
      using E = FieldEditor<Piece.letter>;
      constexpr std::size_t lead = fieldLead<E>(Piece.width, K::kind, K::length);
      char* const d = line + at + lead;
      blanksFrom<From, Filled>(line, start, at + (E::copies ? lead : Piece.width));
      if constexpr (K::kind == Item::Kind::Text) {
        E::put(d, Piece.width - lead, TextOut{K::element(item, Piece.index), K::length});
      } else {
        E::put(d, Piece.width - lead, K::element(item, Piece.index));
      }
    }
  }
}

// A record whose pieces would make blanks in many places is made blank in
// one piece first, as far as it goes.
template <const auto& Plan, PlanRecord Rec>
constexpr bool blankFirst() {
  std::size_t blanking = 0;
  for (std::size_t j = 0; j < Rec.count; ++j) {
    const PlanPiece& p = Plan.pieces[Rec.first + j];
    if (p.gap != 0 || p.op == PlanPiece::Op::Element) ++blanking;
  }
  return blanking > 3;
}

template <const auto& Plan, const FormatSteps& Program, PlanRecord Rec, std::size_t From,
          class... Items, std::size_t... J>
inline void writeRecord([[maybe_unused]] char* line, std::index_sequence<J...>,
                        const Items&... items) {
  constexpr bool filled = blankFirst<Plan, Rec>();
  if constexpr (filled) fillBlanks(line + From, Rec.columns - From);
  (writePiece<Plan.pieces[Rec.first + J], Program, From, filled>(line, items...), ...);
}

// The record's first character when the plan alone decides it (a blank, or
// a literal's first character), 0 when a value does.
template <const auto& Plan, const FormatSteps& Program, PlanRecord Rec, class... Items>
constexpr char knownFirstColumn() {
  constexpr PlanPiece p = Plan.pieces[Rec.first];
  if constexpr (p.column > 0) {
    return ' ';
  } else if constexpr (p.op == PlanPiece::Op::Literal) {
    return Program.notation[p.text];
  } else if constexpr (p.op == PlanPiece::Op::Run) {
    return 0;
  } else {
    using K = KnownOf<std::tuple_element_t<p.item, std::tuple<Items...>>>;
    return fieldLead<FieldEditor<p.letter>>(p.width, K::kind, K::length) > 0 ? ' ' : 0;
  }
}

// One console record: put straight into the console's buffer after its
// carriage control when the plan knows that character and the rest fits;
// otherwise assembled in the line first.
template <const auto& Plan, const FormatSteps& Program, PlanRecord Rec, class... Items>
inline void consolePlannedRecord(char* line, const Items&... items) {
  constexpr auto order = std::make_index_sequence<Rec.count>{};
  if constexpr (Rec.columns == 0) {
    consoleRecord(nullptr, 0);
  } else if constexpr (constexpr char first = knownFirstColumn<Plan, Program, Rec, Items...>();
                       first != 0) {
    Console& c = theConsole;
    c.startRecord(first);
    if (char* d = c.spare(Rec.columns - 1)) {
      writeRecord<Plan, Program, Rec, 1>(d - 1, order, items...);
      c.filled(d + (Rec.columns - 1));
    } else {
      writeRecord<Plan, Program, Rec, 1>(line, order, items...);
      c.put(line + 1, Rec.columns - 1);
    }
  } else {
    writeRecord<Plan, Program, Rec, 0>(line, order, items...);
    consoleRecord(line, Rec.columns);
  }
}

template <const FormatSteps& Program, class... Items, std::size_t... R>
inline void writeRecords(UnitNumber unit, std::index_sequence<R...>, const Items&... items) {
  constexpr auto& plan = PlanOf<true, Program, Items...>::plan;
  if (unit == console) {
    char line[plan.widest == 0 ? 1 : plan.widest];
    (consolePlannedRecord<plan, Program, plan.records[R]>(line, items...), ...);
    return;
  }
  FileUnit& u = unitFor(unit);
  u.beginWrite();
  (
      [&] {
        constexpr PlanRecord rec = plan.records[R];
        char* line = u.recordSpace(rec.columns);
        writeRecord<plan, Program, rec, 0>(line, std::make_index_sequence<rec.count>{}, items...);
        u.commitRecord(line, rec.columns);
      }(),
      ...);
}

// ---------------------------------------------------------------------------
// Planned reads: each record's fields read in place, without clamping each
// one when the record holds every column the plan reaches (no field then
// runs past its end: a comma only ends a field early).

template <PlanPiece Piece, bool Whole, class... Items>
inline void readPiece(FileUnit& u, const char*& p, const char* e, Items&... items) {
  if constexpr (Piece.gap != 0) skipColumns(p, Whole ? p + Piece.gap : e, Piece.gap);
  auto& item = std::get<Piece.item>(std::tie(items...));
  using K = KnownOf<decltype(item)>;
  const char* const fe = Whole ? p + Piece.width : e;
  if constexpr (Piece.op == PlanPiece::Op::Run) {
    // Texts that follow one another: one A field as wide as they are.
    FieldEditor<'A'>::get(u, p, fe, Piece.width, TextIn{K::run(item, Piece.index), Piece.width});
  } else if constexpr (K::kind == Item::Kind::Text) {
    FieldEditor<Piece.letter>::get(u, p, fe, Piece.width,
                                   TextIn{K::element(item, Piece.index), K::length});
  } else {
    FieldEditor<Piece.letter>::get(u, p, fe, Piece.width, K::element(item, Piece.index));
  }
}

template <const auto& Plan, PlanRecord Rec, class... Items, std::size_t... J>
inline void readRecord(FileUnit& u, const RecordView& v, std::index_sequence<J...>,
                       Items&... items) {
  [[maybe_unused]] const char* p = v.p;
  if (static_cast<std::size_t>(v.e - v.p) >= Rec.columns) {
    (readPiece<Plan.pieces[Rec.first + J], true>(u, p, v.e, items...), ...);
  } else {
    (readPiece<Plan.pieces[Rec.first + J], false>(u, p, v.e, items...), ...);
  }
}

template <const FormatSteps& Program, class... Items, std::size_t... R>
inline void readRecords(UnitNumber unit, std::index_sequence<R...>, Items&... items) {
  constexpr auto& plan = PlanOf<false, Program, Items...>::plan;
  FileUnit& u = unitFor(unit);
  u.beginRead();
  RecordView v = startRecord(u, Program.reach);
  (
      [&] {
        if constexpr (R > 0) {
          endRecord(u, v);
          v = startRecord(u, Program.reach);
        }
        constexpr PlanRecord rec = plan.records[R];
        readRecord<plan, rec>(u, v, std::make_index_sequence<rec.count>{}, items...);
      }(),
      ...);
  endRecord(u, v);
}

}  // namespace detail

// A planned write and a planned read.
template <const FormatSteps& Program, class... Items>
inline void plannedFormattedWrite(UnitNumber unit, const Items&... items) {
  constexpr auto& plan = detail::PlanOf<true, Program, Items...>::plan;
  detail::writeRecords<Program>(unit, std::make_index_sequence<plan.recordCount>{}, items...);
}
template <const FormatSteps& Program, class... Items>
inline void plannedFormattedRead(UnitNumber unit, Items&... items) {
  constexpr auto& plan = detail::PlanOf<false, Program, Items...>::plan;
  detail::readRecords<Program>(unit, std::make_index_sequence<plan.recordCount>{}, items...);
}

}  // namespace recio
