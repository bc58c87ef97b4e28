// Whole runs of `savedump` where file permissions matter: a save file that
// may only be read lists, and a missing one in a folder that refuses new
// files fails at the open and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "recio/unformatted_writer.h"
#include "tests/support/savedump_oracle.h"
#include "tests/support/whole_program.h"

namespace {

using namespace savedump_oracle;
using recio::UnformattedFile;
using testing_support::asOrdinaryUser;
using testing_support::runIn;
using testing_support::TempDir;

namespace fs = std::filesystem;

TEST(SavedumpPermissions, MissingFileInAFolderThatRefusesItIsTheOpenFailure) {
  TempDir dir;
  SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
  auto r = runIn(SAVEDUMP_BIN, dir, asOrdinaryUser(dir, 0505));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6414: OPEN(morvaine.sv)\r\n"
            "- morvaine.sv does not exist and cannot be created in this folder: access denied\r\n");
  EXPECT_EQ(dir.files().size(), 0u);
}

TEST(SavedumpPermissions, ReadOnlySaveFileIsListedAndLeftAlone) {
  // A save file that may be read but not written opens and lists.
  TempDir dir;
  const Bytes rec = numberedRecord();
  const Bytes file = UnformattedFile().header().record(rec).bytes();
  dir.write("morvaine.sv", file);
  fs::permissions(dir.path() / "morvaine.sv",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
  auto r = runIn(SAVEDUMP_BIN, dir, asOrdinaryUser(dir, 0705));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_BYTES_EQ(listingBytes(rec), r.out);
  EXPECT_EQ(dir.read("morvaine.sv"), std::string(file.begin(), file.end()));
}

}  // namespace
