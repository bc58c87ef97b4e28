// The command line of `savedump`: --help and --version print on standard
// output, and any other argument is a usage error that touches no file.
#include <gtest/gtest.h>

#include "tests/support/whole_program.h"

namespace {

using testing_support::runIn;
using testing_support::RunOptions;
using testing_support::TempDir;

RunOptions withArgument(const char* arg) {
  RunOptions o;
  o.args = {arg};
  return o;
}

TEST(SavedumpCommandLine, HelpVersionAndUsageError) {
  TempDir dir;
  auto help = runIn(SAVEDUMP_BIN, dir, withArgument("--help"));
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("usage: savedump", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("morvaine.sv"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);

  auto version = runIn(SAVEDUMP_BIN, dir, withArgument("--version"));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "savedump 1.0.0\n");

  auto wrong = runIn(SAVEDUMP_BIN, dir, withArgument("morvaine.sv"));
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "savedump: unexpected argument 'morvaine.sv'; it takes none (try 'savedump --help')\n");
  EXPECT_TRUE(dir.files().empty());
}

}  // namespace
