// The console bytes a run of dbdump should write on an invented database,
// from the oracle's rules (tests/support/dbdump_oracle.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/dbdump/test_database.h"
#include "tests/support/dbdump_oracle.h"

namespace dbdump_test {

using dbdump_oracle::ConsoleBytes;
using dbdump_oracle::draw;
using dbdump_oracle::field;
using dbdump_oracle::StoreRow;

// Row n as it prints when the chain draws nothing in it: each word's two
// bytes, first byte first, and a blank value row.
StoreRow plainRow(const TestDatabase& db, int n);
// Rows 1 to n, plain.
std::vector<StoreRow> plainRows(const TestDatabase& db, int n);

// The rows of a database whose chain ends where it starts: the end value at
// position 1, in row 1.
std::vector<StoreRow> endAtOne(const TestDatabase& db);

// The values of the database's variables by name, as the oracle takes them.
dbdump_oracle::Values valuesOf(const TestDatabase& db);

// A whole run's standard output with these text-store rows.
std::string expectedOutput(const TestDatabase& db, const std::vector<StoreRow>& rows);

}  // namespace dbdump_test
