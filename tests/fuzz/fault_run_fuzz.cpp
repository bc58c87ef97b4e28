// Whole runs of the three programs under a fault plan that the input
// chooses, maplist and savedump on the sample files of examples/, dbdump on
// an invented database whose link chain ends at its first word (the sample
// database's long chain makes a run four times as long for the same system
// calls; the fault sweep runs dbdump on it and on a chain through every
// word): its first byte picks the program and folder, and
// each following three bytes plan one fault: at which call, and whether the
// call is interrupted, moves fewer bytes, fails, with which error, or ends
// the run as a signal would. What must hold is what the fault sweep checks
// (tests/support/fault_runs.h): a run whose faults only interrupt or shorten
// calls is exactly the clean run; a failing call ends the run with one
// report on its unit that names the error, or the run is the clean one; the
// files are left as they may be, also by a run ended from outside.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dbdump/dbdump.h"
#include "maplist/maplist.h"
#include "savedump/savedump.h"
#include "tests/dbdump/test_database.h"
#include "tests/fuzz/sandbox.h"
#include "tests/support/fault_runs.h"

namespace {

using namespace fault_runs;

std::string example(const char* name) {
  std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct Case {
  Scenario scenario;
  Outcome clean;
};

std::vector<Case>& cases() {
  static std::vector<Case> all = [] {
    const std::string database = dbdump_test::TestDatabase().file();
    std::vector<Scenario> s = {
        {"maplist", [] { maplist::run(); }, {{"morvdat.asc", example("morvdat.asc")}}},
        {"savedump", [] { savedump::run(); }, {{"morvaine.sv", example("morvaine.sv")}}},
        {"dbdump, no temp", [] { dbdump::run(); }, {{"mv.dat", database}}},
        {"dbdump, an old temp",
         [] { dbdump::run(); },
         {{"mv.dat", database}, {"temp", "an old scratch file, longer\r\n"}}},
    };
    std::vector<Case> c;
    for (auto& sc : s) {
      Outcome clean = runOnce(sc, {}, false);
      FUZZ_CHECK(clean.status == 0 && checkFiles(sc, clean).empty(), describe(clean));
      c.push_back({sc, clean});
    }
    return c;
  }();
  return all;
}

constexpr int errors[] = {EACCES, EMFILE, ENOENT, EIO, ENOSPC, EFBIG, EPIPE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const fuzz::EmptiedAtEnd emptied;
  const Case& c = cases()[data[0] % cases().size()];
  std::vector<mem::Fault> plan;
  for (std::size_t i = 1; i + 2 < size && plan.size() < 8; i += 3) {
    mem::Fault f;
    f.call = 1 + data[i] % 48;
    const unsigned k = data[i + 1] % 10;
    f.kind = k == 0   ? mem::FaultKind::Interrupt
             : k == 1 ? mem::FaultKind::Short
             : k == 2 ? mem::FaultKind::End
                      : mem::FaultKind::Fail;
    f.error = f.kind == mem::FaultKind::Fail ? errors[data[i + 2] % std::size(errors)] : 0;
    plan.push_back(f);
  }
  Outcome o = runOnce(c.scenario, plan, false);
  const std::string files = checkFiles(c.scenario, o);
  FUZZ_CHECK(files.empty(), files + " after " + describe(o));
  // Ended from outside: what the files hold is all that counts.
  if (o.status == endedStatus) return 0;
  bool failed = false;
  for (const mem::FiredFault& f : o.fired) {
    if (f.fault.kind != mem::FaultKind::Fail) continue;
    if (f.call.fd == 2) {
      // The report itself is lost: the run ends as it would have, or failed.
      FUZZ_CHECK(o.status == 1 || (o.status == c.clean.status && o.out == c.clean.out),
                 describe(o));
      return 0;
    }
    const std::vector<int> can = errorsOf(f.call);
    // An error the call cannot give says nothing of the layer.
    if (std::find(can.begin(), can.end(), f.fault.error) == can.end()) return 0;
    failed = true;
  }
  if (!failed) {
    FUZZ_CHECK(o.status == c.clean.status && o.out == c.clean.out, describe(o));
    return 0;
  }
  std::string why;
  for (const mem::FiredFault& f : o.fired) {
    if (f.fault.kind != mem::FaultKind::Fail || f.call.fd == 2) continue;
    std::string w = checkFailed(f.call, f.fault.error, c.clean, o);
    if (w.empty()) return 0;
    why += std::string(mem::callName(f.call.call)) + " of " + f.call.name + " failing with " +
           errorName(f.fault.error) + ": " + w + "\n";
  }
  FUZZ_CHECK(false, why);
  return 0;
}
