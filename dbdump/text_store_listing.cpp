#include <cstdint>
#include <cstring>
#include <span>

#include "dbdump/dbdump.h"
#include "dbdump/link_chain.h"
#include "recio/format.h"
#include "recio/units.h"

namespace dbdump {

namespace {

using Cell = recio::Text<3>;

constexpr recio::FormatProgram<R"(("1lines", /, /))"> storeHeader;
constexpr recio::FormatProgram<"(3X, 25A3, I6)"> textRowFormat;
constexpr recio::FormatProgram<"(1X, 26A3)"> valueRowFormat;
constexpr recio::FormatProgram<"(I6)"> linkValueOut;
constexpr recio::FormatProgram<"(2A3)"> linkValueBack;

constexpr Cell blankCell = recio::text<3>("");

// A value row with no values: 26 cells, one more than a row has words, for
// the right half of cell 25's value.
using ValueRow = std::array<Cell, rowWords + 1>;
constexpr ValueRow blankValues = [] {
  ValueRow r{};
  r.fill(blankCell);
  return r;
}();

// What the section's statements transfer: a row of the store as text with
// the chain's markers over it and its row of link values.
struct Rows {
  i32 rowend = 0;
  // A text cell is a word's two bytes, or a marker's, and a blank that
  // nothing overwrites.
  std::array<Cell, rowWords> textrow;
  ValueRow valrow;

  Rows() { textrow.fill(blankCell); }
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  // Starts the row that ends at `end`: each word as text, its first byte (the
  // low one) first, and no values.
  void start(const CompiledDatabase& db, i32 end) {
    rowend = end;
    const i16* word = &textStore(db)[static_cast<std::size_t>(end - rowWords)];
    // In one straight run: the loop's own count and jump would cost as much
    // as the copy of a cell.
#pragma GCC unroll 25
    for (Cell& c : textrow) {
      const auto bits = static_cast<std::uint16_t>(*word++);
      const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
      std::memcpy(c.data(), bytes, sizeof bytes);
    }
    valrow = blankValues;
  }

  // Draws a visited link word in the cell of its position's column, over what
  // the cell held: "##" for a negative value, "//" for a positive one, and
  // the value's six characters, turned into text through the scratch file,
  // over that cell of the value row and the next. The conversion is a write,
  // a rewind, a read of the two halves and a rewind, so the file always holds
  // the last value converted.
  void draw(i32 position, i16 value) {
    // The chain mostly moves on within the row; a link back to an earlier
    // row is drawn in the cell of its column.
    const i32 inRow = position - (rowend - rowWords) - 1;
    const auto cell = inRow >= 0 ? static_cast<std::uint32_t>(inRow)
                                 : (static_cast<std::uint32_t>(position) - 1) % rowWords;
    std::span<Cell, 2> valueCells(&valrow[cell], 2);
    recio::formattedWrite(scratchUnit, linkValueOut, value);
    recio::rewindUnit(scratchUnit);
    recio::formattedRead(scratchUnit, linkValueBack, valueCells);
    recio::rewindUnit(scratchUnit);
    if (value != 0) std::memcpy(textrow[cell].data(), value < 0 ? "##" : "//", 2);
  }

  void write() const {
    recio::formattedWrite(recio::console, textRowFormat, textrow, rowend);
    recio::formattedWrite(recio::console, valueRowFormat, valrow);
  }
};

}  // namespace

void listTextStore(const CompiledDatabase& db) {
  recio::formattedWrite(recio::console, storeHeader);
  Rows rows;
  LinkChain chain;
  // Every row up to the one that holds the end value; after a broken chain,
  // every row of the store.
  for (i32 rowend = rowWords; rowend <= storeWords && chain.end() != LinkChain::End::EndValue;
       rowend += rowWords) {
    rows.start(db, rowend);
    while (chain.walking() && chain.linkpos() <= rowend) {
      const i16 value = chain.word(db);
      rows.draw(chain.linkpos(), value);
      chain.follow(value);
    }
    rows.write();
  }
}

}  // namespace dbdump
