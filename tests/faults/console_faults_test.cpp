// Standard output that takes no bytes: a full device ends each program with
// the disk-full report on the console, a closed one with the refused-write
// report, and in both the folder holds its inputs exactly as they were, so
// no console byte ever lands in a file.
#include <gtest/gtest.h>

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

}  // namespace
