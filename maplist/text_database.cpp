#include "maplist/text_database.h"

#include "maplist/table_limit.h"
#include "recio/format.h"
#include "recio/units.h"

namespace maplist {
namespace {

constexpr recio::UnitNumber dataUnit = 1;

constexpr recio::FormatProgram headerLine{"(A59)"};
constexpr recio::FormatProgram sectionLine{"(I4)"};
constexpr recio::FormatProgram descLine{"(I4, A72)"};
constexpr recio::FormatProgram travelLine{"(I4, 10I7, I6)"};
constexpr recio::FormatProgram wordLine{"(I4, A4)"};

// Reads the line that opens a section; which section comes is fixed by
// position, so its value is never looked at.
void skipSectionLine() {
  i32 section = 0;
  recio::formattedRead(dataUnit, sectionLine, section);
}

[[noreturn]] void refuseDescNumber(i32 n) {
  refuseOutside(recio::unitRecordNumber(dataUnit), "description number", n, 1, descMax);
}

}  // namespace

void loadTextDatabase(TextDatabase& db) {
  recio::openUnit(dataUnit, "morvdat.asc");

  Text<59> header{};
  recio::formattedRead(dataUnit, headerLine, header);

  // Long descriptions: only the first line of each run of equal numbers is
  // kept, and a number that comes back starts a new run.
  skipSectionLine();
  i32 n = 0;
  Text<72> line{};
  i32 lastno = 0;
  for (;;) {
    recio::formattedRead(dataUnit, descLine, n, line);
    if (n == -1) break;
    if (n == lastno) continue;
    if (n < 1 || n > descMax) refuseDescNumber(n);
    lastno = n;
    db.desc[n - 1] = line;
  }

  // Short descriptions: every line replaces what its location held.
  skipSectionLine();
  for (;;) {
    recio::formattedRead(dataUnit, descLine, n, line);
    if (n == -1) break;
    if (n < 1 || n > descMax) refuseDescNumber(n);
    db.desc[n - 1] = line;
  }

  // Travel rows, up to and including the row that starts with -1; the
  // table holds 749 rows before it.
  skipSectionLine();
  for (i32 r = 1;; ++r) {
    recio::formattedRead(dataUnit, travelLine, db.trvtab[r - 1]);
    db.trvlin[r - 1] = recio::unitRecordNumber(dataUnit);
    if (db.trvtab[r - 1][0] == -1) break;
    if (r == trvMax) {
      refuseOutside(db.trvlin[r - 1], "travel row", r, 1, trvMax - 1,
                    "the row that starts with -1 must come by row 750");
    }
  }

  // Vocabulary, up to the first number of 1000 or more, which is not kept.
  skipSectionLine();
  Text<4> word{};
  for (;;) {
    recio::formattedRead(dataUnit, wordLine, n, word);
    if (n > 999) break;
    if (n < 1 || n > vocMax) {
      refuseOutside(recio::unitRecordNumber(dataUnit), "word number", n, 1, vocMax);
    }
    db.vocab[n - 1] = word;
  }
  // The lines after it are never read, and unit 1 stays open to the end.
}

}  // namespace maplist
