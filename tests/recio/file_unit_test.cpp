// File units: creation of a missing file, the cut at the first write after
// reading or rewinding, rewind, what the file holds at the end of a run, and
// the statements that the state of a unit does not allow.
#include "recio/file_unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "recio/format.h"
#include "recio/unformatted.h"
#include "recio/units.h"
#include "tests/support/in_process.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

constexpr FormatProgram<"(I6)"> kOut;
constexpr FormatProgram<"(2A3)"> kBack;
constexpr FormatProgram<"(A8)"> kLine;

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

// The first write after reading cuts the file where reading stopped: in the
// bytes on disk, exactly at an earlier cut (the bytes the run wrote after it
// are dropped), inside those bytes (the rest of them are dropped) or after
// the last of them; a file that the run wrote from its start is cut the
// same way.
TEST(FileUnit, FirstWriteAfterReadingCutsTheFileThere) {
  const struct {
    const char* name;
    std::vector<std::string> steps;  // "r": read a record, "R": rewind, else write it
    const char* file;
  } cases[] = {
      {"in the bytes on disk", {"r", "new"}, "line one\r\nnew     \r\n"},
      {"at an earlier cut", {"r", "new", "R", "r", "xyz"}, "line one\r\nxyz     \r\n"},
      {"in the bytes written since the cut",
       {"r", "new", "more", "R", "r", "r", "xyz"},
       "line one\r\nnew     \r\nxyz     \r\n"},
      {"after the bytes written since the cut",
       {"r", "new", "R", "r", "r", "xyz"},
       "line one\r\nnew     \r\nxyz     \r\n"},
      {"at the start of a file written from its start, read again",
       {"R", "new", "R", "r", "R", "xyz"},
       "xyz     \r\n"},
      {"inside a file written from its start",
       {"R", "new", "more", "R", "r", "xyz"},
       "new     \r\nxyz     \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("f", "line one\r\nline two\r\nline three\r\n");
    auto r = runInProcess(dir, [&] {
      openUnit(1, "f");
      for (const std::string& s : c.steps) {
        if (s == "r") {
          Text<8> t;
          formattedRead(1, kLine, t);
        } else if (s == "R") {
          rewindUnit(1);
        } else {
          Text<8> t;
          t.fill(' ');
          s.copy(t.data(), t.size());
          formattedWrite(1, kLine, t);
        }
      }
    });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("f").value_or("<missing>"), c.file);
  }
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

// The records reach the file while the run goes on: the unit holds at most
// its tail's limit and a block more.
TEST(FileUnit, LongOutputReachesTheFileWhole) {
  TempDir dir;
  std::string expected;
  std::uintmax_t onDisk = 0;
  auto r = runInProcess(dir, [&] {
    openUnit(2, "big");
    for (i32 v = 0; v < 30000; ++v) formattedWrite(2, kOut, v);
    onDisk = std::filesystem::file_size(dir.path() / "big");
  });
  EXPECT_GE(onDisk + FileUnit::tailLimit + FileUnit::blockSize, 30000u * 8);
  for (int v = 0; v < 30000; ++v) {
    std::string d = std::to_string(v);
    expected += std::string(6 - d.size(), ' ') + d + "\r\n";
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.read("big") == expected);
}

// The bytes a unit reads back come from its tail while the run holds them,
// and from the disk once a large tail has gone there; either way the cuts
// of later writes fall where the statements put them.
TEST(FileUnit, CutsAndRewindsAgreeWhetherTheBytesAreInTheTailOrOnDisk) {
  TempDir dir;
  constexpr i32 many = 20000;  // well past the bytes the run keeps in its tail
  std::vector<i32> got;
  auto r = runInProcess(dir, [&] {
    auto readOne = [&] {
      i32 v = 0;
      formattedRead(3, kOut, v);
      got.push_back(v);
    };
    openUnit(3, "temp");
    for (i32 v = 0; v < many; ++v) formattedWrite(3, kOut, v);
    rewindUnit(3);
    for (int i = 0; i < 3; ++i) readOne();
    formattedWrite(3, kOut, i32{-5});  // cuts the file after three records
    rewindUnit(3);
    for (int i = 0; i < 4; ++i) readOne();
    rewindUnit(3);
    formattedWrite(3, kOut, i32{77});  // cuts it at its start
    rewindUnit(3);
    readOne();
    rewindUnit(3);
    readOne();
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(got, (std::vector<i32>{0, 1, 2, 0, 1, 2, -5, 77, 77}));
  EXPECT_EQ(dir.read("temp"), "    77\r\n");
}

// Units are found by their number whether it is small or large, and a
// number closed and connected again names the new file.
TEST(FileUnit, UnitNumbersSmallAndLargeAndConnectedAgain) {
  TempDir dir;
  dir.write("other", "    99\r\n");
  std::vector<i32> got;
  auto r = runInProcess(dir, [&] {
    const UnitNumber numbers[] = {0, 63, 64, 1000};
    for (UnitNumber n : numbers) {
      openUnit(n, "u" + std::to_string(n));
      formattedWrite(n, kOut, i32{n});
    }
    for (UnitNumber n : numbers) rewindUnit(n);
    for (UnitNumber n : numbers) {
      i32 v = -1;
      formattedRead(n, kOut, v);
      got.push_back(v);
    }
    for (UnitNumber n : {63, 64}) {
      closeUnit(n);
      openUnit(n, "other");
      i32 v = -1;
      formattedRead(n, kOut, v);
      got.push_back(v);
      closeUnit(n);
    }
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(got, (std::vector<i32>{0, 63, 64, 1000, 99, 99}));
  EXPECT_EQ(dir.read("u64"), "    64\r\n");
  EXPECT_EQ(dir.read("u1000"), "  1000\r\n");
}

// Units that read their files at the same time each read through a block of
// their own, whichever of them closes first; a unit opened after them reads
// through the block they leave.
TEST(FileUnit, UnitsReadingAtOnceEachReadTheirOwnFile) {
  TempDir dir;
  dir.write("a", "     1\r\n     2\r\n     3\r\n");
  dir.write("b", "    -1\r\n    -2\r\n    -3\r\n");
  dir.write("c", "    99\r\n");
  for (bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst ? "the first closes first" : "the second closes first");
    std::vector<i32> got;
    auto r = runInProcess(dir, [&] {
      auto readOne = [&](UnitNumber n) {
        i32 v = 0;
        formattedRead(n, kOut, v);
        got.push_back(v);
      };
      openUnit(1, "a");
      readOne(1);
      openUnit(2, "b");
      for (int i = 0; i < 2; ++i) {
        readOne(2);
        readOne(1);
      }
      closeUnit(firstClosesFirst ? 1 : 2);
      closeUnit(firstClosesFirst ? 2 : 1);
      openUnit(3, "c");
      readOne(3);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, (std::vector<i32>{1, -1, 2, -2, 3, 99}));
  }
}

}  // namespace

namespace {

// A statement that the state of its unit does not allow ends the run with
// one report and status 1, and makes no file: a transfer on a unit that was
// never connected, a read past the end of the file, an open with a status
// other than UNKNOWN (in any case, blanks around it), and an open beyond the
// units a run may have at once;
// more files than that, each closed before the next, are opened. A unit
// connected again is closed first.
TEST(FileUnit, StatementsTheUnitsStateDoesNotAllow) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    std::function<void()> body;
    const char* err;
    Files files;  // the folder afterwards
  };
  Files eight;
  for (int n = 0; n < 8; ++n) eight["u" + std::to_string(n)] = "";
  Files nine = eight;
  nine["u8"] = "";
  const char* const notConnected =
      "program: internal error: transfer on a unit that is not connected\n";
  const FormatSteps& walked = kOut;  // the same program, walked
  const Case cases[] = {
      {"a read on a unit never connected",
       [] {
         i32 v = 0;
         formattedRead(5, kOut, v);
       },
       notConnected,
       {}},
      {"a write on a unit never connected",
       [] { formattedWrite(5, kOut, i32{1}); },
       notConnected,
       {}},
      {"a walked read on a unit never connected",
       [&] {
         i32 v = 0;
         formattedRead(5, walked, v);
       },
       notConnected,
       {}},
      {"a walked write on a unit never connected",
       [&] { formattedWrite(5, walked, i32{1}); },
       notConnected,
       {}},
      {"an unformatted read on a unit never connected",
       [] {
         i32 v = 0;
         unformattedRead(5, v);
       },
       notConnected,
       {}},
      {"a write on a number beyond those found by index",
       [] {
         openUnit(100, "f");
         formattedWrite(101, kOut, i32{1});
       },
       notConnected,
       {{"f", ""}}},
      {"a read on a unit closed before it",
       [] {
         openUnit(3, "f");
         formattedWrite(3, kOut, i32{1});
         closeUnit(3);
         i32 v = 0;
         formattedRead(3, kOut, v);
       },
       notConnected,
       {{"f", "     1\r\n"}}},
      {"a read past the records the run wrote",
       [] {
         openUnit(3, "f");
         formattedWrite(3, kOut, i32{1});
         rewindUnit(3);
         i32 v = 0;
         formattedRead(3, kOut, v);
         formattedRead(3, kOut, v);
       },
       "\r\nrun-time error F6501: READ(f)\r\n- end of file\r\n",
       {{"f", "     1\r\n"}}},
      {"a read right after a write, which leaves nothing after it",
       [] {
         openUnit(3, "f");
         formattedWrite(3, kOut, i32{1});
         i32 v = 0;
         formattedRead(3, kOut, v);
       },
       "\r\nrun-time error F6501: READ(f)\r\n- end of file\r\n",
       {{"f", "     1\r\n"}}},
      {"a write on a number beyond those found by index, closed before it",
       [] {
         openUnit(100, "f");
         closeUnit(100);
         formattedWrite(100, kOut, i32{1});
       },
       notConnected,
       {{"f", ""}}},
      {"a rewind and a close of a unit never connected are ignored; it has read no record",
       [] {
         rewindUnit(5);
         closeUnit(5);
         rewindUnit(200);
         closeUnit(200);
         EXPECT_EQ(unitRecordNumber(5), 0);
         EXPECT_EQ(unitRecordNumber(200), 0);
       },
       "",
       {}},
      {"a unit closed is a unit never connected, whatever its number",
       [] {
         for (UnitNumber n : {5, 200}) {
           openUnit(n, "f");
           formattedWrite(n, kOut, i32{42});
           rewindUnit(n);
           i32 v = 0;
           formattedRead(n, kOut, v);
           EXPECT_EQ(unitRecordNumber(n), 1);
           closeUnit(n);
           rewindUnit(n);
           closeUnit(n);
           EXPECT_EQ(unitRecordNumber(n), 0);
         }
       },
       "",
       {{"f", "    42\r\n"}}},
      {"a status other than UNKNOWN",
       [] { openUnit(3, "f", Form::Formatted, "SCRATCH"); },
       "\r\nrun-time error F6412: OPEN(f)\r\n- invalid file name or access\r\n",
       {}},
      {"a shorter status",
       [] { openUnit(3, "f", Form::Formatted, "OLD"); },
       "\r\nrun-time error F6412: OPEN(f)\r\n- invalid file name or access\r\n",
       {}},
      {"a ninth unit",
       [] {
         for (UnitNumber n = 0; n <= 8; ++n) openUnit(n, "u" + std::to_string(n));
       },
       "\r\nrun-time error F6417: OPEN(u8)\r\n- too many open files\r\n", eight},
      {"more files than units at once, each closed before the next",
       [] {
         for (int n = 0; n <= 8; ++n) {
           openUnit(3, "u" + std::to_string(n));
           closeUnit(3);
         }
       },
       "", nine},
      {"UNKNOWN in any case, blanks around it",
       [] { openUnit(3, "f", Form::Formatted, " unKnown  "); },
       "",
       {{"f", ""}}},
      {"a unit connected again without a close",
       [] {
         openUnit(3, "a");
         formattedWrite(3, kOut, i32{5});
         openUnit(3, "b");
       },
       "",
       {{"a", "     5\r\n"}, {"b", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto r = runInProcess(dir, c.body);
    EXPECT_EQ(r.status, *c.err == '\0' ? 0 : 1);
    EXPECT_EQ(r.err, c.err);
    Files after;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      after[name] = dir.read(name).value_or("<not a file>");
    }
    EXPECT_EQ(after, c.files);
  }
}

}  // namespace
