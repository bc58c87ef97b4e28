#include "maplist/location_listing.h"
#include "maplist/maplist.h"
#include "maplist/text_database.h"

namespace maplist {
namespace {

// The text database, held for the whole run.
TextDatabase db;

}  // namespace

void run() {
  // Zero at the start of every run, as when the program starts.
  db = {};
  loadTextDatabase(db);
  // Every row is checked before the first console record, so a bad row
  // leaves standard output empty.
  checkTravelRows(db);
  listLocations(db);
}

}  // namespace maplist
