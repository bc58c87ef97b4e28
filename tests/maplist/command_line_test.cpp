// The command line of `maplist`: --help and --version print on standard
// output, and any other argument is a usage error; none of them opens or
// creates a file.
#include <gtest/gtest.h>

#include "tests/support/whole_program.h"

namespace {

using testing_support::runIn;
using testing_support::RunOptions;
using testing_support::TempDir;

RunOptions withArguments(std::vector<std::string> args) {
  RunOptions o;
  o.args = std::move(args);
  return o;
}

TEST(MaplistCommandLine, HelpVersionAndUsageErrorTouchNoFile) {
  TempDir dir;
  auto help = runIn(MAPLIST_BIN, dir, withArguments({"--help"}));
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("usage: maplist", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("morvdat.asc"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);

  auto version = runIn(MAPLIST_BIN, dir, withArguments({"--version"}));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out, "maplist 1.0.0\n");

  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const Case wrong[] = {
      {{"morvdat.asc"},
       "maplist: unexpected argument 'morvdat.asc'; it takes none (try 'maplist --help')\n"},
      {{"--help", "--version"},
       "maplist: unexpected argument '--help'; it takes none (try 'maplist --help')\n"},
      {{""}, "maplist: unexpected argument ''; it takes none (try 'maplist --help')\n"},
  };
  for (const Case& c : wrong) {
    auto r = runIn(MAPLIST_BIN, dir, withArguments(c.args));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_TRUE(dir.files().empty());
}

TEST(MaplistCommandLine, AnArgumentLeavesAnExistingFileAlone) {
  // A usage error does not open the file, so it is neither read nor changed.
  TempDir dir;
  dir.write("morvdat.asc", "not a text database\n");
  auto r = runIn(MAPLIST_BIN, dir, withArguments({"-x"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.files(),
            (std::map<std::string, std::string>{{"morvdat.asc", "not a text database\n"}}));
}

}  // namespace
