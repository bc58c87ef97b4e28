#include "tests/dbdump/expected_listing.h"

#include <cstdlib>

namespace dbdump_test {

StoreRow plainRow(const TestDatabase& db, int n) {
  StoreRow row;
  row.rowend = 25 * n;
  for (int k = 1; k <= 25; ++k) {
    auto bits = static_cast<std::uint16_t>(db.word(row.rowend - 25 + k));
    row.text[static_cast<std::size_t>(k - 1)] = {static_cast<char>(bits & 0xFF),
                                                 static_cast<char>(bits >> 8), ' '};
  }
  row.value.fill("   ");
  return row;
}

std::vector<StoreRow> plainRows(const TestDatabase& db, int n) {
  std::vector<StoreRow> rows;
  for (int r = 1; r <= n; ++r) rows.push_back(plainRow(db, r));
  return rows;
}

void draw(StoreRow& row, int position, std::int16_t value) {
  int cell = position % 25 == 0 ? 25 : position % 25;
  auto c = static_cast<std::size_t>(cell - 1);
  if (value < 0) row.text[c] = "## ";
  if (value > 0) row.text[c] = "// ";
  std::string six = field(value, 6);
  row.value[c] = six.substr(0, 3);
  row.value[c + 1] = six.substr(3);
}

std::vector<StoreRow> endAtOne(const TestDatabase& db) {
  auto rows = plainRows(db, 1);
  draw(rows[0], 1, -1);
  return rows;
}

void travelAndStore(ConsoleBytes& c, const TestDatabase& db, const std::vector<StoreRow>& rows) {
  c.records({"1travel", "", ""});
  const auto& travel = db.ints("travel");
  for (std::size_t n = 1; n <= 149; ++n) {
    std::string r;
    for (std::size_t e = 5 * n - 5; e < 5 * n; ++e) r += field(travel[e], 14);
    c.record(r + field(static_cast<std::int64_t>(5 * n), 6));
  }
  c.records({"1lines", "", ""});
  for (const StoreRow& row : rows) {
    std::string text = "   ";
    for (const auto& cell : row.text) text += cell;
    c.record(text + field(row.rowend, 6));
    std::string value = " ";
    for (const auto& cell : row.value) value += cell;
    c.record(value);
  }
}

void variablesAndBanner(ConsoleBytes& c, const TestDatabase& db) {
  dbdump_listing::variablesAndBanner(
      c, {[&db](const std::string& name) { return db.ints(name); }, db.atab()});
}

std::string expectedOutput(const TestDatabase& db, const std::vector<StoreRow>& rows) {
  ConsoleBytes c;
  travelAndStore(c, db, rows);
  variablesAndBanner(c, db);
  return c.finish();
}

}  // namespace dbdump_test
