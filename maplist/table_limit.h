// The report of a number in the text database that lies outside the table it
// indexes: the run ends before any output.
#pragma once

#include <string_view>

#include "recio/types.h"

namespace maplist {

// Writes "morvdat.asc, line <line>: <what> <value> is outside <low> to <high>"
// (then "; <why>" when a reason is given) on standard error and ends the run
// with status 1.
[[noreturn]] void refuseOutside(long line, std::string_view what, recio::i32 value, recio::i32 low,
                                recio::i32 high, std::string_view why = {});

}  // namespace maplist
