// A signal that would end dbdump while it writes out its scratch file ends
// it only after the write-out: "temp" then holds the one record of the run,
// never the record followed by old bytes, whichever signal it is (every
// signal that ends a process and can be held, the real-time ones included).
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/faults/fault_support.h"

namespace {

using namespace faults;

struct Ending {
  const char* name;
  int signal;
};

TEST(SignalFaults, ASignalDuringTheWriteOutOfTempEndsTheRunAfterIt) {
  const Program& db = program("dbdump");
  const RunResult normal = normalRun(db);
  ASSERT_EQ(normal.status, 0) << normal.err;
  // Longer than the record, so that new bytes over old ones would show.
  const std::string old = "an older scratch record\r\nand more\r\n";
  const Ending endings[] = {
      {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM},     {"SIGHUP", SIGHUP},
      {"SIGQUIT", SIGQUIT}, {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2},
      {"SIGALRM", SIGALRM}, {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},
      {"SIGIO", SIGIO},     {"SIGPWR", SIGPWR},       {"SIGSTKFLT", SIGSTKFLT},
      {"SIGXCPU", SIGXCPU}, {"SIGRTMIN", SIGRTMIN},   {"SIGRTMAX", SIGRTMAX},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    TempDir dir;
    dir.write(db.input, db.bytes);
    dir.write("temp", old);
    const RunResult r = runWithSignalInWriteOut(db, dir, e.signal);
    EXPECT_EQ(r.status, 128 + e.signal) << r.err;
    EXPECT_EQ(r.err, "");
    Folder after = contents(dir);
    EXPECT_EQ(after["temp"], "    -1\r\n");
    EXPECT_TRUE(after[db.input] == db.bytes);
    EXPECT_EQ(after.size(), 2u);
  }
}

}  // namespace
