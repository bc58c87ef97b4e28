// Input editing: I fields (signs, blanks, tabs, commas, radix form and their
// failures), A fields, short records, CR and LF, and the end of the file.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"
#include "tests/support/parsed_format.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

struct ReadOutcome {
  int status;
  std::string err;
  i32 a = -999;
  i32 b = -999;
};

ReadOutcome readTwo(const char* notation, const std::string& fileBytes, bool two) {
  TempDir dir;
  dir.write("in", fileBytes);
  ParsedFormat p(notation);
  ReadOutcome o{};
  o.a = o.b = -999;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "in");
    if (two) {
      formattedRead(1, p, o.a, o.b);
    } else {
      formattedRead(1, p, o.a);
    }
  });
  o.status = r.status;
  o.err = r.err;
  return o;
}

TEST(FormattedRead, IntegerFields) {
  struct Case {
    const char* record;
    i32 value;
  };
  const Case cases[] = {
      {"    \n", 0}, {" -5 \n", -5}, {"1 2 \n", 12},      {"+7\n", 7},    {"-\n", 0},
      {"\n", 0},     {"\t3\t\n", 3}, {"16#F", 15},        {"#ff\n", 255}, {"2#11\n", 3},
      {"- 5\n", -5}, {"12", 12},     {"1234567\n", 1234}, {"36#z\n", 35}, {"-#1\n", -1},
  };
  for (const Case& c : cases) {
    ReadOutcome o = readTwo("(I4)", c.record, false);
    EXPECT_EQ(o.status, 0) << c.record << o.err;
    EXPECT_EQ(o.a, c.value) << '"' << c.record << '"';
  }
}

TEST(FormattedRead, IntegerFieldFailures) {
  struct Case {
    const char* notation;
    const char* record;
    const char* number;
  };
  const Case cases[] = {
      {"(I4)", "12ab\n", "F6101"},         {"(I4)", "1.5\n", "F6101"},
      {"(I4)", "+-1\n", "F6101"},          {"(I4)", "1-\n", "F6101"},
      {"(I11)", "2147483648\n", "F6100"},  {"(I11)", "-2147483648\n", "F6100"},
      {"(I6)", "1#1\n", "F6303"},          {"(I6)", "37#1\n", "F6303"},
      {"(I6)", "2#1#1\n", "F6302"},        {"(I6)", "8#9\n", "F6101"},
      {"(I6)", "16#-F\n", "F6101"},  // a sign goes before the base
      {"(I11)", "16#80000000\n", "F6100"}, {"(I4)", "", "F6501"},
  };
  for (const Case& c : cases) {
    ReadOutcome o = readTwo(c.notation, c.record, false);
    EXPECT_EQ(o.status, 1) << c.record;
    EXPECT_NE(o.err.find(std::string("run-time error ") + c.number + ": READ(in)\r\n- "),
              std::string::npos)
        << c.record << " gave " << o.err;
  }
}

