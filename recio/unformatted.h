// Unformatted record files: a header byte 4B, records framed in segments of
// at most 128 data bytes, and an end mark 82. The reader streams each record's
// payload straight into the items and skips what they do not take.
#pragma once

#include <array>
#include <concepts>
#include <span>

#include "recio/types.h"

namespace recio {

// Reads the unit's next record into the items, in order, skipping the rest of
// a longer record. A failure ends the run.
void unformattedRead(UnitNumber unit, std::span<const ReadItem> items);

// The items are the caller's own modifiable objects: a read into a
// temporary or a constant does not compile.
template <class... Items>
requires(std::constructible_from<ReadItem, Items&>&&...) void unformattedRead(UnitNumber unit,
                                                                              Items&... items) {
  const std::array<ReadItem, sizeof...(Items)> list{ReadItem(items)...};
  unformattedRead(unit, std::span<const ReadItem>(list));
}

}  // namespace recio
