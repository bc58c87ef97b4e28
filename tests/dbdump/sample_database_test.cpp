// The shipped sample database is what the sample-file tool writes, and its
// chain runs from position 1 to the end value without breaking.
#include <gtest/gtest.h>

#include "tests/dbdump/run_check.h"
#include "tools/samples.h"

namespace {

using testing_support::TempDir;

std::string shipped() {
  return dbdump_test::readFile(SAMPLE_DATABASE_FILE);
}

TEST(SampleDatabase, ToolWritesTheShippedFile) {
  const samples::Bytes made = samples::sampleDatabase();
  EXPECT_TRUE(std::string(made.begin(), made.end()) == shipped())
      << "examples/mv.dat differs from what make_samples writes";
}

TEST(SampleDatabase, ChainEndsLateInTheStoreWithoutBreaking) {
  TempDir dir;
  dir.write("mv.dat", shipped());
  auto r = dbdump_test::runDbdump(dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(" 20125\r\n"), std::string::npos) << "row 805 holds the end";
  EXPECT_EQ(r.out.find(" 20150\r\n"), std::string::npos) << "no row after it";
  EXPECT_BYTES_EQ("    -1\r\n", dir.read("temp").value_or("(missing)"));
}

}  // namespace
