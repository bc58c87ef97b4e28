#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dbdump/listings.h"
#include "recio/format.h"
#include "recio/units.h"

namespace dbdump {

namespace {

using Cell = recio::Text<3>;

constexpr recio::UnitNumber scratchUnit = 3;
constexpr recio::FormatProgram<R"(("1lines", /, /))"> storeHeader;
constexpr recio::FormatProgram<"(3X, 25A3, I6)"> textRowFormat;
constexpr recio::FormatProgram<"(1X, 26A3)"> valueRowFormat;
constexpr recio::FormatProgram<"(I6)"> linkValueOut;
constexpr recio::FormatProgram<"(2A3)"> linkValueBack;

constexpr Cell blankCell = recio::text<3>("");
constexpr Cell negativeMarker = recio::text<3>("## ");
constexpr Cell positiveMarker = recio::text<3>("// ");

// The working state of the section; value-initialised, so `linkval` is 0
// before the first visit and the first row is built.
struct Walk {
  i32 rowend;
  i32 linkpos;
  i16 linkval;
  i16 column;
  std::array<Cell, rowWords> textrow;
  std::array<Cell, rowWords + 1> valrow;  // one more, for the right half of cell 25's value
  std::array<Cell, 2> numcell;
  std::bitset<storeWords + 1> visited;  // by position
  bool broken;                          // the chain left the store or came back on itself
};

// A word of the store as text: its first byte (the low one) first, then a blank.
Cell wordText(i16 word) {
  const auto bits = static_cast<std::uint16_t>(word);
  return Cell{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8), ' '};
}

// Turns `linkval` into its six characters through the scratch file: a write,
// a rewind, a read of the two halves and a rewind, so the file always holds
// the last value converted.
void convertLinkValue(Walk& w) {
  recio::formattedWrite(scratchUnit, linkValueOut, w.linkval);
  recio::rewindUnit(scratchUnit);
  recio::formattedRead(scratchUnit, linkValueBack, w.numcell);
  recio::rewindUnit(scratchUnit);
}

void noteBrokenChain(const Walk& w, const std::string& why) {
  recio::writeNote("link chain broken at position " + std::to_string(w.linkpos) + ": value " +
                   std::to_string(w.linkval) + " " + why);
}

// Moves `linkpos` to the word that the value just visited names, unless it
// names no word of the store or one the walk has visited: the walk then
// stops for good, which keeps it inside the store and finite.
void followLink(Walk& w) {
  const i32 next = std::abs(static_cast<i32>(w.linkval));
  if (next == 0 || next > storeWords) {
    noteBrokenChain(w, "names no word of the store");
    w.broken = true;
  } else if (w.visited.test(static_cast<std::size_t>(next))) {
    noteBrokenChain(w, "leads back to position " + std::to_string(next) + ", already visited");
    w.broken = true;
  } else {
    w.linkpos = next;
  }
}

// Reads the link word at `linkpos` and draws its marker and value in the
// current row, in the cell its position gives, over what the cell held.
void visitLinkWord(const CompiledDatabase& db, Walk& w) {
  w.linkval = db.lines[static_cast<std::size_t>(w.linkpos - 1)];
  w.visited.set(static_cast<std::size_t>(w.linkpos));
  convertLinkValue(w);
  w.column = static_cast<i16>(w.linkpos % rowWords);
  if (w.column == 0) w.column = rowWords;
  const auto cell = static_cast<std::size_t>(w.column - 1);
  if (w.linkval < 0) w.textrow[cell] = negativeMarker;
  if (w.linkval > 0) w.textrow[cell] = positiveMarker;
  w.valrow[cell] = w.numcell[0];
  w.valrow[cell + 1] = w.numcell[1];
  if (w.linkval != -1) followLink(w);
}

}  // namespace

void listTextStore(const CompiledDatabase& db) {
  Walk w{};
  recio::openUnit(scratchUnit, "temp", recio::Form::Formatted, "UNKNOWN", recio::Role::Scratch);
  recio::formattedWrite(recio::console, storeHeader);
  w.linkpos = 1;
  w.rowend = 0;
  // Every row up to the one where the chain ends; after a broken chain,
  // every row of the store.
  for (;;) {
    w.rowend += rowWords;
    if (w.linkval == -1 || w.rowend > storeWords) break;
    w.valrow.fill(blankCell);
    for (i32 k = 0; k < rowWords; ++k) {
      w.textrow[static_cast<std::size_t>(k)] =
          wordText(db.lines[static_cast<std::size_t>(w.rowend - rowWords + k)]);
    }
    while (!w.broken && w.linkval != -1 && w.linkpos <= w.rowend) visitLinkWord(db, w);
    recio::formattedWrite(recio::console, textRowFormat, w.textrow, w.rowend);
    recio::formattedWrite(recio::console, valueRowFormat, w.valrow);
  }
}

}  // namespace dbdump
