// The connected file units of the run, found by their number: what a
// transfer statement looks up first. The statements that are inline reach
// it from the layer's headers; a program names its units by number only.
#pragma once

#include <array>
#include <cstddef>

#include "recio/file_unit.h"
#include "recio/types.h"

namespace recio {

struct UnitTable {
  static constexpr std::size_t maxUnits = 8;
  // Unit numbers below this one are found by their index in `numbered`.
  static constexpr UnitNumber directUnits = 64;

  std::array<FileUnit*, maxUnits> units{};  // in the order they were connected
  std::size_t unitCount = 0;
  // The connected units by number; null for the others.
  std::array<FileUnit*, directUnits> numbered{};
};

// The table of the run; constant-initialised, so it needs no guard.
inline constinit UnitTable theUnitTable{};

// The unit connected to the number, or null when no file is.
inline FileUnit* findUnit(UnitNumber unit) {
  const UnitTable& t = theUnitTable;
  if (static_cast<unsigned>(unit) < UnitTable::directUnits) return t.numbered[unit];
  for (std::size_t i = 0; i < t.unitCount; ++i) {
    if (t.units[i]->number() == unit) return t.units[i];
  }
  return nullptr;
}

// Ends the run for a transfer on a unit that was never opened: a fault of
// the program, not of its files.
[[noreturn]] void unitNotConnected();

// The unit of a transfer statement: a number that no file is connected to
// ends the run here, before the statement does anything.
inline FileUnit& unitFor(UnitNumber unit) {
  FileUnit* u = findUnit(unit);
  if (u == nullptr) [[unlikely]]
    unitNotConnected();
  return *u;
}

}  // namespace recio
