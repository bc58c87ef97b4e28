// maplist --json: an entry that no record gave is null, not the zeros the
// listing prints; a file the listing refuses gives the same refusal and no
// document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/maplist/text_database_file.h"
#include "tests/support/whole_program.h"

namespace {

using namespace maplist_test;
using nlohmann::json;

testing_support::RunResult runJson(const std::string& file) {
  testing_support::TempDir dir;
  dir.write("morvdat.asc", file);
  testing_support::RunOptions o;
  o.args = {"--json"};
  return testing_support::runIn(MAPLIST_BIN, dir, o);
}

TEST(MaplistDocument, EntriesThatNoRecordGaveAreNull) {
  TextDatabaseFile f;
  f.longDesc = {numbered(7, "Ledge \"over\" a river.\x01\xe9")};
  f.travel = {row({7, 8, 12, 31}), row({9, -125, 5})};
  f.vocab = {numbered(5, "WEST"), numbered(12, "UP")};
  const auto r = runJson(f.bytes());
  ASSERT_EQ(r.status, 0) << r.err;
  const json doc = json::parse(r.out);
  // Entry 6 is location 7, as the array counts from 0. The text takes 23 bytes, so 49 blanks
  // complete its 72 columns, and byte E9 reads back as U+00E9.
  EXPECT_EQ(doc["desc"][6]["text"], "Ledge \"over\" a river.\u0001\u00e9" + std::string(49, ' '));
  // Parsing hides how a character was written, so the raw output is searched for the escapes
  // themselves.
  EXPECT_NE(r.out.find(R"(Ledge \"over\" a river.\u0001\u00e9)"), std::string::npos);
  EXPECT_TRUE(doc["desc"][8]["text"].is_null());
  // Word 31 has no vocabulary record: its number stays in the list and only its text is null.
  EXPECT_EQ(doc["trvtab"][0]["words"], json::parse(R"([{"number": 12, "word": "UP  "},
      {"number": 31, "word": null}])"));
  EXPECT_EQ(doc["trvtab"][1]["number"], -125);
  EXPECT_TRUE(doc["vocab"][30]["word"].is_null());
}

TEST(MaplistDocument, ARefusedFileGivesTheRefusalAndNoDocument) {
  TextDatabaseFile f;
  f.longDesc = {numbered(7, "Ledge.")};
  f.travel = {row({7, 8, 101})};
  const auto r = runJson(f.bytes());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "maplist: morvdat.asc, line 8: word number 101 is outside 1 to 100\n");
}

}  // namespace
