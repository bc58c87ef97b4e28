// Formatted transfers: one read or write statement that walks a format
// program and the statement's items, editing each value into or out of its
// columns. Records written to the console carry carriage control in their
// first character; records on files end with CR LF.
#pragma once

#include <array>
#include <concepts>
#include <span>

#include "recio/format_plan.h"
#include "recio/format_program.h"
#include "recio/types.h"

namespace recio {

// Writes the items as records under the program; always writes at least one
// record. A failure of the unit ends the run, and so does an item that its
// field does not serve (a number under A, a text under I), a fault of the
// program: with an internal-error note, at that field.
void formattedWrite(UnitNumber unit, const FormatSteps& program, std::span<const Item> items);

// Reads records from the unit, starting with the next unread one, into the
// items; consumes at least one record. A failure ends the run, and so does
// an item that its field does not serve, at that field.
void formattedRead(UnitNumber unit, const FormatSteps& program, std::span<const ReadItem> items);

template <class... Items>
void formattedWrite(UnitNumber unit, const FormatSteps& program, const Items&... items) {
  const std::array<Item, sizeof...(Items)> list{Item(items)...};
  formattedWrite(unit, program, std::span<const Item>(list));
}

// The items are the caller's own modifiable objects: a read into a
// temporary or a constant does not compile.
template <class... Items>
requires(std::constructible_from<ReadItem, Items&>&&...) void formattedRead(
    UnitNumber unit, const FormatSteps& program, Items&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  formattedRead(unit, program, std::span<const ReadItem>(list));
}

// A program constant: when the statement's elements are known to the
// compiler, the transfer is planned when it is compiled (format_plan.h), and
// items that do not fit the program fail the build; otherwise, and for
// statements too long to plan, it is walked as above, and an item that a
// field it may come under does not serve fails the build all the same.
template <FormatText Notation, class... Items>
inline void formattedWrite(UnitNumber unit, const FormatProgram<Notation>& program,
                           const Items&... items) {
  constexpr const FormatSteps& steps = FormatProgram<Notation>::steps();
  if constexpr (detail::planned<true, steps, Items...>()) {
    plannedFormattedWrite<steps>(unit, items...);
  } else {
    formattedWrite(unit, static_cast<const FormatSteps&>(program), items...);
  }
}

template <FormatText Notation, class... Items>
requires(std::constructible_from<ReadItem, Items&>&&...) inline void formattedRead(
    UnitNumber unit, const FormatProgram<Notation>& program, Items&... items) {
  constexpr const FormatSteps& steps = FormatProgram<Notation>::steps();
  if constexpr (detail::planned<false, steps, Items...>()) {
    plannedFormattedRead<steps>(unit, items...);
  } else {
    formattedRead(unit, static_cast<const FormatSteps&>(program), items...);
  }
}

}  // namespace recio
