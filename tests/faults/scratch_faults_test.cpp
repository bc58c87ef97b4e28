// dbdump's scratch file "temp" when it cannot be created or written while
// "mv.dat" is fine: the travel section is printed in full, the text-store
// section stops where the scratch file failed, the report names "temp", and
// "temp" is left exactly as the failing statement leaves it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "tests/faults/fault_support.h"
#include "tests/faults/reports.h"

namespace {

using namespace faults;
using recio::Failure;
using testing_support::runIn;

namespace fs = std::filesystem;

// How far the console got: through the travel section, or through the
// text-store header as well.
enum class Printed { Travel, TextStoreHeader, All };

struct Case {
  const char* name;
  std::optional<std::string> temp;  // what "temp" holds before, nothing when missing
  bool tempIsFolder;
  unsigned tempMode;
  unsigned folderMode;
  const char* statement;  // nullptr for a run that ends normally
  Failure failure;
  Printed printed;
  std::optional<std::string> tempAfter;  // "temp" afterwards, "<folder>" for a folder
  const char* message = nullptr;         // the report's message, when not the failure's own
};

TEST(ScratchFaults, TempThatCannotBeCreatedOrWrittenEndsTheTextStoreSection) {
  const Program& db = program("dbdump");
  const RunResult normal = normalRun(db);
  ASSERT_EQ(normal.status, 0) << normal.err;
  const std::string header = "\r\n\f\b \rlines\r\n\r\n";
  const std::size_t travelEnd = normal.out.find(header);
  ASSERT_NE(travelEnd, std::string::npos);
  const std::string old = "an older scratch record\r\nand more\r\n";

  const Case cases[] = {
      // An existing "temp" of any length is reused: it ends holding the end value.
      {"existing temp", old, false, 0666, 0777, nullptr, {}, Printed::All, "    -1\r\n"},
      {"temp is a folder",
       {},
       true,
       0755,
       0777,
       "REWIND",
       Failure::WriteDenied,
       Printed::TextStoreHeader,
       "<folder>"},
      {"temp may only be read", old, false, 0444, 0777, "REWIND", Failure::WriteDenied,
       Printed::TextStoreHeader, old},
      {"temp may only be written", old, false, 0222, 0777, "READ", Failure::ReadFailure,
       Printed::TextStoreHeader, "     3\r\n", "the file cannot be read: it may only be written"},
      {"temp may not be opened", old, false, 0000, 0777, "OPEN", Failure::OpenDenied,
       Printed::Travel, old},
      {"temp may not be created",
       {},
       false,
       0,
       0555,
       "OPEN",
       Failure::OpenDenied,
       Printed::Travel,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write(db.input, db.bytes);
    if (c.tempIsFolder) fs::create_directory(dir.path() / "temp");
    if (c.temp) {
      dir.write("temp", *c.temp);
      ::chmod((dir.path() / "temp").c_str(), c.tempMode);
    }
    auto r = runIn(runnableByAnyone(db.binary), dir, asOrdinaryUser(dir, c.folderMode));
    std::string out = normal.out;
    if (c.printed == Printed::Travel) out = normal.out.substr(0, travelEnd) + "\r\n";
    if (c.printed == Printed::TextStoreHeader) {
      out = normal.out.substr(0, travelEnd + header.size()) + "\r\n";
    }
    EXPECT_BYTES_EQ(out, r.out);
    if (c.statement == nullptr) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_BYTES_EQ(c.message != nullptr ? reportSaying(c.statement, "temp", c.failure, c.message)
                                           : report(c.statement, "temp", c.failure),
                      r.err);
    }
    Folder want{{db.input, db.bytes}};
    if (c.tempAfter) want["temp"] = *c.tempAfter;
    EXPECT_EQ(contents(dir), want);
  }
}

}  // namespace
