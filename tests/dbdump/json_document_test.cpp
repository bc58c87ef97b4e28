// dbdump --json: the values that the listing cannot show are in the document
// exactly, and the run writes nothing, so it works in a folder that may only
// be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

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

// A broken chain: the document lists the visits up to the one that breaks
// it and says why it ended, with the note on standard error, written while
// the document's bytes were still being put.
TEST(DbdumpDocument, ABrokenChainEndsItsVisits) {
  struct Case {
    std::vector<std::pair<int, std::int16_t>> words;
    const char* chain;
    const char* end;
    const char* note;
  };
  const Case cases[] = {
      {{{1, 50}, {50, 20}, {20, -50}},
       R"([{"linkpos": 1, "linkval": 50}, {"linkpos": 50, "linkval": 20},
           {"linkpos": 20, "linkval": -50}])",
       "already visited",
       "dbdump: link chain broken at position 20: value -50 leads back to position 50, "
       "already visited\n"},
      {{{1, -2}, {2, 0}},
       R"([{"linkpos": 1, "linkval": -2}, {"linkpos": 2, "linkval": 0}])",
       "no word of the store",
       "dbdump: link chain broken at position 2: value 0 names no word of the store\n"},
  };
  for (const Case& c : cases) {
    TestDatabase db;
    for (const auto& [pos, value] : c.words) db.word(pos) = value;
    TempDir dir;
    dir.write("mv.dat", db.file());
    testing_support::RunOptions o;
    o.args = {"--json"};
    const auto r = runIn(DBDUMP_BIN, dir, o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.note);
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["chain"], json::parse(c.chain)) << c.end;
    EXPECT_EQ(doc["chainEnd"], c.end);
  }
}

// A folder that an ordinary user may only read and enter: the listing
// cannot make "temp" there, the document needs no file of its own.
TEST(DbdumpDocument, RunsInAFolderThatMayOnlyBeRead) {
  TestDatabase db;
  TempDir dir;
  dir.write("mv.dat", db.file());
  SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
  testing_support::RunOptions o = asOrdinaryUser(dir, 0555);
  o.args = {"--json"};
  const json doc = document(dir, o);
  EXPECT_EQ(doc["schema"], "dbdump.schema.json");
  EXPECT_EQ(doc["lines"].size(), 846u);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"mv.dat", db.file()}}));
}

}  // namespace
