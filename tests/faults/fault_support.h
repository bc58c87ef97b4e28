// What the fault tests share: the three programs with a well-formed input
// each, the exact report bytes, a folder's whole contents, and ways to run a
// program as an ordinary user or with a low limit on open files.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recio/failure.h"
#include "tests/support/whole_program.h"

namespace faults {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;
// A folder's entries by name, as contents() gives them.
using Folder = std::map<std::string, std::string>;

struct Program {
  std::string name;    // "maplist"
  std::string binary;  // path of the built program
  std::string input;   // its input file's name
  std::string bytes;   // a well-formed input
};

// A run with the command-line arguments given, and nothing else changed.
inline RunOptions withArguments(std::vector<std::string> args) {
  RunOptions o;
  o.args = std::move(args);
  return o;
}

// The programs whose runs the fault tests cover.
const std::vector<Program>& programs();
const Program& program(std::string_view name);

// The run-time error report, byte for byte, with the failure's own message
// or, for failures whose message line names the cause more exactly, the one
// given.
std::string report(std::string_view statement, std::string_view file, recio::Failure failure);
std::string reportSaying(std::string_view statement, std::string_view file, recio::Failure failure,
                         std::string_view message);

// The end-of-file message of the first run on a missing input, which the
// open created: empty, or (an unformatted input) holding no records.
std::string endOfCreatedInput(const Program& p);

// Every entry of the folder: a regular file with its bytes, a folder as
// "<folder>", anything else as "<other>".
std::map<std::string, std::string> contents(const TempDir& dir);

// Running as an ordinary user, whoever runs the tests.
using testing_support::asOrdinaryUser;
using testing_support::runnableByAnyone;

// Runs the program as it runs in a fresh folder holding only its input.
RunResult normalRun(const Program& p);

// Runs the program with at most `limit` open descriptors once it has started
// (the dynamic loader needs one more than the standard streams to start it),
// through a preloaded library copied to a path that LD_PRELOAD takes whole.
RunResult runWithFileLimit(const Program& p, const TempDir& dir, int limit);

// Runs the program with the signal sent to it right after each cut and each
// positioned write of "temp", inside the write-out of the scratch file,
// through a preloaded library as above (core dumps off).
RunResult runWithSignalInWriteOut(const Program& p, const TempDir& dir, int signal);

}  // namespace faults
