// The end of a run: the closing line end, STOP's exact bytes, and the frame
// of the run-time error report with the console's bytes before it.
#include <gtest/gtest.h>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

// The 1X supplies the carriage control column, which is not printed: 7 comes out as the four
// columns of I4, three blanks and the digit.
constexpr FormatProgram<"(1X, I4)"> kLine;

TEST(RunEnd, StopAfterConsoleOutputAndWithout) {
  TempDir dir;
  auto r = runInProcess(dir, [] {
    formattedWrite(console, kLine, i32{7});
    stopRun();
  });
  EXPECT_EQ(r.status, 0);
  // The record leaves its line open, so the first line end closes it before the message. The extra
  // one at the very end appears only when a console record came before STOP, as the second run
  // shows.
  EXPECT_EQ(r.out, "   7\r\nStop - Program terminated.\r\n\r\n");
  r = runInProcess(dir, [] { stopRun(); });
  EXPECT_EQ(r.out, "Stop - Program terminated.\r\n");
}

TEST(RunEnd, NormalEndClosesTheOpenLineAndWritesNothingWithoutOutput) {
  TempDir dir;
  auto r = runInProcess(dir, [] { formattedWrite(console, kLine, i32{7}); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "   7\r\n");
  r = runInProcess(dir, [] {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(RunEnd, FailureAfterConsoleOutputStillEndsTheLine) {
  TempDir dir;
  auto r = runInProcess(dir, [] {
    formattedWrite(console, kLine, i32{7});
    // Opening a missing file in an existing folder succeeds and creates it, so the failure comes
    // from the read below.
    openUnit(1, "empty");
    i32 v;
    formattedRead(1, kLine, v);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "   7\r\n");
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6501: READ(empty)\r\n"
            "- end of file (empty did not exist; it was created empty)\r\n");
}

TEST(RunEnd, OpenOfAPathThatDoesNotExist) {
  TempDir dir;
  // Here the folders are missing too, so the open itself fails instead of creating the file.
  auto r = runInProcess(dir, [] { openUnit(1, "no/such/file"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\r\nrun-time error F6416: OPEN(no/such/file)\r\n- path not found\r\n");
}

}  // namespace
