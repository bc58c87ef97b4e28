// Whole runs of `savedump` on save files that cannot be listed: only the
// run-time error report, exit status 1, nothing on standard output, and the
// file left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "recio/unformatted_writer.h"
#include "tests/support/savedump_oracle.h"
#include "tests/support/whole_program.h"

namespace {

using namespace savedump_oracle;
using recio::UnformattedFile;
using testing_support::runIn;
using testing_support::TempDir;

namespace fs = std::filesystem;

// The reports are compared whole with standard error, so the leading empty line and the CR LF ends
// count too.
const std::string endOfFile = "\r\nrun-time error F6501: READ(morvaine.sv)\r\n- end of file\r\n";
const std::string brokenStructure =
    "\r\nrun-time error F6419: READ(morvaine.sv)\r\n- unformatted record structure is broken\r\n";
const std::string tooShort =
    "\r\nrun-time error F6508: READ(morvaine.sv)\r\n- record too short for the items of the "
    "read\r\n";

// Gives the bytes the string type that dir.files() holds, zero bytes included.
std::string asString(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

TEST(SavedumpFailure, MalformedFilesAreReportedAndLeftUnchanged) {
  const Bytes rec = numberedRecord();
  // 2772 bytes: the header byte, 21 continued segments of 130 (128 of payload between two
  // markers), a last one of 38 + 2, and the end mark.
  const Bytes good = UnformattedFile().header().record(rec).end().bytes();
  // Works on a copy, so good stays whole for the other cases; at() throws if the offset is outside
  // the file.
  auto changed = [&](std::size_t at, std::uint8_t to) {
    Bytes b = good;
    b.at(at) = to;
    return b;
  };
  // The first n bytes of good; n must not exceed its size.
  auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
  Bytes endMarkInside = cut(1 + 21 * 130);  // the header and 21 continued segments
  endMarkInside.push_back(0x82);

  // report is a reference, so it must name a string that outlives the table, as the constants
  // above do.
  struct Case {
    const char* what;
    Bytes file;
    const std::string& report;
  };
  // Offset 130 is the first segment's trailing marker (header at 0, leading marker at 1, payload
  // at 2 to 129). The last trailing marker sits just before the end mark, at size - 2, and holds
  // 38 (0x26), so 0x27 contradicts it.
  const Case cases[] = {
      {"empty file", Bytes{}, endOfFile},
      {"header byte only", Bytes{0x4B}, endOfFile},
      {"end mark first", Bytes{0x4B, 0x82}, endOfFile},
      {"end mark after continued segments", endMarkInside, endOfFile},
      {"cut inside the record", cut(1000), endOfFile},
      {"cut before the last trailing marker", cut(good.size() - 2), endOfFile},
      {"first byte not 4B", changed(0, 0x4C), brokenStructure},
      {"trailing marker of a continued segment differs", changed(130, 0x80), brokenStructure},
      {"last trailing marker differs", changed(good.size() - 2, 0x27), brokenStructure},
      {"payload one byte short",
       UnformattedFile().header().record(Bytes(rec.begin(), rec.end() - 1)).end().bytes(),
       tooShort},
      {"empty record", Bytes{0x4B, 0x00, 0x00, 0x82}, tooShort},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("morvaine.sv", c.file);
    auto r = runIn(SAVEDUMP_BIN, dir);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, c.report) << c.what;
    // Compares the whole folder, so a stray new file fails as well as a changed save.
    EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"morvaine.sv", asString(c.file)}}))
        << c.what;
  }
}

TEST(SavedumpFailure, AFolderInPlaceOfTheFileIsTheReadFailure) {
  // It opens for reading only, and the first read is refused.
  TempDir dir;
  fs::create_directory(dir.path() / "morvaine.sv");
  auto r = runIn(SAVEDUMP_BIN, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6500: READ(morvaine.sv)\r\n"
            "- the file cannot be read: it is a folder\r\n");
  EXPECT_TRUE(fs::is_directory(dir.path() / "morvaine.sv"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "morvaine.sv"));
}

}  // namespace
