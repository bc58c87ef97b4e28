// Copies and blank fills of the few bytes that one field or record takes,
// done in place: a call of the library's memcpy costs more than the bytes of
// a short field. Longer runs still go to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace recio {

// At most 16 bytes.
inline void copyShort(char* d, const char* s, std::size_t n) {
  if (n >= 8) {
    std::uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else if (n > 0) {
    char a = s[0], b = s[n / 2], c = s[n - 1];
    d[0] = a;
    d[n / 2] = b;
    d[n - 1] = c;
  }
}

inline void copyBytes(char* d, const char* s, std::size_t n) {
  if (n > 16) {
    std::memcpy(d, s, n);
  } else {
    copyShort(d, s, n);
  }
}

inline void fillBlanks(char* d, std::size_t n) {
  constexpr std::uint64_t blanks = 0x2020202020202020u;
  if (n > 16) {
    std::memset(d, ' ', n);
  } else if (n >= 8) {
    std::memcpy(d, &blanks, 8);
    std::memcpy(d + n - 8, &blanks, 8);
  } else if (n >= 4) {
    std::memcpy(d, &blanks, 4);
    std::memcpy(d + n - 4, &blanks, 4);
  } else if (n > 0) {
    d[0] = ' ';
    d[n / 2] = ' ';
    d[n - 1] = ' ';
  }
}

}  // namespace recio
