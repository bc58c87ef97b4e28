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

#include <algorithm>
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
#include "recio/run.h"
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
  // The call that first hands bytes to standard output: from there on the
  // output has begun.
  long firstOut = s.calls + 1;
  for (long n = s.calls; n >= 1; --n) {
    const mem::CallRecord& c = log[static_cast<std::size_t>(n - 1)];
    if (c.call == mem::Call::Write && c.fd == 1) firstOut = n;
  }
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
      note(n, c, "ends the run", checkOutput(sc, clean, o, n >= firstOut));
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
      note(n, c, fault.c_str(), checkOutput(sc, clean, o, n >= firstOut));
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

// "temp" holds the record that the run ends with already, as after an
// earlier run on the same database: the write-out looks at it and leaves it.
TEST(FaultSweep, DbdumpOverTheTempItLeaves) {
  expectSweep({"dbdump, temp as it leaves it",
               [] { dbdump::run(); },
               {{"mv.dat", example("mv.dat")}, {"temp", "    -1\r\n"}}});
}

TEST(FaultSweep, DbdumpWalkingEveryWord) {
  expectSweep({"dbdump, full chain",
               [] { dbdump::run(); },
               {{"mv.dat", fullChainDatabase()}, {"temp", "      12\r\n"}}});
}

// The documents (--json) on a pipe, on a file that the shell emptied (>) and
// on one that it appends to (>>): a document run that fails leaves a file
// exactly as it was before the run, and a pipe what was written before the
// failure. dbdump's document of the example is handed over in four blocks.
TEST(FaultSweep, DocumentsOnAPipeAndIntoAFile) {
  const std::pair<const char*, std::optional<std::string>> outputs[] = {
      {"on a pipe", std::nullopt},
      {"into a new file", ""},
      {"appended to a file", "an earlier document\n"},
  };
  const Scenario programs[] = {
      {"maplist --json", [] { maplist::run(); }, {{"morvdat.asc", example("morvdat.asc")}}},
      {"savedump --json", [] { savedump::run(); }, {{"morvaine.sv", example("morvaine.sv")}}},
      {"dbdump --json", [] { dbdump::run(); }, {{"mv.dat", example("mv.dat")}}},
  };
  for (const Scenario& p : programs) {
    for (const auto& [where, bytes] : outputs) {
      const std::string title = std::string(p.title) + " " + where;
      Scenario sc = p;
      sc.title = title.c_str();
      sc.json = true;
      sc.output = bytes;
      expectSweep(sc);
    }
  }
}

