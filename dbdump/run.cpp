#include "dbdump/dbdump.h"
#include "frame/program.h"
#include "recio/unformatted.h"
#include "recio/units.h"

namespace dbdump {

void readDatabase(CompiledDatabase& db) {
  recio::unformattedRead(dataUnit, db.block);
  recio::unformattedRead(dataUnit, db.abbnum, db.axe, db.back, db.batter, db.bear, db.bird,
                         db.bonus, db.bottle, db.cage, db.cave, db.chain, db.chasm, db.chest,
                         db.chloc, db.chloc2, db.clam, db.clock1, db.clock2, db.closed, db.closng,
                         db.coins, db.daltlc, db.detail, db.dflag, db.dkill, db.dloc, db.door,
                         db.dprssn, db.dragon, db.dseen, db.dwarf, db.eggs, db.emrald, db.entrnc,
                         db.find, db.fissur, db.foobar, db.food, db.gaveup, db.grate);
  recio::unformattedRead(
      dataUnit, db.invent, db.iwest, db.keys, db.knfloc, db.knife, db.lamp, db.lmwarn, db.lock,
      db.look, db.magzin, db.maxdie, db.maxtrs, db.messag, db.mirror, db.nugget, db.null, db.numdie,
      db.oil, db.oyster, db.panic, db.pearl, db.pillow, db.plant, db.plant2, db.pyram, db.rod,
      db.rod2, db.rug, db.saved, db.say, db.scorng, db.snake, db.spices, db.steps, db.tablet,
      db.tally, db.tally2, db.throw_, db.tridnt, db.troll, db.troll2, db.turns, db.vase, db.vend,
      db.water, db.tabsiz, db.blklin, db.oldloc, db.fixed);
  recio::unformattedRead(dataUnit, db.linuse, db.trvs, db.tabndx, db.obj, db.verb, db.clsses,
                         db.hntmax, db.loc, db.newloc, db.k, db.j, db.stext, db.ltext, db.ptext,
                         db.rtext, db.ctext, db.cval, db.key, db.travel, db.ktab, db.plac, db.fixd,
                         db.actspk, db.cond, db.hints, db.place, db.prop, db.link, db.abb, db.atloc,
                         db.holdng, db.hinted, db.hintlc, db.kk, db.i, db.itk, db.atab, db.lines);
}

namespace {
// The database lives for the whole run. Every field is read before anything
// is listed, or the run ends, so no run sees another's values.
CompiledDatabase database;
}  // namespace

void run() {
  frame::openInput(dataUnit, "mv.dat", recio::Form::Unformatted);
  readDatabase(database);
  recio::closeUnit(dataUnit);
  // The document walks the link chain in memory: it opens no scratch file.
  if (frame::options().json) {
    writeDocument(database);
    return;
  }
  listTravel(database);
  recio::openUnit(scratchUnit, "temp", recio::Form::Formatted, "UNKNOWN", recio::Role::Scratch);
  listTextStore(database);
  listVariables(database);
  writeBanner();
}

}  // namespace dbdump
