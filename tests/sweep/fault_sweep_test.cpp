// Every fault at every call: each program runs in the test process over the
// file system in memory, once cleanly to count and log its system calls, then
// once for each call and each fault that call can really meet. A call that
// fails ends the run with status 1 and one report, on the unit that made the
// call, whose message names the error (a console whose reader has gone ends
// it quietly), unless the failure cannot change the outcome and the run is
// exactly the clean one; a look that a check needs refuses the open that
// needed it. A call that is interrupted or moves fewer bytes than
// asked changes nothing: output, report, status and files are the clean
// run's. A run ended at a call, as a signal ends it, leaves the files as
// they stood, with "temp" its old bytes or one whole record. Whatever
// happens, the input keeps its bytes, "temp" holds exactly its old bytes,
// one record of six characters, or (after a failed write-out) the first
// bytes of the record, and no descriptor stays open.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dbdump/dbdump.h"
#include "maplist/maplist.h"
#include "recio/console.h"
#include "recio/format.h"
#include "recio/memory_system.h"
#include "recio/program.h"
#include "savedump/savedump.h"
#include "tests/dbdump/test_database.h"
#include "tests/support/fault_runs.h"

namespace {

using namespace fault_runs;

std::string example(const char* name) {
  std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A database whose text-store chain visits every word in order, so the walk
// converts 21150 link values through "temp".
std::string fullChainDatabase() {
  dbdump_test::TestDatabase db;
  for (int p = 1; p <= dbdump_test::storeWords; ++p) {
    int v = p == dbdump_test::storeWords ? -1 : (p % 2 == 0 ? -(p + 1) : p + 1);
    db.word(p) = static_cast<std::int16_t>(v);
  }
  return db.file();
}

struct Sweep {
  long calls = 0;
  long runs = 0;
  std::vector<std::string> findings;
};

Sweep sweep(const Scenario& sc) {
  Sweep s;
  Outcome clean = runOnce(sc, {}, true);
  const std::vector<mem::CallRecord> log = mem::log();
  s.calls = static_cast<long>(log.size());
  if (std::string f = checkFiles(sc, clean); !f.empty()) s.findings.push_back("clean run: " + f);
  auto note = [&](long n, const mem::CallRecord& c, const char* fault, const std::string& what) {
    if (what.empty()) return;
    std::ostringstream m;
    m << "call " << n << " (" << mem::callName(c.call) << " of " << c.name << ") " << fault << ": "
      << what;
    s.findings.push_back(m.str());
  };
  for (long n = 1; n <= s.calls; ++n) {
    const mem::CallRecord& c = log[static_cast<std::size_t>(n - 1)];
    std::vector<mem::Fault> whole = {{n, mem::FaultKind::Interrupt, 0}};
    if (c.call == mem::Call::Read || c.call == mem::Call::Write || c.call == mem::Call::WriteAt) {
      whole.push_back({n, mem::FaultKind::Short, 0});
    }
    for (const mem::Fault& f : whole) {
      Outcome o = runOnce(sc, {f}, false);
      ++s.runs;
      const char* what = f.kind == mem::FaultKind::Short ? "moves fewer bytes" : "is interrupted";
      note(n, c, what, checkFiles(sc, o));
      if (!sameRun(o, clean)) note(n, c, what, "the run differs: " + describe(o));
    }
    {
      // Ended here from outside: what the files hold is all that counts.
      Outcome o = runOnce(sc, {{n, mem::FaultKind::End, 0}}, false);
      ++s.runs;
      note(n, c, "ends the run", checkFiles(sc, o));
      if (o.status != endedStatus) note(n, c, "ends the run", "it went on: " + describe(o));
    }
    for (int e : errorsOf(c)) {
      Outcome o = runOnce(sc, {{n, mem::FaultKind::Fail, e}}, false);
      ++s.runs;
      std::string fault = std::string("fails with ") + errorName(e);
      note(n, c, fault.c_str(), checkFiles(sc, o));
      if (c.fd == 2 && c.call != mem::Call::Stat) {
        // Standard error itself: the run goes on as it would have.
        if (o.status != clean.status || o.out != clean.out) {
          note(n, c, fault.c_str(), "the run differs: " + describe(o));
        }
        continue;
      }
      note(n, c, fault.c_str(), checkFailed(c, e, clean, o));
    }
  }
  return s;
}

void expectSweep(const Scenario& sc) {
  Sweep s = sweep(sc);
  std::string shownFindings;
  for (std::size_t i = 0; i < s.findings.size() && i < 30; ++i)
    shownFindings += s.findings[i] + "\n";
  EXPECT_TRUE(s.findings.empty()) << s.findings.size() << " findings in " << sc.title << ":\n"
                                  << shownFindings;
  ::testing::Test::RecordProperty("calls", static_cast<int>(s.calls));
  ::testing::Test::RecordProperty("runs", static_cast<int>(s.runs));
  std::printf("%s: %ld calls, %ld faulted runs, %zu findings\n", sc.title, s.calls, s.runs,
              s.findings.size());
}

TEST(FaultSweep, MaplistOnTheExample) {
  expectSweep({"maplist", [] { maplist::run(); }, {{"morvdat.asc", example("morvdat.asc")}}});
}

TEST(FaultSweep, SavedumpOnTheExample) {
  expectSweep({"savedump", [] { savedump::run(); }, {{"morvaine.sv", example("morvaine.sv")}}});
}

TEST(FaultSweep, DbdumpCreatingTemp) {
  expectSweep({"dbdump, no temp", [] { dbdump::run(); }, {{"mv.dat", example("mv.dat")}}});
}

TEST(FaultSweep, DbdumpOverAnOldTemp) {
  expectSweep({"dbdump, an old temp",
               [] { dbdump::run(); },
               {{"mv.dat", example("mv.dat")}, {"temp", "an old scratch file, longer\r\n"}}});
}

TEST(FaultSweep, DbdumpWalkingEveryWord) {
  expectSweep({"dbdump, full chain",
               [] { dbdump::run(); },
               {{"mv.dat", fullChainDatabase()}, {"temp", "      12\r\n"}}});
}

// Overprinted records that leave the console's buffer full to its last byte
// just before the line end that the end of the run puts: that line end
// waits for the buffer to be handed over, which may fail as any other.
TEST(FaultSweep, AConsoleFullToItsLastByteWhenTheRunEnds) {
  expectSweep({"a full console at the end",
               [] {
                 static constexpr recio::FormatProgram<"(A2)"> over;
                 const recio::Text<2> record{'+', 'a'};
                 for (std::size_t i = 0; i < recio::Console::capacity / 2; ++i) {
                   recio::formattedWrite(recio::console, over, record);
                 }
               },
               {}});
}

}  // namespace

namespace {

TEST(FaultSweep, AWriteOutThatFailsPartWayLeavesTheFirstBytesOfTheRecordCutThere) {
  // The write-out of "temp" over an old one at the end of the run moves half
  // of its record and then meets a full disk: the report names "temp", and
  // "temp" holds those bytes alone, never followed by the old ones.
  const Scenario sc{"dbdump, an old temp",
                    [] { dbdump::run(); },
                    {{"mv.dat", example("mv.dat")}, {"temp", "an old scratch file, longer\r\n"}}};
  const Outcome clean = runOnce(sc, {}, true);
  long writeOut = 0;
  for (const mem::CallRecord& c : mem::log()) {
    ++writeOut;
    if (c.call == mem::Call::WriteAt && c.name == "temp") break;
  }
  ASSERT_LT(writeOut, static_cast<long>(mem::log().size()));
  Outcome o = runOnce(
      sc, {{writeOut, mem::FaultKind::Short, 0}, {writeOut + 1, mem::FaultKind::Fail, ENOSPC}},
      false);
  EXPECT_EQ(o.status, 1) << describe(o);
  EXPECT_EQ(o.err.substr(0, o.err.find("- ")), "\r\nrun-time error F6422: CLOSE(temp)\r\n");
  ASSERT_TRUE(o.files["temp"].has_value());
  const std::string whole = clean.files.at("temp").value_or("");
  EXPECT_EQ(*o.files["temp"], whole.substr(0, whole.size() / 2));
  EXPECT_EQ(checkFiles(sc, o), "");
}

}  // namespace

namespace {

// The call of the clean run that is the nth of its kind on the name.
long callOf(const Scenario& sc, mem::Call call, const std::string& name, int nth = 1) {
  runOnce(sc, {}, true);
  long n = 0;
  for (const mem::CallRecord& c : mem::log()) {
    ++n;
    if (c.call == call && c.name == name && --nth == 0) return n;
  }
  return 0;
}

struct Said {
  const char* title;
  Scenario scenario;
  mem::Call call;
  const char* name;  // the entry the call is made on
  int error;
  const char* report;  // standard error, whole
};

TEST(FaultSweep, EachFailureSaysWhatFailedAndLeavesTempWhole) {
  // A look that a check needs refuses the open and names the look; a cut of
  // "temp" that fails leaves its old bytes; a failing close of an input
  // says that the close failed; an input whose open fails for a cause of
  // the device says that it cannot be opened; the create of a file in a
  // folder that has gone says so.
  const std::string oldTemp = "an old scratch file, longer\r\n";
  const Scenario maplistRun{
      "maplist", [] { maplist::run(); }, {{"morvdat.asc", example("morvdat.asc")}}};
  const Scenario dbdumpOverOld{"dbdump, an old temp",
                               [] { dbdump::run(); },
                               {{"mv.dat", example("mv.dat")}, {"temp", oldTemp}}};
  const Scenario dbdumpNoTemp{
      "dbdump, no temp", [] { dbdump::run(); }, {{"mv.dat", example("mv.dat")}}};
  const Said cases[] = {
      {"input's look", maplistRun, mem::Call::Stat, "morvdat.asc", EIO,
       "\r\nrun-time error F6412: OPEN(morvdat.asc)\r\n"
       "- the look at morvdat.asc failed: input/output error\r\n"},
      {"standard output's look", maplistRun, mem::Call::Stat, "standard output", EIO,
       "\r\nrun-time error F6412: OPEN(morvdat.asc)\r\n"
       "- the look at standard output failed: input/output error\r\n"},
      {"temp's look", dbdumpOverOld, mem::Call::Stat, "temp", EIO,
       "\r\nrun-time error F6412: OPEN(temp)\r\n"
       "- the look at temp failed: input/output error\r\n"},
      {"temp's cut", dbdumpOverOld, mem::Call::Cut, "temp", EIO,
       "\r\nrun-time error F6422: CLOSE(temp)\r\n- write failed: input/output error\r\n"},
      {"input's close", maplistRun, mem::Call::Close, "morvdat.asc", EIO,
       "\r\nrun-time error F6422: CLOSE(morvdat.asc)\r\n- close failed: input/output error\r\n"},
      {"input's open", maplistRun, mem::Call::Open, "morvdat.asc", EIO,
       "\r\nrun-time error F6412: OPEN(morvdat.asc)\r\n"
       "- the file cannot be opened: input/output error\r\n"},
      {"temp's create in a removed folder", dbdumpNoTemp, mem::Call::Open, "temp", ENOENT,
       "\r\nrun-time error F6416: OPEN(temp)\r\n"
       "- the folder that the run works in no longer exists\r\n"},
  };
  for (const Said& c : cases) {
    SCOPED_TRACE(c.title);
    const long n = callOf(c.scenario, c.call, c.name);
    ASSERT_NE(n, 0);
    const Outcome o = runOnce(c.scenario, {{n, mem::FaultKind::Fail, c.error}}, false);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.report);
    EXPECT_EQ(checkFiles(c.scenario, o), "");
    // "temp" keeps its old bytes whenever the failure came before its
    // write-out could begin.
    if (c.scenario.files.contains("temp")) {
      EXPECT_FALSE(o.files.at("temp").has_value());
    }
  }
}

}  // namespace
