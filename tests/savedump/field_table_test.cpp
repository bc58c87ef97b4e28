// The table of the fields in savedump(1) against the program itself: a row's
// place in the listing, the lines of its values, its type and its count as
// the listing of a record whose every value names its field shows them, and
// its place in the record and its offset as the JSON document gives them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "recio/unformatted_writer.h"
#include "tests/support/savedump_oracle.h"
#include "tests/support/whole_program.h"

namespace {

using nlohmann::json;
using testing_support::runIn;
using testing_support::TempDir;

// One row of the table: the field's name, type and count; its place in the
// listing and the lines of its values; its place and offset in the record.
struct Row {
  std::string name;
  std::string type;
  std::size_t count = 0;
  std::size_t listed = 0;
  std::size_t firstLine = 0;
  std::size_t lastLine = 0;
  int field = 0;
  std::size_t offset = 0;
};

// The rows of the table in the manual page, from the line of its column
// names to the end of the block.
std::vector<Row> tableRows() {
  std::istringstream page(testing_support::readFile(SAVEDUMP_PAGE));
  std::string line;
  while (std::getline(page, line) && line != "  name    type  count  no.  lines    field  offset") {
  }
  std::vector<Row> rows;
  while (std::getline(page, line) && line != ".fi") {
    std::istringstream in(line);
    Row r;
    std::string lines;
    in >> r.name >> r.type >> r.count >> r.listed >> lines >> r.field >> r.offset;
    EXPECT_FALSE(in.fail()) << "a row that does not read: " << line;
    const auto dash = lines.find("\\(en");
    r.firstLine = std::stoul(lines.substr(0, dash));
    r.lastLine = dash == std::string::npos ? r.firstLine : std::stoul(lines.substr(dash + 4));
    rows.push_back(r);
  }
  return rows;
}

testing_support::RunResult runOnNumberedRecord(std::vector<std::string> args) {
  recio::UnformattedFile f;
  f.header().record(savedump_oracle::numberedRecord()).end();
  TempDir dir;
  dir.write("morvaine.sv", f.bytes());
  testing_support::RunOptions o;
  o.args = std::move(args);
  return runIn(SAVEDUMP_BIN, dir, o);
}

TEST(SavedumpFieldTable, HoldsEveryFieldOnceInTheOrderOfTheListing) {
  const auto rows = tableRows();
  ASSERT_EQ(rows.size(), 49u);
  std::set<std::string> names;
  std::set<int> places;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].listed, i + 1) << rows[i].name;
    names.insert(rows[i].name);
    places.insert(rows[i].field);
  }
  EXPECT_EQ(names.size(), 49u);
  EXPECT_EQ(places.size(), 49u);
  EXPECT_EQ(*places.begin(), 1);
  EXPECT_EQ(*places.rbegin(), 49);
}

TEST(SavedumpFieldTable, EachRowSaysWhereTheListingPrintsTheValuesOfWhichField) {
  // Element j of the field at place k of the record holds k * 100 + j (i16)
  // or k * 10000000 + j (i32), negated when j is even: the values on a row's
  // lines tell which field of the record they are, and their width its type.
  const auto r = runOnNumberedRecord({});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = r.out.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(r.out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 265u);
  std::size_t lastLine = 0;
  for (const Row& row : tableRows()) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.firstLine, lastLine + 3) << "two empty lines come before each field";
    EXPECT_EQ(lines[row.firstLine - 2] + lines[row.firstLine - 3], "");
    lastLine = row.lastLine;
    ASSERT_LE(row.lastLine, lines.size());
    const bool i16 = row.type == "i16";
    EXPECT_TRUE(i16 || row.type == "i32");
    const std::size_t width = i16 ? 8 : 16;
    const std::int64_t base = row.field * (i16 ? 100 : 10000000);
    std::size_t j = 0;
    for (std::size_t n = row.firstLine; n <= row.lastLine; ++n) {
      const std::string& line = lines[n - 1];
      EXPECT_EQ(line.size() % width, 0u) << "line " << n << ": " << line;
      EXPECT_LE(line.size(), 80u) << "line " << n;
      for (std::size_t at = 0; at + width <= line.size(); at += width) {
        ++j;
        const std::int64_t want = (base + static_cast<std::int64_t>(j)) * (j % 2 == 0 ? -1 : 1);
        EXPECT_EQ(std::stoll(line.substr(at, width)), want) << "line " << n << ", value " << j;
      }
    }
    EXPECT_EQ(j, row.count);
  }
  EXPECT_EQ(lastLine, lines.size());
}

TEST(SavedumpFieldTable, EachRowSaysWhereTheDocumentPutsTheField) {
  const auto r = runOnNumberedRecord({"--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json fields = json::parse(r.out)["fields"];
  ASSERT_EQ(fields.size(), 49u);
  for (const Row& row : tableRows()) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(fields.contains(row.name));
    const json& f = fields[row.name];
    EXPECT_EQ(f["field"], row.field);
    EXPECT_EQ(f["offset"], row.offset);
    EXPECT_EQ(f["type"], row.type);
    EXPECT_EQ(f["value"].is_array() ? f["value"].size() : 1u, row.count);
  }
}

}  // namespace
