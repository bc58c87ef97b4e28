// Text databases for `maplist` built from their fixed columns, what its
// console should show for them worked out by plain padding, and a run of
// the real binary checked byte for byte.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/maplist_oracle.h"

namespace maplist_test {

// A line of a description or vocabulary section: the number right-aligned
// in columns 1 to 4, the text from column 5 on.
std::string numbered(long n, std::string_view text);

// A travel line: the location in columns 1 to 4, then the other values in
// fields of 7 columns.
std::string row(std::initializer_list<long> values);

// A text database: the header line, then each section after its section
// line and before its end (-1, -1, the row -1, 1000), then any lines after
// the vocabulary's end.
struct TextDatabaseFile {
  std::string header = "TEST MAP DATA";
  std::vector<std::string> longDesc;
  std::vector<std::string> shortDesc;
  std::vector<std::string> travel;
  std::vector<std::string> vocab;
  std::vector<std::string> after;

  // The lines, each ended by eol.
  std::string bytes(std::string_view eol = "\n") const;
};

using maplist_oracle::exitLine;
using maplist_oracle::header;
using maplist_oracle::listing;

// Lines one after another, to build the argument of listing().
std::vector<std::string> lines(std::initializer_list<std::vector<std::string>> parts);

// Runs maplist in a fresh folder holding only morvdat.asc with these bytes
// and checks its standard output, standard error and exit status, and that
// the folder is left holding the file exactly as it was.
void expectRun(const std::string& file, const std::string& out, const std::string& err, int status,
               const std::string& what);

}  // namespace maplist_test
