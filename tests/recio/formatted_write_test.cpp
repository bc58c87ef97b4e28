// Output editing and format control: I and A fields, pending blanks,
// reversion, the end-of-items rule, CR LF on files and carriage control on
// the console.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "recio/console.h"
#include "recio/format.h"
#include "recio/format_editors.h"
#include "recio/units.h"
#include "tests/support/in_process.h"
#include "tests/support/parsed_format.h"

namespace {

using namespace recio;
using testing_support::runInProcess;
using testing_support::TempDir;

// The records one write leaves in a file, as the file's bytes.
std::string fileRecords(const char* notation, const std::function<void(const FormatSteps&)>& w) {
  TempDir dir;
  ParsedFormat p(notation);
  auto r = runInProcess(dir, [&] {
    openUnit(3, "out");
    w(p);
  });
  EXPECT_EQ(r.status, 0);
  return dir.read("out").value_or("<missing>");
}

std::vector<i32> oneTo(int n) {
  std::vector<i32> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 1);
  return v;
}

std::string row(int from, int to, int width) {
  std::string s;
  for (int v = from; v <= to; ++v) {
    std::string d = std::to_string(v);
    s += std::string(static_cast<std::size_t>(width) - d.size(), ' ') + d;
  }
  return s;
}

TEST(FormattedWrite, IntegerEditing) {
  struct Case {
    const char* notation;
    i32 value;
    std::string record;
  };
  const Case cases[] = {
      {"(I4)", 12, "  12"},
      {"(I4)", -5, "  -5"},
      {"(I6)", 0, "     0"},
      {"(I6)", -32768, "-32768"},
      {"(I4)", 12345, "****"},
      {"(I3)", -123, "***"},
      {"(I4, 3X)", 12, "  12"},
      {"(2X, I2)", 7, "   7"},
      {"(I11)", -2147483647 - 1, "-2147483648"},
      // More than 16 columns of blanks and digits: beyond the common field.
      {"(10X, I8)", 7, std::string(17, ' ') + "7"},
      {"(I20)", -5, std::string(18, ' ') + "-5"},
  };
  for (const Case& c : cases) {
    std::string got =
        fileRecords(c.notation, [&](const FormatSteps& p) { formattedWrite(3, p, c.value); });
    EXPECT_EQ(got, c.record + "\r\n") << c.notation << " " << c.value;
  }
}

// An I field holds a value right-aligned when its digits and sign fit its
// width, and asterisks otherwise: every width against the values on each
// side of each power of ten, both signs, and the ends of both types.
template <class Int>
void checkFieldFit() {
  std::vector<std::int64_t> values = {std::numeric_limits<Int>::min(),
                                      std::numeric_limits<Int>::max()};
  for (std::int64_t p = 1; p <= 10000000000; p *= 10) {
    for (std::int64_t v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (std::size_t w = 1; w <= 12; ++w) {
    for (const std::int64_t v : values) {
      if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) continue;
      const std::string digits = std::to_string(v);
      const std::string want =
          digits.size() <= w ? std::string(w - digits.size(), ' ') + digits : std::string(w, '*');
      using I = FieldEditor<'I'>;
      std::string got(w, ' ');
      const std::size_t lead = fieldLead<I>(w, numberKind<Int>, 0);
      I::put(got.data() + lead, w - lead, static_cast<Int>(v));
      EXPECT_EQ(got, want) << "I" << w << " of " << v;
    }
  }
}

TEST(FormattedWrite, IntegerFieldsHoldWhatFitsAndAsterisksOtherwise) {
  checkFieldFit<i16>();
  checkFieldFit<i32>();
}

// The digits of a value are the library's, for every value that takes the
// short paths (below 100 000) and the values around each power of ten.
TEST(FormattedWrite, DecimalDigitsMatchTheLibrarys) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t v = 0; v < 200000; ++v) values.push_back(v);
  for (std::uint64_t p = 10; p <= 1000000000; p *= 10) {
    for (std::uint64_t v = p - 3; v <= p + 3; ++v) values.push_back(static_cast<std::uint32_t>(v));
  }
  values.push_back(2147483648u);
  values.push_back(4294967295u);
  for (std::uint32_t v : values) {
    char ours[16], theirs[16];
    char* first = decimalDigits(v, ours + sizeof ours);
    const auto r = std::to_chars(theirs, theirs + sizeof theirs, v);
    ASSERT_EQ(std::string(first, ours + sizeof ours), std::string(theirs, r.ptr)) << v;
  }
}

