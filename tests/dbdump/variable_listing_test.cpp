// The variable listing: every variable under the label that spells its
// name, in record order, values in eight columns or asterisks, `atab` as
// text, carriage control taking each record's first character; the banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/dbdump/run_check.h"

namespace {

using namespace dbdump_test;
using testing_support::TempDir;

// The run of a database whose chain ends at position 1.
std::string outputOf(const TestDatabase& db) {
  TempDir dir;
  dir.write("mv.dat", db.file());
  auto r = runDbdump(dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  return r.out;
}

TEST(VariableListing, EveryVariableUnderItsLabelInRecordOrder) {
  TestDatabase db;
  expectListing(db, endAtOne(db), "    -1");
}

// Values too wide print as asterisks; a value that fills the eight columns at
// the start of a record gives its first character to carriage control.
TEST(VariableListing, WideValuesAndValuesThatFillTheFirstColumns) {
  TestDatabase db;
  const std::vector<std::pair<const char*, std::int32_t>> scalars{
      {"linuse", -1234567},  {"trvs", 1},        {"tabndx", -2},    {"obj", 300},
      {"verb", 4000},        {"clsses", -32768}, {"hntmax", 32767}, {"loc", 0},
      {"newloc", 123456789}, {"k", 5},           {"j", -6},         {"holdng", -1},
      {"kk", -12345678},     {"i", 12}};
  for (const auto& [name, value] : scalars) db.scalar(name) = value;
  db.ints("itk")[0] = 12345678;   // a 1 in the first column starts a new page
  db.ints("itk")[10] = -7654321;  // a sign there is spaced as a normal line
  db.ints("itk")[19] = -2147483647 - 1;
  std::string out = outputOf(db);
  EXPECT_BYTES_EQ(expectedOutput(db, endAtOne(db)), out);

  const std::string recordFourScalars =
      "\r\nlinuse,trvs,tabndx,obj,verb,clsses,hntmax,loc,newloc,\r\n k,j,\r\n"
      "\r\n1234567       1      -2     300    4000  -32768   32767       0********"
      "\r\n      5      -6\r\n\r\n\r\nstext\r\n";
  EXPECT_NE(out.find(recordFourScalars), std::string::npos);
  EXPECT_NE(out.find("\r\nholdng      -1\r\n\r\nhinted\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\nkk********\r\n\r\ni\r\n\r\n     12\r\n\r\nitk\r\n\r\n\f\b \r2345678"),
            std::string::npos);
  EXPECT_NE(out.find("\r\n7654321"), std::string::npos);
  EXPECT_NE(out.find("********\r\n\r\n\r\n\r\n\f\b \r=================  END  ================"
                     "\r\n\r\n\r\n\r\n"),
            std::string::npos);
}

// Each entry is its four characters as stored, blanks and any byte included.
TEST(VariableListing, AtabPrintsAsStoredText) {
  TestDatabase db;
  const std::vector<std::string> entries{"NORT", "A B ", "    ", "\t\x01z\xff", "1UP ",
                                         "x",    "  ab", "QUAY", "----",        "LAST"};
  for (std::size_t e = 0; e < entries.size(); ++e) db.atab()[e] = entries[e];
  std::string out = outputOf(db);
  EXPECT_BYTES_EQ(expectedOutput(db, endAtOne(db)), out);
  EXPECT_NE(out.find("\r\natab\r\n\r\nNORT  A B         \t\x01z\xff  1UP   x       ab  QUAY  "
                     "----  LAST\r\nw11   w12 "),
            std::string::npos);
}

// One whole run pinned byte for byte: a chain with adjacent link words, cell
// 25, a jump, a link back, and variables at the edges of their columns.
TEST(WholeRun, SmallDatabaseListsExactlyAsPinned) {
  TestDatabase db;
  for (auto [position, value] : std::vector<std::pair<int, std::int16_t>>{
           {1, 4}, {4, -5}, {5, 25}, {25, 130}, {130, -90}, {90, 145}, {145, -1}}) {
    db.word(position) = value;
  }
  db.scalar("linuse") = -1234567;
  db.scalar("newloc") = 123456789;
  db.scalar("kk") = -12345678;
  db.ints("itk")[0] = 12345678;
  db.atab()[0] = "A B ";
  TempDir dir;
  dir.write("mv.dat", db.file());
  auto r = runDbdump(dir);
  const std::string golden = std::string(DBDUMP_GOLDEN_DIR) + "/small_run.out";
  if (std::getenv("DBDUMP_WRITE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << r.out;
  }
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_BYTES_EQ(readFile(golden), r.out);
  EXPECT_BYTES_EQ("    -1\r\n", dir.read("temp").value_or("(missing)"));
}

}  // namespace
