// Units on files that the run may only partly use: a file that may only be
// written takes its records and fails the first read with the read failure;
// one that may only be read fails where its bytes would reach it (run as an
// ordinary user, since root may read and write any file); one that may not
// grow past a size limit fails its write with a report, not a signal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <string>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"
#include "tests/support/whole_program.h"

namespace {

using namespace recio;
using testing_support::runInProcessAsOrdinaryUser;
using testing_support::TempDir;

TEST(UnitAccess, WriteOnlyFileTakesItsRecordsButFailsTheFirstRead) {
  // A file that the run writes (an input is only read, and one that may
  // only be written is refused at its open). The read fails however the
  // unit came to the start of the file it wrote: the bytes it holds are not
  // read back either.
  static constexpr FormatProgram<"(I6)"> out;
  struct Case {
    const char* name;
    void (*before)();
    const char* file;
  };
  const Case cases[] = {
      {"a write and a rewind",
       [] {
         formattedWrite(3, out, i16{12});
         rewindUnit(3);
       },
       "    12\r\n"},
      {"a write and two rewinds",
       [] {
         formattedWrite(3, out, i16{12});
         rewindUnit(3);
         rewindUnit(3);
       },
       "    12\r\n"},
      {"a write again after the rewind",
       [] {
         formattedWrite(3, out, i16{12});
         rewindUnit(3);
         formattedWrite(3, out, i16{34});
         rewindUnit(3);
       },
       "    34\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("wo", "old contents\r\n");
    ::chmod((dir.path() / "wo").c_str(), 0222);
    SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
    auto r = runInProcessAsOrdinaryUser(dir, 0777, [&] {
      static constexpr FormatProgram<"(2A3)"> back;
      openUnit(3, "wo", Form::Formatted, "UNKNOWN", Role::Scratch);
      c.before();
      Text<3> a, b;
      formattedRead(3, back, a, b);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\r\nrun-time error F6500: READ(wo)\r\n- the file cannot be read: it may only be "
              "written\r\n");
    ::chmod((dir.path() / "wo").c_str(), 0644);
    EXPECT_EQ(dir.read("wo"), c.file);
  }
}

TEST(UnitAccess, ReadOnlyFileReadsButFailsTheStatementThatWouldWriteItsBytes) {
  // The record written after the read is refused where its bytes would
  // reach the file: at the REWIND, at the CLOSE, at the end of the run, at
  // the READ that follows it, or in the WRITE itself once it holds a block,
  // so that the refused bytes never pile up.
  static constexpr FormatProgram<"(I4)"> n;
  static constexpr FormatProgram<"(2000A1)"> block;
  struct Case {
    const char* statement;
    void (*then)();
  };
  const Case cases[] = {
      {"REWIND", [] { rewindUnit(3); }},
      {"CLOSE", [] { closeUnit(3); }},
      {"CLOSE", [] {}},
      {"READ",
       [] {
         i32 w;
         formattedRead(3, n, w);
       }},
      {"WRITE",
       [] {
         std::array<Text<1>, 2000> cells{};
         formattedWrite(3, block, cells);
         writeNote("the write went on");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    TempDir dir;
    dir.write("ro", "   5\n");
    ::chmod((dir.path() / "ro").c_str(), 0444);
    SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
    auto r = runInProcessAsOrdinaryUser(dir, 0777, [&] {
      openUnit(3, "ro");
      i32 v;
      formattedRead(3, n, v);
      rewindUnit(3);
      formattedWrite(3, n, v);
      c.then();
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\r\nrun-time error F6421: " + std::string(c.statement) +
                         "(ro)\r\n- write refused: the file may only be read\r\n");
    EXPECT_EQ(dir.read("ro"), "   5\n");
  }
}

TEST(UnitAccess, FileThatMayNotGrowFailsItsWriteWithTheFileTooLargeReport) {
  // The probe writes one console record and one record of "temp", then ends.
  TempDir dir;
  dir.write("case", "   2\r\n");
  testing_support::RunOptions noGrowth;
  noGrowth.fileSizeLimit = 0;  // standard output and error are pipes, which it does not touch
  auto r = testing_support::runIn(PROCESS_PROBE_BIN, dir, noGrowth);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "   2\r\n");
  EXPECT_EQ(r.err, "\r\nrun-time error F6422: CLOSE(temp)\r\n- write failed: file too large\r\n");
  EXPECT_EQ(dir.read("temp"), "");
}

}  // namespace
