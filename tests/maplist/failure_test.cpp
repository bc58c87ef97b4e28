// Whole runs of `maplist` on text databases that cannot be read: only the
// run-time error report on standard error, exit status 1, nothing on
// standard output, and the file left as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/maplist/text_database_file.h"
#include "tests/support/whole_program.h"

namespace {

using namespace maplist_test;
using testing_support::runIn;
using testing_support::RunOptions;
using testing_support::TempDir;

std::string report(const char* number, const char* message) {
  return std::string("\r\nrun-time error F") + number + ": READ(morvdat.asc)\r\n- " + message +
         "\r\n";
}
const std::string endOfFile = report("6501", "end of file");
const std::string invalidNumber = report("6101", "invalid character in a number field");

TextDatabaseFile smallFile() {
  TextDatabaseFile f;
  f.longDesc = {numbered(7, "Ledge.")};
  f.shortDesc = {numbered(7, "On the ledge.")};
  f.travel = {row({7, 8, 1})};
  f.vocab = {numbered(1, "WEST")};
  return f;
}

// The file cut just before its first line that starts with `line`.
std::string cutBefore(const std::string& file, const std::string& line) {
  const std::size_t at = file.find("\n" + line);
  EXPECT_NE(at, std::string::npos) << line;
  return file.substr(0, at + 1);
}

TEST(MaplistFailure, FileEndsInsideASection) {
  const std::string good = smallFile().bytes();
  const std::string noVocabEnd = cutBefore(good, "1000");
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"header only", "TEST MAP DATA\n"},
      {"header without a line feed", "TEST MAP DATA"},
      {"no first section line", cutBefore(good, "   1")},
      {"inside the long descriptions", cutBefore(good, "  -1")},
      {"before the short descriptions' section line", cutBefore(good, "   2")},
      {"inside the short descriptions", cutBefore(good, "  -1\n   3")},
      {"inside the travel rows", cutBefore(good, "  -1\n   4")},
      {"before the vocabulary's section line", cutBefore(good, "   4")},
      {"vocabulary without a number of 1000 or more", noVocabEnd},
  };
  for (const Case& c : cases) expectRun(c.file, "", endOfFile, 1, c.what);
}

TEST(MaplistFailure, InvalidNumbers) {
  // Any number field that I editing refuses, section lines included, ends
  // the run before anything is listed.
  const std::string good = smallFile().bytes();
  auto replaced = [&](const std::string& line, const std::string& by) {
    std::string s = good;
    s.replace(s.find("\n" + line + "\n") + 1, line.size(), by);
    return s;
  };
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"letters in a section line", replaced("   1", "ONE ")},
      {"a point in a description number", replaced("   7Ledge.", " 7.0Ledge.")},
      {"letters in a travel field", replaced(row({7, 8, 1}), row({7, 8}) + "    12a")},
      {"a second sign in a travel field", replaced(row({7, 8, 1}), row({7}) + "  +-8")},
      {"letters in a word number", replaced("   1WEST", "  1xWEST")},
      {"letters in the vocabulary's end", replaced("1000", "100O")},
  };
  for (const Case& c : cases) expectRun(c.file, "", invalidNumber, 1, c.what);
}

TEST(MaplistFailure, FullStandardOutputIsReported) {
  // The listing cannot be written: the write failure on the console, with
  // the file untouched.
  TempDir dir;
  const std::string file = smallFile().bytes();
  dir.write("morvdat.asc", file);
  RunOptions o;
  o.stdoutPath = "/dev/full";
  auto r = runIn(MAPLIST_BIN, dir, o);
  EXPECT_EQ(r.status, 1);
  EXPECT_BYTES_EQ("\r\nrun-time error F6422: WRITE(CON)\r\n- write failed: disk full\r\n", r.err);
  EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"morvdat.asc", file}}));
}

}  // namespace
