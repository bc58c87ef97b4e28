// Writes the invented worst-case inputs of the benchmarks into a folder, one
// subfolder per run, each holding the file its program reads:
//   make_bench_inputs <folder>
//     maplist/morvdat.asc     140 long and 140 short descriptions, 749 travel
//                             rows of nine words each, 100 vocabulary words
//     savedump/morvaine.sv    a save record of wide values
//     dbdump-chain/mv.dat     a text store whose link chain visits all 21150
//                             words in order, so 21150 conversions through "temp"
//     dbdump-short/mv.dat     the same database with the chain ending at position 1
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "recio/unformatted_writer.h"

namespace {

using std::int16_t;
using std::int32_t;

// A fixed sequence of pseudo-random numbers, so every run writes the same bytes.
class Numbers {
 public:
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_;
  }
  // Mostly wide values of both signs, so that the editing writes many digits.
  int16_t i16() { return static_cast<int16_t>(next() >> 16); }
  int32_t i32() { return static_cast<int32_t>(next()); }

 private:
  std::uint32_t state_ = 12345;
};

// One field of a record layout: `count` elements of `width` bytes (2 or 4).
struct Field {
  int width;
  int count;
};

void fill(recio::Payload& p, Numbers& n, std::initializer_list<Field> fields) {
  for (Field f : fields) {
    for (int k = 0; k < f.count; ++k) {
      if (f.width == 2) {
        p.i16(n.i16());
      } else {
        p.i32(n.i32());
      }
    }
  }
}

constexpr int storeWords = 21150;

// The compiled database. With a full chain, word p links to p + 1 (the sign
// alternating, so both markers are drawn) and the last word ends the chain;
// otherwise the first word ends it.
recio::UnformattedFile database(bool fullChain) {
  Numbers n;
  recio::Payload block;
  block.zeros(58);
  recio::Payload r2;
  fill(r2, n, {{2, 50}});
  recio::Payload r3;
  fill(r3, n, {{2, 148}});
  recio::Payload r4;
  // linuse to j, then stext to hintlc (travel among them), kk, i, itk.
  fill(r4, n, {{4, 1},   {2, 7},  {4, 1},   {2, 2},   {2, 150}, {2, 150}, {2, 100}, {2, 205},
               {2, 12},  {2, 12}, {2, 150}, {4, 745}, {2, 295}, {2, 100}, {2, 100}, {2, 35},
               {2, 150}, {2, 80}, {2, 100}, {2, 100}, {2, 200}, {2, 150}, {2, 150}, {2, 1},
               {2, 20},  {2, 20}, {4, 1},   {2, 1},   {4, 20}});
  for (int k = 0; k < 295; ++k) {
    char word[4];
    for (char& c : word) c = static_cast<char>('A' + n.next() % 26);
    r4.text(std::string_view(word, 4));
  }
  for (int p = 1; p <= storeWords; ++p) {
    int v = p + 1;
    if (p == storeWords) v = -1;
    if (p % 2 == 0 && v != -1) v = -v;
    if (!fullChain && p == 1) v = -1;
    r4.i16(static_cast<int16_t>(v));
  }
  recio::UnformattedFile f;
  f.header().record(block).record(r2).record(r3).record(r4).end();
  return f;
}

// The save record: 1319 i16 and 22 i32 values in the record's field order.
recio::UnformattedFile saveFile() {
  Numbers n;
  recio::Payload p;
  fill(p, n, {{2, 100}, {2, 100}, {2, 200}, {2, 150}, {2, 150}, {2, 150}, {2, 100}, {2, 100},
              {2, 20},  {2, 20},  {2, 6},   {2, 6},   {2, 6},   {2, 100}, {2, 80},  {2, 22},
              {4, 1},   {2, 4},   {4, 20},  {2, 1},   {4, 1},   {2, 4}});
  recio::UnformattedFile f;
  f.header().record(p).end();
  return f;
}

// A text line: the number right-aligned in columns 1 to 4, then the text.
std::string numbered(int number, const std::string& text) {
  char head[16];
  std::snprintf(head, sizeof head, "%4d", number);
  return head + text + "\r\n";
}

// A description of exactly `length` characters.
std::string description(const char* kind, int location, std::size_t length) {
  std::string s = std::string(kind) + " description of location " + std::to_string(location) +
                  ": a passage of invented rock leads on into the dark";
  while (s.size() < length) s += " and on";
  s.resize(length);
  return s;
}

// The text database, in its four sections.
std::string textDatabase() {
  constexpr int locations = 140;
  constexpr int rows = 749;
  Numbers n;
  std::string t = "INVENTED BENCHMARK DATABASE, WORST CASE OF EVERY SECTION\r\n";
  t += numbered(1, "");
  for (int l = 1; l <= locations; ++l) t += numbered(l, description("Long", l, 72));
  t += numbered(-1, "");
  t += numbered(2, "");
  for (int l = 1; l <= locations; ++l) t += numbered(l, description("Short", l, 40));
  t += numbered(-1, "");
  t += numbered(3, "");
  // Rows in runs of five or six per location, every location in turn.
  for (int r = 0; r < rows; ++r) {
    char row[96];
    int at = std::snprintf(row, sizeof row, "%4d%7d", 1 + r * locations / rows,
                           static_cast<int>(n.next() % 1999999) - 999999);
    for (int w = 0; w < 9; ++w) {
      at += std::snprintf(row + at, sizeof row - at, "%7d", static_cast<int>(n.next() % 100) + 1);
    }
    std::snprintf(row + at, sizeof row - at, "%6d\r\n", r);
    t += row;
  }
  t += numbered(-1, "");
  t += numbered(4, "");
  for (int w = 1; w <= 100; ++w) {
    std::string word(4, ' ');
    for (char& c : word) c = static_cast<char>('A' + n.next() % 26);
    t += numbered(w, word);
  }
  t += numbered(1000, "STOP");
  return t;
}

bool writeFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::filesystem::create_directories(path.parent_path());
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

bool writeFile(const std::filesystem::path& path, const recio::UnformattedFile& f) {
  return writeFile(path, f.bytes().data(), f.bytes().size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bench_inputs <folder>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string text = textDatabase();
  bool ok = writeFile(dir / "maplist" / "morvdat.asc", text.data(), text.size()) &&
            writeFile(dir / "savedump" / "morvaine.sv", saveFile()) &&
            writeFile(dir / "dbdump-chain" / "mv.dat", database(true)) &&
            writeFile(dir / "dbdump-short" / "mv.dat", database(false));
  if (!ok) {
    std::fprintf(stderr, "make_bench_inputs: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
