#include <algorithm>

#include "frame/program.h"
#include "maplist/maplist.h"
#include "recio/format.h"
#include "recio/units.h"

namespace maplist {
namespace {

constexpr recio::FormatProgram<"(/, /, 1X, I4, 2X, A72)"> locationHeader;
constexpr recio::FormatProgram<"(1X, I7, 9(2X, A4))"> exitLine;

constexpr Text<4> blankWord = recio::text<4>("");

}  // namespace

void listLocations(const TextDatabase& db) {
  // The word that each number of a row shows: 0 an empty slot, n vocab(n).
  std::array<Text<4>, vocMax + 1> words;
  words[0] = blankWord;
  std::copy(db.vocab.begin(), db.vocab.end(), words.begin() + 1);
  // One exit line's values, reused for every row.
  i32 number = 0;
  std::array<Text<4>, 9> slots{};
  i32 lastlc = 0;
  for (const TravelRow& row : db.trvtab) {
    if (row[0] == -1) break;
    if (row[0] != lastlc) {
      lastlc = row[0];
      recio::formattedWrite(recio::console, locationHeader, lastlc, db.desc[lastlc - 1]);
    }
    for (int k = 0; k < 9; ++k) slots[k] = words[row[k + 2]];
    number = row[1];
    recio::formattedWrite(recio::console, exitLine, number, slots);
  }
}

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
  frame::openInput(dataUnit, "morvdat.asc");
  readHeaderLine();
  readLongDescriptions(db);
  readShortDescriptions(db);
  const Refusal badRow = readTravelRows(db);
  readVocabulary(db);
  // A row that the listing cannot show is reported once the whole file is
  // read, and before the first console record, so standard output stays empty.
  if (badRow.line != 0) refuse(badRow);
  if (frame::options().json) {
    // The document ends the run normally, with no STOP line.
    writeDocument(db);
    return;
  }
  if (frame::options().dot) {
    drawMap(db);
    return;
  }
  listLocations(db);
  recio::stopRun();
}

}  // namespace maplist
