#include "dbdump/dbdump.h"
#include "recio/units.h"

namespace dbdump {

namespace {
// The database lives for the whole run. Every field is read before anything
// is listed, or the run ends, so no run sees another's values.
CompiledDatabase database;
}  // namespace

void run() {
  recio::openInputUnit(dataUnit, "mv.dat", recio::Form::Unformatted);
  readDatabase(database);
  recio::closeUnit(dataUnit);
  // The document walks the link chain in memory: it opens no scratch file.
  if (recio::runOptions().json) {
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
