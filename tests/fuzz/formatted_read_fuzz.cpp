// Formatted reads of arbitrary record bytes with each layout that maplist
// reads: every read takes exactly one record, so a file of n records gives n
// good reads and then the end-of-file failure, unless a number field fails
// first; texts and plain decimal numbers must come back as the columns hold
// them. Inputs may start with a block prefix (sandbox.h), so that records
// straddle the end of a read block.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recio/format.h"
#include "recio/units.h"
#include "tests/fuzz/sandbox.h"

namespace {

using recio::i32;
using recio::Text;

constexpr recio::FormatProgram<"(A59)"> kHeader;
constexpr recio::FormatProgram<"(I4)"> kSection;
constexpr recio::FormatProgram<"(I4, A72)"> kDescription;
constexpr recio::FormatProgram<"(I4, 10I7, I6)"> kTravel;
constexpr recio::FormatProgram<"(I4, A4)"> kWord;

// One field of a layout, in the order its columns come.
struct Field {
  bool isInt;
  std::size_t width;
};

struct Layout {
  const recio::FormatSteps* program;
  std::vector<Field> fields;  // the fields that receive an item
};

const std::vector<Layout>& layouts() {
  static const std::vector<Layout> all = {
      {&kHeader.steps(), {{false, 59}}},
      {&kSection.steps(), {{true, 4}}},
      {&kDescription.steps(), {{true, 4}, {false, 72}}},
      {&kTravel.steps(),
       {{true, 4},
        {true, 7},
        {true, 7},
        {true, 7},
        {true, 7},
        {true, 7},
        {true, 7},
        {true, 7},
        {true, 7},
        {true, 7},
        {true, 7}}},
      {&kWord.steps(), {{true, 4}, {false, 4}}},
  };
  return all;
}

// What one read stored: the numbers and the texts, in field order.
struct Values {
  std::vector<i32> numbers;
  std::vector<std::string> texts;
};

// One read with the layout's own items, as maplist declares them.
Values readOnce(std::size_t layout) {
  Values v;
  switch (layout) {
    case 0: {
      Text<59> t;
      recio::formattedRead(1, kHeader, t);
      v.texts.emplace_back(t.begin(), t.end());
      break;
    }
    case 1: {
      i32 n;
      recio::formattedRead(1, kSection, n);
      v.numbers.push_back(n);
      break;
    }
    case 2: {
      i32 n;
      Text<72> t;
      recio::formattedRead(1, kDescription, n, t);
      v.numbers.push_back(n);
      v.texts.emplace_back(t.begin(), t.end());
      break;
    }
    case 3: {
      std::array<i32, 11> row;
      recio::formattedRead(1, kTravel, row);
      v.numbers.assign(row.begin(), row.end());
      break;
    }
    default: {
      i32 n;
      Text<4> t;
      recio::formattedRead(1, kWord, n, t);
      v.numbers.push_back(n);
      v.texts.emplace_back(t.begin(), t.end());
      break;
    }
  }
  return v;
}

// The records of the file: up to each line feed, and a last line without one.
std::vector<std::string_view> records(std::string_view file) {
  std::vector<std::string_view> all;
  while (!file.empty()) {
    std::size_t nl = file.find('\n');
    if (nl == std::string_view::npos) {
      all.push_back(file);
      break;
    }
    all.push_back(file.substr(0, nl));
    file.remove_prefix(nl + 1);
  }
  return all;
}

// Checks one good read against the record's columns: texts exactly, numbers
// wherever the field holds only blanks, tabs, a sign and decimal digits.
void checkRead(const Layout& layout, std::string_view record, const Values& got) {
  std::string_view seen = record.substr(0, record.find('\r'));
  std::size_t pos = 0, ni = 0, ti = 0;
  for (const Field& f : layout.fields) {
    if (!f.isInt) {
      std::string want(seen.substr(std::min(pos, seen.size()), f.width));
      pos += want.size();
      want.resize(f.width, ' ');
      FUZZ_CHECK(got.texts.at(ti++) == want, record);
      continue;
    }
    std::string digits;
    bool plain = true;
    for (std::size_t i = 0; i < f.width && pos < seen.size(); ++i) {
      char c = seen[pos++];
      if (c == ',') break;
      if (c == ' ' || c == '\t') continue;
      bool sign = (c == '+' || c == '-') && digits.empty();
      if (!sign && (c < '0' || c > '9')) plain = false;
      digits += c;
    }
    i32 value = got.numbers.at(ni++);
    if (!plain) continue;
    bool negative = !digits.empty() && digits[0] == '-';
    std::int64_t magnitude = 0;
    for (char c : digits) {
      if (c >= '0' && c <= '9') magnitude = magnitude * 10 + (c - '0');
    }
    FUZZ_CHECK(value == (negative ? -magnitude : magnitude), record);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Sandbox box;
  const std::string bytes = fuzz::withBlockPrefix(std::span(data, size), fuzz::blankLines);
  const std::string_view file = bytes;
  const std::vector<std::string_view> lines = records(file);
  for (std::size_t k = 0; k < layouts().size(); ++k) {
    box.clear();
    box.put("in", file);
    std::vector<Values> got;
    fuzz::Outcome o = box.run([&] {
      recio::openUnit(1, "in");
      for (;;) got.push_back(readOnce(k));
    });
    // Reading on to the end always fails, with one report for the file.
    FUZZ_CHECK(o.status == 1, o.err);
    auto rep = fuzz::lastReport(o.err);
    FUZZ_CHECK(rep && rep->statement == "READ" && rep->file == "in", o.err);
    FUZZ_CHECK(o.err.rfind("\r\nrun-time error F", 0) == 0, o.err);
    FUZZ_CHECK(got.size() <= lines.size(), o.err);
    if (rep->number == 6501) {
      FUZZ_CHECK(got.size() == lines.size(), o.err);
    } else {
      FUZZ_CHECK(layouts()[k].fields[0].isInt, o.err);
      FUZZ_CHECK(
          rep->number == 6100 || rep->number == 6101 || rep->number == 6302 || rep->number == 6303,
          o.err);
    }
    for (std::size_t i = 0; i < got.size(); ++i) checkRead(layouts()[k], lines[i], got[i]);
    FUZZ_CHECK(box.get("in") == std::string(file), "the input file changed");
    FUZZ_CHECK(box.count() == 1, "a file appeared");
  }
  return 0;
}
