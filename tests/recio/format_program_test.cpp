// A format program's notation becomes the steps that transfers walk: skips
// before fields fold into the fields, groups of one field into repeated
// fields, groups are matched and the reversion point found; malformed
// notation is refused.
#include "recio/format_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/parsed_format.h"

namespace {

using recio::FormatProgram;
using recio::FormatStep;
using recio::FormatSteps;
using recio::ParsedFormat;

// The steps in a short form: I4, 10*I7 (repeat), 2>A4 (lead), ~2 (gap), X3,
// /, 'text', 3( and ) for a group, and end->n for the reversion point.
std::string render(const FormatSteps& f) {
  std::string out;
  for (const FormatStep& s : f.all()) {
    if (!out.empty()) out += ' ';
    auto n = [](unsigned v) { return std::to_string(v); };
    switch (s.kind) {
      case FormatStep::Kind::Field:
        if (s.repeat != 1) out += n(s.repeat) + "*";
        if (s.lead != 0) out += n(s.lead) + ">";
        out += s.letter + n(s.width);
        if (s.gap != 0) out += "~" + n(s.gap);
        break;
      case FormatStep::Kind::Skip:
        out += "X" + n(s.lead);
        break;
      case FormatStep::Kind::Slash:
        out += "/";
        break;
      case FormatStep::Kind::Literal:
        out += "'" + std::string(f.literal(s)) + "'";
        break;
      case FormatStep::Kind::Open:
        out += n(s.repeat) + "(";
        break;
      case FormatStep::Kind::Close:
        out += ")";
        break;
      case FormatStep::Kind::End:
        out += "end->" + n(s.target);
        break;
    }
  }
  return out;
}

TEST(FormatProgram, NotationBecomesSteps) {
  struct Case {
    const char* notation;
    const char* steps;
  };
  const Case cases[] = {
      {"(/, /, 1X, I4, 2X, A72)", "/ / 1>I4 2>A72 end->0"},
      {"(I4, 10I7, I6)", "I4 10*I7 I6 end->0"},
      {"(1X, I7, 9(2X, A4))", "1>I7 9*2>A4~2 end->1"},
      {"(/, /, (1X, 10I8))", "/ / 1( 10*1>I8 ) end->2"},
      {"(\" fixed\", /, /, 10(10I8, /), /, /)", "' fixed' / / 10( 10*I8 / ) / / end->3"},
      {"(2(I4), 3(1X, 2(A4)), I2)", "2*I4 3( X1 2*A4 ) I2 end->1"},
      {"(1X, 2X, I2, 3X)", "X1 2>I2 X3 end->0"},
      {"(3(1X, 2X, A2))", "3( X1 2>A2 ) end->0"},
      {"(3(2A2), 2(I1, 1X))", "3( 2*A2 ) 2( I1 X1 ) end->3"},
      {"(2X, 4(A2), 5(3X))", "X2 4*A2 5( X3 ) end->2"},
      {"(I1, 2())", "I1 2( ) end->1"},
      {"(29(1X, 10(A4, 2X), /), \"\")", "29( X1 10( A4 X2 ) / ) '' end->0"},
      {"(\"1\", \"=== END ===\", /, /, /)", "'1' '=== END ===' / / / end->0"},
      {"(2x, i3,\ta2)", "2>I3 A2 end->0"},         // lower case, tabs as blanks
      {"(2(1X, I1, I2))", "2( 1>I1 I2 ) end->0"},  // two fields: no single step
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render(ParsedFormat(c.notation)), c.steps) << c.notation;
  }
}

// A constant is built by the compiler into the same steps as a parse at run
// time, and holds nothing but them.
constexpr FormatProgram<"(2X, I4, 3(1X, A2), /, 2(I1, \"|\"))"> kMixed;
static_assert(kMixed.steps().count == 8);
static_assert(kMixed.steps().steps[7].kind == FormatStep::Kind::End);

TEST(FormatProgram, ConstantsAndRunTimeParsesAgree) {
  const ParsedFormat p("(2X, I4, 3(1X, A2), /, 2(I1, \"|\"))");
  ASSERT_EQ(p.steps().count, kMixed.steps().count);
  EXPECT_TRUE(
      std::equal(p.steps().all().begin(), p.steps().all().end(), kMixed.steps().all().begin()));
  EXPECT_EQ(p.steps().reach, kMixed.steps().reach);
  EXPECT_EQ(render(kMixed), "2>I4 3*1>A2~1 / 2( I1 '|' ) end->3");
}

// The columns one record can take: every field and skip, groups with all
// their passes.
TEST(FormatProgram, ReachCountsEveryColumnOfOneWalk) {
  struct Case {
    const char* notation;
    std::uint32_t reach;
  };
  const Case cases[] = {
      {"(I4, 10I7, I6)", 80},      {"(2A3)", 6},
      {"(1X, I7, 9(2X, A4))", 62}, {"(/, \"ab\", /)", 0},
      {"(2(1X, 3(I2)), /)", 14},   {"(65535(65535(65535X)))", 0xffffffffu},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParsedFormat(c.notation).steps().reach, c.reach) << c.notation;
}

TEST(FormatProgram, MalformedNotationIsRefused) {
  const char* bad[] = {
      "I4",    "(I4",   "(I0)",     "(0I4)",    "(I)",   "(I4 I4)",
      "(Q4)",  "(q4)",  "(~4)",     "(\"open)", "(I4,)", "((((((((((I4))))))))))",
      "(I4))", "(,I4)", "(I65536)", "(I4) x",   "",      "(2)",
      "(2",
  };
  for (const char* n : bad) {
    EXPECT_THROW(ParsedFormat{n}, std::invalid_argument) << n;
  }
  // Seven groups inside the program's own list are the most.
  EXPECT_NO_THROW(ParsedFormat(std::string(8, '(') + "I4" + std::string(8, ')')));
  EXPECT_THROW(ParsedFormat(std::string(9, '(') + "I4" + std::string(9, ')')),
               std::invalid_argument);
  // Places in a program are 16 bits: one longer is refused, however blank.
  EXPECT_NO_THROW(ParsedFormat("(I4" + std::string(65531, ' ') + ")"));
  EXPECT_THROW(ParsedFormat("(I4" + std::string(65532, ' ') + ")"), std::invalid_argument);
}

}  // namespace
