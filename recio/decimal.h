// The character work that the editors (format_editors.h) and the JSON
// writer share: the one writer of decimal digits, and the tests that look at
// eight bytes of a text at a time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "recio/types.h"

namespace recio {

// ---------------------------------------------------------------------------
// Decimal digits.

// Two decimal digits for each value below 100.
inline constexpr std::array<char, 200> digitPairs = [] {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// How many decimal digits u has (one for 0).
inline std::size_t digitCount(std::uint32_t u) {
  if (u < 100) return u < 10 ? 1 : 2;
  if (u < 10000) return u < 1000 ? 3 : 4;
  if (u < 1000000) return u < 100000 ? 5 : 6;
  if (u < 100000000) return u < 10000000 ? 7 : 8;
  return u < 1000000000 ? 9 : 10;
}

// The n decimal digits of u (n = digitCount(u)), written so that they end
// just before `end`. Digits beyond five come off the end two at a time; the
// rest come from one product: u times 2^32 / 100^k, rounded up, holds u's
// leading digits above bit 32 and the rest as a binary fraction below, which
// each further product by 100 moves up two digits at a time (the rounding
// error stays below one in the last digit pair for these values).
inline void decimalDigits(std::uint32_t u, std::size_t n, char* end) {
  constexpr std::uint64_t low = 0xffffffffu;
  const auto pair = [](char* d, std::uint64_t t) { std::memcpy(d, &digitPairs[2 * (t >> 32)], 2); };
  const auto one = [](char* d, std::uint64_t t) { *d = static_cast<char>('0' + (t >> 32)); };
  for (; n > 5; n -= 2) {
    const std::uint32_t r = u % 100;
    u /= 100;
    end -= 2;
    std::memcpy(end, &digitPairs[2 * r], 2);
  }
  switch (n) {
    case 5: {
      std::uint64_t t = std::uint64_t{u} * 429497;  // 2^32 / 10^4
      one(end - 5, t);
      t = (t & low) * 100;
      pair(end - 4, t);
      pair(end - 2, (t & low) * 100);
      return;
    }
    case 4:
    case 3: {
      const std::uint64_t t = std::uint64_t{u} * 42949673;  // 2^32 / 100
      if (n == 4) {
        pair(end - 4, t);
      } else {
        one(end - 3, t);
      }
      pair(end - 2, (t & low) * 100);
      return;
    }
    case 2:
      std::memcpy(end - 2, &digitPairs[2 * u], 2);
      return;
    default:
      end[-1] = static_cast<char>('0' + u);
  }
}

// The decimal digits of u, written so that they end just before `end`;
// returns the first.
inline char* decimalDigits(std::uint32_t u, char* end) {
  const std::size_t n = digitCount(u);
  decimalDigits(u, n, end);
  return end - n;
}

// 10^0 to 10^10: a magnitude u fits in w columns when u < 10^w, and with a
// minus sign when u < 10^(w - 1).
inline constexpr std::array<std::uint64_t, 11> powersOfTen = [] {
  std::array<std::uint64_t, 11> t{};
  std::uint64_t p = 1;
  for (std::uint64_t& e : t) {
    e = p;
    p *= 10;
  }
  return t;
}();

// The most characters of an i32 in decimal: a sign and ten digits.
inline constexpr std::size_t decimalRoom = 11;

// The value in decimal from p on, a minus sign first when it is negative;
// returns the end.
inline char* putDecimal(char* p, i32 value) {
  auto u = static_cast<std::uint32_t>(value);
  if (value < 0) {
    *p++ = '-';
    u = 0u - u;
  }
  const std::size_t n = digitCount(u);
  decimalDigits(u, n, p + n);
  return p + n;
}

// ---------------------------------------------------------------------------
// Eight bytes at a time: each test gives the high bit of every byte of a
// word that it finds. A borrow or carry out of a byte that is found can set
// the bit of the byte above it too, so the lowest bit set is always a true one, and
// "none found" is exact.

namespace detail {

constexpr std::uint64_t wordOnes = 0x0101010101010101u;
constexpr std::uint64_t wordHighs = wordOnes * 0x80;

inline std::uint64_t loadWord(const char* q) {
  std::uint64_t x;
  std::memcpy(&x, q, 8);
  return x;
}
// The bytes of x below c (at most 0x80).
constexpr std::uint64_t wordBelow(std::uint64_t x, unsigned char c) {
  return (x - wordOnes * c) & ~x & wordHighs;
}
// The bytes of x that are c.
constexpr std::uint64_t wordEqual(std::uint64_t x, char c) {
  const std::uint64_t v = x ^ (wordOnes * static_cast<unsigned char>(c));
  return (v - wordOnes) & ~v & wordHighs;
}
// The bytes of x outside lo to hi (lo <= hi < 0x80).
constexpr std::uint64_t wordOutside(std::uint64_t x, unsigned char lo, unsigned char hi) {
  return ((x - wordOnes * lo) | (x + wordOnes * (0x7F - hi)) | x) & wordHighs;
}
// Nonzero when some byte of x is below a blank.
constexpr std::uint64_t wordControls(std::uint64_t x) {
  return wordBelow(x, ' ');
}
// The bytes of x that are a CR or LF.
constexpr std::uint64_t wordLineEnds(std::uint64_t x) {
  return wordEqual(x, '\n') | wordEqual(x, '\r');
}

}  // namespace detail

}  // namespace recio
