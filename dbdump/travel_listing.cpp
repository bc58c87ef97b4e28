/*
 * Writes the travel table to the console under a heading, five values to a line, each line ending
 * with the 1-based position of its last value.
 */
#include <span>

#include "dbdump/listings.h"
#include "recio/format.h"

namespace dbdump {

namespace {
constexpr recio::FormatProgram<R"(("1travel", /, /))"> travelHeader;
constexpr recio::FormatProgram<"(5I14, I6)"> travelRow;
constexpr i32 perRow = 5;
}  // namespace

void listTravel(const CompiledDatabase& db) {
  recio::formattedWrite(recio::console, travelHeader);
  const std::span<const i32> travel(db.travel);
  // With last = 10 the row shows elements 5 to 9.
  for (i32 last = perRow; last <= static_cast<i32>(travel.size()); last += perRow) {
    recio::formattedWrite(recio::console, travelRow, travel.subspan(last - perRow, perRow), last);
  }
}

}  // namespace dbdump
