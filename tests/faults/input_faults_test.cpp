// Inputs that a run cannot use as files: a missing input, which the open
// creates, a folder in the input's place, an input (or a FIFO) that may not
// be read or may only be written, a missing input in a folder that may not be
// written, too many open files, and an input that is the file standard output
// or standard error goes to. Each program ends with the one report for its
// input (none when the report would go into the input), prints nothing, and
// leaves the folder as it found it (a created input as its read left it); an
// input that may only be read is listed as usual.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/faults/fault_support.h"

namespace {

using namespace faults;
using recio::Failure;
using testing_support::runIn;

namespace fs = std::filesystem;

TEST(InputFaults, AMissingInputIsCreatedAndTheFirstRunSaysSo) {
  // The open creates the input and the first read finds nothing in it: the
  // first run's report says that the file was missing, a second run on the
  // file left behind fails as on any empty one. An unformatted input is
  // left holding the header and end mark that the read wrote.
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const std::string left = p.name == "maplist" ? "" : "\x4B\x82";
    TempDir dir;
    for (int run = 0; run < 2; ++run) {
      auto r = runIn(p.binary, dir);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_BYTES_EQ(run == 0
                          ? reportSaying("READ", p.input, Failure::EndOfFile, endOfCreatedInput(p))
                          : report("READ", p.input, Failure::EndOfFile),
                      r.err);
      EXPECT_EQ(contents(dir), (Folder{{p.input, left}}));
    }
  }
}

TEST(InputFaults, AFolderInTheInputsPlaceIsTheReadFailure) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    fs::create_directory(dir.path() / p.input);
    auto r = runIn(p.binary, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(reportSaying("READ", p.input, Failure::ReadFailure,
                                 "the file cannot be read: it is a folder"),
                    r.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(contents(dir), (Folder{{p.input, "<folder>"}}));
  }
}

struct Permissions {
  const char* name;
  unsigned fileMode;
  const char* statement;
  Failure failure;
  const char* message;
  bool fifo = false;  // a FIFO of that mode in the input's place
};

TEST(InputFaults, InputThatMayNotBeReadFailsAndStaysAsItWas) {
  // An input is only read: one that may not be read is refused at its
  // open, and never opened for writing, whether it may be written or not
  // (a FIFO opened for writing would wait for a reader).
  const Permissions cases[] = {
      {"no access", 0000, "OPEN", Failure::OpenDenied, "access denied"},
      {"write only", 0222, "OPEN", Failure::OpenDenied, "access denied"},
      {"a FIFO, write only", 0222, "OPEN", Failure::OpenDenied, "access denied", true},
  };
  for (const Permissions& c : cases) {
    for (const Program& p : programs()) {
      SCOPED_TRACE(std::string(c.name) + ", " + p.name);
      TempDir dir;
      const fs::path input = dir.path() / p.input;
      if (c.fifo) {
        ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
      } else {
        dir.write(p.input, p.bytes);
      }
      ::chmod(input.c_str(), c.fileMode);
      SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
      auto r = runIn(p.binary, dir, asOrdinaryUser(dir, 0755));
      EXPECT_EQ(r.status, 1);
      EXPECT_BYTES_EQ(reportSaying(c.statement, p.input, c.failure, c.message), r.err);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(contents(dir), (Folder{{p.input, c.fifo ? "<other>" : p.bytes}}));
    }
  }
}

TEST(InputFaults, InputThatMayOnlyBeReadIsListedAsUsual) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const RunResult normal = normalRun(p);
    ASSERT_EQ(normal.status, 0) << normal.err;
    TempDir dir;
    dir.write(p.input, p.bytes);
    ::chmod((dir.path() / p.input).c_str(), 0444);
    // The folder stays writable for dbdump's scratch file.
    SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
    auto r = runIn(p.binary, dir, asOrdinaryUser(dir, 0777));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_BYTES_EQ(normal.out, r.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(contents(dir)[p.input], p.bytes);
  }
}

TEST(InputFaults, AnInputIsOpenedForReadingOnly) {
  // A program that watches the folder sees the input closed after reading,
  // never after writing, so it never thinks the input changed.
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    dir.write(p.input, p.bytes);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE), 0);
    auto r = runIn(p.binary, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> written;
    std::set<std::string> read;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len > 0) ((e->mask & IN_CLOSE_WRITE) != 0 ? written : read).insert(e->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    ::close(watch);
    EXPECT_EQ(written.count(p.input), 0u);
    EXPECT_EQ(read.count(p.input), 1u);
  }
}

TEST(InputFaults, MissingInputInAFolderThatMayNotBeWrittenIsTheOpenFailure) {
  // The report says that the file is missing, not that it was refused.
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
    auto r = runIn(p.binary, dir, asOrdinaryUser(dir, 0555));
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(
        reportSaying(
            "OPEN", p.input, Failure::OpenDenied,
            p.input + " does not exist and cannot be created in this folder: access denied"),
        r.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(contents(dir), Folder{});
  }
}

TEST(InputFaults, InputThatIsStandardOutputOrErrorIsRefusedBeforeAnyByte) {
  // savedump 1<> morvaine.sv, maplist >> morvdat.asc: the listing would go
  // over the input. With standard error there, even the report would. An
  // input named with -f, or read for a JSON document, is refused alike, and
  // so is standard input on the file (maplist -f - <morvdat.asc
  // >>morvdat.asc), named "-".
  for (const bool isOut : {true, false}) {
    for (const Program& p : programs()) {
      for (const std::vector<std::string>& args :
           {std::vector<std::string>{}, {"-f", p.input}, {"--json"}, {"-f", "-"}}) {
        std::string trace = std::string(isOut ? "standard output, " : "standard error, ") + p.name;
        for (const std::string& a : args) trace += " " + a;
        SCOPED_TRACE(trace);
        TempDir dir;
        dir.write(p.input, p.bytes);
        RunOptions o;
        o.args = args;
        const bool dash = args.size() == 2 && args[1] == "-";
        if (dash) o.stdinPath = p.input;
        (isOut ? o.stdoutPath : o.stderrPath) = (dir.path() / p.input).string();
        auto r = runIn(p.binary, dir, o);
        const std::string name = dash ? "-" : p.input;
        EXPECT_EQ(r.status, 1);
        EXPECT_BYTES_EQ(isOut ? reportSaying("OPEN", name, Failure::OpenDenied,
                                             name + " is the same file as standard output")
                              : std::string(),
                        r.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(contents(dir), (Folder{{p.input, p.bytes}}));
      }
    }
  }
}

TEST(InputFaults, TooManyOpenFilesIsTheOpenFailure) {
  // Only the three standard streams may be open: the input's open is refused.
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    dir.write(p.input, p.bytes);
    auto r = runWithFileLimit(p, dir, 3);
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(report("OPEN", p.input, Failure::OpenTooMany), r.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(contents(dir), (Folder{{p.input, p.bytes}}));
  }
}

}  // namespace
