// Reading "mv.dat": four records field by field, whatever their framing,
// longer records skipped past, later records never read; a file that cannot
// be read gives only the run-time error report and is left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/dbdump/run_check.h"

namespace {

using namespace dbdump_test;
using testing_support::TempDir;

std::vector<std::uint8_t> bytes(const recio::Payload& p) {
  return p.data();
}

// The listing depends only on the fields: record 1's bytes, bytes past each
// list, the division into segments, records after the fourth and a missing
// end mark change nothing.
TEST(DatabaseFile, ListingDependsOnlyOnTheFieldsOfTheFourRecords) {
  TestDatabase db;
  db.block() = std::string(58, '\xff');
  auto longer = [&](int r) {
    auto p = bytes(db.payload(r));
    p.insert(p.end(), {0x82, 0x4B, 0x00, 0x81});
    return p;
  };
  auto record4 = bytes(db.payload(4));
  recio::UnformattedFile split;
  split.header().record(bytes(db.payload(1))).record(bytes(db.payload(2)));
  split.recordSplit(bytes(db.payload(3)), 168);  // 128 and 168 data bytes
  split.recordSplit(record4, 188);               // 398 segments of 128, then 188
  const std::vector<std::pair<std::string, std::string>> files{
      {"each record longer than its list", bytesOf(recio::UnformattedFile()
                                                       .header()
                                                       .record(longer(1))
                                                       .record(longer(2))
                                                       .record(longer(3))
                                                       .record(longer(4))
                                                       .end())},
      {"a fifth record, malformed, and bytes after the end mark",
       db.file().substr(0, db.file().size() - 1) + "\x05\x01\x02\x03\x04\x09\x82garbage"},
      {"long final segments and no end mark", bytesOf(split)},
  };
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.write("mv.dat", file);
    auto r = runDbdump(dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_BYTES_EQ(expectedOutput(db, endAtOne(db)), r.out);
    EXPECT_TRUE(dir.read("mv.dat") == file) << "mv.dat was changed";
  }
}

struct BadFile {
  std::string name;
  std::string file;
  int failure;
};

// Nothing on standard output, the report on standard error, status 1, no
// "temp", and "mv.dat" as it was.
TEST(DatabaseFile, FileThatCannotBeReadGivesOnlyTheReport) {
  TestDatabase db;
  const std::string good = db.file();
  auto withRecords = [&](std::vector<std::vector<std::uint8_t>> records) {
    recio::UnformattedFile f;
    f.header();
    for (const auto& r : records) f.record(r);
    return bytesOf(f.end());
  };
  auto p1 = bytes(db.payload(1));
  auto p2 = bytes(db.payload(2));
  auto p3 = bytes(db.payload(3));
  auto p4 = bytes(db.payload(4));
  auto shorter = [](std::vector<std::uint8_t> p) {
    p.pop_back();
    return p;
  };
  const std::vector<BadFile> cases{
      {"empty", "", 6501},
      {"header byte only", "\x4b", 6501},
      {"no records", "\x4b\x82", 6501},
      {"three records", withRecords({p1, p2, p3}), 6501},
      {"cut off inside record 4", good.substr(0, good.size() - 1000), 6501},
      {"record 2 a byte short", withRecords({p1, shorter(p2), p3, p4}), 6508},
      {"record 4 a byte short", withRecords({p1, p2, p3, shorter(p4)}), 6508},
      {"first byte not 4B", "\x4c" + good.substr(1), 6419},
      {"trailing marker differs from the leading one",
       good.substr(0, 1) + "\x3a" + db.block() + "\x3b" + good.substr(61), 6419},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("mv.dat", c.file);
    auto r = runDbdump(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_BYTES_EQ(report(c.failure, "READ", "mv.dat"), r.err);
    auto files = dir.files();
    EXPECT_EQ(files.size(), 1u) << "only mv.dat is left";
    EXPECT_BYTES_EQ(c.file, files["mv.dat"]);
  }
}

}  // namespace
