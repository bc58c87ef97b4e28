// The text database "morvdat.asc" as the listing uses it: the description
// line of every location, the travel rows in file order and the word table.
#pragma once

#include <array>

#include "recio/types.h"

namespace maplist {

using recio::i32;
using recio::Text;

// Table sizes; locations and words are numbered from 1.
inline constexpr i32 descMax = 140;
inline constexpr i32 trvMax = 750;  // travel rows, the terminator row included
inline constexpr i32 vocMax = 100;

// One travel row: location, a number shown as it stands, nine word numbers.
using TravelRow = std::array<i32, 11>;

struct TextDatabase {
  std::array<Text<72>, descMax> desc;    // desc(n) is desc[n - 1]
  std::array<TravelRow, trvMax> trvtab;  // trvtab(r, c) is trvtab[r - 1][c - 1]
  std::array<Text<4>, vocMax> vocab;     // vocab(n) is vocab[n - 1]
  // The line of the file that each travel row came from, for the report of a
  // row that the listing could not show.
  std::array<long, trvMax> trvlin;
};

// Opens "morvdat.asc" on unit 1 and reads its header line and four sections
// into db; unit 1 stays open. A file that is missing, short or malformed, or
// that names a location, a row or a word outside the tables, ends the run.
void loadTextDatabase(TextDatabase& db);

}  // namespace maplist
