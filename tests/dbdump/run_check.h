// Runs dbdump in a fresh folder on an invented database and checks every
// byte it leaves: standard output, standard error, exit status and files.
#pragma once

#include <string>

#include "tests/dbdump/expected_listing.h"
#include "tests/dbdump/test_database.h"
#include "tests/support/whole_program.h"

namespace dbdump_test {

inline testing_support::RunResult runDbdump(const testing_support::TempDir& dir) {
  return testing_support::runIn(DBDUMP_BIN, dir);
}

// A run that lists the database: status 0, the output built from the rows,
// the note (or nothing) on standard error, "mv.dat" unchanged and "temp"
// holding the last value converted.
void expectListing(const TestDatabase& db, const std::vector<StoreRow>& rows,
                   const std::string& lastValue, const std::string& note = "");

using testing_support::readFile;

// The run-time error report for a failure number, statement and file.
std::string report(int number, const std::string& statement, const std::string& file);

}  // namespace dbdump_test
