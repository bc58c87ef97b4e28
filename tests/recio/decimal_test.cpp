// The character work that the editors and the JSON writer share: decimal
// digits exactly as the library's conversion gives them, and the eight-byte
// tests, which find every byte they look for and never miss the lowest one.
#include "recio/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using recio::i32;

std::string decimal(i32 v) {
  char buf[recio::decimalRoom];
  return std::string(buf, recio::putDecimal(buf, v));
}

TEST(Decimal, NumbersAreTheLibrarysDigits) {
  std::vector<i32> values;
  for (i32 v = -250000; v <= 250000; ++v) values.push_back(v);
  for (i32 p = 10; p < 1000000000; p *= 10) {
    for (i32 d = -3; d <= 3; ++d) {
      values.push_back(p + d);
      values.push_back(-(p + d));
    }
  }
  for (i32 v : {std::numeric_limits<i32>::min(), std::numeric_limits<i32>::min() + 1,
                std::numeric_limits<i32>::max(), 1999999999, -2000000000, 1000000000}) {
    values.push_back(v);
  }
  for (i32 v : values) {
    char want[16];
    const std::string expected(want, std::to_chars(want, want + sizeof want, v).ptr);
    ASSERT_EQ(decimal(v), expected) << v;
    const auto u = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    ASSERT_EQ(recio::digitCount(u), expected.size() - (v < 0 ? 1 : 0)) << v;
  }
}

// Each test against a plain look at the bytes, for every byte value at each
// of the eight places of a word whose other bytes are plain letters or the
// byte itself: "none found" is exact, and the lowest byte found is a true
// one.
TEST(Decimal, EightByteTestsFindTheirBytes) {
  using namespace recio::detail;
  struct Case {
    const char* name;
    std::uint64_t (*test)(std::uint64_t);
    bool (*is)(unsigned char);
  };
  const Case cases[] = {
      {"below a blank", [](std::uint64_t x) { return wordControls(x); },
       [](unsigned char c) { return c < 0x20; }},
      {"CR or LF", [](std::uint64_t x) { return wordLineEnds(x); },
       [](unsigned char c) { return c == '\r' || c == '\n'; }},
      {"a quote", [](std::uint64_t x) { return wordEqual(x, '"'); },
       [](unsigned char c) { return c == '"'; }},
      {"outside blank to tilde", [](std::uint64_t x) { return wordOutside(x, 0x20, 0x7E); },
       [](unsigned char c) { return c < 0x20 || c > 0x7E; }},
  };
  for (const Case& t : cases) {
    for (int c = 0; c < 256; ++c) {
      for (const int fill : {int{'a'}, c}) {
        for (std::size_t at = 0; at < 8; ++at) {
          unsigned char bytes[8];
          std::memset(bytes, fill, 8);
          bytes[at] = static_cast<unsigned char>(c);
          char word[8];
          std::memcpy(word, bytes, 8);
          const std::uint64_t found = t.test(loadWord(word));
          std::size_t lowest = 8;
          for (std::size_t k = 8; k-- > 0;) {
            if (t.is(bytes[k])) lowest = k;
          }
          ASSERT_EQ(found == 0, lowest == 8) << t.name << ": byte " << c << " at " << at;
          if (found != 0 && std::endian::native == std::endian::little) {
            ASSERT_EQ(static_cast<std::size_t>(std::countr_zero(found)) / 8, lowest)
                << t.name << ": byte " << c << " at " << at;
          }
        }
      }
    }
  }
}

}  // namespace