// A listing written into a file keeps what it wrote before a failure, after
// what the file held.
TEST(FaultSweep, ListingsAppendedToAFile) {
  const Scenario programs[] = {
      {"maplist", [] { maplist::run(); }, {{"morvdat.asc", example("morvdat.asc")}}},
      {"dbdump, an old temp",
       [] { dbdump::run(); },
       {{"mv.dat", example("mv.dat")}, {"temp", "an old scratch file, longer\r\n"}}},
  };
  for (const Scenario& p : programs) {
    const std::string title = std::string(p.title) + " appended to a file";
    Scenario sc = p;
    sc.title = title.c_str();
    sc.output = "an earlier listing\r\n";
    expectSweep(sc);
  }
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

namespace {

// A call of the clean run, told by what it is, on what and which of them it
// is (1 for the first, -1 for the last): its number, 0 when there is none.
struct CallOf {
  mem::Call call;
  const char* name;  // the file it was made on ("standard output")
  int nth;
};

long numberOf(const Scenario& sc, const CallOf& at) {
  runOnce(sc, {}, true);
  long n = 0;
  long found = 0;
  int seen = 0;
  for (const mem::CallRecord& c : mem::log()) {
    ++n;
    if (c.call != at.call || c.name != at.name) continue;
    found = n;
    if (++seen == at.nth) return n;
  }
  return at.nth < 0 ? found : 0;
}

// What standard output holds after the failing run: what it held before the
// run, or that and the bytes that the run handed over before its first
// failing call (what the same run leaves when it is ended from outside at
// that call instead, which is never cut back).
enum class Kept { Before, WhatWasWritten };

struct Planned {
  int after;  // calls after the one found
  mem::FaultKind kind;
  int error;
};

struct FailingRun {
  const char* title;
  Scenario scenario;
  CallOf at;
  std::vector<Planned> faults;
  std::string report;
  Kept kept;
};

constexpr std::string_view cutBack = "; standard output is cut back to what it held before the run";

std::string conReport(const std::string& message) {
  return "\r\nrun-time error F6422: WRITE(CON)\r\n- " + message + "\r\n";
}

TEST(FaultSweep, AFailingDocumentLeavesAFileAsItWasAndAListingWhatItWrote) {
  const std::string earlier = "an earlier document\n";
  const auto dbdumpJson = [&](std::optional<std::string> output) {
    return Scenario{"dbdump --json",
                    [] { dbdump::run(); },
                    {{"mv.dat", example("mv.dat")}},
                    true,
                    std::move(output)};
  };
  const Scenario maplistJson{"maplist --json",
                             [] { maplist::run(); },
                             {{"morvdat.asc", example("morvdat.asc")}},
                             true,
                             earlier};
  const Scenario savedumpJson{"savedump --json",
                              [] { savedump::run(); },
                              {{"morvaine.sv", example("morvaine.sv")}},
                              true,
                              ""};
  const Scenario dbdumpListing{"dbdump",
                               [] { dbdump::run(); },
                               {{"mv.dat", example("mv.dat")}},
                               false,
                               "an earlier listing\r\n"};
  const CallOf out1{mem::Call::Write, "standard output", 1};
  const CallOf out2{mem::Call::Write, "standard output", 2};
  const CallOf outLast{mem::Call::Write, "standard output", -1};
  const std::string diskFull = "write failed: disk full";
  const FailingRun runs[] = {
      {"a new file, disk full at the second block",
       dbdumpJson(""),
       out2,
       {{0, mem::FaultKind::Fail, ENOSPC}},
       conReport(diskFull + std::string(cutBack)),
       Kept::Before},
      {"appended, too large at the first block",
       dbdumpJson(earlier),
       out1,
       {{0, mem::FaultKind::Fail, EFBIG}},
       conReport("write failed: file too large" + std::string(cutBack)),
       Kept::Before},
      {"appended, an input/output error at the last block, at the end of the run",
       dbdumpJson(earlier),
       outLast,
       {{0, mem::FaultKind::Fail, EIO}},
       conReport("write failed: input/output error" + std::string(cutBack)),
       Kept::Before},
      {"appended, the disk full when half of the second block is written",
       dbdumpJson(earlier),
       out2,
       {{0, mem::FaultKind::Short, 0}, {1, mem::FaultKind::Fail, ENOSPC}},
       conReport(diskFull + std::string(cutBack)),
       Kept::Before},
      {"appended, the disk full and the cut failing",
       dbdumpJson(earlier),
       out2,
       {{0, mem::FaultKind::Short, 0},
        {1, mem::FaultKind::Fail, ENOSPC},
        {2, mem::FaultKind::Fail, EIO}},
       conReport(diskFull +
                 "; standard output could not be cut back to what it held before the run: "
                 "input/output error"),
       Kept::WhatWasWritten},
      {"on a pipe, disk full at the second block",
       dbdumpJson(std::nullopt),
       out2,
       {{0, mem::FaultKind::Fail, ENOSPC}},
       conReport(diskFull),
       Kept::WhatWasWritten},
      {"the input's close failing at the end, the whole document still in the console",
       maplistJson,
       {mem::Call::Close, "morvdat.asc", 1},
       {{0, mem::FaultKind::Fail, EIO}},
       "\r\nrun-time error F6422: CLOSE(morvdat.asc)\r\n- close failed: input/output error" +
           std::string(cutBack) + "\r\n",
       Kept::Before},
      {"the input failing before the document begins",
       maplistJson,
       {mem::Call::Read, "morvdat.asc", 1},
       {{0, mem::FaultKind::Fail, EIO}},
       "\r\nrun-time error F6500: READ(morvdat.asc)\r\n- the file cannot be read: input/output "
       "error\r\n",
       Kept::Before},
      {"a new file, disk full at its one block",
       savedumpJson,
       out1,
       {{0, mem::FaultKind::Fail, ENOSPC}},
       conReport(diskFull + std::string(cutBack)),
       Kept::Before},
      {"a listing appended, disk full at the second block",
       dbdumpListing,
       out2,
       {{0, mem::FaultKind::Fail, ENOSPC}},
       conReport(diskFull),
       Kept::WhatWasWritten},
  };
  for (const FailingRun& r : runs) {
    SCOPED_TRACE(std::string(r.scenario.title) + ", " + r.title);
    const long n = numberOf(r.scenario, r.at);
    ASSERT_GT(n, 0);
    std::vector<mem::Fault> plan;
    for (const Planned& p : r.faults) plan.push_back({n + p.after, p.kind, p.error});
    const Outcome o = runOnce(r.scenario, plan, false);
    EXPECT_EQ(o.fired.size(), r.faults.size());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(r.report, o.err);
    const std::string before = r.scenario.output.value_or("");
    std::string kept = before;
    if (r.kept == Kept::WhatWasWritten) {
      std::vector<mem::Fault> upToIt;
      for (const Planned& p : r.faults) {
        const bool failing = p.kind == mem::FaultKind::Fail;
        upToIt.push_back({n + p.after, failing ? mem::FaultKind::End : p.kind, p.error});
        if (failing) break;
      }
      kept = runOnce(r.scenario, upToIt, false).out;
      EXPECT_GT(kept.size(), before.size()) << "the run wrote nothing before its failing call";
    }
    // Told by sizes and the first difference: a document is long.
    const auto differs = std::mismatch(kept.begin(), kept.end(), o.out.begin(), o.out.end());
    EXPECT_TRUE(kept == o.out) << "standard output holds " << o.out.size() << " bytes, not "
                               << kept.size() << ", from byte " << (differs.first - kept.begin())
                               << " on";
    EXPECT_EQ(checkFiles(r.scenario, o), "");
  }
}

}  // namespace

namespace {

TEST(FaultSweep, ATempThatHoldsTheRecordAlreadyIsNeitherCutNorWritten) {
  // The write-out reads what "temp" holds after the cut; the very record
  // leaves the file alone, any other bytes of the same length are cut and
  // written over as usual.
  struct Case {
    const char* old;
    bool written;
  };
  for (const Case& c : {Case{"    -1\r\n", false}, Case{"    12\r\n", true}}) {
    SCOPED_TRACE(c.old);
    const Scenario sc{
        "dbdump", [] { dbdump::run(); }, {{"mv.dat", example("mv.dat")}, {"temp", c.old}}};
    const Outcome o = runOnce(sc, {}, true);
    EXPECT_EQ(o.status, 0) << describe(o);
    bool cut = false;
    bool wrote = false;
    for (const mem::CallRecord& call : mem::log()) {
      if (call.name != "temp") continue;
      cut = cut || call.call == mem::Call::Cut;
      wrote = wrote || call.call == mem::Call::WriteAt;
    }
    EXPECT_EQ(cut, c.written);
    EXPECT_EQ(wrote, c.written);
    EXPECT_EQ(mem::get("temp"), std::optional<std::string>("    -1\r\n"));
  }
}

}  // namespace
