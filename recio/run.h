// A run of a program over the record I/O layer: where it reads and writes,
// and the run itself, which every end of the run (units.cpp) unwinds back
// to or, for a run that is the whole process, exits from.
#pragma once

#include <string_view>
#include <type_traits>

#include "recio/platform.h"

namespace recio {

// Where one run reads and writes. Defaults are the process's own streams and
// the current directory; tests and fuzzing point them elsewhere.
struct RunSetup {
  os::File out = os::standardOutput;
  os::File err = os::standardError;
  os::Folder dir = os::currentFolder;  // where the run's file names are looked up
  // The name that the run's own notes begin with ("maplist: ...").
  std::string_view program = "program";
  // Standard output receives one whole document or nothing: a run that
  // fails once its first byte went out cuts a plain file back to its length
  // at the start, and its report says so.
  bool wholeOutput = false;
};

using RunBody = void (*)(void* context);

// Runs the body as one run of the program and returns its exit status: 0
// after a normal end or STOP, 1 after a failure.
int runBody(const RunSetup& setup, RunBody body, void* context);

template <class F>
int run(const RunSetup& setup, F&& body) {
  return runBody(
      setup, [](void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(); },
      const_cast<void*>(static_cast<const void*>(&body)));
}

// Runs the body as the run that is the whole process, whose standard
// streams os::prepareProcess looked at: its end exits the process with the
// status.
[[noreturn]] void runProcess(const RunSetup& setup, const os::StreamFacts& streams, void (*body)());

}  // namespace recio
