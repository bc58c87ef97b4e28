// Records read alike wherever the unit's read blocks cut them: a record that
// crosses a block boundary at any of its bytes, its carriage return or its
// line feed gives the same values as one that lies whole in a block.
#include <gtest/gtest.h>

#include "recio/file_unit.h"
#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

constexpr FormatProgram<"(A1)"> kPad;
constexpr FormatProgram<"(I4, A4)"> kNumberAndWord;
constexpr FormatProgram<"(I4)"> kNumber;

TEST(ReadBlock, RecordsAcrossABlockBoundaryReadAlike) {
  const std::string tail = "  12ab\r9\n  34cdef\r\n -7\n  5";
  for (std::size_t shift = 0; shift <= 20; ++shift) {
    SCOPED_TRACE(shift);
    TempDir dir;
    std::string pad(FileUnit::readBlock - shift - 2, 'x');
    dir.write("in", pad + "\r\n" + tail);
    Text<1> first{};
    Text<4> w1{}, w2{};
    i32 a = 0, b = 0, c = 0, d = 0;
    auto r = runInProcess(dir, [&] {
      openUnit(1, "in");
      formattedRead(1, kPad, first);
      formattedRead(1, kNumberAndWord, a, w1);
      formattedRead(1, kNumberAndWord, b, w2);
      formattedRead(1, kNumber, c);
      formattedRead(1, kNumber, d);
      formattedRead(1, kNumber, d);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\r\nrun-time error F6501: READ(in)\r\n- end of file\r\n");
    EXPECT_EQ(first[0], 'x');
    EXPECT_EQ(a, 12);
    EXPECT_EQ(std::string(w1.data(), 4), "ab  ");
    EXPECT_EQ(b, 34);
    EXPECT_EQ(std::string(w2.data(), 4), "cdef");
    EXPECT_EQ(c, -7);
    EXPECT_EQ(d, 5);
  }
}

}  // namespace