// A wider field has blanks before the text; a narrower one holds the
// text's first characters.
TEST(FormattedWrite, TextEditingRightJustifiesShortTextsAndKeepsTheFirstCharactersOfLongOnes) {
  const Text<4> word = text<4>("UP");
  EXPECT_EQ(fileRecords("(A6)", [&](auto& p) { formattedWrite(3, p, word); }), "  UP  \r\n");
  EXPECT_EQ(fileRecords("(A2)", [&](auto& p) { formattedWrite(3, p, word); }), "UP\r\n");
  EXPECT_EQ(fileRecords("(A3)", [&](auto& p) { formattedWrite(3, p, text<4>("WXYZ")); }),
            "WXY\r\n");
  EXPECT_EQ(fileRecords("(A3, \"|\")", [&](auto& p) { formattedWrite(3, p, word); }), "UP |\r\n");
}

TEST(FormattedWrite, FormatControlAndReversion) {
  struct Case {
    const char* notation;
    int elements;
    std::string records;
  };
  const Case cases[] = {
      {"(/, /, (1X, 10I8))", 12, "\r\n\r\n " + row(1, 10, 8) + "\r\n " + row(11, 12, 8) + "\r\n"},
      {"(/, /, (1X, 10I8))", 10, "\r\n\r\n " + row(1, 10, 8) + "\r\n"},
      {"(/, /, (1X, 10I8))", 1, "\r\n\r\n " + row(1, 1, 8) + "\r\n"},
      {"(5I14, I6)", 12,
       row(1, 5, 14) + row(6, 6, 6) + "\r\n" + row(7, 11, 14) + row(12, 12, 6) + "\r\n"},
      {"(15(10I8, /))", 30,
       row(1, 10, 8) + "\r\n" + row(11, 20, 8) + "\r\n" + row(21, 30, 8) + "\r\n\r\n"},
      {"(\"1travel\", /, /)", 0, "1travel\r\n\r\n\r\n"},
      {"(\" holdng\", I8, /, /)", 1, " holdng       1\r\n\r\n\r\n"},
      {"(\" a\", \"b\", 2I3, \"c\")", 3, " ab  1  2c\r\n ab  3\r\n"},
      // Blanks before an empty literal are not written: nothing follows them.
      {"(I3, 2X, \"\")", 1, "  1\r\n"},
      // A reversion to a group without a field ends the write there.
      {"(I1, 2())", 3, "1\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<i32> v = oneTo(c.elements);
    std::string got = fileRecords(
        c.notation, [&](const FormatSteps& p) { formattedWrite(3, p, std::span<const i32>(v)); });
    EXPECT_EQ(got, c.records) << c.notation << " with " << c.elements;
  }
}

// Console bytes of a sequence of writes from the start of a run.
std::string consoleBytes(const std::function<void()>& writes) {
  TempDir dir;
  auto r = runInProcess(dir, writes);
  EXPECT_EQ(r.status, 0);
  return r.out;
}

TEST(ConsoleWrite, CarriageControlTable) {
  static constexpr FormatProgram<"(A3)"> lit;
  struct Case {
    const char* first;   // record written first ("" for none)
    const char* second;  // record whose spacing is checked
    std::string bytes;
  };
  const Case cases[] = {
      {"", "1ab", "\r\n\f\b \rab\r\n"},
      {"  x", "1ab", " x\r\n\f\b \rab\r\n"},
      {"", "0ab", "\r\nab\r\n"},
      {"  x", "0ab", " x\r\n\r\nab\r\n"},
      {"", "+ab", "\rab\r\n"},
      {"  x", "+ab", " x\rab\r\n"},
      {"", " ab", "ab\r\n"},
      {"  x", " ab", " x\r\nab\r\n"},
      {"", "xab", "ab\r\n"},
      {"  x", "xab", " x\r\nab\r\n"},
  };
  for (const Case& c : cases) {
    std::string got = consoleBytes([&] {
      auto t3 = [](const char* s) {
        Text<3> t;
        for (std::size_t i = 0; i < 3; ++i) t[i] = s[i];
        return t;
      };
      if (*c.first != '\0') formattedWrite(console, lit, t3(c.first));
      formattedWrite(console, lit, t3(c.second));
    });
    EXPECT_EQ(got, c.bytes) << "'" << c.first << "' then '" << c.second << "'";
  }
}

TEST(ConsoleWrite, LocationHeaderAsFirstOutputAndAfterOpenLine) {
  static constexpr FormatProgram<"(/, /, 1X, I4, 2X, A72)"> header;
  const Text<72> desc = text<72>("Ledge over a river.");
  const std::string line = "  12  " + std::string(desc.begin(), desc.end());
  EXPECT_EQ(consoleBytes([&] { formattedWrite(console, header, i32{12}, desc); }),
            "\r\n\r\n" + line + "\r\n");
  static constexpr FormatProgram<"(A2)"> one;
  EXPECT_EQ(consoleBytes([&] {
              formattedWrite(console, one, text<2>(" x"));
              formattedWrite(console, header, i32{12}, desc);
            }),
            "x\r\n\r\n\r\n" + line + "\r\n");
}

TEST(ConsoleWrite, TravelHeaderStartsAPageAndLeavesAnEmptyLineOpen) {
  static constexpr FormatProgram<"(\"1travel\", /, /)"> travel;
  EXPECT_EQ(consoleBytes([] { formattedWrite(console, travel); }), "\r\n\f\b \rtravel\r\n\r\n\r\n");
}

TEST(ConsoleWrite, AFieldFillingItsColumnsLosesItsFirstCharacter) {
  static constexpr FormatProgram<"(I8)"> f;
  EXPECT_EQ(consoleBytes([] { formattedWrite(console, f, i32{-1234567}); }), "1234567\r\n");
  EXPECT_EQ(consoleBytes([] { formattedWrite(console, f, i32{10000000}); }),
            "\r\n\f\b \r0000000\r\n");
}

TEST(ConsoleWrite, OverprintedRecordsFillTheBufferToItsLastByteAndAllReachStandardOutput) {
  // Each record "+a" puts a carriage return and "a" on the console: the
  // buffer is full to its last byte before every 32768th carriage return,
  // and again before the line end that the end of the run puts.
  static constexpr FormatProgram<"(A2)"> over;
  const std::size_t records = Console::capacity;
  std::string want;
  for (std::size_t i = 0; i < records; ++i) want += "\ra";
  want += "\r\n";
  const std::string got = consoleBytes([&] {
    for (std::size_t i = 0; i < records; ++i) formattedWrite(console, over, text<2>("+a"));
  });
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
}

}  // namespace

