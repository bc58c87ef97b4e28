#include "recio/units.h"
#include "savedump/savedump.h"

namespace savedump {

void run() {
  // Every value is read before the listing, or the run ends.
  SaveRecord saved;
  recio::openInputUnit(saveUnit, "morvaine.sv", recio::Form::Unformatted);
  readSaveRecord(saved);
  recio::closeUnit(saveUnit);
  if (recio::runOptions().json) {
    writeDocument(saved);
    return;
  }
  listSaveRecord(saved);
}

}  // namespace savedump
