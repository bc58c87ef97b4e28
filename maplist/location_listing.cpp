#include <algorithm>

#include "maplist/maplist.h"
#include "recio/format.h"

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

}  // namespace maplist
