// Whole runs of `maplist` that list: location headers and exit lines on the
// console with carriage control, then the STOP line, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/maplist/text_database_file.h"

namespace {

using namespace maplist_test;

const char* const workedExample =
    "TEST MAP DATA\n"
    "   1\n"
    "   7Ledge over a river.\n"
    "   7The water runs fast far below.\n"
    "  -1\n"
    "   2\n"
    "  -1\n"
    "   3\n"
    "   7      8     12     31\n"
    "   7    125      5\n"
    "  -1\n"
    "   4\n"
    "   5WEST\n"
    "  12UP\n"
    "  31EAST\n"
    "1000LAMP\n";

TEST(MaplistListing, WorkedExampleByteForByte) {
  // Two empty lines open the header of location 7, whose second long line is
  // dropped; row 2 shares the location and gets no header; each line is
  // ended only when the next record or the STOP comes.
  const std::string out = "\r\n\r\n   7  Ledge over a river." + std::string(53, ' ') +
                          "\r\n      8  UP    EAST" + std::string(42, ' ') + "\r\n    125  WEST" +
                          std::string(48, ' ') + "\r\nStop - Program terminated.\r\n\r\n";
  expectRun(workedExample, out, "", 0, "worked example");
}

TEST(MaplistListing, CrLfLineEndsAndNoLastLineEnd) {
  // Carriage returns end what the fields see, and a last line without a line
  // feed is still a record: the worked example lists the same.
  const std::string lf = workedExample;
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string expected = listing(lines({header(7, "Ledge over a river."),
                                              {exitLine(8, {"UP", "EAST"})},
                                              {exitLine(125, {"WEST"})}}));
  expectRun(crlf, expected, "", 0, "CR LF");
  expectRun(lf.substr(0, lf.size() - 1), expected, "", 0, "no line feed after 1000LAMP");
  expectRun(crlf.substr(0, crlf.size() - 2), expected, "", 0, "no CR LF after 1000LAMP");
}

TEST(MaplistListing, RowsAndHeaders) {
  // Each case is one travel section over the same descriptions and words.
  TextDatabaseFile base;
  base.longDesc = {numbered(7, "Ledge."), numbered(9, "Cave."), numbered(140, "Last place.")};
  base.vocab = {numbered(1, "NORT"), numbered(2, "SOUT"),  numbered(3, "EAST"), numbered(4, "WEST"),
                numbered(5, "UP"),   numbered(6, "DOWN"),  numbered(7, "IN"),   numbered(8, "OUT"),
                numbered(9, "JUMP"), numbered(100, "ZZZZ")};
  struct Case {
    const char* what;
    std::vector<std::string> travel;
    std::string out;
  };
  const Case cases[] = {
      {"first row is the terminator: only the STOP line", {}, listing({})},
      {"location 0 first: its exit line has no header",
       {row({0, 5, 1}), row({0, 6}), row({7, 8, 2})},
       listing(lines({{exitLine(5, {"NORT"}), exitLine(6, {})},
                      header(7, "Ledge."),
                      {exitLine(8, {"SOUT"})}}))},
      {"locations 7, 7, 9, 7: headers before rows 1, 3 and 4",
       {row({7, 1, 1}), row({7, 2, 2}), row({9, 3, 3}), row({7, 4, 4})},
       listing(lines({header(7, "Ledge."),
                      {exitLine(1, {"NORT"}), exitLine(2, {"SOUT"})},
                      header(9, "Cave."),
                      {exitLine(3, {"EAST"})},
                      header(7, "Ledge."),
                      {exitLine(4, {"WEST"})}}))},
      {"column 3 is 0: nine blank slots, later columns not looked at",
       {row({7, 12, 0, 555, 1})},
       listing(lines({header(7, "Ledge."), {exitLine(12, {})}}))},
      {"words in all nine columns",
       {row({7, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
       listing(lines(
           {header(7, "Ledge."),
            {exitLine(12, {"NORT", "SOUT", "EAST", "WEST", "UP", "DOWN", "IN", "OUT", "JUMP"})}}))},
      {"0 in column 5: only slots 1 and 2, whatever follows",
       {row({7, 12, 3, 4, 0, 101, -7, 1})},
       listing(lines({header(7, "Ledge."), {exitLine(12, {"EAST", "WEST"})}}))},
      {"negative and widest second numbers",
       {row({7, -125, 1}), row({7, -999999, 2}), row({7, 9999999, 3}), row({7, 0, 4})},
       listing(lines({header(7, "Ledge."),
                      {exitLine(-125, {"NORT"}), exitLine(-999999, {"SOUT"}),
                       exitLine(9999999, {"EAST"}), exitLine(0, {"WEST"})}}))},
      {"the last location and the last word",
       {row({140, 1, 100, 100})},
       listing(lines({header(140, "Last place."), {exitLine(1, {"ZZZZ", "ZZZZ"})}}))},
      {"a location and a word that the file never named show code 0",
       {row({8, 1, 50, 1})},
       listing(lines(
           {header(8, std::string(72, '\0')), {exitLine(1, {std::string(4, '\0'), "NORT"})}}))},
  };
  for (const Case& c : cases) {
    TextDatabaseFile f = base;
    f.travel = c.travel;
    expectRun(f.bytes(), c.out, "", 0, c.what);
  }
}

TEST(MaplistListing, FullTravelTableOf749Rows) {
  // The table's last row is the terminator: 749 rows before it all list.
  TextDatabaseFile f;
  f.longDesc = {numbered(1, "One."), numbered(2, "Two.")};
  f.vocab = {numbered(1, "WEST")};
  std::vector<std::string> expected;
  for (int r = 1; r <= 749; ++r) {
    const long loc = r <= 400 ? 1 : 2;
    f.travel.push_back(row({loc, r, 1}));
    if (r == 1 || r == 401) {
      for (auto& l : header(loc, loc == 1 ? "One." : "Two.")) expected.push_back(l);
    }
    expected.push_back(exitLine(r, {"WEST"}));
  }
  expectRun(f.bytes(), listing(expected), "", 0, "749 rows");
}

}  // namespace
