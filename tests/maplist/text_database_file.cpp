#include "tests/maplist/text_database_file.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/whole_program.h"

namespace maplist_test {
namespace {

std::string rightAligned(long n, std::size_t width) {
  std::string s = std::to_string(n);
  // A number wider than the field is kept whole, since width - s.size() is unsigned and would
  // wrap; 12345 in width 4 shifts the columns after it.
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

}  // namespace

std::string numbered(long n, std::string_view text) {
  return rightAligned(n, 4) + std::string(text);
}

std::string row(std::initializer_list<long> values) {
  std::string s;
  // An empty s marks the first value: {9, 7, 1} gives fields of 4, 7 and 7, 18 columns in all.
  for (long v : values) s += rightAligned(v, s.empty() ? 4 : 7);
  return s;
}

std::string TextDatabaseFile::bytes(std::string_view eol) const {
  std::string s;
  auto put = [&](const std::string& line) {
    s += line;
    s += eol;
  };
  auto section = [&](const char* opening, const std::vector<std::string>& body, const char* end) {
    put(opening);
    for (const auto& line : body) put(line);
    put(end);
  };
  put(header);
  section("   1", longDesc, "  -1");
  section("   2", shortDesc, "  -1");
  section("   3", travel, "  -1");
  section("   4", vocab, "1000");
  for (const auto& line : after) put(line);
  return s;
}

std::vector<std::string> lines(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

void expectRun(const std::string& file, const std::string& out, const std::string& err, int status,
               const std::string& what) {
  SCOPED_TRACE(what);
  testing_support::TempDir dir;
  dir.write("morvdat.asc", file);
  auto r = testing_support::runIn(MAPLIST_BIN, dir);
  EXPECT_EQ(r.status, status);
  EXPECT_BYTES_EQ(out, r.out);
  EXPECT_BYTES_EQ(err, r.err);
  // Comparing the whole folder also catches an extra file.
  EXPECT_EQ(dir.files(), (std::map<std::string, std::string>{{"morvdat.asc", file}}));
}

}  // namespace maplist_test
