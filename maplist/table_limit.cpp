/*
 * Builds the one-line message for a number outside its table, with both bounds supplied by the
 * caller, and ends the run through recio::reportDataError.
 */
#include "maplist/table_limit.h"

#include <charconv>
#include <string>

#include "recio/units.h"

namespace maplist {
namespace {

void append(std::string& s, long n) {
  // A 64-bit long takes at most 20 characters with its sign, so to_chars has room.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  s.append(digits, end);
}

}  // namespace

void refuseOutside(long line, std::string_view what, recio::i32 value, recio::i32 low,
                   recio::i32 high, std::string_view why) {
  std::string msg = "morvdat.asc, line ";
  append(msg, line);
  msg += ": ";
  msg += what;
  msg += ' ';
  append(msg, value);
  msg += " is outside ";
  append(msg, low);
  msg += " to ";
  append(msg, high);
  if (!why.empty()) {
    msg += "; ";
    msg += why;
  }
  recio::reportDataError(msg);
}

}  // namespace maplist
