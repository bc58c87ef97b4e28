#include "maplist/maplist.h"
#include "recio/units.h"

namespace maplist {
namespace {

// The text database, held for the whole run.
TextDatabase db;

}  // namespace

void run() {
  // Descriptions and words are zeros at the start of every run, as when the
  // program starts; every travel row that the listing walks is read first.
  db.desc = {};
  db.vocab = {};
  db.descGiven = {};
  db.vocabGiven = {};
  recio::openInputUnit(dataUnit, "morvdat.asc");
  readHeaderLine();
  readLongDescriptions(db);
  readShortDescriptions(db);
  const Refusal badRow = readTravelRows(db);
  readVocabulary(db);
  // A row that the listing cannot show is reported once the whole file is
  // read, and before the first console record, so standard output stays empty.
  if (badRow.line != 0) refuse(badRow);
  if (recio::runOptions().json) {
    // The document ends the run normally, with no STOP line.
    writeDocument(db);
    return;
  }
  listLocations(db);
  recio::stopRun();
}

}  // namespace maplist
