// The text store section: the chain of link words drawn over the text, row
// by row, each value turned into text through "temp", and the chain that
// breaks: drawn up to the break, the rest of the store listed without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/dbdump/run_check.h"

namespace {

using namespace dbdump_test;

struct ChainCase {
  std::string name;
  std::vector<std::pair<int, std::int16_t>> links;  // position, value
  int rows;                                         // rows listed
  std::vector<std::pair<int, int>> visits;          // row drawn in, position; in visit order
  std::string note;                                 // standard error
};

// Sets the links, builds the expected rows from the visits and checks the run.
void check(const ChainCase& c) {
  SCOPED_TRACE(c.name);
  TestDatabase db;
  for (const auto& [position, value] : c.links) db.word(position) = value;
  auto rows = plainRows(db, c.rows);
  for (const auto& [row, position] : c.visits) {
    draw(rows.at(static_cast<std::size_t>(row - 1)), position, db.word(position));
  }
  expectListing(db, rows, field(db.word(c.visits.back().second), 6), c.note);
}

TEST(TextStore, DrawsTheChainOverTheTextUpToTheRowThatHoldsTheEnd) {
  const std::vector<ChainCase> cases{
      {"end value at position 1: one row", {{1, -1}}, 1, {{1, 1}}, ""},
      {"a link to 26 ends row 1's walk; row 2 starts at 26, in cell 1",
       {{1, 26}, {26, -1}},
       2,
       {{1, 1}, {2, 26}},
       ""},
      {"adjacent link words: the second value's left half covers the first's right half",
       {{1, 7}, {7, -8}, {8, -1}},
       1,
       {{1, 1}, {1, 7}, {1, 8}},
       ""},
      {"a link word in cell 25 puts its value's right half in value cell 26",
       {{1, 25}, {25, -1}},
       1,
       {{1, 1}, {1, 25}},
       ""},
      {"a jump over rows 2 to 5: they print with text and blank value rows",
       {{1, 130}, {130, -1}},
       6,
       {{1, 1}, {6, 130}},
       ""},
      {"a link back to row 2 is drawn in row 3; row 2 showed that word as text",
       {{1, 60}, {60, 30}, {30, -1}},
       3,
       {{1, 1}, {3, 60}, {3, 30}},
       ""},
      {"the end in the store's last word, cell 25 of row 846",
       {{1, 21150}, {21150, -1}},
       846,
       {{1, 1}, {846, 21150}},
       ""},
  };
  for (const auto& c : cases) check(c);
}

TEST(TextStore, ChainThatBreaksIsDrawnToTheBreakAndTheWholeStoreIsListed) {
  const std::vector<ChainCase> cases{
      {"a value of 0 names no word; its word keeps its text",
       {{1, 30}, {30, 0}},
       846,
       {{1, 1}, {2, 30}},
       "dbdump: link chain broken at position 30: value 0 names no word of the store\n"},
      {"a value just beyond the store",
       {{1, 21151}},
       846,
       {{1, 1}},
       "dbdump: link chain broken at position 1: value 21151 names no word of the store\n"},
      {"a negative value beyond the store",
       {{1, 26}, {26, -32768}},
       846,
       {{1, 1}, {2, 26}},
       "dbdump: link chain broken at position 26: value -32768 names no word of the store\n"},
      {"a link back to a word already visited",
       {{1, 50}, {50, -20}, {20, -50}},
       846,
       {{1, 1}, {2, 50}, {2, 20}},
       "dbdump: link chain broken at position 20: value -50 leads back to position 50, "
       "already visited\n"},
      {"a word that names itself",
       {{1, 2}, {2, 2}},
       846,
       {{1, 1}, {1, 2}},
       "dbdump: link chain broken at position 2: value 2 leads back to position 2, "
       "already visited\n"},
  };
  for (const auto& c : cases) check(c);
}

// A chain through every word of the store, in order: 21150 conversions.
TEST(TextStore, ChainThroughEveryWordDrawsEveryCell) {
  TestDatabase db;
  for (int p = 1; p < storeWords; ++p) db.word(p) = static_cast<std::int16_t>(p + 1);
  db.word(storeWords) = -1;
  auto rows = plainRows(db, 846);
  for (int p = 1; p <= storeWords; ++p) {
    draw(rows.at(static_cast<std::size_t>((p - 1) / 25)), p, db.word(p));
  }
  expectListing(db, rows, "    -1");
}

}  // namespace
