// Standard streams that take no bytes: standard output on a full device ends
// each program with the disk-full report on the console, a closed one with a
// report that says so, and a pipe whose reader has gone quietly with status
// 1; the folder holds its inputs exactly as they were, so no console byte
// ever lands in a file, and no report byte either when standard error is
// closed. The JSON documents (--json) meet the same ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/faults/fault_support.h"

namespace {

using namespace faults;
using recio::Failure;
using testing_support::runIn;

struct Case {
  const char* name;
  RunOptions options;
  Failure failure;
  const char* message;
};

TEST(ConsoleFaults, FullOrClosedStandardOutputIsReportedAndTouchesNoFile) {
  RunOptions full;
  full.stdoutPath = "/dev/full";
  RunOptions closed;
  closed.closeStdout = true;
  const Case cases[] = {
      {"stdout on a full device", full, Failure::WriteDiskFull, "write failed: disk full"},
      {"stdout closed", closed, Failure::WriteDenied, "write refused: standard output is closed"},
  };
  for (const Case& c : cases) {
    for (const Program& p : programs()) {
      for (const bool json : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", " + p.name + (json ? " --json" : ""));
        TempDir dir;
        dir.write(p.input, p.bytes);
        RunOptions o = c.options;
        if (json) o.args = {"--json"};
        auto r = runIn(p.binary, dir, o);
        EXPECT_EQ(r.status, 1);
        EXPECT_BYTES_EQ(reportSaying("WRITE", "CON", c.failure, c.message), r.err);
        EXPECT_EQ(r.out, "");
        // dbdump fails before it opens "temp": the console's bytes go out first.
        EXPECT_EQ(contents(dir), (Folder{{p.input, p.bytes}}));
      }
    }
  }
}

TEST(ConsoleFaults, AFileThatMayNotGrowLeavesADocumentOutAndAListingCutWhereItStopped) {
  // Standard output is a file that may not grow past half of what the run
  // writes (the file size limit: a write past it fails as "file too large"),
  // whether the shell emptied it (>) or appends to it (>>). A document
  // (--json) that does not fit is cut back, so that the file holds exactly
  // what it held before the run; a listing keeps the bytes that fitted, as
  // any file unit does. dbdump on the sample database hands its document
  // over in several blocks, and fails at one of the middle ones.
  std::vector<Program> runs = programs();
  runs.push_back({"dbdump", DBDUMP_BIN, "mv.dat", testing_support::readFile(SAMPLE_DATABASE_FILE)});
  const std::string earlier = "an earlier document\n";
  for (const Program& p : runs) {
    for (const bool json : {true, false}) {
      for (const bool appends : {false, true}) {
        SCOPED_TRACE(p.name + (json ? " --json" : "") + (appends ? " >>" : " >") + " of " +
                     std::to_string(p.bytes.size()) + " bytes");
        TempDir dir;
        dir.write(p.input, p.bytes);
        RunOptions o;
        if (json) o.args = {"--json"};
        const RunResult whole = runIn(p.binary, dir, o);
        ASSERT_EQ(whole.status, 0);
        // The listing of dbdump may stop before or after its write of "temp".
        const Folder folder = contents(dir);
        TempDir outDir;
        const std::string before = appends ? earlier : "";
        outDir.write("out", before);
        o.stdoutPath = (outDir.path() / "out").string();
        o.stdoutAppends = appends;
        o.fileSizeLimit = static_cast<long>(before.size() + whole.out.size() / 2);
        auto r = runIn(p.binary, dir, o);
        EXPECT_EQ(r.status, 1);
        const std::string cut =
            json ? "; standard output is cut back to what it held before the run" : "";
        EXPECT_BYTES_EQ(reportSaying("WRITE", "CON", Failure::WriteDiskFull,
                                     "write failed: file too large" + cut),
                        r.err);
        const std::string kept = json ? before : before + whole.out.substr(0, whole.out.size() / 2);
        EXPECT_BYTES_EQ(kept, outDir.read("out").value_or("<missing>"));
        if (json) {
          EXPECT_TRUE(contents(dir) == folder) << "a --json run changed its folder";
        } else {
          EXPECT_TRUE(dir.read(p.input) == p.bytes) << "the input changed";
        }
      }
    }
  }
}

