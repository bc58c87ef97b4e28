// dbdump's scratch file "temp" when it cannot be created or written while
// "mv.dat" is fine: the travel section is printed in full, the text-store
// section stops where the scratch file failed, the report names "temp", and
// "temp" is left exactly as the failing statement leaves it. A "temp" that is
// not a plain file of the folder, that has another name, that another user
// may have put in a folder open to all, or that is the database, the listing
// or the report itself, is refused at its open and nothing is written
// through it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/faults/fault_support.h"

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
       "<folder>",
       "write refused: temp is a folder"},
      {"temp may only be read", old, false, 0444, 0777, "REWIND", Failure::WriteDenied,
       Printed::TextStoreHeader, old, "write refused: the file may only be read"},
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
    SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
    auto r = runIn(db.binary, dir, asOrdinaryUser(dir, c.folderMode));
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

// Binds a socket of the local domain to the path, leaving the socket file.
bool makeSocketFile(const fs::path& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  if (fd < 0 || path.string().size() >= sizeof a.sun_path) return false;
  std::strcpy(a.sun_path, path.c_str());
  bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

TEST(ScratchFaults, TempThatIsNotAPlainFileOfItsOwnIsRefusedAtItsOpen) {
  const Program& db = program("dbdump");
  const RunResult normal = normalRun(db);
  ASSERT_EQ(normal.status, 0) << normal.err;
  const std::string travel = normal.out.substr(0, normal.out.find("\r\n\f\b \rlines")) + "\r\n";

  struct Case {
    const char* name;
    // Puts the "temp" in place; false when this system or user cannot.
    std::function<bool(const TempDir& dir, const fs::path& victim)> make;
    const char* message;
  };
  const Case cases[] = {
      {"a link to a file elsewhere",
       [](const TempDir& d, const fs::path& v) {
         fs::create_symlink(v, d.path() / "temp");
         return true;
       },
       "temp is a symbolic link"},
      {"a link that leads nowhere",
       [](const TempDir& d, const fs::path& v) {
         fs::create_symlink(v.parent_path() / "nowhere", d.path() / "temp");
         return true;
       },
       "temp is a symbolic link"},
      {"a link to the database",
       [](const TempDir& d, const fs::path&) {
         fs::create_symlink("mv.dat", d.path() / "temp");
         return true;
       },
       "temp is a symbolic link"},
      {"a hard link to the database",
       [](const TempDir& d, const fs::path&) {
         fs::create_hard_link(d.path() / "mv.dat", d.path() / "temp");
         return true;
       },
       "temp is the same file as mv.dat"},
      {"a hard link to a file elsewhere",
       [](const TempDir& d, const fs::path& v) {
         fs::create_hard_link(v, d.path() / "temp");
         return true;
       },
       "temp has more than one name (a hard link)"},
      {"a FIFO",
       [](const TempDir& d, const fs::path&) {
         return ::mkfifo((d.path() / "temp").c_str(), 0666) == 0;
       },
       "temp is a FIFO"},
      {"a socket",
       [](const TempDir& d, const fs::path&) { return makeSocketFile(d.path() / "temp"); },
       "temp is a socket"},
      {"a device (made only where the user may)",
       [](const TempDir& d, const fs::path&) {
         return ::mknod((d.path() / "temp").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       "temp is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TempDir elsewhere;
    const fs::path victim = elsewhere.path() / "notes.txt";
    elsewhere.write("notes.txt", "a user's notes\n");
    dir.write(db.input, db.bytes);
    if (!c.make(dir, victim)) continue;
    const Folder before = contents(dir);
    auto r = runIn(db.binary, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(travel, r.out);
    EXPECT_BYTES_EQ(reportSaying("OPEN", "temp", Failure::OpenDenied, c.message), r.err);
    EXPECT_EQ(contents(dir), before);
    EXPECT_EQ(contents(elsewhere), (Folder{{"notes.txt", "a user's notes\n"}}));
  }
}

TEST(ScratchFaults, AnotherUsersTempInAFolderOpenToAllIsRefused) {
  // In a folder where users other than its owner may create files (every
  // user, or its group), a "temp" that belongs to neither the user who runs
  // dbdump nor the folder's owner may have been put there to be written
  // through: refused, even for root and at mode 444.
  // The folder's own files and the user's own are used as ever. Only root
  // can give a file to another user, so the rows need root.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give temp to another user";
  const Program& db = program("dbdump");
  const RunResult normal = normalRun(db);
  ASSERT_EQ(normal.status, 0) << normal.err;
  const std::string travel = normal.out.substr(0, normal.out.find("\r\n\f\b \rlines")) + "\r\n";
  const std::string old = "another user's bytes\r\n";
  struct Case {
    const char* name;
    unsigned folderMode;
    unsigned owner;  // of "temp"
    unsigned mode;   // of "temp"
    bool asRoot;     // run as root, else as an ordinary user
    bool refused;
  };
  const Case cases[] = {
      {"root, a user's read-only temp, folder open to all", 0777, testing_support::kNobody, 0444,
       true, true},
      {"a user, another user's temp, folder open to all", 0777, testing_support::kNobody - 1, 0666,
       false, true},
      {"a user, the folder owner's temp, folder open to all", 0777, 0, 0666, false, false},
      {"root, a user's temp, folder only root may write", 0755, testing_support::kNobody, 0666,
       true, false},
      // A folder that a group shares (a project folder): its members other
      // than the owner may have put the file there as well.
      {"root, a user's temp, folder its group may write", 02775, testing_support::kNobody, 0666,
       true, true},
      {"root, a user's temp, folder only its owner and group may use", 0770,
       testing_support::kNobody, 0666, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write(db.input, db.bytes);
    dir.write("temp", old);
    ASSERT_EQ(::chown((dir.path() / "temp").c_str(), c.owner, c.owner), 0);
    ::chmod((dir.path() / "temp").c_str(), c.mode);
    SKIP_UNLESS_ORDINARY_USER_REACHES(dir);
    RunOptions o = asOrdinaryUser(dir, c.folderMode);
    o.ordinaryUser = !c.asRoot;
    auto r = runIn(db.binary, dir, o);
    if (c.refused) {
      EXPECT_EQ(r.status, 1);
      EXPECT_BYTES_EQ(travel, r.out);
      EXPECT_BYTES_EQ(
          reportSaying("OPEN", "temp", Failure::OpenDenied,
                       "temp belongs to another user, in a folder that others may write"),
          r.err);
      EXPECT_EQ(contents(dir)["temp"], old);
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_BYTES_EQ(normal.out, r.out);
      EXPECT_EQ(contents(dir)["temp"], "    -1\r\n");
    }
  }
}

TEST(ScratchFaults, TempThatIsTheListingOrTheReportItselfIsRefused) {
  // dbdump > temp, dbdump 2> temp: the listing or the report goes to "temp"
  // as a standard stream, and the scratch file is not written over it.
  const Program& db = program("dbdump");
  const RunResult normal = normalRun(db);
  const std::string travel = normal.out.substr(0, normal.out.find("\r\n\f\b \rlines")) + "\r\n";
  for (const bool isOut : {true, false}) {
    const std::string stream = isOut ? "standard output" : "standard error";
    SCOPED_TRACE(stream);
    TempDir dir;
    dir.write(db.input, db.bytes);
    dir.write("temp", "");
    RunOptions o;
    (isOut ? o.stdoutPath : o.stderrPath) = (dir.path() / "temp").string();
    auto r = runIn(db.binary, dir, o);
    EXPECT_EQ(r.status, 1);
    const std::string rep =
        reportSaying("OPEN", "temp", Failure::OpenDenied, "temp is the same file as " + stream);
    EXPECT_BYTES_EQ(isOut ? rep : std::string(), r.err);
    EXPECT_BYTES_EQ(isOut ? std::string() : travel, r.out);
    EXPECT_EQ(contents(dir), (Folder{{db.input, db.bytes}, {"temp", isOut ? travel : rep}}));
  }
}

}  // namespace
