#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "maplist/maplist.h"
#include "recio/format.h"
#include "recio/units.h"

namespace maplist {
namespace {

constexpr recio::FormatProgram<"(A59)"> headerLine;
constexpr recio::FormatProgram<"(I4)"> sectionLine;
constexpr recio::FormatProgram<"(I4, A72)"> descLine;
constexpr recio::FormatProgram<"(I4, 10I7)"> travelLine;
constexpr recio::FormatProgram<"(I4, A4)"> wordLine;

// Reads the line that opens a section; which section comes is fixed by
// position, so its value is never looked at.
void skipSectionLine() {
  i32 section = 0;
  recio::formattedRead(dataUnit, sectionLine, section);
}

// Whether n lies in 1 to high.
constexpr bool inTable(i32 n, i32 high) {
  return static_cast<std::uint32_t>(n) - 1 < static_cast<std::uint32_t>(high);
}

// A number of the line just read that lies outside 1 to high.
Refusal outside(std::string_view what, i32 n, i32 high, std::string_view why = {}) {
  return {recio::unitRecordNumber(dataUnit), what, n, high, why};
}

// Reads description lines up to the one numbered -1. A long description
// keeps only the first line of each run of equal numbers (a number that
// comes back starts a new run); a short one replaces what its location held.
void readDescriptions(TextDatabase& db, bool firstOfRun) {
  skipSectionLine();
  i32 n = 0;
  Text<72> line{};
  i32 lastno = 0;
  for (;;) {
    recio::formattedRead(dataUnit, descLine, n, line);
    if (n == -1) return;
    if (firstOfRun) {
      if (n == lastno) continue;
      lastno = n;
    }
    if (!inTable(n, descMax)) refuse(outside("description number", n, descMax));
    db.desc[n - 1] = line;
    db.descGiven[n - 1] = true;
  }
}

// Whether the listing can show the row: its location, when it differs from
// the row before's (`lastlc`, which the row then sets), and its words up to
// the first 0 lie in their tables; if not, `why` gets the first number that
// does not. The numbers after that 0 are never shown, and are cleared, so
// that every slot of the row names a word or none.
bool listable(TravelRow& row, i32& lastlc, Refusal& why) {
  if (row[0] != lastlc) {
    if (!inTable(row[0], descMax)) {
      why = outside("location", row[0], descMax);
      return false;
    }
    lastlc = row[0];
  }
  for (int c = 2; c < 11; ++c) {
    if (inTable(row[c], vocMax)) continue;
    if (row[c] != 0) {
      why = outside("word number", row[c], vocMax);
      return false;
    }
    std::fill(row.begin() + c, row.end(), 0);
    break;
  }
  return true;
}

void append(std::string& s, long n) {
  char digits[24];
  s.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

}  // namespace

void refuse(const Refusal& r) {
  std::string msg = recio::unitFileName(dataUnit);
  msg += ", line ";
  append(msg, r.line);
  msg += ": ";
  msg += r.what;
  msg += ' ';
  append(msg, r.value);
  msg += " is outside 1 to ";
  append(msg, r.high);
  if (!r.why.empty()) {
    msg += "; ";
    msg += r.why;
  }
  recio::reportDataError(msg);
}

void readHeaderLine() {
  Text<59> header{};
  recio::formattedRead(dataUnit, headerLine, header);
}

void readLongDescriptions(TextDatabase& db) {
  readDescriptions(db, true);
}

void readShortDescriptions(TextDatabase& db) {
  readDescriptions(db, false);
}

Refusal readTravelRows(TextDatabase& db) {
  // The table holds 749 rows before the one that starts with -1.
  skipSectionLine();
  Refusal first;
  bool listing = true;  // every row so far can be listed
  i32 lastlc = 0;
  for (i32 r = 1;; ++r) {
    TravelRow& row = db.trvtab[r - 1];
    recio::formattedRead(dataUnit, travelLine, row);
    if (row[0] == -1) return first;
    if (r == trvMax) {
      refuse(
          outside("travel row", r, trvMax - 1, "the row that starts with -1 must come by row 750"));
    }
    if (listing) listing = listable(row, lastlc, first);
  }
}

void readVocabulary(TextDatabase& db) {
  // Up to the first number of 1000 or more, which is not kept; the lines
  // after it are never read.
  skipSectionLine();
  i32 n = 0;
  Text<4> word{};
  for (;;) {
    recio::formattedRead(dataUnit, wordLine, n, word);
    if (n > 999) return;
    if (!inTable(n, vocMax)) refuse(outside("word number", n, vocMax));
    db.vocab[n - 1] = word;
    db.vocabGiven[n - 1] = true;
  }
}

}  // namespace maplist
