#include "maplist/location_listing.h"

#include "maplist/table_limit.h"
#include "recio/format.h"
#include "recio/units.h"

namespace maplist {
namespace {

constexpr recio::FormatProgram locationHeader{"(/, /, 1X, I4, 2X, A72)"};
constexpr recio::FormatProgram exitLine{"(1X, I7, 9(2X, A4))"};

constexpr Text<4> blankWord = recio::text<4>("");

}  // namespace

void checkTravelRows(const TextDatabase& db) {
  // The listing's own walk: a row with a new location gets a header, and a
  // row's words end at its first 0.
  i32 lastlc = 0;
  for (i32 r = 1; r <= trvMax; ++r) {
    const TravelRow& row = db.trvtab[r - 1];
    if (row[0] == -1) break;
    if (row[0] != lastlc) {
      if (row[0] < 1 || row[0] > descMax) {
        refuseOutside(db.trvlin[r - 1], "location", row[0], 1, descMax);
      }
      lastlc = row[0];
    }
    for (int c = 3; c <= 11 && row[c - 1] != 0; ++c) {
      if (row[c - 1] < 1 || row[c - 1] > vocMax) {
        refuseOutside(db.trvlin[r - 1], "word number", row[c - 1], 1, vocMax);
      }
    }
  }
}

void listLocations(const TextDatabase& db) {
  i32 lastlc = 0;
  std::array<Text<4>, 9> slots{};
  for (i32 r = 1; r <= trvMax; ++r) {
    const TravelRow& row = db.trvtab[r - 1];
    if (row[0] == -1) break;
    if (row[0] != lastlc) {
      lastlc = row[0];
      recio::formattedWrite(recio::console, locationHeader, lastlc, db.desc[lastlc - 1]);
    }
    slots.fill(blankWord);
    for (int c = 3; c <= 11 && row[c - 1] != 0; ++c) slots[c - 3] = db.vocab[row[c - 1] - 1];
    recio::formattedWrite(recio::console, exitLine, row[1], slots);
  }
  recio::stopRun();
}

}  // namespace maplist
