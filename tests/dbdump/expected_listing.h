// Builds the console bytes a run of dbdump should write, record by record,
// from the layout rules: fixed columns, carriage control in each record's
// first character, CR LF line ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/dbdump/test_database.h"
#include "tests/support/dbdump_listing.h"

namespace dbdump_test {

using dbdump_listing::ConsoleBytes;
using dbdump_listing::field;

// One row of the text store listing: 25 cells of text over 26 of values.
struct StoreRow {
  int rowend;
  std::array<std::string, 25> text;
  std::array<std::string, 26> value;
};

// Row n as it prints when the chain draws nothing in it: each word's two
// bytes, first byte first, and a blank value row.
StoreRow plainRow(const TestDatabase& db, int n);
// Rows 1 to n, plain.
std::vector<StoreRow> plainRows(const TestDatabase& db, int n);

// Draws a visited link word in the row: the cell is its position's column
// (25 for a multiple of 25); "## " for a negative value, "// " for a
// positive one, the text kept for 0; its six-column value over that cell of
// the value row and the next.
void draw(StoreRow& row, int position, std::int16_t value);

// The rows of a database whose chain ends where it starts: the end value at
// position 1, in row 1.
std::vector<StoreRow> endAtOne(const TestDatabase& db);

// The travel section, the text store header and the rows given.
void travelAndStore(ConsoleBytes& c, const TestDatabase& db, const std::vector<StoreRow>& rows);
// The variable listing and the banner.
void variablesAndBanner(ConsoleBytes& c, const TestDatabase& db);

// A whole run's standard output with these text-store rows.
std::string expectedOutput(const TestDatabase& db, const std::vector<StoreRow>& rows);

}  // namespace dbdump_test
