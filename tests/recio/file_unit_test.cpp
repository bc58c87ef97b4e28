// File units: creation of a missing file, the cut at the first write after
// reading or rewinding, rewind, and what the file holds at the end of a run.
#include <gtest/gtest.h>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

constexpr FormatProgram kOut{"(I6)"};
constexpr FormatProgram kBack{"(2A3)"};
constexpr FormatProgram kLine{"(A8)"};

TEST(FileUnit, WriteRewindReadGivesBackTheRecordAndTheFileHoldsOnlyTheLast) {
  TempDir dir;
  dir.write("temp", std::string(5000, 'z'));  // an old scratch file of any length
  std::vector<std::string> back;
  auto r = runInProcess(dir, [&] {
    openUnit(3, "temp");
    for (i16 v : {i16{12}, i16{-1}, i16{-32768}}) {
      formattedWrite(3, kOut, v);
      rewindUnit(3);
      Text<3> a, b;
      formattedRead(3, kBack, a, b);
      rewindUnit(3);
      back.push_back(std::string(a.begin(), a.end()) + "|" + std::string(b.begin(), b.end()));
    }
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(back, (std::vector<std::string>{"   | 12", "   | -1", "-32|768"}));
  EXPECT_EQ(dir.read("temp"), "-32768\r\n");
}

TEST(FileUnit, FirstWriteAfterReadingCutsTheFileThere) {
  TempDir dir;
  dir.write("f", "line one\r\nline two\r\nline three\r\n");
  auto r = runInProcess(dir, [&] {
    openUnit(1, "f");
    Text<8> t;
    formattedRead(1, kLine, t);
    formattedWrite(1, kLine, text<8>("new"));
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("f"), "line one\r\nnew     \r\n");
}

TEST(FileUnit, RewindAloneChangesNothing) {
  TempDir dir;
  dir.write("f", "keep me\n");
  auto r = runInProcess(dir, [&] {
    openUnit(1, "f");
    rewindUnit(1);
    closeUnit(1);
    rewindUnit(1);  // not connected: ignored
    closeUnit(1);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("f"), "keep me\n");
}

TEST(FileUnit, MissingFileIsCreatedEmptyAndStaysAfterAFailedRead) {
  TempDir dir;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "  morvdat.asc ");
    Text<8> t;
    formattedRead(1, kLine, t);
  });
  EXPECT_EQ(r.status, 1);
  // The end of the file says that the open created it.
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6501: READ(morvdat.asc)\r\n"
            "- end of file (morvdat.asc did not exist; it was created empty)\r\n");
  EXPECT_EQ(dir.read("morvdat.asc"), "");
}

TEST(FileUnit, LongOutputReachesTheFileWhole) {
  TempDir dir;
  std::string expected;
  auto r = runInProcess(dir, [&] {
    openUnit(2, "big");
    for (i32 v = 0; v < 30000; ++v) formattedWrite(2, kOut, v);
  });
  for (int v = 0; v < 30000; ++v) {
    std::string d = std::to_string(v);
    expected += std::string(6 - d.size(), ' ') + d + "\r\n";
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.read("big") == expected);
}

}  // namespace
