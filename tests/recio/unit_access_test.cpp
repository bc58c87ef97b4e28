// Units on files that the run may only partly use: a file that may only be
// written takes its records and fails the first read with the read failure;
// one that may only be read fails where its bytes would reach it (run
// unprivileged, since root may read and write any file); one that may not
// grow past a size limit fails its write with a report, not a signal.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"

namespace {

using namespace recio;
using testing_support::InProcessResult;
using testing_support::runInProcess;
using testing_support::TempDir;

constexpr unsigned kNobody = 65534;

// Runs the body in a child process as an unprivileged user and brings back
// its status and standard error.
template <class F>
InProcessResult runUnprivileged(const TempDir& dir, F&& body) {
  ::chmod(dir.path().c_str(), 0777);
  int fds[2];
  if (::pipe(fds) != 0) ADD_FAILURE() << "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(125);
    InProcessResult r = runInProcess(dir, body);
    std::string msg = std::to_string(r.status) + "\n" + r.err;
    if (::write(fds[1], msg.data(), msg.size()) != static_cast<ssize_t>(msg.size())) ::_exit(124);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string msg;
  char buf[4096];
  for (ssize_t k; (k = ::read(fds[0], buf, sizeof buf)) > 0;) msg.append(buf, k);
  ::close(fds[0]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << "the child could not run unprivileged";
  InProcessResult r;
  std::size_t nl = msg.find('\n');
  if (nl == std::string::npos) return r;
  r.status = std::stoi(msg.substr(0, nl));
  r.err = msg.substr(nl + 1);
  return r;
}

TEST(UnitAccess, WriteOnlyFileTakesItsRecordsButFailsTheFirstRead) {
  TempDir dir;
  dir.write("wo", "old contents\r\n");
  ::chmod((dir.path() / "wo").c_str(), 0222);
  auto r = runUnprivileged(dir, [] {
    static constexpr FormatProgram out{"(I6)"};
    static constexpr FormatProgram back{"(2A3)"};
    openUnit(3, "wo");
    formattedWrite(3, out, i16{12});
    rewindUnit(3);
    Text<3> a, b;
    formattedRead(3, back, a, b);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6500: READ(wo)\r\n- the file cannot be read: it may only be "
            "written\r\n");
  ::chmod((dir.path() / "wo").c_str(), 0644);
  EXPECT_EQ(dir.read("wo"), "    12\r\n");
}

TEST(UnitAccess, ReadOnlyFileReadsButFailsTheRewindThatWouldWriteItsBytes) {
  TempDir dir;
  dir.write("ro", "   5\n");
  ::chmod((dir.path() / "ro").c_str(), 0444);
  auto r = runUnprivileged(dir, [] {
    static constexpr FormatProgram n{"(I4)"};
    openUnit(3, "ro");
    i32 v;
    formattedRead(3, n, v);
    rewindUnit(3);
    formattedWrite(3, n, v);
    rewindUnit(3);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6421: REWIND(ro)\r\n- write refused: access denied or file "
            "locked\r\n");
  EXPECT_EQ(dir.read("ro"), "   5\n");
}

// Runs the whole-process probe in the folder with a limit on file sizes;
// its standard output and error go to pipes, which the limit does not touch.
testing_support::RunResult runWithFileSizeLimit(const TempDir& dir, rlim_t limit) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) ADD_FAILURE() << "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    rlimit rl{limit, limit};
    if (::chdir(dir.path().c_str()) != 0) ::_exit(125);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ::execl(PROCESS_PROBE_BIN, PROCESS_PROBE_BIN, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);  // the probe writes far less than a pipe holds
  testing_support::RunResult r;
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  char buf[4096];
  for (ssize_t k; (k = ::read(out[0], buf, sizeof buf)) > 0;) r.out.append(buf, k);
  for (ssize_t k; (k = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, k);
  ::close(out[0]);
  ::close(err[0]);
  return r;
}

TEST(UnitAccess, FileThatMayNotGrowFailsItsWriteWithTheDiskFullReport) {
  // The probe writes one console record and one record of "temp", then ends.
  TempDir dir;
  dir.write("case", "   2\r\n");
  auto r = runWithFileSizeLimit(dir, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "   2\r\n");
  EXPECT_EQ(r.err, "\r\nrun-time error F6422: CLOSE(temp)\r\n- write failed: file too large\r\n");
  EXPECT_EQ(dir.read("temp"), "");
}

}  // namespace
