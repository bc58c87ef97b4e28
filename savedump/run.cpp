#include "savedump/save_listing.h"
#include "savedump/save_record.h"
#include "savedump/savedump.h"

namespace savedump {
namespace {

// The save record, held for the whole run.
SaveRecord saved;

}  // namespace

void run() {
  // Zero at the start of every run, as when the program starts.
  saved = {};
  loadSaveRecord(saved);
  listSaveRecord(saved);
}

}  // namespace savedump
