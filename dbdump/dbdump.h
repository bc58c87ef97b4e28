// `dbdump`: the compiled database "mv.dat" (the game's tables and the values
// of its variables, read from four unformatted records into one set of
// variables that keep the names the listing's labels spell) and the sections
// of its console report, in the order they print.
#pragma once

#include <array>

#include "recio/types.h"

namespace dbdump {

using recio::i16;
using recio::i32;

// The unit of "mv.dat", open while its records are read, and the unit of the
// scratch file "temp", through which the text store's link values are turned
// into text; it stays open to the end of the run.
inline constexpr recio::UnitNumber dataUnit = 1;
inline constexpr recio::UnitNumber scratchUnit = 3;

// Words in the text store: 846 rows of 25.
inline constexpr i32 storeWords = 21150;
inline constexpr i32 rowWords = 25;
inline constexpr i32 storeRows = storeWords / rowWords;

struct CompiledDatabase {
  // Record 1: a block that is read and never shown.
  recio::Text<58> block;

  // Record 2.
  i16 abbnum, axe, back, batter, bear, bird, bonus, bottle, cage, cave;
  i16 chain, chasm, chest, chloc, chloc2, clam, clock1, clock2, closed, closng;
  i16 coins, daltlc, detail, dflag, dkill;
  std::array<i16, 6> dloc;
  i16 door, dprssn, dragon;
  std::array<i16, 6> dseen;
  i16 dwarf, eggs, emrald, entrnc, find, fissur, foobar, food, gaveup, grate;

  // Record 3.
  i16 invent, iwest, keys, knfloc, knife, lamp, lmwarn, lock, look, magzin;
  i16 maxdie, maxtrs, messag, mirror, nugget, null, numdie, oil, oyster, panic;
  i16 pearl, pillow, plant, plant2, pyram, rod, rod2, rug, saved, say;
  i16 scorng, snake, spices, steps, tablet, tally, tally2;
  i16 throw_;  // `throw`: the trailing underscore keeps it clear of the keyword
  i16 tridnt, troll;
  i16 troll2, turns, vase, vend, water, tabsiz, blklin, oldloc;
  std::array<i16, 100> fixed;

  // Record 4: the scalars, then the tables.
  i32 linuse;
  i16 trvs, tabndx, obj, verb, clsses, hntmax, loc;
  i32 newloc;
  i16 k, j;
  std::array<i16, 150> stext;
  std::array<i16, 150> ltext;
  std::array<i16, 100> ptext;
  std::array<i16, 205> rtext;
  std::array<i16, 12> ctext;
  std::array<i16, 12> cval;
  std::array<i16, 150> key;
  std::array<i32, 745> travel;
  std::array<i16, 295> ktab;
  std::array<i16, 100> plac;
  std::array<i16, 100> fixd;
  std::array<i16, 35> actspk;
  std::array<i16, 150> cond;
  std::array<i16, 80> hints;
  std::array<i16, 100> place;
  std::array<i16, 100> prop;
  std::array<i16, 200> link;
  std::array<i16, 150> abb;
  std::array<i16, 150> atloc;
  i16 holdng;
  std::array<i16, 20> hinted;
  std::array<i16, 20> hintlc;
  i32 kk;
  i16 i;
  std::array<i32, 20> itk;
  std::array<recio::Text<4>, 295> atab;
  // The text store, positions 1 to 21150 at indexes 0 to 21149.
  std::array<i16, storeWords> lines;
};

// Reads the four records of "mv.dat" from unit 1 into the database, field
// by field. Any failure ends the run.
void readDatabase(CompiledDatabase& db);

// The travel table, five entries to a row, each row ending with the position
// of its last entry.
void listTravel(const CompiledDatabase& db);

// The text store, 25 words to a row, with the chain of link words drawn over
// the text; every link value is turned into text on unit 3.
void listTextStore(const CompiledDatabase& db);

// Every other variable under a label that spells its name.
void listVariables(const CompiledDatabase& db);

// The closing banner.
void writeBanner();

// Writes the database as one JSON document on standard output, in place of
// the listing: the travel table, the text store's rows with the visits of
// its link chain, and every other variable by name.
void writeDocument(const CompiledDatabase& db);

// One whole run: reads the database, lists it on the console.
void run();

}  // namespace dbdump
