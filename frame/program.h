// The frame of the three programs around the record I/O layer: the command
// line, the help and version texts, and the choices it makes for a run (the
// input's name, a JSON document in place of the listing). A program's main
// is one call of runProgram; its run asks options() what to do and opens its
// input with openInput.
#pragma once

#include <string_view>
#include <type_traits>

#include "recio/run.h"
#include "recio/types.h"

namespace frame {

struct ProgramInfo {
  std::string_view name;     // "maplist"
  std::string_view version;  // "1.0.0"
  std::string_view input;    // the input's fixed name, "morvdat.asc"
  // What --help prints, ending with the exit statuses 0 and 1; the frame
  // adds status 2 and the options.
  std::string_view usage;
  // The help lines of --dot for a program that draws its file as a DOT
  // graph; empty: the program takes no --dot, which is an unknown option.
  std::string_view dotHelp = {};
};

// What the command line asked of a run; the defaults are a run without
// options, which reads its input under the fixed name and writes the listing.
struct Options {
  bool json = false;  // --json: one JSON document on standard output instead of the listing
  bool dot = false;   // --dot: a DOT graph on standard output instead of the listing
  // -f FILE: the input's name in place of the fixed one ("-": standard
  // input); empty: the fixed name
  std::string_view file;

  // The run writes a document (JSON or DOT) in place of the listing: its
  // input is only read, and its standard output holds the whole document or
  // nothing.
  constexpr bool document() const { return json || dot; }
};

// The options of the run in progress.
const Options& options();

// Connects the unit to the run's input: the fixed name, or the file given
// with -f, taken as it was given ("-" is standard input, and the unit's
// name). A run without options opens it as the programs always did, which
// creates a missing input; a run with -f, --json or --dot only reads it and never
// creates it, so a missing file is reported rather than made.
void openInput(recio::UnitNumber unit, std::string_view fixedName,
               recio::Form form = recio::Form::Formatted);

// Runs the body as one run with the options (tests and fuzzing; a program's
// run is runProgram's): a --json or --dot run's standard output is one whole
// document or nothing.
int runWithOptions(const recio::RunSetup& setup, const Options& options, recio::RunBody body,
                   void* context);

template <class F>
int runWith(const recio::RunSetup& setup, const Options& options, F&& body) {
  return runWithOptions(
      setup, options, [](void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(); },
      const_cast<void*>(static_cast<const void*>(&body)));
}

// The whole of a program's main: with no arguments runs the body as the
// program always ran; the options (-f, -C, --json, --dot) change where it reads and
// what it writes; --help and --version print and return 0; a command line
// that is wrong is one line on standard error and status 2, with no file
// touched.
int runProgram(int argc, char** argv, const ProgramInfo& info, void (*body)());

}  // namespace frame
