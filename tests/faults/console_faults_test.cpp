// Standard output that takes no bytes: a full device ends each program with
// the disk-full report on the console, a closed one or a pipe whose reader
// has gone with the refused-write report, and the folder holds its inputs
// exactly as they were, so no console byte ever lands in a file.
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
};

TEST(ConsoleFaults, FullOrClosedStandardOutputIsReportedAndTouchesNoFile) {
  RunOptions full;
  full.stdoutPath = "/dev/full";
  RunOptions closed;
  closed.closeStdout = true;
  const Case cases[] = {
      {"stdout on a full device", full, Failure::WriteDiskFull},
      {"stdout closed", closed, Failure::WriteDenied},
  };
  for (const Case& c : cases) {
    for (const Program& p : programs()) {
      SCOPED_TRACE(std::string(c.name) + ", " + p.name);
      TempDir dir;
      dir.write(p.input, p.bytes);
      auto r = runIn(p.binary, dir, c.options);
      EXPECT_EQ(r.status, 1);
      EXPECT_BYTES_EQ(report("WRITE", "CON", c.failure), r.err);
      EXPECT_EQ(r.out, "");
      // dbdump fails before it opens "temp": the console's bytes go out first.
      EXPECT_EQ(contents(dir), (Folder{{p.input, p.bytes}}));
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
    EXPECT_BYTES_EQ(report("READ", p.input, Failure::EndOfFile), r.err);
    const bool unformatted = p.name != "maplist";
    EXPECT_EQ(contents(dir), (Folder{{p.input, unformatted ? "\x4b\x82" : ""}}));
  }
}

// Runs the binary in the folder with standard output on a pipe that has no
// reader at all, and returns its status and standard error.
RunResult runWithGoneReader(const std::string& binary, const TempDir& dir) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  ::close(out[0]);  // before the fork, so no process ever reads the pipe
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    if (::chdir(dir.path().c_str()) != 0 || in < 0) ::_exit(125);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  RunResult r;
  char buf[4096];
  for (ssize_t k; (k = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, k);
  ::close(err[0]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  return r;
}

TEST(ConsoleFaults, GoneReaderIsAReportedWriteFailureNotASignal) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    dir.write(p.input, p.bytes);
    auto r = runWithGoneReader(p.binary, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(report("WRITE", "CON", Failure::WriteDenied), r.err);
    EXPECT_EQ(contents(dir), (Folder{{p.input, p.bytes}}));
  }
}

}  // namespace
