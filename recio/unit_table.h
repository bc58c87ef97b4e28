// The connected file units of the run, found by their number: what a
// transfer statement looks up first. Internal to the layer.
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
  // The connected units by number; the unconnected unit for the others.
  std::array<FileUnit*, directUnits> numbered = [] {
    std::array<FileUnit*, directUnits> a{};
    a.fill(&theUnconnectedUnit);
    return a;
  }();
};

// The table of the run; constant-initialised, so it needs no guard.
inline constinit UnitTable theUnitTable{};

// The unit with that number: the connected one, or the unconnected unit,
// which each statement finds unconnected on its general path, so that the
// common path looks for nothing.
inline FileUnit& unitFor(UnitNumber unit) {
  UnitTable& t = theUnitTable;
  if (static_cast<unsigned>(unit) < UnitTable::directUnits) return *t.numbered[unit];
  for (std::size_t i = 0; i < t.unitCount; ++i) {
    if (t.units[i]->number() == unit) return *t.units[i];
  }
  return theUnconnectedUnit;
}

// Ends the run for a transfer on a unit that was never opened: a fault of
// the program, not of its files.
[[noreturn]] void unitNotConnected();

}  // namespace recio
