/*
 * Turns the words and variables of a test database into the console bytes a run should print, with
 * the oracle laying out the rows and the values.
 */
#include "tests/dbdump/expected_listing.h"

namespace dbdump_test {

StoreRow plainRow(const TestDatabase& db, int n) {
  std::string bytes;
  // Row 2 takes positions 26 to 50 and passes 50, its last position, to the oracle.
  for (int k = 1; k <= 25; ++k) {
    const auto bits = static_cast<std::uint16_t>(db.word(25 * n - 25 + k));
    bytes += static_cast<char>(bits & 0xFF);
    bytes += static_cast<char>(bits >> 8);
  }
  return dbdump_oracle::plainRow(25 * n, bytes);
}

std::vector<StoreRow> plainRows(const TestDatabase& db, int n) {
  std::vector<StoreRow> rows;
  for (int r = 1; r <= n; ++r) rows.push_back(plainRow(db, r));
  return rows;
}

std::vector<StoreRow> endAtOne(const TestDatabase& db) {
  auto rows = plainRows(db, 1);
  // True only while word 1 is -1, as the constructor leaves it.
  draw(rows[0], 1, -1);
  return rows;
}

dbdump_oracle::Values valuesOf(const TestDatabase& db) {
  // The lambda holds a reference, so db must outlive the result.
  return {[&db](const std::string& name) { return db.ints(name); }, db.atab()};
}

std::string expectedOutput(const TestDatabase& db, const std::vector<StoreRow>& rows) {
  ConsoleBytes c;
  dbdump_oracle::travelAndStore(c, db.ints("travel"), rows);
  dbdump_oracle::variablesAndBanner(c, valuesOf(db));
  return c.finish();
}

}  // namespace dbdump_test
