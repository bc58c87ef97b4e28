// Whole runs of `maplist` on text databases that name a location, a travel
// row or a word outside the tables: one line on standard error with the
// file's line, the value and the allowed range, exit status 1, nothing on
// standard output, and the file left as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/maplist/text_database_file.h"
#include "tests/support/whole_program.h"

namespace {

using namespace maplist_test;

// Line numbers of a file built by fourSections(): 1 header, 2 section line,
// 3 and 4 long descriptions, 5 their end, 6 section line, 7 short
// description, 8 its end, 9 section line, 10 to 12 travel rows, 13 their
// end, 14 section line, 15 and 16 words, 17 the vocabulary's end.
TextDatabaseFile fourSections() {
  TextDatabaseFile f;
  f.longDesc = {numbered(7, "Ledge."), numbered(9, "Cave.")};
  f.shortDesc = {numbered(9, "In the cave.")};
  f.travel = {row({7, 8, 1}), row({7, 9, 2}), row({9, 7, 1})};
  f.vocab = {numbered(1, "WEST"), numbered(2, "EAST")};
  return f;
}

std::string note(const std::string& text) {
  return "maplist: morvdat.asc, line " + text + "\n";
}

TEST(MaplistTableLimit, RecordsOutsideATable) {
  struct Case {
    const char* what;
    void (*change)(TextDatabaseFile&);
    const char* err;
  };
  const Case cases[] = {
      {"long description 141", [](TextDatabaseFile& f) { f.longDesc[1] = numbered(141, "x"); },
       "4: description number 141 is outside 1 to 140"},
      {"blank line after a long description", [](TextDatabaseFile& f) { f.longDesc[1] = ""; },
       "4: description number 0 is outside 1 to 140"},
      {"long description -2", [](TextDatabaseFile& f) { f.longDesc[0] = numbered(-2, "x"); },
       "3: description number -2 is outside 1 to 140"},
      {"short description 141", [](TextDatabaseFile& f) { f.shortDesc[0] = numbered(141, "x"); },
       "7: description number 141 is outside 1 to 140"},
      {"blank line in the short descriptions", [](TextDatabaseFile& f) { f.shortDesc[0] = ""; },
       "7: description number 0 is outside 1 to 140"},
      {"word 101", [](TextDatabaseFile& f) { f.vocab[1] = numbered(101, "UP"); },
       "16: word number 101 is outside 1 to 100"},
      {"word 999", [](TextDatabaseFile& f) { f.vocab[0] = numbered(999, "UP"); },
       "15: word number 999 is outside 1 to 100"},
      {"blank line in the vocabulary", [](TextDatabaseFile& f) { f.vocab[1] = ""; },
       "16: word number 0 is outside 1 to 100"},
      {"word -1", [](TextDatabaseFile& f) { f.vocab[1] = numbered(-1, "UP"); },
       "16: word number -1 is outside 1 to 100"},
  };
  for (const Case& c : cases) {
    TextDatabaseFile f = fourSections();
    c.change(f);
    expectRun(f.bytes(), "", note(c.err), 1, c.what);
  }
}

TEST(MaplistTableLimit, TravelRowsTheListingCannotShow) {
  // Rows are checked after the whole file is read and before the first
  // console record, so a bad third row leaves standard output empty too.
  struct Case {
    const char* what;
    std::string row3;
    const char* err;
  };
  const Case cases[] = {
      {"location 141", row({141, 7, 1}), "12: location 141 is outside 1 to 140"},
      {"location 0 after a header", row({0, 7, 1}), "12: location 0 is outside 1 to 140"},
      {"location -2", row({-2, 7, 1}), "12: location -2 is outside 1 to 140"},
      {"word 101", row({9, 7, 1, 101}), "12: word number 101 is outside 1 to 100"},
      {"word -3 in the last column", row({9, 7, 1, 2, 1, 2, 1, 2, 1, 2, -3}),
       "12: word number -3 is outside 1 to 100"},
      {"a word that the rows before could look up", row({7, 7, 2147483}),
       "12: word number 2147483 is outside 1 to 100"},
  };
  for (const Case& c : cases) {
    TextDatabaseFile f = fourSections();
    f.travel[2] = c.row3;
    expectRun(f.bytes(), "", note(c.err), 1, c.what);
  }
}

TEST(MaplistTableLimit, AFaultLaterInTheFileComesBeforeABadTravelRow) {
  // The whole file is read before a bad row is reported: a bad word line or
  // the end of the file after it wins, and of two bad rows the first counts.
  struct Case {
    const char* what;
    void (*change)(TextDatabaseFile&);
    bool cutLastLine;  // the file ends before the vocabulary's end line
    std::string err;
  };
  const Case cases[] = {
      {"a bad word line after a bad row",
       [](TextDatabaseFile& f) {
         f.travel[0] = row({141, 7, 1});
         f.vocab[1] = numbered(101, "UP");
       },
       false, note("16: word number 101 is outside 1 to 100")},
      {"the file ends after a bad row",
       [](TextDatabaseFile& f) {
         f.travel[0] = row({141, 7, 1});
       },
       true, "\r\nrun-time error F6501: READ(morvdat.asc)\r\n- end of file\r\n"},
      {"two bad rows",
       [](TextDatabaseFile& f) {
         f.travel[1] = row({9, 7, 1, 101});
         f.travel[2] = row({0, 7, 1});
       },
       false, note("11: word number 101 is outside 1 to 100")},
  };
  for (const Case& c : cases) {
    TextDatabaseFile f = fourSections();
    c.change(f);
    std::string bytes = f.bytes();
    if (c.cutLastLine) bytes.erase(bytes.rfind('\n', bytes.size() - 2) + 1);
    expectRun(bytes, "", c.err, 1, c.what);
  }
}

TEST(MaplistTableLimit, TheLineNamesTheFileAsTheRunWasGivenIt) {
  // The fixed name without -f, the name of -f as given (shown escaped on
  // standard error), "-" for standard input; the listing and the document
  // alike.
  TextDatabaseFile f = fourSections();
  f.longDesc[1] = numbered(141, "x");
  const std::string bytes = f.bytes();
  struct Case {
    std::vector<std::string> args;
    std::string file;  // where the bytes are; empty: on standard input, through a pipe
    std::string shown;
  };
  const Case cases[] = {
      {{}, "morvdat.asc", "morvdat.asc"},
      {{"--json"}, "morvdat.asc", "morvdat.asc"},
      {{"-f", "bad.asc"}, "bad.asc", "bad.asc"},
      {{"--json", "--file=bad.asc"}, "bad.asc", "bad.asc"},
      {{"-f", "./morvdat.asc"}, "morvdat.asc", "./morvdat.asc"},
      {{"-f", "line\nfeed \x1b[31m.asc"}, "line\nfeed \x1b[31m.asc", "line\\nfeed \\e[31m.asc"},
      {{"-f", "-"}, "", "-"},
      {{"--json", "-f", "-"}, "", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + (c.args.empty() ? "" : " " + c.args[0]));
    testing_support::TempDir dir;
    testing_support::RunOptions o;
    o.args = c.args;
    std::map<std::string, std::string> files;
    if (c.file.empty()) {
      o.stdinBytes = bytes;
    } else {
      dir.write(c.file, bytes);
      files[c.file] = bytes;
    }
    const auto r = testing_support::runIn(MAPLIST_BIN, dir, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_BYTES_EQ(
        "maplist: " + c.shown + ", line 4: description number 141 is outside 1 to 140\n", r.err);
    EXPECT_EQ(dir.files(), files);
  }
}

TEST(MaplistTableLimit, SevenHundredFiftiethRowMustEndTheSection) {
  // 749 rows fit before the row that starts with -1; a 750th row that is not
  // it is refused at its line, whatever follows.
  TextDatabaseFile f;
  f.longDesc = {numbered(1, "One.")};
  f.vocab = {numbered(1, "WEST")};
  for (int r = 1; r <= 750; ++r) f.travel.push_back(row({1, r, 1}));
  // Header, section line, one description, its end, section line, the end of
  // section 2, section line: row 750 is line 7 + 750.
  expectRun(f.bytes(), "",
            note("757: travel row 750 is outside 1 to 749; the row that starts with -1 must come "
                 "by row 750"),
            1, "750 rows before the terminator");
}

}  // namespace