TEST(FormattedRead, I16ElementOutOfRangeIsOverflow) {
  // One element, and the second of a row of fixed columns.
  static constexpr FormatProgram<"(I6)"> one;
  static constexpr FormatProgram<"(2I6)"> row;
  struct Case {
    std::function<void()> read;
    const char* record;
  };
  const Case cases[] = {
      {[] {
         i16 v;
         formattedRead(1, one, v);
       },
       "40000\n"},
      {[] {
         std::array<i16, 2> v;
         formattedRead(1, row, v);
       },
       "     1-40000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    TempDir dir;
    dir.write("in", c.record);
    auto r = runInProcess(dir, [&] {
      openUnit(1, "in");
      c.read();
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\r\nrun-time error F6100: READ(in)\r\n- integer overflow in a number field\r\n");
  }
}

TEST(FormattedRead, CommaEndsAFieldAndCarriageReturnEndsTheRecord) {
  ReadOutcome o = readTwo("(I4, I4)", "12,34\n", true);
  EXPECT_EQ(o.a, 12);
  EXPECT_EQ(o.b, 34);
  o = readTwo("(I4, I4)", "12\r99\n", true);
  EXPECT_EQ(o.a, 12);
  EXPECT_EQ(o.b, 0);
}

TEST(FormattedRead, TextFieldsAndShortRecords) {
  TempDir dir;
  dir.write("in", std::string("  12abc\n    12\nxyzw\x1a\n  -1\n"));
  static constexpr FormatProgram<"(I4, A72)"> desc;
  static constexpr FormatProgram<"(2A3)"> cells;
  static constexpr FormatProgram<"(A6)"> wide;
  static constexpr FormatProgram<"(I4)"> num;
  i32 n = 0;
  Text<72> t{};
  Text<3> c1{}, c2{};
  Text<2> w{};
  i32 last = 0;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "in");
    formattedRead(1, desc, n, t);
    formattedRead(1, cells, c1, c2);
    formattedRead(1, wide, w);
    formattedRead(1, num, last);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(n, 12);
  EXPECT_EQ(std::string(t.begin(), t.end()), "abc" + std::string(69, ' '));
  EXPECT_EQ(std::string(c1.begin(), c1.end()), "   ");
  EXPECT_EQ(std::string(c2.begin(), c2.end()), " 12");
  EXPECT_EQ(std::string(w.begin(), w.end()), "\x1a ");  // A6 into 2: past four, then 2
  EXPECT_EQ(last, -1);
}

TEST(FormattedRead, UnconvertedFieldsAfterTheLastItemAreSkipped) {
  TempDir dir;
  dir.write("in", "   7      8     12     31" + std::string(49, ' ') + "LETTERS\n  -1\n");
  static const ParsedFormat travel(
      "(I4, 10I7, I6)");  // fewer items than fields: a run-time program
  static constexpr FormatProgram<"(I4)"> num;
  std::array<i32, 11> row{};
  i32 next = 0;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "in");
    formattedRead(1, travel, row);
    formattedRead(1, num, next);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(row[0], 7);
  EXPECT_EQ(row[3], 31);
  EXPECT_EQ(row[10], 0);
  EXPECT_EQ(next, -1);
}

// A slash goes on to the next record, and the texts of one item are read
// with the columns between them that the program skips, whether the
// program is a constant or parsed at run time.
TEST(FormattedRead, SlashesAndColumnsBetweenTheElementsOfAnItem) {
  TempDir dir;
  dir.write("in", " ab cd ef\n  7\nskipped\n gh ij kl  8\n");
  static constexpr FormatProgram<"(3(1X, A2), /, I3)"> texts;
  static const ParsedFormat parsed("(/, 3(1X, A2), I3)");
  std::array<Text<2>, 3> t{};
  std::array<Text<2>, 3> u{};
  i32 n = 0;
  i32 m = 0;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "in");
    formattedRead(1, texts, t, n);
    formattedRead(1, parsed, u, m);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  const auto joined = [](const std::array<Text<2>, 3>& a) {
    std::string s;
    for (const Text<2>& e : a) s.append(e.begin(), e.end());
    return s;
  };
  EXPECT_EQ(joined(t), "abcdef");
  EXPECT_EQ(n, 7);
  EXPECT_EQ(joined(u), "ghijkl");
  EXPECT_EQ(m, 8);
}

