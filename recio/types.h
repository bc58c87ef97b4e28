// The value types that records carry: two- and four-byte signed integers and
// fixed-length blank-padded texts, and the item that lends one of them (or an
// array of them) to a read or write statement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace recio {

using i16 = std::int16_t;
using i32 = std::int32_t;

// A text of L 8-bit characters: blank-padded, no terminator.
template <std::size_t L>
using Text = std::array<char, L>;

// Fills a text from a string literal, completing it with blanks.
template <std::size_t L, std::size_t N>
constexpr Text<L> text(const char (&s)[N]) {
  static_assert(N - 1 <= L, "literal longer than the text");
  Text<L> t{};
  for (std::size_t i = 0; i < L; ++i) t[i] = i < N - 1 ? s[i] : ' ';
  return t;
}

// One item of a statement: a scalar or an array of i16, i32 or texts of one
// length. Items only borrow the caller's storage for the length of one
// statement; a write never changes it.
struct Item {
  enum class Kind : std::uint8_t { I16, I32, Text };

  void* data;
  std::uint32_t count;    // elements; 0 transfers nothing
  std::uint32_t textLen;  // characters per element, for Kind::Text
  Kind kind;

  constexpr Item(const i16& v) : Item(Kind::I16, &v, 1, 0) {}
  constexpr Item(const i32& v) : Item(Kind::I32, &v, 1, 0) {}
  constexpr Item(std::span<const i16> v) : Item(Kind::I16, v.data(), v.size(), 0) {}
  constexpr Item(std::span<const i32> v) : Item(Kind::I32, v.data(), v.size(), 0) {}
  template <std::size_t N>
  constexpr Item(const std::array<i16, N>& v) : Item(Kind::I16, v.data(), N, 0) {}
  template <std::size_t N>
  constexpr Item(const std::array<i32, N>& v) : Item(Kind::I32, v.data(), N, 0) {}
  template <std::size_t L>
  constexpr Item(const Text<L>& t) : Item(Kind::Text, t.data(), 1, L) {}
  template <std::size_t L, std::size_t N>
  constexpr Item(std::span<const Text<L>, N> t) : Item(Kind::Text, t.data(), t.size(), L) {}
  template <std::size_t L, std::size_t N>
  constexpr Item(const std::array<Text<L>, N>& t) : Item(Kind::Text, t.data(), N, L) {}

  // Bytes that one element occupies in memory and in an unformatted record.
  constexpr std::size_t elementSize() const {
    return kind == Kind::I16 ? 2 : kind == Kind::I32 ? 4 : textLen;
  }
  constexpr std::size_t byteSize() const { return elementSize() * count; }

 protected:
  constexpr Item(Kind k, const void* p, std::size_t n, std::size_t len)
      : data(const_cast<void*>(p)),
        count(static_cast<std::uint32_t>(n)),
        textLen(static_cast<std::uint32_t>(len)),
        kind(k) {}
};

// An item that a read fills. It binds only to modifiable storage, and the
// read statements take their items as lvalues, so a read into a temporary or
// a constant does not compile.
struct ReadItem : Item {
  constexpr ReadItem(i16& v) : Item(Kind::I16, &v, 1, 0) {}
  constexpr ReadItem(i32& v) : Item(Kind::I32, &v, 1, 0) {}
  constexpr ReadItem(std::span<i16> v) : Item(Kind::I16, v.data(), v.size(), 0) {}
  constexpr ReadItem(std::span<i32> v) : Item(Kind::I32, v.data(), v.size(), 0) {}
  template <std::size_t N>
  constexpr ReadItem(std::array<i16, N>& v) : Item(Kind::I16, v.data(), N, 0) {}
  template <std::size_t N>
  constexpr ReadItem(std::array<i32, N>& v) : Item(Kind::I32, v.data(), N, 0) {}
  template <std::size_t L>
  constexpr ReadItem(Text<L>& t) : Item(Kind::Text, t.data(), 1, L) {}
  template <std::size_t L, std::size_t N>
  constexpr ReadItem(std::span<Text<L>, N> t) : Item(Kind::Text, t.data(), t.size(), L) {}
  template <std::size_t L, std::size_t N>
  constexpr ReadItem(std::array<Text<L>, N>& t) : Item(Kind::Text, t.data(), N, L) {}
};

static_assert(sizeof(std::array<Text<3>, 25>) == 75, "texts in an array must be contiguous");

}  // namespace recio

namespace recio {

// A unit number: a small positive integer for a file, or the console `*`.
using UnitNumber = int;
inline constexpr UnitNumber console = -1;

// How a unit's records are kept: as lines of characters, or as the bytes of
// their values.
enum class Form : std::uint8_t { Formatted, Unformatted };

}  // namespace recio
