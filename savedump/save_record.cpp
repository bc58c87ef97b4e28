/*
 * Reads the save record from its unit and lists it on the console, driven by the field table. Two
 * tables built at compile time connect the orders involved: one gives where a field's values start
 * within the array of its type, the other which field lies at each place of the record. Reading
 * follows the second table, while listing walks the field table itself.
 */
#include <utility>

#include "recio/format.h"
#include "recio/unformatted.h"
#include "savedump/savedump.h"

namespace savedump {
namespace {

constexpr recio::FormatProgram<"(/, /, (1X, 10I8))"> i16Rows;
constexpr recio::FormatProgram<"(/, /, (1X, 5I16))"> i32Rows;

// Where each field's values start among the values of its type.
constexpr std::array<std::uint16_t, fields.size()> starts = [] {
  std::array<std::uint16_t, fields.size()> s{};
  // One running total for each type, indexed by the type's numeric value, which must therefore be
  // 0 or 1. Counts of 3 (i16), 1 (i32) and 2 (i16) give starts 0, 0 and 3.
  std::uint16_t next[2] = {0, 0};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto& n = next[static_cast<int>(fields[i].type)];
    s[i] = n;
    n = static_cast<std::uint16_t>(n + fields[i].count);
  }
  return s;
}();

// The field at each place of the record, as its index in `fields`; every
// place holds exactly one field.
constexpr std::array<std::uint8_t, fields.size()> inRecordOrder = [] {
  std::array<std::uint8_t, fields.size()> order{};
  std::array<bool, fields.size()> taken{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Positions count from 1; a position of 0 wraps to a huge unsigned number and fails the range
    // test below.
    const std::size_t place = fields[i].position - 1u;
    // Reaching the throw during constant evaluation stops the build, so a bad table cannot
    // compile.
    if (place >= fields.size() || taken[place]) throw "two fields at one place of the record";
    taken[place] = true;
    order[place] = static_cast<std::uint8_t>(i);
  }
  return order;
}();

recio::ReadItem readItem(SaveRecord& rec, std::size_t i) {
  const Field& f = fields[i];
  if (f.type == Type::I16) return std::span<i16>(rec.i16s).subspan(starts[i], f.count);
  return std::span<i32>(rec.i32s).subspan(starts[i], f.count);
}

}  // namespace

void readSaveRecord(SaveRecord& rec) {
  // Items must follow record order, since an unformatted record carries values without names.
  const auto items = [&rec]<std::size_t... p>(std::index_sequence<p...>) {
    return std::array<recio::ReadItem, sizeof...(p)>{readItem(rec, inRecordOrder[p])...};
  }
  (std::make_index_sequence<fields.size()>{});
  recio::unformattedRead(saveUnit, std::span<const recio::ReadItem>(items));
}

void listSaveRecord(const SaveRecord& rec) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    if (f.type == Type::I16) {
      recio::formattedWrite(recio::console, i16Rows,
                            std::span<const i16>(rec.i16s).subspan(starts[i], f.count));
    } else {
      recio::formattedWrite(recio::console, i32Rows,
                            std::span<const i32>(rec.i32s).subspan(starts[i], f.count));
    }
  }
}

}  // namespace savedump
