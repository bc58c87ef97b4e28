// Formatted reads of arbitrary record bytes with one of the layouts that
// maplist reads, chosen by the input's first byte: every read takes exactly
// one record, so a file of n records gives n good reads and then the
// end-of-file failure, unless a number field fails first; texts and plain
// decimal numbers must come back as the columns hold them. After the first byte, an input may start
// with a block prefix (sandbox.h), so that records straddle the end of a read block.
#include <algorithm>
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
constexpr recio::FormatProgram<"(I4, 10I7)"> kTravel;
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

// What one read stored: the numbers in field order and the text, if any.
struct Values {
  std::array<i32, 11> numbers{};
  std::array<char, 72> text{};
};

// One read with the layout's own items, as maplist declares them.
void readOnce(std::size_t layout, Values& v) {
  switch (layout) {
    case 0: {
      Text<59> t;
      recio::formattedRead(1, kHeader, t);
      std::copy(t.begin(), t.end(), v.text.begin());
      break;
    }
    case 1:
      recio::formattedRead(1, kSection, v.numbers[0]);
      break;
    case 2: {
      Text<72> t;
      recio::formattedRead(1, kDescription, v.numbers[0], t);
      v.text = t;
      break;
    }
    case 3:
      recio::formattedRead(1, kTravel, v.numbers);
      break;
    default: {
      Text<4> t;
      recio::formattedRead(1, kWord, v.numbers[0], t);
      std::copy(t.begin(), t.end(), v.text.begin());
      break;
    }
  }
}

// The records of the file: up to each line feed, and a last line without one.
FUZZ_UNTRACED std::vector<std::string_view> records(std::string_view file) {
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
FUZZ_UNTRACED void checkRead(const Layout& layout, std::string_view record, const Values& got) {
  std::string_view seen = record.substr(0, record.find('\r'));
  std::size_t pos = 0, ni = 0;
  for (const Field& f : layout.fields) {
    if (!f.isInt) {
      // The columns there are, then blanks up to the width.
      std::string_view cols = seen.substr(std::min(pos, seen.size()), f.width);
      pos += cols.size();
      bool same = std::equal(cols.begin(), cols.end(), got.text.begin()) &&
                  std::all_of(got.text.begin() + static_cast<std::ptrdiff_t>(cols.size()),
                              got.text.begin() + static_cast<std::ptrdiff_t>(f.width),
                              [](char c) { return c == ' '; });
      FUZZ_CHECK(same, record);
      continue;
    }
    bool plain = true, negative = false, any = false;
    std::int64_t magnitude = 0;
    for (std::size_t i = 0; i < f.width && pos < seen.size(); ++i) {
      char c = seen[pos++];
      if (c == ',') break;
      if (c == ' ' || c == '\t') continue;
      bool sign = (c == '+' || c == '-') && !any;
      if (sign) {
        negative = c == '-';
      } else if (c < '0' || c > '9') {
        plain = false;
      } else {
        magnitude = magnitude * 10 + (c - '0');
      }
      any = true;
    }
    i32 value = got.numbers[ni++];
    if (!plain) continue;
    FUZZ_CHECK(value == (negative ? -magnitude : magnitude), record);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the layout; the rest is the file.
  if (size == 0) return 0;
  static fuzz::Sandbox box;
  const std::size_t k = data[0] % layouts().size();
  const std::string bytes = fuzz::withBlockPrefix(std::span(data + 1, size - 1), fuzz::blankLines);
  const std::string_view file = bytes;
  const std::vector<std::string_view> lines = records(file);
  // Each good read is checked as it comes, against the record it took.
  std::size_t good = 0;
  fuzz::Outcome o = box.runOn("in", file, [&] {
    recio::openUnit(1, "in");
    for (Values v;; ++good) {
      readOnce(k, v);
      FUZZ_CHECK(good < lines.size(), "a good read after the last record");
      checkRead(layouts()[k], lines[good], v);
    }
  });
  // Reading on to the end always fails, with one report for the file.
  FUZZ_CHECK(o.status == 1, o.err);
  auto rep = fuzz::lastReport(o.err);
  FUZZ_CHECK(rep && rep->statement == "READ" && rep->file == "in", o.err);
  FUZZ_CHECK(o.err.rfind("\r\nrun-time error F", 0) == 0, o.err);
  if (rep->number == 6501) {
    FUZZ_CHECK(good == lines.size(), o.err);
  } else {
    FUZZ_CHECK(layouts()[k].fields[0].isInt, o.err);
    FUZZ_CHECK(
        rep->number == 6100 || rep->number == 6101 || rep->number == 6302 || rep->number == 6303,
        o.err);
  }
  FUZZ_CHECK(box.holds("in", file), "the input file changed");
  FUZZ_CHECK(box.count() == 1, "a file appeared");
  return 0;
}
