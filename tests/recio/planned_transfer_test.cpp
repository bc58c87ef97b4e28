// Planned transfers (a program constant over items whose elements the
// compiler knows) against the walk: each statement of the tables runs once
// through its constant and once through the same notation parsed at run
// time, which always takes the walk, and the two must leave the same
// console bytes, file bytes, values, status and report, whatever the
// program holds: groups, record ends, literals, skips.
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/support/in_process.h"
#include "tests/support/parsed_format.h"

namespace {

using namespace recio;
using testing_support::InProcessResult;
using testing_support::runInProcess;
using testing_support::TempDir;

template <FormatText N, class... Items>
constexpr bool plannedWrite = detail::planned<true, FormatProgram<N>::steps(), Items...>();
template <FormatText N, class... Items>
constexpr bool plannedRead = detail::planned<false, FormatProgram<N>::steps(), Items...>();

struct WriteOutcome {
  InProcessResult run;
  std::string file;
};

// Two writes of the statement to the console (after a record that leaves
// the line open) and two to a file, then the file's bytes.
template <class Program, class... Items>
WriteOutcome writeBoth(const Program& program, const Items&... items) {
  static constexpr FormatProgram<"(A2)"> opener;
  TempDir dir;
  WriteOutcome o;
  o.run = runInProcess(dir, [&] {
    formattedWrite(console, opener, text<2>("ab"));
    formattedWrite(console, program, items...);
    formattedWrite(console, program, items...);
    openUnit(3, "out", Form::Formatted, "UNKNOWN", Role::Scratch);
    formattedWrite(3, program, items...);
    formattedWrite(3, program, items...);
  });
  o.file = dir.read("out").value_or("<missing>");
  return o;
}

template <FormatText N, class... Items>
void expectSameWrite(bool planned, const Items&... items) {
  static constexpr FormatProgram<N> constant;
  const ParsedFormat parsed(N.view());
  EXPECT_EQ((plannedWrite<N, Items...>), planned) << N.view();
  const WriteOutcome a = writeBoth(constant, items...);
  const WriteOutcome b = writeBoth(parsed.steps(), items...);
  EXPECT_EQ(a.run.status, b.run.status) << N.view();
  EXPECT_EQ(a.run.out, b.run.out) << N.view();
  EXPECT_EQ(a.run.err, b.run.err) << N.view();
  EXPECT_EQ(a.file, b.file) << N.view();
}

TEST(PlannedTransfer, WritesMatchTheWalk) {
  const Text<1> one = text<1>("1"), zero = text<1>("0"), plus = text<1>("+");
  const Text<3> abc = text<3>("abc");
  const Text<4> word = text<4>("WXYZ");
  std::array<Text<4>, 9> slots;
  slots.fill(text<4>("EAST"));
  slots[3] = text<4>("N");
  std::array<Text<3>, 26> cells;
  cells.fill(text<3>("-12"));
  std::array<Text<3>, 25> row;
  row.fill(text<3>("ab"));
  const std::array<i16, 3> smalls{-32768, 0, 32767};
  const std::array<i32, 4> wides{-2147483647 - 1, 2147483647, -99, 100};

  const std::array<Text<2>, 3> pairs{text<2>("ab"), text<2>("cd"), text<2>("ef")};
  const std::array<i16, 70> many{};
  const Text<72> desc = text<72>("You are at the end of a cart road.");

  expectSameWrite<"(I6)">(true, i16{-32768});
  expectSameWrite<"(I6)">(true, i16{7});
  expectSameWrite<"(I3)">(true, i32{1000});  // asterisks
  expectSameWrite<"(I2)">(true, i32{-10});   // asterisks for the sign
  expectSameWrite<"(I2)">(true, i32{-9});
  expectSameWrite<"(I12)">(true, i16{-5});  // wider than any value of the kind
  expectSameWrite<"(3I7)">(true, smalls);
  expectSameWrite<"(4I11)">(true, wides);
  expectSameWrite<"(4I10)">(true, wides);  // the lowest value does not fit
  expectSameWrite<"(3I14, I6)">(true, std::span(wides).first<3>(), i32{3});
  expectSameWrite<"(2I7)">(true, std::span(smalls).last<2>());
  expectSameWrite<"(2I7)">(false,
                           std::span<const i16>(smalls).first(2));  // a length known at run time
  expectSameWrite<"(A2)">(true, word);                              // the text's first columns
  expectSameWrite<"(A7)">(true, abc);                               // blanks before it
  expectSameWrite<"(A1, I3)">(true, one, i32{5});                   // carriage control
  expectSameWrite<"(A1, I3)">(true, zero, i32{5});
  expectSameWrite<"(A1, I3)">(true, plus, i32{5});
  expectSameWrite<"(I3, 4X)">(true, i32{1});  // a skip of its own after the last field
  expectSameWrite<"(I3, 2X, I3)">(true, i32{1}, i32{2});
  expectSameWrite<"(1X, I7, 9(2X, A4))">(true, i32{-12}, slots);
  expectSameWrite<"(3X, 25A3, I6)">(true, row, i32{99});
  expectSameWrite<"(1X, 26A3)">(true, cells);
  // Two cells of a row seen as a span of a fixed length.
  expectSameWrite<"(1X, 2A3, I2)">(true, std::span<const Text<3>, 2>(cells.data() + 3, 2), i32{4});
  expectSameWrite<"(I2, 3(1X, A2), 2X)">(true, i32{7}, pairs);
  expectSameWrite<"(2(I3, /), I3)">(true, i32{1}, i32{2}, i32{3});
  expectSameWrite<"(I4, /, I4)">(true, i32{1}, i32{2});
  expectSameWrite<"(/, /, 1X, I4, 2X, A72)">(true, i32{140}, desc);
  expectSameWrite<"(\"x=\", I4)">(true, i32{3});
  expectSameWrite<"(\"\", 2X, I2, \"\")">(true, i32{3});  // empty literals
  expectSameWrite<"(\"1lines\", /, /)">(true);
  expectSameWrite<"(\" a,b\", /, /, 2I8, /, /, \" c\", /, /, I8, /, /)">(true, i16{1}, i16{2},
                                                                         i16{3});
  expectSameWrite<"(26A11)">(false, cells);  // longer than one assembly line
  expectSameWrite<"(70I2)">(false, many);    // too long a statement to plan
}

struct Record {
  i32 a = -1;
  i16 b = -1;
  Text<4> t = text<4>("????");
  std::array<i32, 3> v{-1, -1, -1};
  Text<8> next = text<8>("????????");
  std::array<Text<2>, 2> cells{text<2>("??"), text<2>("??")};
  friend bool operator==(const Record&, const Record&) = default;
};

struct ReadOutcome {
  InProcessResult run;
  Record first;   // the statement's items
  Record second;  // a second statement of the same program
};

// The statement twice on a file holding the bytes, then the next record
// through the walk, which shows where the statement left the file.
template <class Program, class Read>
ReadOutcome readBoth(const std::string& bytes, const Program& program, const Read& read) {
  static const ParsedFormat rest("(A8)");
  TempDir dir;
  dir.write("in", bytes);
  ReadOutcome o;
  o.run = runInProcess(dir, [&] {
    openUnit(1, "in");
    read(1, program, o.first);
    read(1, program, o.second);
    formattedRead(1, rest, o.second.next);
  });
  return o;
}

template <FormatText N, class Read>
void expectSameRead(bool planned, const std::string& bytes, const Read& read) {
  static constexpr FormatProgram<N> constant;
  const ParsedFormat parsed(N.view());
  EXPECT_EQ(read.planned(constant), planned) << N.view();
  const ReadOutcome a = readBoth(bytes, constant, read);
  const ReadOutcome b = readBoth(bytes, parsed.steps(), read);
  const std::string what = std::string(N.view()) + " on \"" + bytes.substr(0, 40) + "\"";
  EXPECT_EQ(a.run.status, b.run.status) << what;
  EXPECT_EQ(a.run.err, b.run.err) << what;
  EXPECT_TRUE(a.first == b.first) << what;
  EXPECT_TRUE(a.second == b.second) << what;
}

// The items that a statement of the read table takes, as the lvalues that
// Items makes of a record: a read through a constant program or a parsed one.
template <class Items>
struct ReadWith {
  template <class P>
  void operator()(UnitNumber u, const P& p, Record& r) const {
    auto items = Items{}(r);
    std::apply([&](auto&... item) { formattedRead(u, p, item...); }, items);
  }
  template <FormatText N>
  bool planned(const FormatProgram<N>&) const {
    using Tuple = decltype(Items{}(std::declval<Record&>()));
    return []<std::size_t... I>(std::index_sequence<I...>) {
      return plannedRead<N, std::tuple_element_t<I, Tuple>...>;
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
  }
};

TEST(PlannedTransfer, ReadsMatchTheWalk) {
  const ReadWith<decltype([](Record& r) { return std::tie(r.a, r.t); })> it;
  const ReadWith<decltype([](Record& r) { return std::tie(r.a, r.b, r.t); })> abt;
  const ReadWith<decltype([](Record& r) { return std::tie(r.b, r.v); })> sa;
  // The same elements, the array seen as a span of a fixed length.
  const ReadWith<decltype([](Record& r) { return std::tuple<i16&, std::span<i32, 3>>(r.b, r.v); })>
      sr;
  // Texts read into a span of a fixed length, as into two cells of a row.
  const ReadWith<decltype(
      [](Record& r) { return std::tuple<i32&, std::span<Text<2>, 2>>(r.a, r.cells); })>
      ic;
  const std::string block(FileUnit::readBlock - 3, ' ');
  const struct {
    const char* bytes;
  } records[] = {
      {"  12WXYZ\r\n 345abcd\r\nnext\r\n"},
      {"  -7AB\n+  3\n"},  // short records, LF only
      {"1 2 QR\r\nS\n"},   // blanks inside a number
      {"\t5, Z\nnext\n"},  // a tab, and a comma ending the field
      {" 1,WXYZab\r\n"},   // a comma in a record that holds every planned column
      {"16#F#x\n"},        // the radix form; a second #
      {"12ab\n"},          // an invalid number
      {"12\rWXYZ\n3\n"},   // a carriage return ends what the fields see
      {"9999999999\n"},    // too large
      {"  12WXYZ"},        // the last line without a line feed
      {""},                // the end of the file
  };
  for (const auto& r : records) {
    expectSameRead<"(I4, A4)">(true, r.bytes, it);
    expectSameRead<"(I2, 1X, A2)">(true, r.bytes, it);     // a narrow text, a lead
    expectSameRead<"(I4, A6)">(true, r.bytes, it);         // the last four of six columns
    expectSameRead<"(I4, /, A4)">(true, r.bytes, it);      // a record end
    expectSameRead<"(\"x\", I4, A4)">(true, r.bytes, it);  // a literal reads nothing
    expectSameRead<"(I11, A4)">(true, r.bytes, it);        // the whole rule for wide fields
    expectSameRead<"(2(I2, 1X), A1)">(true, r.bytes, abt);
    expectSameRead<"(I1, 3I2)">(true, r.bytes, sa);
    expectSameRead<"(I6, 3I2)">(true, r.bytes, sa);  // a value too large for an i16
    expectSameRead<"(I1, 3I2)">(true, r.bytes, sr);
    expectSameRead<"(I4, 2A2)">(true, r.bytes, ic);
    expectSameRead<"(I2, 2A3)">(true, r.bytes, ic);  // the last two of three columns
    expectSameRead<"(I2, /, 3I2)">(true, r.bytes, sa);
    expectSameRead<"(I2, 2(/, I3), 2X, I1)">(true, r.bytes, sa);
    expectSameRead<"(I1, 3I2)">(true, block + "\n" + r.bytes, sa);
  }
  // A record that straddles the read block is gathered.
  expectSameRead<"(I4, A4)">(true, std::string(FileUnit::readBlock - 3, ' ') + "\n  12WXYZ\n", it);
  expectSameRead<"(I4, A4)">(true, block.substr(3) + "\n 4321QRST\n", it);
  expectSameRead<"(I4, A4)">(true, block.substr(5) + "\n 4321QRST\n", it);
}

// The walk refuses what the plan refuses, and at the same field: an item
// that its field does not serve (a number under A, a text under I), written
// or read, fails the build of a constant's statement (the FormatConstant
// tests) and ends the run of one walked at run time. Each row's statement
// goes through the check as the build runs it, which must give the build's
// reason exactly when the run, walking the program parsed at run time, ends
// with the internal-error note. A write leaves the records before the
// refused one and, as it is shorter than the writer's line, nothing of it;
// a read leaves the refused item as it was.
struct Values {
  i32 one = 1;
  i32 two = 2;
  Text<4> word = text<4>("WXYZ");
  std::array<Text<2>, 3> pairs{text<2>("ab"), text<2>("cd"), text<2>("ef")};
  std::array<i32, 3> three{-1, -2, -3};
  // What a read left in the items that it fills.
  std::string read() const {
    std::string s = std::to_string(one) + "," + std::to_string(two) + ",";
    s.append(word.begin(), word.end());
    for (const Text<2>& p : pairs) s.append(p.begin(), p.end());
    for (const i32 v : three) s += "," + std::to_string(v);
    return s;
  }
};

TEST(PlannedTransfer, TheWalkRefusesWhatThePlanRefuses) {
  using Items = std::vector<ReadItem> (*)(Values&);
  const Items numbers = [](Values& v) { return std::vector<ReadItem>{v.one, v.two}; };
  const Items word = [](Values& v) { return std::vector<ReadItem>{v.word}; };
  const Items number = [](Values& v) { return std::vector<ReadItem>{v.one}; };
  const Items numberWord = [](Values& v) { return std::vector<ReadItem>{v.one, v.word}; };
  const Items numberPairs = [](Values& v) { return std::vector<ReadItem>{v.one, v.pairs}; };
  const Items threeNumber = [](Values& v) { return std::vector<ReadItem>{v.three, v.one}; };
  const std::string untouched = Values{}.read();
  const struct {
    const char* notation;
    Items items;
    const char* input;    // a read's file; nullptr for a write
    const char* refusal;  // the build's reason, or nullptr when the items fit
    const char* field;    // the field the run names
    std::string file;     // what a write leaves in a file, or what a read leaves in the items
    std::string console;  // what a write leaves on the console
  } rows[] = {
      {"(A6, I6)", numbers, nullptr, "a field of texts serves a number", "A6 serves a number", "",
       ""},
      {"(I6)", word, nullptr, "a field of numbers serves a text", "I6 serves a text", "", ""},
      {"(\"x=\", I6)", word, nullptr, "a field of numbers serves a text", "I6 serves a text", "",
       ""},
      {"(I4, /, A4)", numbers, nullptr, "a field of texts serves a number", "A4 serves a number",
       "   1\r\n", "  1\r\n"},
      // The third text would come under I2 when the program starts again.
      {"(2X, I2, 1X, A2)", numberPairs, nullptr, "a field of numbers serves a text",
       "I2 serves a text", "   1 ab\r\n", "  1 ab\r\n"},
      {"(I4, 2X, A4)", numberWord, nullptr, nullptr, nullptr, "   1  WXYZ\r\n", "  1  WXYZ\r\n"},
      {"(I4)", word, "ABCD\n", "a field of numbers serves a text", "I4 serves a text", untouched,
       ""},
      {"(A4)", number, "  12\n", "a field of texts serves a number", "A4 serves a number",
       untouched, ""},
      {"(/, 3(1X, A2), I3)", threeNumber, "\n ab cd ef  8\n", "a field of texts serves a number",
       "A2 serves a number", untouched, ""},
      {"(I4, A4)", numberWord, "  12QRST\n", nullptr, nullptr, "12,2,QRSTabcdef,-1,-2,-3", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.notation) + (row.input != nullptr ? " read" : " written"));
    const ParsedFormat program(row.notation);

    // The build's check.
    Values values;
    const std::vector<ReadItem> items = row.items(values);
    std::vector<detail::ItemShape> shapes;
    for (const ReadItem& it : items) {
      shapes.push_back({it.count, it.textLen, it.kind, static_cast<std::uint32_t>(shapes.size())});
    }
    std::string reason;
    try {
      detail::LetterCheck check;
      walkTransfer(program.steps(), std::span<const detail::ItemShape>(shapes), check);
    } catch (const std::invalid_argument& e) {
      reason = e.what();
    }
    EXPECT_EQ(reason, row.refusal != nullptr ? row.refusal : "");

    // The run's.
    const std::string err =
        row.field != nullptr ? std::string("program: internal error: the field ") + row.field + "\n"
                             : "";
    TempDir dir;
    if (row.input != nullptr) {
      dir.write("in", row.input);
      const InProcessResult r = runInProcess(dir, [&] {
        openUnit(1, "in");
        formattedRead(1, program, std::span<const ReadItem>(items));
      });
      EXPECT_EQ(r.status, row.field != nullptr ? 1 : 0);
      EXPECT_EQ(r.err, err);
      EXPECT_EQ(values.read(), row.file);
      continue;
    }
    const std::vector<Item> out(items.begin(), items.end());
    const InProcessResult toFile = runInProcess(dir, [&] {
      openUnit(3, "out");
      formattedWrite(3, program, std::span<const Item>(out));
    });
    EXPECT_EQ(toFile.status, row.field != nullptr ? 1 : 0);
    EXPECT_EQ(toFile.err, err);
    EXPECT_EQ(dir.read("out"), row.file);
    const InProcessResult toConsole =
        runInProcess(dir, [&] { formattedWrite(console, program, std::span<const Item>(out)); });
    EXPECT_EQ(toConsole.status, row.field != nullptr ? 1 : 0);
    EXPECT_EQ(toConsole.err, err);
    EXPECT_EQ(toConsole.out, row.console);
  }
}

}  // namespace
