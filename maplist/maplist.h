// `maplist`: the text database "morvdat.asc" as the listing uses it (the
// description line of every location, the travel rows in file order and the
// word table), the reads of its sections and the location listing.
#pragma once

#include <array>
#include <string_view>

#include "recio/types.h"

namespace maplist {

using recio::i32;
using recio::Text;

// The unit that "morvdat.asc" is read on; it stays open to the end of the run.
inline constexpr recio::UnitNumber dataUnit = 1;

// Table sizes; locations and words are numbered from 1.
inline constexpr i32 descMax = 140;
inline constexpr i32 trvMax = 750;  // travel rows, the terminator row included
inline constexpr i32 vocMax = 100;

// One travel row: location, a number shown as it stands, nine word numbers
// that end at the first 0.
using TravelRow = std::array<i32, 11>;

struct TextDatabase {
  std::array<Text<72>, descMax> desc;    // desc(n) is desc[n - 1]
  std::array<TravelRow, trvMax> trvtab;  // trvtab(r, c) is trvtab[r - 1][c - 1]
  std::array<Text<4>, vocMax> vocab;     // vocab(n) is vocab[n - 1]
  // Which entries of `desc` and `vocab` a record of the file gave; the
  // others hold the zeros they started with.
  std::array<bool, descMax> descGiven;
  std::array<bool, vocMax> vocabGiven;
};

// A number of the file that lies outside the table it indexes: the run ends
// with "<file>, line <line>: <what> <value> is outside 1 to <high>" (then
// "; <why>" when a reason is given) on standard error, status 1, where
// <file> is the file's name as the run was given it ("morvdat.asc" without
// -f).
struct Refusal {
  long line = 0;  // 0: nothing to report
  std::string_view what;
  i32 value = 0;
  i32 high = 0;
  std::string_view why;
};

// The reads of the file, in file order. A file that is short or malformed, or
// a line whose number lies outside its table, ends the run.
void readHeaderLine();
void readLongDescriptions(TextDatabase& db);
void readShortDescriptions(TextDatabase& db);
// Reads the travel rows up to and including the row that starts with -1,
// each row's numbers after its first 0 word cleared. Returns the first row
// that the listing could not show (a location or a word outside the tables),
// which the run reports only after the file is read, so that a later fault of
// the file is reported in its place.
Refusal readTravelRows(TextDatabase& db);
void readVocabulary(TextDatabase& db);

// Writes the refusal's line on standard error and ends the run.
[[noreturn]] void refuse(const Refusal& r);

// Writes the listing on the console: for every travel row an exit line with
// the row's number and words, after a location header whenever the location
// changes.
void listLocations(const TextDatabase& db);

// Writes the tables as one JSON document on standard output, in place of the
// listing: `desc` by location, the travel rows up to the one that starts
// with -1, and `vocab` by word number, null where the file gave no entry.
void writeDocument(const TextDatabase& db);

// Writes the map as a DOT graph on standard output, in place of the listing:
// a node for every location that a description or a travel row gives,
// labelled with its number and description line (and one drawn apart for the
// location 0 of the rows that come before the first location's); an edge for every travel
// row up to the one that starts with -1, labelled with its words, to the
// location that the row's number names (1 to descMax) or else to a node of
// the row's own, labelled with the number as it stands.
void drawMap(const TextDatabase& db);

// One whole run: reads the file, lists it on the console, ends with STOP.
void run();

}  // namespace maplist
