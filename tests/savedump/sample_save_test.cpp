// The shipped example examples/morvaine.sv: it is what the sample tool
// writes, and `savedump` lists it.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/whole_program.h"
#include "tools/samples.h"

namespace {

using testing_support::runIn;
using testing_support::TempDir;

std::string committedSample() {
  return testing_support::readFile(SAMPLE_SAVE_FILE);
}

TEST(SampleSave, ToolWritesTheCommittedFile) {
  // Regenerate with `make_samples <folder>` and copy morvaine.sv when this fails.
  const samples::Bytes made = samples::sampleSave();
  EXPECT_BYTES_EQ(std::string(made.begin(), made.end()), committedSample());
}

TEST(SampleSave, SavedumpListsTheExample) {
  TempDir dir;
  dir.write("morvaine.sv", committedSample());
  auto r = runIn(SAVEDUMP_BIN, dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.size(), 11434u);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 265);
  EXPECT_EQ(dir.read("morvaine.sv"), committedSample());
}

}  // namespace
