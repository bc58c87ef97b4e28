// The layer's state for one run: where it reads and writes, what it knows of
// its standard streams and how it is ending. The console (console.h) and the
// unit table (unit_table.h) are objects of their own, which the statements
// reach without it. Internal to the layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "recio/console.h"
#include "recio/failure.h"
#include "recio/file_unit.h"
#include "recio/run.h"
#include "recio/unit_table.h"

namespace recio {

// Thrown by endRun and caught by runBody, which owns the run; it never leaves
// the layer.
struct RunEnded {
  int status;
};

// What the run itself holds, beside the console (console.h) and the unit
// table (unit_table.h), which the transfers reach without it.
struct RunState {
  RunSetup setup;
  bool ending = false;
  bool reported = false;
  // What the run's standard output and error are, looked at once: by the
  // preparation of the process for a program's run, else at the first open
  // that compares a file with them.
  bool streamsLooked = false;
  os::StreamFacts streams;
  // A run whose output is whole or nothing, into a plain file: the
  // length that the look at the start of the run found, to which a failing
  // run cuts standard output back, so that it holds one whole document or
  // what it held before; -1 in any other run, and once the cut is made.
  std::int64_t cutOutputTo = -1;
  // The run is the whole process: its end exits at once instead of unwinding
  // back to runBody, which in a static build costs more than the run itself.
  bool endsProcess = false;
};

// The state of the run; constant-initialised, so it needs no guard.
inline constinit RunState theRunState{};
inline RunState& runState() {
  return theRunState;
}

// What the run's standard output and error are, looked at once a run (by
// the preparation of the process, else at the first call): the files that
// the opens get are compared with them, and a document run learns the
// length of standard output from them.
const os::StreamFacts& streamFacts(RunState& s);

// Leaves standard output of a failing document run as it was before the run
// when it is a plain file: the document's bytes that the console still holds
// are dropped, and those already handed over are cut off. Returns the words
// that the report's message ends with to say so ("; standard output is cut
// back to what it held before the run"), or nothing for a run whose document
// had not begun or that writes no document to a plain file.
std::string undoDocument(RunState& s);

// Disconnects every unit without writing anything out and forgets the files
// the run opened: the state that a run starts from.
void dropUnits();

// Ends the run for a console that refused bytes with the error: quietly with
// status 1 when the reader of a pipe has gone, otherwise with the report of
// WRITE(CON).
[[noreturn]] void consoleFailed(int osError);

}  // namespace recio
