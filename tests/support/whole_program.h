// Runs a real program binary in a fresh temporary folder and captures what it
// leaves: standard output, standard error, exit status and the folder's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder of mode 700, removed afterwards. It is made under the
// system's temporary folder when every user may pass through that folder and
// its path has no blank or colon; otherwise under /tmp. So a run as an
// ordinary user can reach it, and a path under it may go into a list of paths
// in the environment (such as LD_PRELOAD), wherever the tests are run from.
// The test process's umask is 022 from the first one on.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::string> read(const std::string& name) const;
  // Every regular file of the folder with its bytes.
  std::map<std::string, std::string> files() const;

 private:
  std::filesystem::path path_;
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

struct RunOptions {
  std::vector<std::string> args;
  // Where standard output goes: captured unless a path is given (such as
  // "/dev/full"); closed when closeStdout is set.
  std::optional<std::string> stdoutPath;
  bool closeStdout = false;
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

// The bytes of any file (empty when it cannot be read), such as a sample or
// a pinned output of the source tree.
std::string readFile(const std::filesystem::path& path);

// Runs the binary with the folder as its current directory.
RunResult runIn(const std::string& binary, const TempDir& dir, const RunOptions& options = {});

// Bytes shown with \r, \n, \xNN escapes, so a difference is read at a glance.
std::string escaped(const std::string& bytes);

// The first difference between two byte strings, escaped, with context.
std::string firstDifference(const std::string& expected, const std::string& actual);

}  // namespace testing_support

// Compares byte strings exactly, reporting the first difference escaped.
#define EXPECT_BYTES_EQ(expected, actual)                                \
  do {                                                                   \
    const std::string e_ = (expected);                                   \
    const std::string a_ = (actual);                                     \
    EXPECT_TRUE(e_ == a_) << ::testing_support::firstDifference(e_, a_); \
  } while (0)