// Records longer than the writer assembles at once reach a file whole and
// the console with their carriage control taken from the first character.
TEST(FormattedWrite, RecordsLongerThanTheAssemblyLine) {
  Text<250> first;
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<char>('a' + i % 26);
  first[0] = '1';
  const Text<20> second = text<20>("tail of the record");
  const std::string a(first.begin(), first.end()), b(second.begin(), second.end());
  const std::string longLiteral(300, '=');
  // The last item: the number -12345, or the text of its digits when it
  // comes under an A field again.
  const std::string number = std::string(244, ' ') + "-12345";  // in A250
  struct Case {
    std::string notation;
    bool lastIsText;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"(A250, 10X, A20, I8)", false, {a + std::string(10, ' ') + b + "  -12345"}},
      {"(A250, A20, 40X)", true, {a + b, number}},
      {"(A250, 300X, A20)", true, {a + std::string(300, ' ') + b, number}},
      {"(A250, \"" + longLiteral + "\", A3)",
       true,
       {a + longLiteral + "tai", number + longLiteral}},
      {"(3(A250), A2)", true, {a + std::string(230, ' ') + b + number}},
      // A number, and the asterisks of one too wide, two columns before
      // the end of the assembly line.
      {"(A250, A1, 2X, \"a\", I7)", false, {a + "t  a -12345"}},
      {"(A250, A1, 2X, \"a\", I3)", false, {a + "t  a***"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    ParsedFormat p(c.notation);
    auto write = [&](UnitNumber unit) {
      if (c.lastIsText) {
        formattedWrite(unit, p, first, second, text<6>("-12345"));
      } else {
        formattedWrite(unit, p, first, second, i32{-12345});
      }
    };
    TempDir dir;
    auto r = runInProcess(dir, [&] {
      openUnit(3, "out");
      write(3);
      write(console);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file, shown;
    for (const std::string& rec : c.records) {
      file += rec + "\r\n";
      // The first record starts a page ('1'); a blank starts a new line.
      shown += (shown.empty() ? "\r\n\f\b \r" : "\r\n") + rec.substr(1);
    }
    EXPECT_EQ(dir.read("out"), file);
    EXPECT_EQ(r.out, shown + "\r\n");  // the last line is ended with the run
  }
}
