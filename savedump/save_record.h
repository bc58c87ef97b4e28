// The save record: the first record of the save file "morvaine.sv", 49 fields
// of a saved game, held exactly as stored.
#pragma once

#include <array>

#include "recio/types.h"

namespace savedump {

using recio::i16;
using recio::i32;

// The fields in record order; 2726 bytes in the file, with no gaps.
struct SaveRecord {
  std::array<i16, 100> place;
  std::array<i16, 100> prop;
  std::array<i16, 200> link;
  std::array<i16, 150> abb;
  std::array<i16, 150> cond;
  std::array<i16, 150> atloc;
  std::array<i16, 100> fixd;
  std::array<i16, 100> plac;
  std::array<i16, 20> hinted;
  std::array<i16, 20> hintlc;
  std::array<i16, 6> dseen;
  std::array<i16, 6> dloc;
  std::array<i16, 6> sv13;
  std::array<i16, 100> fixed;
  std::array<i16, 80> hints;
  i16 sv16;
  i16 sv17;
  i16 sv18;
  i16 sv19;
  i16 sv20;
  i16 sv21;
  i16 sv22;
  i16 sv23;
  i16 sv24;
  i16 sv25;
  i16 sv26;
  i16 sv27;
  i16 sv28;
  i16 sv29;
  i16 sv30;
  i16 sv31;
  i16 sv32;
  i16 sv33;
  i16 sv34;
  i16 sv35;
  i16 sv36;
  i16 sv37;
  i32 sv38;
  i16 sv39;
  i16 sv40;
  i16 sv41;
  i16 sv42;
  std::array<i32, 20> itk;
  i16 sv44;
  i32 sv45;
  i16 sv46;
  i16 sv47;
  i16 sv48;
  i16 sv49;
};

// Opens "morvaine.sv" on unit 2, reads the save record into rec and closes
// the unit. A missing, short or malformed file ends the run.
void loadSaveRecord(SaveRecord& rec);

}  // namespace savedump
