// Compiled, not run, by the FormatConstant tests: a program constant and a
// statement whose items fit it build; a malformed notation
// (MALFORMED), an item too few or too many (FEWER_ITEMS,
// MORE_ITEMS) or an item of the wrong kind (TEXT_FOR_NUMBER) stops the build.
#include "recio/format.h"

#ifdef MALFORMED
constexpr recio::FormatProgram<"(I4, 2X A4)"> program;
#else
constexpr recio::FormatProgram<"(I4, 2X, A4)"> program;
#endif

static_assert(program.steps().count > 0);

void statement(recio::i32 n, const recio::Text<4>& t) {
#if defined(FEWER_ITEMS)
  recio::formattedWrite(recio::console, program, n);
  (void)t;
#elif defined(MORE_ITEMS)
  recio::formattedWrite(recio::console, program, n, t, n);
#elif defined(TEXT_FOR_NUMBER)
  recio::formattedWrite(recio::console, program, t, t);
  (void)n;
#else
  recio::formattedWrite(recio::console, program, n, t);
#endif
}
