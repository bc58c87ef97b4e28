// dbdump as the tests know it, worked out from the file's layout and the
// listing's rules alone, and shared by the whole-program tests, the document
// checks and the fuzz targets: the variables of "mv.dat" record by record,
// and the console bytes of a run built record by record (fixed columns,
// carriage control in each record's first character, CR LF line ends) from
// the values of the variables by name, wherever those values come from: a
// test's invented database or a JSON document.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dbdump_oracle {

// ---------------------------------------------------------------------------
// The file.

enum class Type { I16, I32, Text4 };

struct Field {
  std::string_view name;
  Type type;
  int count;
};

// Bytes of one element in the file.
constexpr int elementSize(Type t) {
  return t == Type::I32 ? 4 : t == Type::I16 ? 2 : 4;
}

// The fields of records 2, 3 and 4, in record order; record 1 is a block of
// blockBytes that is never shown.
const std::vector<Field>& recordFields(int record);
inline constexpr int blockBytes = 58;

inline constexpr int storeWords = 21150;

// ---------------------------------------------------------------------------
// The console.

// Records go in, the bytes of standard output come out. The first character
// of a record chooses its spacing; a line is ended only when the next record
// comes or the run ends.
class ConsoleBytes {
 public:
  void record(const std::string& r);
  void records(const std::vector<std::string>& rs) {
    for (const auto& r : rs) record(r);
  }
  std::string finish() const { return lineOpen_ ? out_ + "\r\n" : out_; }

 private:
  std::string out_;
  bool lineOpen_ = false;
};

// An integer right-justified in w columns, or w asterisks when too wide.
std::string field(std::int64_t value, int w);

// ---------------------------------------------------------------------------
// The listing.

// One row of the text store listing: 25 cells of text over 26 of values.
struct StoreRow {
  int rowend;
  std::array<std::string, 25> text;
  std::array<std::string, 26> value;
};

// The row that ends at rowend as it prints when the chain draws nothing in
// it: each word's two bytes (of `bytes`, two to a word, the first byte
// first) and a blank, over a blank value row.
StoreRow plainRow(int rowend, const std::string& bytes);

// Draws a visited link word in the row: the cell is its position's column
// (25 for a multiple of 25); "## " for a negative value, "// " for a
// positive one, the text kept for 0; its six-column value over that cell of
// the value row and the next.
void draw(StoreRow& row, int position, std::int16_t value);

// The travel section, the values five to a row, and the text store header
// with the rows given.
void travelAndStore(ConsoleBytes& c, const std::vector<std::int32_t>& travel,
                    const std::vector<StoreRow>& rows);

// The values of the variables: every integer variable's elements by name,
// and the `atab` entries.
struct Values {
  std::function<std::vector<std::int32_t>(const std::string& name)> ints;
  std::vector<std::string> atab;
};

// The variable listing and the banner.
void variablesAndBanner(ConsoleBytes& c, const Values& v);

// One statement of the variable listing in which each of these variables
// stands under a label of its own name, as the listing's tables do: what
// the listing does with a variable that no label of its names.
void ownLabels(ConsoleBytes& c, const Values& v, const std::vector<std::string>& names);

}  // namespace dbdump_oracle
