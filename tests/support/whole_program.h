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

// A fresh folder under the system's temporary folder, removed afterwards.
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
  // Runs the child as this user and group id, when set (for permission tests
  // under root).
  std::optional<unsigned> uid;
};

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
