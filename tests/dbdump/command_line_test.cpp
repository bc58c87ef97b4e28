// The command line: --help and --version print and touch no file; any other
// argument is a usage error, status 2, and no file is touched either.
#include <gtest/gtest.h>

#include "tests/dbdump/run_check.h"

namespace {

using namespace dbdump_test;
using testing_support::TempDir;

testing_support::RunResult runWith(const TempDir& dir, const std::string& arg) {
  testing_support::RunOptions options;
  options.args = {arg};
  return testing_support::runIn(DBDUMP_BIN, dir, options);
}

TEST(CommandLine, HelpAndVersionPrintAndTouchNoFile) {
  TempDir dir;
  auto help = runWith(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: dbdump [--help | --version]\n", 0), 0u);
  EXPECT_NE(help.out.find("temp"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
  EXPECT_EQ(help.err, "");
  auto version = runWith(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "dbdump 1.0.0\n");
  EXPECT_TRUE(dir.files().empty());
}

TEST(CommandLine, AnyOtherArgumentIsAUsageError) {
  TempDir dir;
  TestDatabase db;
  dir.write("mv.dat", db.file());
  auto r = runWith(dir, "mv.dat");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "dbdump: unexpected argument 'mv.dat'; it takes none (try 'dbdump --help')\n");
  EXPECT_EQ(dir.files().size(), 1u) << "no temp";
}

}  // namespace
