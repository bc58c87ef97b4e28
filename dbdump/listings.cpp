#include <span>

#include "dbdump/dbdump.h"
#include "dbdump/labels.h"
#include "recio/format.h"

namespace dbdump {

namespace {

// The travel section: a header, then rows of five entries.
constexpr recio::FormatProgram<R"(("1travel", /, /))"> travelHeader;
// Five fields of 14 columns and one of 6 make a record of 76 characters. The longest i32,
// -2147483648, takes 11 characters, so the first column, which is carriage control, stays blank.
constexpr recio::FormatProgram<"(5I14, I6)"> travelRow;
// Must equal the 5 of 5I14 above. The table's 745 entries make 149 rows with none left over.
constexpr std::size_t perRow = 5;

// The variable sections. Each program is one statement: a label line spelling the names of the
// values below it, an empty line, the values, an empty line, and so on. The labels choose the
// statement's items (labels.h).

// V1: the variables of record 2.
constexpr recio::FormatText recordTwo{
    R"v(("1abbnum,axe,back,batter,bear,bird,bonus,bottle,", "cage,cave", /, /, 10I8, /, /, )v"
    R"v(" chain,chasm,chest,chloc,chloc2,clam,", "clock1,clock2,closed,closng", /, /, 10I8, /, /, )v"
    R"v(" coins,daltlc,detail,dfla", "g,dkill", /, /, 5I8, /, /, )v"
    R"v(" dloc", /, /, 6I8, /, /, )v"
    R"v(" door,dprssn,dragon", /, /, 3I8, /, /, )v"
    R"v(" dseen", /, /, 6I8, /, /, )v"
    R"v(" dwarf,eggs,", "emrald,entrnc,find,fissur,foobar,food,gaveup,grate", /, /, 10I8, /, /))v"};

// V2: the variables of record 3.
constexpr recio::FormatText recordThree{
    R"v((" invent,iwest,keys,knfloc,knife,lamp,lmwarn,", "lock,look,magzin", /, /, 10I8, /, /, )v"
    R"v(" maxdie,maxtrs,messag,mirror,nugget,", "null,numdie,oil,oyster,panic", /, /, 10I8, /, /, )v"
    R"v(" pearl,pillow,plant,", "plant2,pyram,rod,rod2,rug,saved,say", /, /, 10I8, /, /, )v"
    R"v(" scorng", ",snake,spices,steps,tablet,tally,tally2,throw,tridnt,", "troll", /, /, )v"
    R"v(10I8, /, /, )v"
    R"v(" troll2,turns,vase,vend,water,tabsiz,blklin,oldloc,", /, /, 8I8, /, /, )v"
    R"v(" fixed", /, /, 10(10I8, /), /, /))v"};

// V3: the eleven scalars of record 4, on two label lines and two value lines.
constexpr recio::FormatText recordFourScalars{
    R"v((" linuse,trvs,tabndx,obj,verb,clsses,hntmax,loc,newloc,", /, "  k,j,", /, /, )v"
    R"v(9I8, /, 2I8, /, /))v"};

// V4: the tables of record 4 from `stext` to `hints`, `atab` as text.
constexpr recio::FormatText textTables{
    R"v((" stext", /, /, 15(10I8, /), /, /, )v"
    R"v(" ltext", /, /, 15(10I8, /), /, /, )v"
    R"v(" ptext", /, /, 10(10I8, /), /, /, )v"
    R"v(" rtext", /, /, 20(10I8, /), 5I8, /, /, )v"
    R"v(" ctext", /, /, 10I8, /, 2I8, /, /, )v"
    R"v(" cval", /, /, 10I8, /, 2I8, /, /, )v"
    R"v(" key", /, /, 15(10I8, /), /, /, )v"
    R"v(" atab", /, /, 29(1X, 10(A4, 2X), /), 1X, 5(A4, 2X), /, /, )v"
    R"v(" ktab", /, /, 29(10I8, /), 5I8, /, /, )v"
    R"v(" plac", /, /, 10(10I8, /), /, /, )v"
    R"v(" fixd", /, /, 10(10I8, /), /, /, )v"
    R"v(" actspk", /, /, 3(10I8, /), 5I8, /, /, )v"
    R"v(" cond", /, /, 15(10I8, /), /, /, )v"
    R"v(" hints", /, /, 8(10I8, /), /, /))v"};

// V5: the variables of record 4 from `place` to `itk`.
constexpr recio::FormatText objectTables{R"v((" place", /, /, 10(10I8, /), /, /, )v"
                                         R"v(" prop", /, /, 10(10I8, /), /, /, )v"
                                         R"v(" link", /, /, 20(10I8, /), /, /, )v"
                                         R"v(" abb", /, /, 15(10I8, /), /, /, )v"
                                         R"v(" atloc", /, /, 15(10I8, /), /, /, )v"
                                         R"v(" holdng", I8, /, /, )v"
                                         R"v(" hinted", /, /, 2(10I8, /), /, /, )v"
                                         R"v(" hintlc", /, /, 2(10I8, /), /, /, )v"
                                         R"v(" kk", I8, /, /, )v"
                                         R"v(" i", /, /, I8, /, /, )v"
                                         R"v(" itk", /, /, 2(10I8, /), /, /))v"};

// V6: the closing banner.
constexpr recio::FormatProgram<R"v(("1", "=================  END  ================", /, /, /))v">
    banner;

}  // namespace

void listTravel(const CompiledDatabase& db) {
  recio::formattedWrite(recio::console, travelHeader);
  const std::span<const i32> travel = travelTable(db);
  for (std::size_t first = 0; first + perRow <= travel.size(); first += perRow) {
    // A row of a length the compiler knows, so that its statement is planned;
    // the row is numbered by its last entry.
    const i32 last = static_cast<i32>(first + perRow);
    recio::formattedWrite(recio::console, travelRow, travel.subspan(first).first<perRow>(), last);
  }
}

void listVariables(const CompiledDatabase& db) {
  labels::listStatements<recordTwo, recordThree, recordFourScalars, textTables, objectTables>(db);
}

void writeBanner() {
  recio::formattedWrite(recio::console, banner);
}

}  // namespace dbdump
