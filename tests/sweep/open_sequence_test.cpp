// What the opens meet when names change while a run works, and why a file
// that could only be opened for reading refuses its bytes: each program runs
// over the file system in memory, with an entry put in place just before a
// chosen open (as another process could), or the open for writing of "temp"
// refused for a chosen cause. An input that has become a FIFO is read as the
// stream it is, never with the run as its own writer; a plain "temp" that
// another run made before the create is used as found; a link or a FIFO in
// the place of "temp" is refused; a name that came and went is not called a
// link; the refusal at the first write-out names the cause that kept "temp"
// from being opened for writing.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dbdump/dbdump.h"
#include "frame/program.h"
#include "maplist/maplist.h"
#include "savedump/savedump.h"
#include "tests/support/fault_runs.h"

namespace {

using namespace fault_runs;

std::string example(const char* name) {
  std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The number of the nth open of the name in the clean run's calls.
long openOf(const Scenario& sc, const std::string& name, int nth) {
  runOnce(sc, {}, true);
  long n = 0;
  for (const mem::CallRecord& c : mem::log()) {
    ++n;
    if (c.call == mem::Call::Open && c.name == name && --nth == 0) return n;
  }
  return 0;
}

struct Swap {
  long call;
  std::string name;
  mem::Entry entry;
};

Outcome runWithSwap(const Scenario& sc, Swap swap, const std::vector<mem::Fault>& faults = {}) {
  return runOnce(
      sc, faults, false,
      [](void* p) {
        auto* w = static_cast<Swap*>(p);
        mem::replaceBefore(w->call, w->name, w->entry);
      },
      &swap);
}

std::string refusal(const std::string& statement, const std::string& failure,
                    const std::string& message) {
  return "\r\nrun-time error F" + failure + ": " + statement + "(temp)\r\n- " + message + "\r\n";
}

const Scenario& maplistRun() {
  static const Scenario sc{
      "maplist", [] { maplist::run(); }, {{"morvdat.asc", example("morvdat.asc")}}};
  return sc;
}
const Scenario& savedumpRun() {
  static const Scenario sc{
      "savedump", [] { savedump::run(); }, {{"morvaine.sv", example("morvaine.sv")}}};
  return sc;
}
const Scenario& dbdumpWithoutTemp() {
  static const Scenario sc{
      "dbdump, no temp", [] { dbdump::run(); }, {{"mv.dat", example("mv.dat")}}};
  return sc;
}
const Scenario& dbdumpOverOldTemp() {
  static const Scenario sc{"dbdump, an old temp",
                           [] { dbdump::run(); },
                           {{"mv.dat", example("mv.dat")}, {"temp", "an old scratch file\r\n"}}};
  return sc;
}

TEST(OpenSequence, AnInputThatBecomesAFifoIsReadAsTheStreamItIs) {
  // The input is cut, so that the run reads to its end: the FIFO that takes
  // its place gives the same bytes and then the end of the stream, exactly
  // as the plain file would, once its writer is done.
  for (const Scenario* whole : {&maplistRun(), &savedumpRun(), &dbdumpWithoutTemp()}) {
    const std::string input = whole->files.begin()->first;
    SCOPED_TRACE(input);
    Scenario sc = *whole;
    sc.files[input].resize(sc.files[input].size() / 3);
    const Outcome plain = runOnce(sc, {}, false);
    mem::Entry fifo;
    fifo.kind = mem::Kind::Fifo;
    fifo.bytes = sc.files.at(input);
    Outcome o = runWithSwap(sc, {openOf(sc, input, 1), input, fifo});
    EXPECT_EQ(o.status, plain.status) << describe(o);
    EXPECT_EQ(o.out, plain.out);
    EXPECT_EQ(o.err, plain.err);
    EXPECT_EQ(o.open, 0);
  }
}

TEST(OpenSequence, StandardInputIsReadThroughACopyThatTheRunCloses) {
  // -f - with the input on standard input: the run is the run on the file,
  // and it leaves no descriptor open. Standard input itself stays open: a
  // second run reads on from where the first left it, at its end, and
  // fails at its first read, not at the open.
  for (const Scenario* sc : {&maplistRun(), &savedumpRun(), &dbdumpWithoutTemp()}) {
    const std::string input = sc->files.begin()->first;
    SCOPED_TRACE(input);
    const Outcome onFile = runOnce(*sc, {}, false);
    ASSERT_EQ(onFile.status, 0) << describe(onFile);
    mem::reset();
    mem::putStandardInput(sc->files.at(input));
    frame::Options fromStandardInput;
    fromStandardInput.file = "-";
    EXPECT_EQ(frame::runWith(recio::RunSetup{}, fromStandardInput, sc->body), 0);
    EXPECT_EQ(mem::standardOutput(), onFile.out);
    EXPECT_EQ(mem::standardError(), "");
    EXPECT_EQ(mem::openDescriptors(), 0);
    mem::clearStandardStreams();
    EXPECT_EQ(frame::runWith(recio::RunSetup{}, fromStandardInput, sc->body), 1);
    EXPECT_EQ(mem::standardOutput(), "");
    EXPECT_EQ(mem::standardError(), "\r\nrun-time error F6501: READ(-)\r\n- end of file\r\n");
    EXPECT_EQ(mem::openDescriptors(), 0);
  }
}

TEST(OpenSequence, WhatAppearsInTheScratchFilesPlaceIsUsedOrRefused) {
  const Outcome clean = runOnce(dbdumpWithoutTemp(), {}, false);
  ASSERT_EQ(clean.status, 0) << describe(clean);
  const std::string travel = clean.out.substr(0, clean.out.find("\r\n\f\b \rlines")) + "\r\n";
  mem::Entry plain;
  plain.bytes = "made by another run at the same time\r\n";
  mem::Entry link;
  link.kind = mem::Kind::Link;
  link.target = "mv.dat";
  mem::Entry fifo;
  fifo.kind = mem::Kind::Fifo;
  struct Case {
    const char* name;
    const Scenario& sc;
    int nthOpen;  // of "temp" (a temp that a look found missing is created at once)
    mem::Entry entry;
    const char* refused;  // the report's message, nothing when temp is used
  };
  const Case cases[] = {
      {"a plain temp made just before the create", dbdumpWithoutTemp(), 1, plain, nullptr},
      {"a link made just before the create", dbdumpWithoutTemp(), 1, link,
       "temp is a symbolic link"},
      {"a FIFO put in the place of an old temp just before its open", dbdumpOverOldTemp(), 1, fifo,
       "temp is a FIFO"},
      {"a FIFO made just before the create", dbdumpWithoutTemp(), 1, fifo, "temp is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long at = openOf(c.sc, "temp", c.nthOpen);
    ASSERT_NE(at, 0) << "the clean run makes no such open";
    Outcome o = runWithSwap(c.sc, {at, "temp", c.entry});
    EXPECT_EQ(o.open, 0);
    EXPECT_EQ(o.files["mv.dat"], std::nullopt) << "mv.dat changed";
    if (c.refused == nullptr) {
      EXPECT_EQ(o.status, 0) << describe(o);
      EXPECT_EQ(o.out, clean.out);
      EXPECT_EQ(o.files["temp"], clean.files.at("temp"));
    } else {
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(o.out, travel);
      EXPECT_EQ(o.err, refusal("OPEN", "6414", c.refused));
    }
  }
}

TEST(OpenSequence, ATempThatCouldOnlyBeOpenedForReadingNamesTheCause) {
  // The open for reading and writing is refused, the one for reading works:
  // the first write-out (at REWIND) fails and says why.
  const Scenario& sc = dbdumpOverOldTemp();
  const long rw = openOf(sc, "temp", 1);
  struct Case {
    int error;
    const char* message;
  };
  const Case cases[] = {
      {EACCES, "write refused: the file may only be read"},
      {EROFS, "write refused: read-only file system"},
      {EPERM, "write refused: the file may not be changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Outcome o = runOnce(sc, {{rw, mem::FaultKind::Fail, c.error}}, false);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, refusal("REWIND", "6421", c.message));
    EXPECT_EQ(o.files["temp"], std::nullopt) << "temp changed";
  }
}

}  // namespace

namespace {

TEST(OpenSequence, OpensThatMeetFaultsSayWhyAndChangeNothing) {
  const Scenario noInput{"maplist, no input", [] { maplist::run(); }, {}};
  struct Case {
    const Scenario& sc;
    const char* name;
    std::vector<mem::Fault> faults;  // counted from the first open of the name
    const char* report;
  };
  const Case cases[] = {
      // The opens say the file is not there, the creates that it is, and the
      // look at the name finds nothing: a file that came and went, not a
      // link (a link is always seen as one here), so the report is the
      // open's own. Calls from the first open: open, create, open again,
      // create again, look.
      {dbdumpOverOldTemp(),
       "temp",
       {{0, mem::FaultKind::Fail, ENOENT},
        {2, mem::FaultKind::Fail, ENOENT},
        {4, mem::FaultKind::Fail, EACCES}},
       "F6415: OPEN(temp)\r\n- file appeared while it was being created"},
      {noInput,
       "morvdat.asc",
       {{1, mem::FaultKind::Fail, EEXIST}, {3, mem::FaultKind::Fail, EEXIST}},
       "F6415: OPEN(morvdat.asc)\r\n- file appeared while it was being created"},
      // The create of a missing input refused as the folder refuses it: said
      // as a missing file; the create of a missing "temp": the open's own
      // failure.
      {noInput,
       "morvdat.asc",
       {{1, mem::FaultKind::Fail, EPERM}},
       "F6414: OPEN(morvdat.asc)\r\n- morvdat.asc does not exist and cannot be created in this "
       "folder: access denied"},
      {noInput,
       "morvdat.asc",
       {{1, mem::FaultKind::Fail, EROFS}},
       "F6414: OPEN(morvdat.asc)\r\n- morvdat.asc does not exist and cannot be created in this "
       "folder: read-only file system"},
      {dbdumpWithoutTemp(),
       "temp",
       {{0, mem::FaultKind::Fail, EROFS}},
       "F6414: OPEN(temp)\r\n- access denied: read-only file system"},
      // The open for reading and writing of an old "temp" is refused, and the
      // one for reading alone meets the limit of open files: that is said,
      // and no third open is tried.
      {dbdumpOverOldTemp(),
       "temp",
       {{0, mem::FaultKind::Fail, EACCES}, {1, mem::FaultKind::Fail, EMFILE}},
       "F6417: OPEN(temp)\r\n- too many open files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sc.title) + ": " + c.report);
    const long open = openOf(c.sc, c.name, 1);
    ASSERT_GT(open, 0);
    std::vector<mem::Fault> faults = c.faults;
    for (mem::Fault& f : faults) f.call += open;
    Outcome o = runOnce(c.sc, faults, false);
    EXPECT_EQ(o.status, 1) << describe(o);
    EXPECT_EQ(o.err, "\r\nrun-time error " + std::string(c.report) + "\r\n");
    EXPECT_EQ(o.open, 0);
    for (const auto& [name, bytes] : o.files) {
      EXPECT_TRUE(c.sc.files.contains(name) && bytes == std::nullopt) << name << " changed";
    }
  }
}

}  // namespace

namespace {

TEST(OpenSequence, WhatTheLookFindsWhereTheCreateFoundTempTakenTwiceIsRefusedAsWhatItIs) {
  // A temp that the look found missing is created at once: the create finds
  // the name taken and the open after it finds nothing; a FIFO is made just
  // before the second create: refused as a FIFO.
  const Scenario& sc = dbdumpWithoutTemp();
  const long open = openOf(sc, "temp", 1);
  ASSERT_GT(open, 0);
  mem::Entry fifo;
  fifo.kind = mem::Kind::Fifo;
  Outcome o = runWithSwap(sc, {open + 2, "temp", fifo}, {{open, mem::FaultKind::Fail, EEXIST}});
  EXPECT_EQ(o.status, 1) << describe(o);
  EXPECT_EQ(o.err, refusal("OPEN", "6414", "temp is a FIFO"));
  EXPECT_EQ(o.open, 0);
}

}  // namespace
