// Compiled, not run, by two tests: a program constant builds, and one whose
// notation is malformed (MALFORMED_PROGRAM) stops the build.
#include "recio/format_program.h"

#ifdef MALFORMED_PROGRAM
constexpr recio::FormatProgram<"(I4, 2X A4)"> program;
#else
constexpr recio::FormatProgram<"(I4, 2X, A4)"> program;
#endif

static_assert(program.steps().count > 0);
