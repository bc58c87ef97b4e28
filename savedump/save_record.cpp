#include "savedump/save_record.h"

#include "recio/unformatted.h"
#include "recio/units.h"

namespace savedump {

void loadSaveRecord(SaveRecord& rec) {
  constexpr recio::UnitNumber saveUnit = 2;
  recio::openUnit(saveUnit, "morvaine.sv", recio::Form::Unformatted);
  // One read of the first record, fields in record order; a longer record's
  // rest is skipped, and later records are never looked at.
  recio::unformattedRead(
      saveUnit, rec.place, rec.prop, rec.link, rec.abb, rec.cond, rec.atloc, rec.fixd, rec.plac,
      rec.hinted, rec.hintlc, rec.dseen, rec.dloc, rec.sv13, rec.fixed, rec.hints, rec.sv16,
      rec.sv17, rec.sv18, rec.sv19, rec.sv20, rec.sv21, rec.sv22, rec.sv23, rec.sv24, rec.sv25,
      rec.sv26, rec.sv27, rec.sv28, rec.sv29, rec.sv30, rec.sv31, rec.sv32, rec.sv33, rec.sv34,
      rec.sv35, rec.sv36, rec.sv37, rec.sv38, rec.sv39, rec.sv40, rec.sv41, rec.sv42, rec.itk,
      rec.sv44, rec.sv45, rec.sv46, rec.sv47, rec.sv48, rec.sv49);
  recio::closeUnit(saveUnit);
}

}  // namespace savedump
