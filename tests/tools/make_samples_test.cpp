// make_samples checks its arguments as the programs do: --help answers on
// standard output, and a missing, extra, empty or unknown argument is a usage
// error naming it, with status 2 and no file touched; a folder is created
// and given the two committed samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runIn;
using testing_support::RunOptions;
using testing_support::TempDir;

// Only the arguments are set here; the help test adds its `stdoutPath` to the returned options
// afterwards.
RunOptions withArguments(std::vector<std::string> args) {
  RunOptions o;
  o.args = std::move(args);
  return o;
}

// An empty subfolder counts as an entry too, so a folder created before the arguments were refused
// would also fail the check.
bool isEmpty(const TempDir& dir) {
  return fs::is_empty(dir.path());
}

TEST(MakeSamples, HelpAnswersOnStandardOutputAndMakesNoFolder) {
  TempDir dir;
  auto r = runIn(MAKE_SAMPLES_BIN, dir, withArguments({"--help"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // A search backwards from position 0 can match only at the very start, so 0 means the output
  // begins with the usage line.
  EXPECT_EQ(r.out.rfind("usage: make_samples <folder>\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nExit status:\n"), std::string::npos) << r.out;
  EXPECT_TRUE(isEmpty(dir));

  RunOptions full = withArguments({"--help"});
  // Writes to this device fail with ENOSPC, so the program's write or flush of the help fails and
  // errno supplies the message's ending.
  full.stdoutPath = "/dev/full";
  r = runIn(MAKE_SAMPLES_BIN, dir, full);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "make_samples: cannot write the help text: No space left on device\n");
  EXPECT_TRUE(isEmpty(dir));
}

TEST(MakeSamples, AUsageErrorNamesTheWrongArgumentAndTouchesNoFile) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The program scans all arguments for unknown options before it counts them: "out --force" is
  // thus an unknown option, while "out --help" passes the scan and is refused as a second
  // argument.
  const Case cases[] = {
      {{}, "no folder given"},
      {{""}, "the folder name is empty"},
      {{"-x"}, "unknown option '-x'"},
      {{"--version"}, "unknown option '--version'"},
      {{"out", "--force"}, "unknown option '--force'"},
      {{"out", "more"}, "unexpected argument 'more'; it takes one folder"},
      {{"out", "--help"}, "unexpected argument '--help'; it takes one folder"},
      {{"--help", "out"}, "unexpected argument 'out' after --help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempDir dir;
    auto r = runIn(MAKE_SAMPLES_BIN, dir, withArguments(c.args));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "make_samples: " + c.err + " (try 'make_samples --help')\n");
    EXPECT_TRUE(isEmpty(dir));
  }
}

TEST(MakeSamples, WritesTheCommittedSamplesIntoAFolderItCreates) {
  // A name that starts with '-' is given as ./-name.
  for (const std::string folder : {"samples/new", "./--help"}) {
    SCOPED_TRACE(folder);
    TempDir dir;
    // "samples/new" needs its parent made as well, and "./--help" begins with a dot, so neither
    // the option scan nor the help check takes it.
    auto r = runIn(MAKE_SAMPLES_BIN, dir, withArguments({folder}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const fs::path made = dir.path() / folder;
    EXPECT_BYTES_EQ(readFile(SAMPLE_SAVE_FILE), readFile(made / "morvaine.sv"));
    EXPECT_BYTES_EQ(readFile(SAMPLE_DATABASE_FILE), readFile(made / "mv.dat"));
    // The count of entries catches a stray third file, which the two comparisons would miss.
    EXPECT_EQ(std::distance(fs::directory_iterator(made), fs::directory_iterator()), 2);
  }
}

}  // namespace
