#include "dbdump/compiled_database.h"
#include "dbdump/dbdump.h"
#include "dbdump/listings.h"

namespace dbdump {

namespace {
// The database lives for the whole run; a run starts it from zeros.
CompiledDatabase database;
}  // namespace

void run() {
  database = {};
  loadDatabase(database);
  listTravel(database);
  listTextStore(database);
  listVariables(database);
  writeBanner();
}

}  // namespace dbdump
