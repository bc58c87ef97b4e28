// Runs a real program binary in a fresh temporary folder and captures what it
// leaves: standard output, standard error, exit status and the folder's files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testing_support {

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

struct RunOptions {
  std::vector<std::string> args;
  // Where standard input comes from: /dev/null, unless a path is given
  // (opened for reading, relative to the run's folder) or bytes are given,
  // which come through a pipe that a process of their own fills and closes.
  std::optional<std::string> stdinPath;
  std::optional<std::string> stdinBytes;
  // Where standard output goes: captured unless a path is given (such as
  // "/dev/full"); closed when closeStdout is set.
  std::optional<std::string> stdoutPath;
  // The file of stdoutPath is opened for appending (as the shell's >>), so
  // that the run writes after the bytes it holds.
  bool stdoutAppends = false;
  bool closeStdout = false;
  // Where standard error goes, opened for writing without being emptied:
  // captured unless a path is given.
  std::optional<std::string> stderrPath;
  // A limit on open descriptors for the child, when set.
  std::optional<long> fileLimit;
  // A limit in bytes on the size of the files the child writes, when set.
  std::optional<long> fileSizeLimit;
  // Runs the child as an ordinary user, so that it meets file permissions as
  // a user would: when the tests run as root, as nobody (with no
  // supplementary groups) from a copy of the binary that nobody may run; as
  // any other user the permissions hold already. Set by asOrdinaryUser.
  bool ordinaryUser = false;
};

// The user that runs as an ordinary user become when the tests run as root.
inline constexpr unsigned kNobody = 65534;

// Whether a run as an ordinary user can reach the folder: always when the
// tests do not run as root; as root, when others may pass through every
// folder from the root down to it (not so in a build chroot whose root has
// mode 700, where nobody but root can start a program at all).
bool ordinaryUserReaches(const TempDir& dir);

// Skips the rest of a test whose runs as an ordinary user cannot start here.
#define SKIP_UNLESS_ORDINARY_USER_REACHES(dir)                              \
  if (!::testing_support::ordinaryUserReaches(dir))                         \
  GTEST_SKIP() << "an ordinary user cannot reach " << (dir).path().string() \
               << ": every folder above it must let others pass"

// Options that run the program as an ordinary user (see
// RunOptions::ordinaryUser), with the folder given the mode (such as 0555).
RunOptions asOrdinaryUser(const TempDir& dir, unsigned folderMode);

// In a child process about to run as an ordinary user: when root, becomes
// nobody. False when that fails.
bool becomeOrdinaryUser();

// A copy of the file (mode 755, in a folder of mode 755 of this test process)
// that every user may reach and run, under a path with no blank or colon.
// One copy per file for the whole process; a copy's own path is returned as
// it is.
std::string runnableByAnyone(const std::string& file);

// Runs the binary with the folder as its current directory.
RunResult runIn(const std::string& binary, const TempDir& dir, const RunOptions& options = {});

}  // namespace testing_support