TEST(ConsoleFaults, ClosedStandardOutputIsNotHandedToACreatedInput) {
  // The missing input is created on the descriptor after the standard ones:
  // it ends as the open and the first read leave it, with nothing of the console.
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    RunOptions closed;
    closed.closeStdout = true;
    auto r = runIn(p.binary, dir, closed);
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(reportSaying("READ", p.input, Failure::EndOfFile, endOfCreatedInput(p)), r.err);
    const bool unformatted = p.name != "maplist";
    EXPECT_EQ(contents(dir), (Folder{{p.input, unformatted ? "\x4b\x82" : ""}}));
  }
}

// How a run's standard streams are set up beyond what runIn offers.
enum class Streams {
  GoneReader,   // standard output on a pipe that no process ever reads
  ReaderQuits,  // standard output on a pipe whose reader takes one block and goes
  ClosedError,  // standard error closed
};

// Runs the binary in the folder and returns its status, its standard output
// (empty when nobody reads it) and its standard error (empty when closed).
RunResult runWithStreams(const std::string& binary, const TempDir& dir, Streams streams,
                         const char* arg = nullptr) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  // Closed before the fork, so no process ever holds the pipe's read end.
  if (streams == Streams::GoneReader) ::close(out[0]);
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    if (::chdir(dir.path().c_str()) != 0 || in < 0) ::_exit(125);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (streams == Streams::ClosedError) ::close(2);
    for (int fd = 3; fd < 16; ++fd) ::close(fd);
    ::execl(binary.c_str(), binary.c_str(), arg, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  RunResult r;
  char buf[4096];
  if (streams == Streams::ReaderQuits) {
    ssize_t k = ::read(out[0], buf, sizeof buf);
    if (k > 0) r.out.append(buf, static_cast<std::size_t>(k));
    ::close(out[0]);
  } else if (streams != Streams::GoneReader) {
    for (ssize_t k; (k = ::read(out[0], buf, sizeof buf)) > 0;) r.out.append(buf, k);
    ::close(out[0]);
  }
  for (ssize_t k; (k = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, k);
  ::close(err[0]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  return r;
}

TEST(ConsoleFaults, GoneReaderEndsTheRunQuietlyNotBySignal) {
  // As with any standard tool whose reader has quit: nothing on standard
  // error, status 1, and no death by signal; for the listing, the document
  // and the answer to --help alike.
  for (const Program& p : programs()) {
    for (const char* arg : {static_cast<const char*>(nullptr), "--json", "--help"}) {
      SCOPED_TRACE(p.name + (arg ? std::string(" ") + arg : std::string()));
      TempDir dir;
      dir.write(p.input, p.bytes);
      auto r = runWithStreams(p.binary, dir, Streams::GoneReader, arg);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(contents(dir), (Folder{{p.input, p.bytes}}));
    }
  }
}

TEST(ConsoleFaults, ReaderThatQuitsMidListingEndsTheRunQuietlyWithTheScratchFileWritten) {
  // dbdump | head: the listing stops where the reader went, and "temp" is
  // written out as at any other end, holding the last six-character record.
  // The sample database lists well over two console blocks of 64 KiB.
  const std::string database = testing_support::readFile(SAMPLE_DATABASE_FILE);
  ASSERT_FALSE(database.empty());
  TempDir dir;
  dir.write("mv.dat", database);
  auto r = runWithStreams(DBDUMP_BIN, dir, Streams::ReaderQuits);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  Folder after = contents(dir);
  EXPECT_EQ(after["mv.dat"], database);
  ASSERT_EQ(after["temp"].size(), 8u);
  EXPECT_EQ(after["temp"].substr(6), "\r\n");
}

TEST(ConsoleFaults, ClosedStandardErrorIsNotHandedToACreatedInput) {
  // The report of the missing input has nowhere to go; it must not land in
  // the file that the open created, which ends as the first read leaves it.
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    auto r = runWithStreams(p.binary, dir, Streams::ClosedError);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const bool unformatted = p.name != "maplist";
    EXPECT_EQ(contents(dir), (Folder{{p.input, unformatted ? "\x4b\x82" : ""}}));
  }
}

}  // namespace
