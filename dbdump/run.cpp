#include <array>
#include <span>
#include <utility>

#include "dbdump/dbdump.h"
#include "frame/program.h"
#include "recio/unformatted.h"
#include "recio/units.h"

namespace dbdump {

namespace {

// One read of a record: its variables, in the table's order.
template <int Record>
void readRecord(CompiledDatabase& db) {
  constexpr Run run = recordRun(Record);
  [&db]<std::size_t... K>(std::index_sequence<K...>) {
    const std::array<recio::ReadItem, sizeof...(K)> items{
        recio::ReadItem(values<run.first + K>(db))...};
    recio::unformattedRead(dataUnit, std::span<const recio::ReadItem>(items));
  }
  (std::make_index_sequence<run.end - run.first>{});
}

}  // namespace

void readDatabase(CompiledDatabase& db) {
  recio::unformattedRead(dataUnit, db.block);
  readRecord<2>(db);
  readRecord<3>(db);
  readRecord<4>(db);
}

namespace {
// The database lives for the whole run. Every field is read before anything
// is listed, or the run ends, so no run sees another's values.
CompiledDatabase database;
}  // namespace

void run() {
  frame::openInput(dataUnit, "mv.dat", recio::Form::Unformatted);
  readDatabase(database);
  recio::closeUnit(dataUnit);
  // The document walks the link chain in memory: it opens no scratch file.
  if (frame::options().json) {
    writeDocument(database);
    return;
  }
  listTravel(database);
  recio::openUnit(scratchUnit, "temp", recio::Form::Formatted, "UNKNOWN", recio::Role::Scratch);
  listTextStore(database);
  listVariables(database);
  writeBanner();
}

}  // namespace dbdump
