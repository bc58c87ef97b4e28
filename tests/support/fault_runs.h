// Whole runs of a program in the test process over the file system in
// memory (recio/memory_system.h) with a fault plan, and what such a run must
// leave: the checks of the fault sweep and of the fault fuzz target.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recio/memory_system.h"

namespace fault_runs {

namespace mem = recio::memory;

// A program on the files of a folder.
struct Scenario {
  const char* title;
  void (*body)();
  std::map<std::string, std::string> files;  // the folder before the run
  bool json = false;                         // the run writes the document (--json)
  // Standard output is a plain file holding these bytes, written from their
  // end on (mem::standardOutputIsFile); a pipe when not given.
  std::optional<std::string> output = std::nullopt;
};

// The status of a run that was ended from outside (FaultKind::End), as a
// shell shows a process that SIGTERM ended.
inline constexpr int endedStatus = 128 + 15;

struct Outcome {
  int status = -1;  // endedStatus when the run was ended from outside
  std::string out;
  std::string err;
  // The folder after the run: a plain file's bytes, or nothing when they are
  // the bytes it held before (so that an unchanged input is not copied on
  // every run); other entries as "<not a plain file>".
  std::map<std::string, std::optional<std::string>> files;
  int open = 0;                        // descriptors left open
  std::vector<mem::FiredFault> fired;  // the faults that were met
};

// Runs the scenario once with the faults planned, keeping the log of its
// calls when asked (mem::log()). A run ended from outside leaves its units
// as a process that is gone leaves its files.
// `plan`, when given, is called once the folder is made, to plan more (names
// that change between calls, mem::replaceBefore).
Outcome runOnce(const Scenario& sc, const std::vector<mem::Fault>& faults, bool keepLog,
                void (*plan)(void*) = nullptr, void* context = nullptr);

// The errors a call can really give, as far as the layer tells them apart.
std::vector<int> errorsOf(const mem::CallRecord& c);
const char* errorName(int error);

// Whether the text is the one record that dbdump writes to "temp" with (I6):
// a right-aligned value of 16 bits and CR LF.
bool isNumberRecord(const std::string& t);

// The run shown in a line: status and standard error.
std::string describe(const Outcome& o);
bool sameRun(const Outcome& a, const Outcome& b);

// What must hold of every run, whatever its faults: the input files keep
// their bytes, "temp" holds exactly its old bytes, one record of six
// characters, or (when it did not exist, or after a failed write-out) the
// first bytes of the record, perhaps none; no other file appears, no
// descriptor stays open. A run ended from outside
// leaves "temp" with its old bytes or one whole record, never a mix. Returns
// what is wrong, or nothing.
std::string checkFiles(const Scenario& sc, const Outcome& o);

// Whether a run whose call c failed with the error ended as it must: exactly
// as the clean run, or with status 1 and one report on the call's unit
// ("CON" for standard output) whose number fits the call and whose message
// names the error; a console whose reader has gone ends it quietly. Returns
// what is wrong, or nothing.
std::string checkFailed(const mem::CallRecord& c, int error, const Outcome& clean,
                        const Outcome& o);

// Whether what a run left on standard output is what it may leave: a run
// that failed or was ended from outside, the first bytes of the clean run's
// output (what it wrote before it stopped); but a failing document run whose
// standard output is a plain file, exactly what that file held before the
// run, and a report that says so when the document had begun on standard
// output (`begun`: the failure came at or after its first write there). No
// other run's report speaks of standard output being cut back. Returns what
// is wrong, or nothing.
std::string checkOutput(const Scenario& sc, const Outcome& clean, const Outcome& o, bool begun);

}  // namespace fault_runs
