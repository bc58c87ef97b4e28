// The sections of the console report of `dbdump`, in the order they print.
#pragma once

#include "dbdump/compiled_database.h"

namespace dbdump {

// The travel table, five entries to a row, each row ending with the position
// of its last entry.
void listTravel(const CompiledDatabase& db);

// The text store, 25 words to a row, with the chain of link words drawn over
// the text. Opens unit 3 on "temp", through which every link value is turned
// into text, and leaves it open.
void listTextStore(const CompiledDatabase& db);

// Every other variable under a label that spells its name.
void listVariables(const CompiledDatabase& db);

// The closing banner.
void writeBanner();

}  // namespace dbdump
