// Whole runs of `maplist` that show how the text database is read: which
// description line a location keeps, which columns are seen, and which lines
// are never read, shown through the listing.
#include <gtest/gtest.h>

#include <string>

#include "tests/maplist/text_database_file.h"

namespace {

using namespace maplist_test;

// One exit of each location 1 to 4, so the listing shows their desc lines.
TextDatabaseFile fourLocations() {
  TextDatabaseFile f;
  f.travel = {row({1, 10}), row({2, 20}), row({3, 30}), row({4, 40})};
  return f;
}

std::string fourHeaders(const char* d1, const char* d2, const char* d3, const char* d4) {
  return listing(lines({header(1, d1),
                        {exitLine(10, {})},
                        header(2, d2),
                        {exitLine(20, {})},
                        header(3, d3),
                        {exitLine(30, {})},
                        header(4, d4),
                        {exitLine(40, {})}}));
}

TEST(MaplistReader, WhichDescriptionLineIsKept) {
  // Of a run of long lines only the first is kept; a number that comes back
  // starts a new run; section 2 replaces, its last line winning; records
  // numbered 0 at the very start are dropped.
  TextDatabaseFile f = fourLocations();
  f.longDesc = {numbered(0, "dropped, like the blank line after it"),
                "",
                numbered(1, "First long line of 1."),
                numbered(1, "Second long line of 1."),
                numbered(2, "Long line of 2."),
                numbered(3, "Old long line of 3."),
                numbered(3, "Its second line."),
                numbered(2, "Long line of 2 again."),
                numbered(3, "New long line of 3."),
                numbered(3, "Its second line."),
                numbered(4, "Long line of 4.")};
  f.shortDesc = {numbered(4, "Short line of 4."), numbered(1, "First short line of 1."),
                 numbered(1, "Second short line of 1.")};
  expectRun(f.bytes(),
            fourHeaders("Second short line of 1.", "Long line of 2 again.", "New long line of 3.",
                        "Short line of 4."),
            "", 0, "runs, comebacks and short lines");
}

TEST(MaplistReader, ColumnsSeenAndIgnored) {
  // Header and section lines are read only for their place; description text
  // is columns 5 to 76 exactly as stored, bytes 1A and above 7F included;
  // travel columns 75 on are never converted; the terminator row may carry
  // numbers; words shorter than 4 are completed with blanks.
  const std::string text72 =
      "\x1A"
      "72 columns, trailing blanks kept \xE9\t  " +
      std::string(33, '.') + "|";
  ASSERT_EQ(text72.size(), 72u);
  TextDatabaseFile base;
  base.longDesc = {numbered(5, text72 + "after column 76")};
  base.travel = {row({5, 1, 1, 2}) + std::string(74 - 25, ' ') + "abc!?x more"};
  base.vocab = {numbered(1, "UP"), numbered(2, "DOWNWARD")};
  TextDatabaseFile emptyHeader = base;
  emptyHeader.header = "";
  TextDatabaseFile longHeader = base;
  longHeader.header = std::string(200, 'H');
  const std::string out = listing(lines({header(5, text72), {exitLine(1, {"UP", "DOWN"})}}));
  expectRun(base.bytes(), out, "", 0, "plain");
  expectRun(emptyHeader.bytes(), out, "", 0, "empty header line");
  expectRun(longHeader.bytes(), out, "", 0, "header longer than 59 columns");

  std::string terminator = base.bytes();
  terminator.replace(terminator.find("\n  -1\n   4\n") + 1, 4, row({-1, 5, 1, 2, 3, 4, 999}));
  expectRun(terminator, out, "", 0, "numbers after the terminator row");

  // Section lines: blanks or any number in columns 1 to 4, anything after.
  std::string s = base.bytes();
  s.replace(s.find("\n   1\n") + 1, 4, "    ignored");
  s.replace(s.find("\n   2\n") + 1, 4, "-999 ANY TEXT 123");
  s.replace(s.find("\n   3\n") + 1, 4, "   0");
  s.replace(s.find("\n   4\n") + 1, 4, "9999");
  expectRun(s, out, "", 0, "section lines of any value");
}

TEST(MaplistReader, LinesAfterTheVocabularyAreNeverRead) {
  // The first number of 1000 or more ends the vocabulary and is not kept;
  // whatever follows is never read, however malformed.
  TextDatabaseFile f;
  f.longDesc = {numbered(3, "Hall.")};
  f.travel = {row({3, 1, 1})};
  f.vocab = {numbered(1, "WEST")};
  f.after = {numbered(1, "EAST"), "letters where numbers go", "  -1", "12ab"};
  const std::string out = listing(lines({header(3, "Hall."), {exitLine(1, {"WEST"})}}));
  expectRun(f.bytes(), out, "", 0, "after 1000");
  std::string big = f.bytes();
  big.replace(big.find("1000\n"), 4, "5000");
  expectRun(big, out, "", 0, "after 5000");
}

}  // namespace
