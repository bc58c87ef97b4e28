// A read statement takes the caller's own modifiable objects: a read into a
// temporary or a constant does not compile, while a write takes either.
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "recio/format.h"
#include "recio/unformatted.h"

namespace {

using namespace recio;

constexpr FormatProgram<"(I6)"> kNumber;

template <class T>
concept FormattedReadable = requires(T&& t) {
  formattedRead(1, kNumber, static_cast<T&&>(t));
};
template <class T>
concept UnformattedReadable = requires(T&& t) {
  unformattedRead(1, static_cast<T&&>(t));
};
template <class T>
concept FormattedWritable = requires(T&& t) {
  formattedWrite(1, kNumber, static_cast<T&&>(t));
};

template <class T>
constexpr bool readable = FormattedReadable<T>&& UnformattedReadable<T>;
template <class T>
constexpr bool unreadable = !FormattedReadable<T> && !UnformattedReadable<T>;

// Lvalues of every kind of item.
static_assert(readable<i16&> && readable<i32&> && readable<Text<4>&>);
static_assert(readable<std::array<i16, 3>&> && readable<std::array<Text<3>, 2>&>);
static_assert(readable<std::span<i32>&>);
// Temporaries and constants.
static_assert(unreadable<i32> && unreadable<i16> && unreadable<Text<4>>);
static_assert(unreadable<std::array<i16, 3>> && unreadable<std::span<i32>>);
static_assert(unreadable<const i32&> && unreadable<const std::array<i16, 3>&>);
static_assert(unreadable<std::span<const i32>&>);
// Writes take values of any kind.
static_assert(FormattedWritable<i32> && FormattedWritable<const i16&> &&
              FormattedWritable<std::span<const i32>>);

}  // namespace
