// The frame of a program's run: the command line, the standard streams and
// the end of the run. A program's main is one call of runProgram.
#pragma once

#include <string_view>
#include <type_traits>

#include "recio/platform.h"

namespace recio {

struct ProgramInfo {
  std::string_view name;     // "maplist"
  std::string_view version;  // "1.0.0"
  std::string_view input;    // the input's fixed name, "morvdat.asc"
  // What --help prints, ending with the exit statuses 0 and 1; the layer
  // adds status 2 and the options.
  std::string_view usage;
};

// What the command line asked of a run; the defaults are a run without
// options, which reads its input under the fixed name and writes the listing.
struct RunOptions {
  bool json = false;  // --json: one JSON document on standard output instead of the listing
  // -f FILE: the input's name in place of the fixed one ("-": standard
  // input); empty: the fixed name
  std::string_view file;
};

// Where one run reads and writes. Defaults are the process's own streams and
// the current directory; tests and fuzzing point them elsewhere.
struct RunSetup {
  os::File out = os::standardOutput;
  os::File err = os::standardError;
  os::Folder dir = os::currentFolder;  // where the run's file names are looked up
  RunOptions options;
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

// The whole of a program's main: with no arguments runs the body as the
// program always ran; the options (-f, -C, --json) change where it reads and
// what it writes; --help and --version print and return 0; a command line
// that is wrong is one line on standard error and status 2, with no file
// touched.
int runProgram(int argc, char** argv, const ProgramInfo& info, void (*body)());

}  // namespace recio
