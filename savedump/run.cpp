/*
 * Reads the save record into memory, closes its unit, then writes it as JSON or as a listing.
 * Reading takes the fields in record order, through inRecordOrder; the listing takes them in table
 * order. Both find a field's values at starts[i] in the array of its type.
 */
#include <utility>

#include "frame/program.h"
#include "recio/format.h"
#include "recio/unformatted.h"
#include "recio/units.h"
#include "savedump/savedump.h"

namespace savedump {
namespace {

// When values remain at the closing parenthesis, the format goes back to the inner group only, so
// the empty lines come once per field: 25 values would give rows of 10, 10 and 5.
constexpr recio::FormatProgram<"(/, /, (1X, 10I8))"> i16Rows;
constexpr recio::FormatProgram<"(/, /, (1X, 5I16))"> i32Rows;

recio::ReadItem readItem(SaveRecord& rec, std::size_t i) {
  const Field& f = fields[i];
  if (f.type == Type::I16) return std::span<i16>(rec.i16s).subspan(starts[i], f.count);
  return std::span<i32>(rec.i32s).subspan(starts[i], f.count);
}

}  // namespace

void readSaveRecord(SaveRecord& rec) {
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

void run() {
  // Every value is read before the listing, or the run ends.
  SaveRecord saved;
  frame::openInput(saveUnit, "morvaine.sv", recio::Form::Unformatted);
  readSaveRecord(saved);
  // A failed close ends the run, so it comes before any output.
  recio::closeUnit(saveUnit);
  if (frame::options().json) {
    writeDocument(saved);
    return;
  }
  listSaveRecord(saved);
}

}  // namespace savedump
