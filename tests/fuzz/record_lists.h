// The item lists of the unformatted reads that savedump and dbdump make,
// written out as plain arrays of the same types and counts, field by field.
#pragma once

#include <array>

#include "recio/types.h"

namespace fuzz {

using recio::i16;
using recio::i32;
using recio::ReadItem;
using recio::Text;

// A whole array is one item, whatever its length, and takes two bytes an element: I16s<100> covers
// 200 bytes of the record.
template <std::size_t N>
using I16s = std::array<i16, N>;
template <std::size_t N>
using I32s = std::array<i32, N>;

// The save record: 49 fields, 2726 bytes.
struct SaveLists {
  I16s<100> place, prop;
  I16s<200> link;
  I16s<150> abb, cond, atloc;
  I16s<100> fixd, plac;
  I16s<20> hinted, hintlc;
  I16s<6> dseen, dloc, sv13;
  I16s<100> fixed;
  I16s<80> hints;
  // These 22 scalars follow 1288 array elements, so 1310 two-byte values, 2620 bytes, come before
  // sv38.
  i16 sv16, sv17, sv18, sv19, sv20, sv21, sv22, sv23, sv24, sv25, sv26, sv27, sv28, sv29, sv30,
      sv31, sv32, sv33, sv34, sv35, sv36, sv37;
  i32 sv38;
  i16 sv39, sv40, sv41, sv42;
  I32s<20> itk;
  i16 sv44;
  // Starts at record byte 2714, not a multiple of four, so the struct normally has padding before
  // it. The object can't stand for the record as one block; the fields have to be separate items.
  i32 sv45;
  i16 sv46, sv47, sv48, sv49;

  // The order here matches bytes to fields. Swapping two names of equal size would still total
  // 2726 bytes but put values in the wrong fields.
  std::array<ReadItem, 49> items() {
    return {place, prop,  link, abb,  cond, atloc, fixd, plac, hinted, hintlc, dseen, dloc, sv13,
            fixed, hints, sv16, sv17, sv18, sv19,  sv20, sv21, sv22,   sv23,   sv24,  sv25, sv26,
            sv27,  sv28,  sv29, sv30, sv31, sv32,  sv33, sv34, sv35,   sv36,   sv37,  sv38, sv39,
            sv40,  sv41,  sv42, itk,  sv44, sv45,  sv46, sv47, sv48,   sv49};
  }
};

// Record 1 of the compiled database: one 58-byte block.
struct DatabaseRecord1 {
  Text<58> block;
  std::array<ReadItem, 1> items() { return {block}; }
};

// Record 2: 38 scalars and two arrays of 6, 100 bytes.
struct DatabaseRecord2 {
  i16 abbnum, axe, back, batter, bear, bird, bonus, bottle, cage, cave, chain, chasm, chest, chloc,
      chloc2, clam, clock1, clock2, closed, closng, coins, daltlc, detail, dflag, dkill;
  // Its place among the scalars matters: 25 of them come before, so it covers bytes 50 to 61 and
  // door starts at 62.
  I16s<6> dloc;
  i16 door, dprssn, dragon;
  I16s<6> dseen;
  i16 dwarf, eggs, emrald, entrnc, find, fissur, foobar, food, gaveup, grate;

  std::array<ReadItem, 40> items() {
    return {abbnum, axe,    back,   batter, bear,   bird,   bonus,  bottle, cage,   cave,
            chain,  chasm,  chest,  chloc,  chloc2, clam,   clock1, clock2, closed, closng,
            coins,  daltlc, detail, dflag,  dkill,  dloc,   door,   dprssn, dragon, dseen,
            dwarf,  eggs,   emrald, entrnc, find,   fissur, foobar, food,   gaveup, grate};
  }
};

// Record 3: 48 scalars and one array of 100, 296 bytes.
struct DatabaseRecord3 {
  // throw_ has its underscore because throw is a C++ keyword.
  i16 invent, iwest, keys, knfloc, knife, lamp, lmwarn, lock, look, magzin, maxdie, maxtrs, messag,
      mirror, nugget, null, numdie, oil, oyster, panic, pearl, pillow, plant, plant2, pyram, rod,
      rod2, rug, saved, say, scorng, snake, spices, steps, tablet, tally, tally2, throw_, tridnt,
      troll, troll2, turns, vase, vend, water, tabsiz, blklin, oldloc;
  I16s<100> fixed;

  std::array<ReadItem, 49> items() {
    return {invent, iwest,  keys,   knfloc, knife,  lamp,   lmwarn, lock,   look,   magzin,
            maxdie, maxtrs, messag, mirror, nugget, null,   numdie, oil,    oyster, panic,
            pearl,  pillow, plant,  plant2, pyram,  rod,    rod2,   rug,    saved,  say,
            scorng, snake,  spices, steps,  tablet, tally,  tally2, throw_, tridnt, troll,
            troll2, turns,  vase,   vend,   water,  tabsiz, blklin, oldloc, fixed};
  }
};

// Record 4: eleven scalars, then the tables, 51132 bytes.
struct DatabaseRecord4 {
  i32 linuse;
  i16 trvs, tabndx, obj, verb, clsses, hntmax, loc;
  // Lies at record byte 18, after one four-byte and seven two-byte values, so here too the
  // struct's own layout can differ from the record's.
  i32 newloc;
  i16 k, j;
  I16s<150> stext, ltext;
  I16s<100> ptext;
  I16s<205> rtext;
  I16s<12> ctext, cval;
  I16s<150> key;
  // Four-byte entries, unlike the tables around it: 745 of them fill bytes 1584 to 4563.
  I32s<745> travel;
  I16s<295> ktab;
  I16s<100> plac, fixd;
  I16s<35> actspk;
  I16s<150> cond;
  I16s<80> hints;
  I16s<100> place, prop;
  I16s<200> link;
  I16s<150> abb, atloc;
  i16 holdng;
  I16s<20> hinted, hintlc;
  i32 kk;
  i16 i;
  I32s<20> itk;
  // One item for all 295 words: 1180 bytes from byte 7652, so lines begins at 8832.
  std::array<Text<4>, 295> atab;
  I16s<21150> lines;

  // Fourteen scalars and 24 arrays; holdng, kk and i stand between tables and must stay there.
  std::array<ReadItem, 38> items() {
    return {linuse, trvs,   tabndx, obj,   verb,  clsses, hntmax, loc,  newloc, k,
            j,      stext,  ltext,  ptext, rtext, ctext,  cval,   key,  travel, ktab,
            plac,   fixd,   actspk, cond,  hints, place,  prop,   link, abb,    atloc,
            holdng, hinted, hintlc, kk,    i,     itk,    atab,   lines};
  }
};

}  // namespace fuzz
