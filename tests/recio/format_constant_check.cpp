// Compiled, not run, by the FormatConstant tests: program constants and
// statements whose items fit them build, planned or walked; a malformed
// notation (MALFORMED), an item too few or too many (FEWER_ITEMS,
// MORE_ITEMS) or an item that its field does not serve stops the build,
// whether the statement is planned (TEXT_FOR_NUMBER, NUMBER_FOR_TEXT,
// READ_TEXT_FOR_NUMBER, READ_NUMBER_FOR_TEXT) or walked: a span of a length
// known only at run time (WALKED_TEXT_FOR_NUMBER, WALKED_READ_NUMBER_FOR_TEXT,
// WALKED_TEXT_AFTER_REVERSION) or more pieces than a plan holds
// (LONG_TEXT_FOR_NUMBER).
#include <array>
#include <span>

#include "recio/format.h"

#ifdef MALFORMED
constexpr recio::FormatProgram<"(I4, 2X A4)"> program;
#else
constexpr recio::FormatProgram<"(I4, 2X, A4)"> program;
#endif
// Rows of numbers, reverted to for as many as there are.
constexpr recio::FormatProgram<"(/, /, (1X, 10I8))"> rows;
// A number, then texts, reverted to for as many as there are.
constexpr recio::FormatProgram<"(I4, (2X, A4))"> numberedWords;
constexpr recio::FormatProgram<"(2A4)"> cells;
// More pieces than a plan holds.
constexpr recio::FormatProgram<"(70I2)"> wide;

static_assert(program.steps().count > 0);

using recio::i16;
using recio::i32;
using recio::Text;

void statements(i32 n, const Text<4>& t, std::span<const i32> some, std::span<const Text<4>> words,
                const std::array<i16, 70>& many, const std::array<i16, 69>& fewer, i32& in,
                Text<4>& word, std::span<i32> into, std::span<Text<4>> wordsIn) {
  (void)n, (void)t, (void)some, (void)words, (void)many, (void)fewer, (void)in, (void)word,
      (void)into, (void)wordsIn;
#if defined(FEWER_ITEMS)
  recio::formattedWrite(recio::console, program, n);
#elif defined(MORE_ITEMS)
  recio::formattedWrite(recio::console, program, n, t, n);
#elif defined(TEXT_FOR_NUMBER)
  recio::formattedWrite(recio::console, program, t, t);
#elif defined(NUMBER_FOR_TEXT)
  recio::formattedWrite(recio::console, program, n, n);
#elif defined(READ_TEXT_FOR_NUMBER)
  recio::formattedRead(1, program, word, word);
#elif defined(READ_NUMBER_FOR_TEXT)
  recio::formattedRead(1, program, in, in);
#elif defined(WALKED_TEXT_FOR_NUMBER)
  recio::formattedWrite(recio::console, rows, words);
#elif defined(WALKED_READ_NUMBER_FOR_TEXT)
  recio::formattedRead(1, cells, into);
#elif defined(WALKED_TEXT_AFTER_REVERSION)
  // The second text would come under I4 when the program starts again.
  recio::formattedWrite(recio::console, program, n, words);
#elif defined(LONG_TEXT_FOR_NUMBER)
  recio::formattedWrite(recio::console, wide, fewer, std::array<Text<2>, 1>{});
#else
  recio::formattedWrite(recio::console, program, n, t);
  recio::formattedRead(1, program, in, word);
  recio::formattedWrite(recio::console, rows, some);
  recio::formattedWrite(recio::console, numberedWords, n, words);
  recio::formattedRead(1, cells, wordsIn);
  recio::formattedRead(1, numberedWords, in, wordsIn);
  recio::formattedWrite(recio::console, wide, many);
#endif
}
