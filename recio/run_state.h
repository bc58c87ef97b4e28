// The layer's state for one run: the console, the unit table and how the run
// is ending. Internal to the layer.
#pragma once

#include <array>
#include <string_view>

#include "recio/console.h"
#include "recio/failure.h"
#include "recio/file_unit.h"
#include "recio/program.h"

namespace recio {

// Thrown by endRun and caught by runBody, which owns the run; it never leaves
// the layer.
struct RunEnded {
  int status;
};

struct RunState {
  static constexpr std::size_t maxUnits = 8;

  RunSetup setup;
  std::string_view programName = "program";
  Console console;
  std::array<FileUnit*, maxUnits> units{};  // in the order they were connected
  std::size_t unitCount = 0;
  bool ending = false;
  bool reported = false;
  // The run is the whole process: its end exits at once instead of unwinding
  // back to runBody, which in a static build costs more than the run itself.
  bool endsProcess = false;
};

RunState& runState();

// The connected unit with that number, or nullptr.
FileUnit* findUnit(UnitNumber unit);
// The connected unit; a formatted or unformatted transfer on an unconnected
// number is a programming error.
FileUnit& requireUnit(UnitNumber unit);

// Ends the run with the report for a failure of the statement on the named
// file ("CON" for the console).
[[noreturn]] void failRun(Statement statement, std::string_view fileName, Failure failure);

}  // namespace recio
