/*
 * Writes a database to a temporary folder, runs the program there and compares what it leaves with
 * bytes built from that same database.
 */
#include "tests/dbdump/run_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "recio/failure.h"

namespace dbdump_test {

using testing_support::TempDir;

void expectListing(const TestDatabase& db, const std::vector<StoreRow>& rows,
                   const std::string& lastValue, const std::string& note) {
  TempDir dir;
  dir.write("mv.dat", db.file());
  auto r = runDbdump(dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_BYTES_EQ(note, r.err);
  EXPECT_BYTES_EQ(expectedOutput(db, rows), r.out);
  auto files = dir.files();
  // Collected before files is indexed, because indexing a map adds a missing key and an absent
  // file would then seem present.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"mv.dat", "temp"}));
  EXPECT_TRUE(files["mv.dat"] == db.file()) << "mv.dat was changed";
  EXPECT_BYTES_EQ(lastValue + "\r\n", files["temp"]);
}

std::string report(int number, const std::string& statement, const std::string& file) {
  // The message comes from recio::failureMessage, so a change of wording there changes the
  // expected report too.
  return "\r\nrun-time error F" + std::to_string(number) + ": " + statement + "(" + file +
         ")\r\n- " + std::string(recio::failureMessage(static_cast<recio::Failure>(number))) +
         "\r\n";
}

}  // namespace dbdump_test
