// dbdump --json: the values that the listing cannot show are in the document
// exactly, and the run writes nothing, so it works in a folder that may only
// be read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/dbdump/run_check.h"

namespace {

using namespace dbdump_test;
using nlohmann::json;
using testing_support::asOrdinaryUser;
using testing_support::runIn;
using testing_support::TempDir;

json document(const TempDir& dir, const testing_support::RunOptions& o) {
  const auto r = runIn(DBDUMP_BIN, dir, o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return json::parse(r.out);
}

// The listing loses the sign of linuse = -1234567 to the carriage-control
// column, prints a value wider than its field as asterisks, and draws the
// value of a visited word under its neighbour's; the document has them all.
TEST(DbdumpDocument, HoldsTheValuesThatTheListingLoses) {
  TestDatabase db;
  db.scalar("linuse") = -1234567;
  db.scalar("kk") = -2147483647 - 1;
  db.ints("itk").at(0) = 123456789;
  // Positions 1, 2 and 3 side by side: each value overwrites the right half
  // of the one before in the value row.
  db.word(1) = 2;
  db.word(2) = -3;
  db.word(3) = -1;
  TempDir dir;
  dir.write("mv.dat", db.file());
  testing_support::RunOptions o;
  o.args = {"--json"};
  const json doc = document(dir, o);
  EXPECT_EQ(doc["variables"]["linuse"], -1234567);
  EXPECT_EQ(doc["variables"]["kk"], -2147483648LL);
  EXPECT_EQ(doc["variables"]["itk"][0], 123456789);
  EXPECT_EQ(doc["chain"], json::parse(R"([{"linkpos": 1, "linkval": 2},
      {"linkpos": 2, "linkval": -3}, {"linkpos": 3, "linkval": -1}])"));
  EXPECT_EQ(doc["chainEnd"], "end value");
  EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"mv.dat", db.file()}}));
}

// A folder that an ordinary user may only read and enter: the listing
// cannot make "temp" there, the document needs no file of its own.
TEST(DbdumpDocument, RunsInAFolderThatMayOnlyBeRead) {
  TestDatabase db;
  TempDir dir;
  dir.write("mv.dat", db.file());
  testing_support::RunOptions o = asOrdinaryUser(dir, 0555);
  o.args = {"--json"};
  const json doc = document(dir, o);
  EXPECT_EQ(doc["schema"], "dbdump.schema.json");
  EXPECT_EQ(doc["lines"].size(), 846u);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"mv.dat", db.file()}}));
}

}  // namespace
