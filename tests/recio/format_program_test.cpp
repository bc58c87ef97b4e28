// A format program is parsed once into descriptors with its groups matched
// and its reversion point found; malformed notation is refused.
#include "recio/format_program.h"

#include <gtest/gtest.h>

namespace {

using recio::FormatOp;
using recio::FormatProgram;

// Constant programs are parsed by the compiler.
constexpr FormatProgram kHeader{"(/, /, 1X, I4, 2X, A72)"};
static_assert(kHeader.size() == 6);
static_assert(kHeader.reversion() == 0);

TEST(FormatProgram, ReversionPointIsTheLastTopLevelGroup) {
  struct Case {
    const char* notation;
    FormatOp::Kind atReversion;
    unsigned passes;
  };
  const Case cases[] = {
      {"(/, /, (1X, 10I8))", FormatOp::Kind::Open, 1},
      {"(\" fixed\", /, /, 10(10I8, /), /, /)", FormatOp::Kind::Open, 10},
      {"(I4, 10I7, I6)", FormatOp::Kind::Int, 1},
      {"(2(I4), 3(1X, 2(A4)), I2)", FormatOp::Kind::Open, 3},
  };
  for (const Case& c : cases) {
    FormatProgram p(c.notation);
    const FormatOp& op = p.op(p.reversion());
    EXPECT_EQ(op.kind, c.atReversion) << c.notation;
    EXPECT_EQ(op.repeat, c.passes) << c.notation;
  }
}

TEST(FormatProgram, LiteralsKeepTheirCharacters) {
  FormatProgram p("(\"1travel\", /, /)");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p.literal(p.op(0)), "1travel");
  EXPECT_FALSE(p.hasData());
}

TEST(FormatProgram, MalformedNotationIsRefused) {
  const char* bad[] = {
      "I4",      "(I4",   "(I0)",     "(0I4)", "(I)",
      "(I4 I4)", "(Q4)",  "(\"open)", "(I4,)", "((((((((((I4))))))))))",
      "(I4))",   "(,I4)",
  };
  for (const char* n : bad) {
    EXPECT_THROW(FormatProgram{n}, std::invalid_argument) << n;
  }
}

}  // namespace
