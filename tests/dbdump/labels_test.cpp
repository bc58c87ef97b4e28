// The labels of the variable listing, read by the compiler: the names they
// spell, across literals and after each record's carriage control, choose
// the statement's items; a variable that no label names is listed after the
// others under a label of its own name, by the rules the listing's tables
// follow.
#include "dbdump/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recio/units.h"
#include "tests/dbdump/expected_listing.h"
#include "tests/support/in_process.h"

namespace {

using namespace dbdump;

template <recio::FormatText Notation>
std::vector<std::string> namesOf() {
  std::vector<std::string> names;
  for (const std::size_t v : labels::named<Notation>) names.emplace_back(variables[v].name);
  return names;
}

TEST(Labels, SpellTheNamesOfTheirVariables) {
  // A name split across two literals, a record's first character (its
  // carriage control) left out, blanks aside, a label before its value on
  // its line, and records of values between labels.
  constexpr recio::FormatText split{
      R"(("1abbnum,ax", "e,", " back", /, /, 3I8, /, "  k,j,", /, 2I8, /, " holdng", I8))"};
  EXPECT_EQ(namesOf<split>(),
            (std::vector<std::string>{"abbnum", "axe", "back", "k", "j", "holdng"}));
  // Names in any order: the labels choose.
  constexpr recio::FormatText backwards{R"((" grate,abbnum,dloc", /, /, 8I8))"};
  EXPECT_EQ(namesOf<backwards>(), (std::vector<std::string>{"grate", "abbnum", "dloc"}));
}

// The piece that the section of unlabelled variables gives each variable is
// the one the listing's own tables have: the tables from stext to hints,
// atab among them, make the listing's statement of them to the character.
TEST(Labels, AVariableUnderNoLabelIsListedAsTheTablesAre) {
  std::array<bool, variables.size()> which{};
  for (const char* name : {"stext", "ltext", "ptext", "rtext", "ctext", "cval", "key", "atab",
                           "ktab", "plac", "fixd", "actspk", "cond", "hints"}) {
    for (std::size_t v = 0; v < variables.size(); ++v)
      which[v] = which[v] || variables[v].name == name;
  }
  // In the table's order, which puts atab last.
  constexpr std::size_t room = 2048;
  const auto notation = labels::sectionNotation<room>(which);
  EXPECT_EQ(std::string(notation.view()),
            R"((" stext", /, /, 15(10I8, /), /, /, )"
            R"(" ltext", /, /, 15(10I8, /), /, /, )"
            R"(" ptext", /, /, 10(10I8, /), /, /, )"
            R"(" rtext", /, /, 20(10I8, /), 5I8, /, /, )"
            R"(" ctext", /, /, 10I8, /, 2I8, /, /, )"
            R"(" cval", /, /, 10I8, /, 2I8, /, /, )"
            R"(" key", /, /, 15(10I8, /), /, /, )"
            R"(" ktab", /, /, 29(10I8, /), 5I8, /, /, )"
            R"(" plac", /, /, 10(10I8, /), /, /, )"
            R"(" fixd", /, /, 10(10I8, /), /, /, )"
            R"(" actspk", /, /, 3(10I8, /), 5I8, /, /, )"
            R"(" cond", /, /, 15(10I8, /), /, /, )"
            R"(" hints", /, /, 8(10I8, /), /, /, )"
            R"(" atab", /, /, 29(1X, 10(A4, 2X), /), 1X, 5(A4, 2X), /, /))");
}

// A scalar's piece is the one the listing gives i: its value alone on its
// line.
TEST(Labels, AScalarUnderNoLabelIsListedAsTheListingListsI) {
  std::array<bool, variables.size()> which{};
  which[variable("i")] = true;
  EXPECT_EQ(std::string(labels::sectionNotation<64>(which).view()), R"((" i", /, /, I8, /, /))");
}

// A listing whose only label names abbnum lists every other variable but
// the travel table and the text store under a label of its own name, in the
// table's order, with the values the file gave.
TEST(Labels, VariablesThatNoLabelNamesAreListedAfterTheOthers) {
  dbdump_test::TestDatabase db;
  testing_support::TempDir dir;
  dir.write("mv.dat", db.file());
  static CompiledDatabase read;
  const auto r = testing_support::runInProcess(dir, [] {
    recio::openUnit(dataUnit, "mv.dat", recio::Form::Unformatted);
    readDatabase(read);
    recio::closeUnit(dataUnit);
    constexpr recio::FormatText onlyAbbnum{R"((" abbnum", /, /, I8, /, /))"};
    labels::listStatements<onlyAbbnum>(read);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> rest;
  for (const Variable& v : variables) {
    if (v.name != "abbnum" && !shownApart(v)) rest.emplace_back(v.name);
  }
  ASSERT_EQ(rest.size(), variables.size() - 3);
  dbdump_oracle::ConsoleBytes c;
  dbdump_oracle::ownLabels(c, dbdump_test::valuesOf(db), {"abbnum"});
  dbdump_oracle::ownLabels(c, dbdump_test::valuesOf(db), rest);
  EXPECT_BYTES_EQ(c.finish(), r.out);
}

}  // namespace