// The line end is looked for eight and thirty-two bytes at a time over the
// columns a program reaches: records of every length around those strides,
// ended by LF or CR LF, each read by an A field as wide as the program's
// reach and followed by a record that must be read from its start.
TEST(FormattedRead, RecordEndsAroundTheWordsTheLineEndIsSoughtBy) {
  std::string file;
  std::vector<std::string> want;
  std::vector<std::size_t> reaches;
  for (std::size_t reach : {7, 8, 9, 31, 32, 33, 64}) {
    for (std::size_t length : {std::size_t{0}, reach - 1, reach, reach + 1, reach + 40}) {
      std::string record;
      for (std::size_t i = 0; i < length; ++i) record += static_cast<char>('a' + i % 26);
      file += record + (length % 2 == 0 ? "\r\n" : "\n") + "  -1\n";
      record.resize(reach, ' ');  // what the field takes, then the blanks after it
      record.resize(64, ' ');
      want.push_back(record);
      reaches.push_back(reach);
    }
  }
  TempDir dir;
  dir.write("in", file);
  static constexpr FormatProgram<"(I4)"> num;
  std::vector<std::string> got;
  std::size_t wrongNext = 0;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "in");
    for (std::size_t reach : reaches) {
      const ParsedFormat line("(A" + std::to_string(reach) + ")");
      Text<64> t;
      formattedRead(1, line, t);
      got.emplace_back(t.begin(), t.end());
      i32 next = 0;
      formattedRead(1, num, next);
      if (next != -1) ++wrongNext;
    }
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(got, want);
  EXPECT_EQ(wrongNext, 0u);
}

// Records that cross from one read block into the next are read whole, each
// longer than the last one that crossed.
TEST(FormattedRead, LongRecordsAcrossTheReadBlocks) {
  std::string file;
  std::vector<std::string> records;
  for (std::size_t i = 0; file.size() < 4 * 64 * 1024; ++i) {
    std::string r(200 + i, static_cast<char>('a' + i % 26));
    r[0] = '<';
    r.back() = '>';
    records.push_back(r);
    file += r + "\n";
  }
  TempDir dir;
  dir.write("in", file);
  static constexpr FormatProgram<"(A800)"> line;
  std::size_t wrong = 0;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "in");
    for (const std::string& want : records) {
      Text<800> t;
      formattedRead(1, line, t);
      if (std::string(t.begin(), t.begin() + want.size()) != want || t[want.size()] != ' ') {
        ++wrong;
      }
    }
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(wrong, 0u);
}

// A program that reads no column still takes its records, whether the
// window holds many bytes or none: it passes over them, and fails at the end
// of the file like any read, the statement that needed the record and not
// the next one.
TEST(FormattedRead, AProgramThatReadsNoColumnTakesItsRecords) {
  static constexpr FormatProgram<"(/)"> constant;
  static const ParsedFormat parsed("(/)");
  static constexpr FormatProgram<"(A8)"> line;
  const std::string end = "\r\nrun-time error F6501: READ(in)\r\n- end of file\r\n";
  const struct {
    const char* bytes;
    std::string outcome;  // the record read after the statement, or the report
  } cases[] = {
      {"a first line\r\nsecond\r\nthird\r\n", "then third   "},
      {"a\nb\nc\n", "then c       "},
      {"a first line\r\n", end},  // the second record is missing
      {"", end},
  };
  for (const auto& c : cases) {
    for (bool planned : {true, false}) {
      SCOPED_TRACE(std::string(c.bytes) + (planned ? ", a constant" : ", parsed"));
      TempDir dir;
      dir.write("in", c.bytes);
      std::string got;
      auto r = runInProcess(dir, [&] {
        openUnit(1, "in");
        if (planned) {
          formattedRead(1, constant);
        } else {
          formattedRead(1, parsed);
        }
        got = "then ";
        Text<8> t;
        formattedRead(1, line, t);
        got.append(t.begin(), t.end());
      });
      EXPECT_EQ(got + r.err, c.outcome);
    }
  }
}

TEST(FormattedRead, SecondRecordNeededAtEndOfFileFails) {
  TempDir dir;
  dir.write("in", "   1\n");
  static constexpr FormatProgram<"(I4)"> p;
  auto r = runInProcess(dir, [&] {
    openUnit(1, "in");
    i32 a, b;
    formattedRead(1, p, a);
    formattedRead(1, p, b);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\r\nrun-time error F6501: READ(in)\r\n- end of file\r\n");
}

}  // namespace
