// A fresh temporary folder for a test's files, and byte strings compared
// and shown with their first difference. Portable: the in-process tests use
// them on every platform.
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

// The bytes of any file (empty when it cannot be read), such as a sample or
// a pinned output of the source tree.
std::string readFile(const std::filesystem::path& path);

// Bytes shown with \r, \n, \xNN escapes, so a difference is read at a glance.
std::string escaped(const std::string& bytes);

// The first difference between two byte strings, escaped, with context.
std::string firstDifference(const std::string& expected, const std::string& actual);

// Whether every user may pass through each folder from the root down to this
// one (and through the folders its symbolic links lead to); POSIX only.
bool passableByAnyone(const std::filesystem::path& folder);

}  // namespace testing_support

// Compares byte strings exactly, reporting the first difference escaped.
#define EXPECT_BYTES_EQ(expected, actual)                                \
  do {                                                                   \
    const std::string e_ = (expected);                                   \
    const std::string a_ = (actual);                                     \
    EXPECT_TRUE(e_ == a_) << ::testing_support::firstDifference(e_, a_); \
  } while (0)
