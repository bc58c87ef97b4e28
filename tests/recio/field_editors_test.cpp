// Each field letter's editor, both ways and by both ways of running a
// statement: a value written under a field gives the record, through the
// plan of a program constant and through the walk of the same notation
// parsed at run time, and the record read back under the field gives the
// value again.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"
#include "tests/support/parsed_format.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

template <FormatText N, class Value>
void bothWays(const Value& value, const std::string& record) {
  static constexpr FormatProgram<N> constant;
  const ParsedFormat parsed(N.view());
  for (const bool planned : {true, false}) {
    SCOPED_TRACE(std::string(N.view()) + (planned ? " planned" : " walked"));
    TempDir dir;
    // The statement through the constant or the parsed program.
    const auto through = [&](const auto& statement) {
      return runInProcess(dir, [&] {
        if (planned) {
          statement(constant);
        } else {
          statement(parsed.steps());
        }
      });
    };
    const auto written = through([&](const auto& program) {
      openUnit(3, "out");
      formattedWrite(3, program, value);
    });
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(dir.read("out"), record + "\r\n");
    Value back{};
    const auto read = through([&](const auto& program) {
      openUnit(1, "out");
      formattedRead(1, program, back);
    });
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(back == value);
  }
}

TEST(FieldEditors, EachLetterBothWays) {
  bothWays<"(I4)">(i32{12}, "  12");
  bothWays<"(I4)">(i32{-5}, "  -5");
  bothWays<"(I1)">(i16{0}, "0");
  bothWays<"(I6)">(i16{-32768}, "-32768");
  bothWays<"(I11)">(i32{-2147483647}, "-2147483647");
  bothWays<"(I14)">(i16{7}, "             7");  // wider than any value of the kind
  bothWays<"(2X, I3)">(i32{7}, "    7");
  bothWays<"(3I3)">(std::array<i16, 3>{1, -2, 30}, "  1 -2 30");
  bothWays<"(A4)">(text<4>("WXYZ"), "WXYZ");
  bothWays<"(A6)">(text<4>("UP"), "  UP  ");  // blanks before the text
  bothWays<"(3A2)">(std::array<Text<2>, 3>{text<2>("ab"), text<2>("cd"), text<2>("ef")},
                    "abcdef");  // texts that follow one another
  bothWays<"(3(1X, A2))">(std::array<Text<2>, 3>{text<2>("ab"), text<2>("cd"), text<2>("ef")},
                          " ab cd ef");
  bothWays<"(A20)">(text<20>("more than sixteen"), "more than sixteen   ");
}

}  // namespace
