// The location listing: for every travel row an exit line with the row's
// number and words, after a location header whenever the location changes.
#pragma once

#include "maplist/text_database.h"

namespace maplist {

// Ends the run, before any output, when a travel row would have the listing
// look up a location or a word outside the tables.
void checkTravelRows(const TextDatabase& db);

// Writes the listing on the console and ends the run with STOP.
[[noreturn]] void listLocations(const TextDatabase& db);

}  // namespace maplist
