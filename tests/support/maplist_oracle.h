// maplist as the tests know it, worked out from the listing's rules alone,
// and shared by the whole-program tests, the document checks and the fuzz
// targets: the console lines of a location header and of an exit line by
// plain padding, and the bytes of a whole listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace maplist_oracle {

// The console lines of a location header: two empty lines, then the number
// in 4 columns, two blanks and the description padded to 72 characters.
std::vector<std::string> header(long location, std::string_view desc);

// The console line of an exit: the number in 7 columns and nine slots of two
// blanks and a word padded to 4 characters.
std::string exitLine(long number, const std::vector<std::string>& words);

// Standard output of a listing whose console lines are these (each without
// its carriage-control column), then the STOP line.
std::string listing(const std::vector<std::string>& lines);

}  // namespace maplist_oracle
