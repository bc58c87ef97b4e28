// Skips before fields and groups of one field transfer exactly as written:
// the first element and every further one get their skip, a group reverted
// to starts with full passes, and items that run out mid-group end the record
// without the blanks owed.
#include <gtest/gtest.h>

#include <array>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"
#include "tests/support/parsed_format.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

using Words = std::array<Text<2>, 5>;
constexpr Words kWords{text<2>("ab"), text<2>("cd"), text<2>("ef"), text<2>("gh"), text<2>("ij")};

TEST(FormatSteps, SkipsAndOneFieldGroupsWriteAsWritten) {
  struct Case {
    const char* notation;
    std::size_t words;  // how many of kWords follow the number 7
    const char* file;
  };
  const Case cases[] = {
      {"(I2, 3(1X, A2))", 5, " 7 ab cd ef\r\n gh ij\r\n"},
      {"(I2, 3(1X, A2))", 1, " 7 ab\r\n"},
      {"(1X, I2, 4(2X, A2))", 2, "  7  ab  cd\r\n"},
      {"(I1, 2(A2), 3X)", 5, "7abcd\r\nefgh\r\nij\r\n"},
      {"(I2, (2X, A2, 1X, A2))", 5, " 7  ab cd\r\n  ef gh\r\n  ij\r\n"},
      {"(I2, 2(3X, A2), \"|\")", 2, " 7   ab   cd|\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    TempDir dir;
    ParsedFormat p(c.notation);
    auto r = runInProcess(dir, [&] {
      openUnit(3, "out");
      formattedWrite(3, p, i32{7}, std::span<const Text<2>>(kWords).first(c.words));
    });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("out"), c.file);
  }
}

TEST(FormatSteps, SkipsAndOneFieldGroupsReadAsWritten) {
  struct Case {
    const char* notation;
    const char* file;
    i32 number;
    const char* words;  // the five texts, joined by '|'
  };
  const Case cases[] = {
      {"(I2, 3(1X, A2))", " 7 ab cd ef\r\n gh ij\r\n", 7, "ab|cd|ef|gh|ij"},
      {"(I2, 4(1X, A2))", " 7 ab\r\n ef gh ij\r\n", 7, "ab|  |  |  |ef"},
      {"(2X, I2, 5(A2))", "xx 7abcdefghij\r\n", 7, "ab|cd|ef|gh|ij"},
      {"(1X, I1, 2(2X, A2))", "x7..ab..cd\r\n..ef..gh\r\n..ij\r\n", 7, "ab|cd|ef|gh|ij"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    TempDir dir;
    dir.write("in", std::string(c.file));
    ParsedFormat p(c.notation);
    i32 n = 0;
    Words w{};
    auto r = runInProcess(dir, [&] {
      openUnit(1, "in");
      formattedRead(1, p, n, w);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(n, c.number);
    std::string joined;
    for (const auto& t : w) joined += (joined.empty() ? "" : "|") + std::string(t.data(), 2);
    EXPECT_EQ(joined, c.words);
  }
}

}  // namespace
