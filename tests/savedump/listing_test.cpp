// Whole runs of `savedump` on save files that list: every field in listing
// order, byte for byte, whatever the framing and whatever follows the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "recio/unformatted_writer.h"
#include "tests/support/savedump_oracle.h"
#include "tests/support/whole_program.h"

namespace {

using namespace savedump_oracle;
using recio::UnformattedFile;
using testing_support::runIn;
using testing_support::TempDir;

std::string asString(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

Bytes saveFile(const Bytes& record) {
  UnformattedFile f;
  f.header().record(record).end();
  return f.bytes();
}

// Runs savedump on the file and checks that it lists `record`, leaves the
// file as it was and reports nothing.
void expectListing(const Bytes& file, const Bytes& record, const std::string& what) {
  TempDir dir;
  dir.write("morvaine.sv", file);
  auto r = runIn(SAVEDUMP_BIN, dir);
  EXPECT_EQ(r.status, 0) << what;
  EXPECT_EQ(r.err, "") << what;
  EXPECT_BYTES_EQ(listingBytes(record), r.out);
  EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"morvaine.sv", asString(file)}}))
      << what;
}

TEST(SavedumpListing, ZeroRecordIs265LinesAnd11434Bytes) {
  // Two empty lines before every field, ten zeros of 8 columns to an i16
  // line and five of 16 to an i32 line.
  const Bytes zeros(recordBytes, 0);
  expectListing(saveFile(zeros), zeros, "zero record");
  const std::string out = listingBytes(zeros);
  EXPECT_EQ(out.size(), 11434u);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 265);
  std::string tenZeros;
  for (int i = 0; i < 10; ++i) tenZeros += "       0";
  EXPECT_EQ(out.substr(0, 4 + 80 + 2), "\r\n\r\n" + tenZeros + "\r\n");
  EXPECT_EQ(out.substr(out.size() - 14), "\r\n\r\n       0\r\n");
}

TEST(SavedumpListing, VariedRecordByteForByte) {
  // Every value names its field and element, so a field out of place, at a
  // wrong offset or of a wrong type shows; the extremes of both types print
  // in full.
  Bytes rec = numberedRecord();
  put(rec, "abb", 1, 3);
  put(rec, "abb", 2, -1);
  put(rec, "sv24", 1, -32768);
  put(rec, "sv41", 1, 32767);
  put(rec, "itk", 1, 100000);
  put(rec, "itk", 2, INT_MIN);
  put(rec, "itk", 3, INT_MAX);
  put(rec, "sv38", 1, INT_MIN);
  put(rec, "sv45", 1, -70000);
  const Bytes file = saveFile(rec);
  expectListing(file, rec, "varied record");

  TempDir dir;
  dir.write("morvaine.sv", file);
  auto r = runIn(SAVEDUMP_BIN, dir);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < r.out.size();) {
    std::size_t end = r.out.find("\r\n", at);
    lines.push_back(r.out.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 265u);
  EXPECT_EQ(lines[firstValueLine("abb")],
            "       3      -1     403    -404     405    -406     407    -408     409    -410");
  EXPECT_EQ(lines[firstValueLine("sv24")], "  -32768");
  EXPECT_EQ(lines[firstValueLine("sv41")], "   32767");
  EXPECT_EQ(lines[firstValueLine("itk")],
            "          100000     -2147483648      2147483647      -430000004       430000005");
  EXPECT_EQ(lines[firstValueLine("sv45")], "          -70000");
  EXPECT_EQ(lines[firstValueLine("sv38")], "     -2147483648");
  EXPECT_EQ(lines[firstValueLine("sv48")], "    4801");
  EXPECT_EQ(lines.back(), "    4801");
}

TEST(SavedumpListing, WhatFollowsTheRecordAndHowItIsFramedChangeNothing) {
  // A longer payload, other divisions into segments, a second record, bytes
  // after the end mark and a missing end mark all list the first 2726 bytes.
  const Bytes rec = numberedRecord();
  Bytes longer = rec;
  for (int i = 0; i < 1000; ++i) longer.push_back(static_cast<std::uint8_t>(0x80 + i % 5));
  const Bytes junk = {0x4B, 0x00, 0x81, 0x82, 0xFF};

  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"longer payload", UnformattedFile().header().record(longer).end().bytes()},
      {"final segment of 166 bytes",
       UnformattedFile().header().recordSplit(rec, 166).end().bytes()},
      {"second record", UnformattedFile().header().record(rec).record(Bytes(40, 7)).end().bytes()},
      {"bytes after the end mark", UnformattedFile().header().record(rec).end().raw(junk).bytes()},
      {"no end mark", UnformattedFile().header().record(rec).bytes()},
  };
  for (const Case& c : cases) expectListing(c.file, rec, c.what);
}

}  // namespace
