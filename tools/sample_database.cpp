// examples/mv.dat: an invented compiled database. Its text store holds
// invented prose with a chain of link words that shows every way the listing
// draws one: links forward in a row, adjacent link words, link words in cell
// 25, jumps over many rows, a link back to a word of an earlier row, and the
// end value -1 late in the store. The variables hold varied values: negatives,
// a value too wide for its columns and values that fill them.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "recio/unformatted_writer.h"
#include "tools/samples.h"

namespace samples {
namespace {

using std::int16_t;
using std::int32_t;

constexpr int storeWords = 21150;

// Appends elements 1 to n of an array, element i given by value(i).
template <class F>
void shorts(recio::Payload& p, int n, F value) {
  for (int i = 1; i <= n; ++i) p.i16(static_cast<int16_t>(value(i)));
}
template <class F>
void longs(recio::Payload& p, int n, F value) {
  for (int i = 1; i <= n; ++i) p.i32(static_cast<int32_t>(value(i)));
}

constexpr std::string_view prose =
    "You stand on the quay at Morvaine. Gulls wheel over the harbour wall and the "
    "tide runs out past the salt flats. A narrow stair climbs between the net "
    "sheds to the chapel of the tides. The ferryman will not cross after dark. "
    "Salt has eaten the lettering on the old customs house. Fog comes in from the "
    "marsh and the bell buoy tolls. Behind the chandlery a door stands ajar; "
    "within, coils of rope hang like vines. The lighthouse keeper keeps a ledger "
    "of every ship that never came home. Eel traps lie stacked along the causeway, "
    "smelling of weed and tar. At low water the sands show the ribs of a wreck. "
    "A brass key hangs from a nail in the harbourmaster's hut. ";

// The chain in the order it is visited, each word with the sign of its value;
// the value names the next word, and the last word holds -1.
struct Visit {
  int position;
  int sign;
};
constexpr std::array<Visit, 37> chain{{
    {1, +1},      // row 1: forward within the row
    {4, -1},      // adjacent link words: 4 then 5
    {5, +1},      //
    {25, +1},     // cell 25: the value's right half in the value row's extra cell
    {63, -1},     // row 3, after a jump over row 2
    {70, +1},     //
    {140, -1},    // row 6, after a jump over rows 4 and 5
    {333, +1},    //
    {357, -1},    // adjacent again, in cells 7 and 8
    {358, -1},    //
    {1000, +1},   // a jump over 25 rows
    {1024, +1},   //
    {2501, -1},   //
    {2777, +1},   //
    {4005, -1},   //
    {4010, +1},   //
    {5555, -1},   //
    {6250, +1},   // cell 25
    {7001, -1},   //
    {7777, +1},   //
    {8260, +1},   // row 331 links back to row 329 ...
    {8205, +1},   // ... whose word holds 8289, two letters, "a "
    {8289, -1},   //
    {9100, +1},   //
    {9999, -1},   //
    {11111, +1},  //
    {12000, -1},  //
    {12345, +1},  //
    {13500, -1},  //
    {14999, +1},  // cells 24 and 25 side by side
    {15000, -1},  //
    {16384, +1},  //
    {17000, -1},  //
    {18250, +1},  //
    {19000, -1},  //
    {19876, +1},  //
    {20111, -1},  // row 805: the end; the rows after it are never listed
}};

void textStore(recio::Payload& p) {
  std::array<int16_t, storeWords + 1> lines{};
  for (int pos = 1; pos <= storeWords; ++pos) {
    std::size_t at = static_cast<std::size_t>(2 * (pos - 1)) % prose.size();
    auto first = static_cast<unsigned char>(prose[at]);
    auto second = static_cast<unsigned char>(prose[(at + 1) % prose.size()]);
    lines[static_cast<std::size_t>(pos)] = static_cast<int16_t>(first | second << 8);
  }
  for (std::size_t v = 0; v < chain.size(); ++v) {
    int value = v + 1 < chain.size() ? chain[v].sign * chain[v + 1].position : -1;
    lines[static_cast<std::size_t>(chain[v].position)] = static_cast<int16_t>(value);
  }
  for (int pos = 1; pos <= storeWords; ++pos) p.i16(lines[static_cast<std::size_t>(pos)]);
}

// The words of the vocabulary, four characters each, blank-padded.
constexpr std::array<std::string_view, 24> words{
    "QUAY", "STAI", "FERR", "BELL", "TIDE", "NETS", "ROPE", "KEY ", "LAMP", "GULL", "HULL", "SAND",
    "NORT", "SOUT", "EAST", "WEST", "UP  ", "DOWN", "OPEN", "SHUT", "TAKE", "DROP", "LOOK", "ROW "};

recio::Payload recordOne() {
  recio::Payload p;
  p.text("invented compiled database for the sample listing, v1  ");
  p.zeros(58 - p.size());
  return p;
}

recio::Payload recordTwo() {
  recio::Payload p;
  // abbnum to dkill: counters, object numbers and flags.
  for (int v : {5,   28,  8, 62, 35, 101, 0,  20, 4,  67, 64, 21, 55,
                140, 100, 9, 30, 50, 0,   -1, 54, 18, 3,  -2, 0}) {
    p.i16(static_cast<int16_t>(v));
  }
  shorts(p, 6, [](int i) { return 19 + i * 8; });  // dloc
  for (int v : {3, -1, 31}) p.i16(static_cast<int16_t>(v));
  shorts(p, 6, [](int i) { return i % 2; });  // dseen
  for (int v : {2, 56, 59, 1, 32000, 17, -32768, 19, 0, 3}) p.i16(static_cast<int16_t>(v));
  return p;
}

recio::Payload recordThree() {
  recio::Payload p;
  // invent to oldloc: 48 scalars, small ones and both ends of an i16.
  shorts(p, 48, [](int i) {
    if (i == 11) return 32767;
    if (i == 30) return -32767;
    return i % 7 == 0 ? -i : (i * 29) % 150;
  });
  shorts(p, 100, [](int i) { return i % 9 == 0 ? -1 : (i * 13) % 141; });  // fixed
  return p;
}

recio::Payload recordFour() {
  recio::Payload p;
  p.i32(-1234567);  // linuse fills its columns: its sign goes to carriage control
  for (int v : {745, 295, 66, 23, 12, 9, 1}) p.i16(static_cast<int16_t>(v));
  p.i32(123456789);                                              // newloc: too wide, asterisks
  p.i16(42);                                                     // k
  p.i16(-7);                                                     // j
  shorts(p, 150, [](int i) { return i * 3 + 1; });               // stext
  shorts(p, 150, [](int i) { return i * 5 - 2; });               // ltext
  shorts(p, 100, [](int i) { return 2000 + i * 11; });           // ptext
  shorts(p, 205, [](int i) { return (i * 97) % 4000 - 9; });     // rtext
  shorts(p, 12, [](int i) { return i * 45; });                   // ctext
  shorts(p, 12, [](int i) { return i * 35 - 105; });             // cval
  shorts(p, 150, [](int i) { return i % 5 == 0 ? 0 : i * 4; });  // key
  longs(p, 745, [](int i) {                                      // travel
    if (i == 5) return std::int64_t{2147483647};
    if (i == 10) return std::int64_t{-2147483647} - 1;
    return std::int64_t{i % 11 == 0 ? -1 : (i % 140 + 1) * 1000 + i % 97};
  });
  shorts(p, 295, [](int i) { return i % 3 * 1000 + i; });       // ktab
  shorts(p, 100, [](int i) { return (i * 17) % 141; });         // plac
  shorts(p, 100, [](int i) { return i % 4 == 0 ? -1 : 0; });    // fixd
  shorts(p, 35, [](int i) { return 24 + i; });                  // actspk
  shorts(p, 150, [](int i) { return i % 6 * 2; });              // cond
  shorts(p, 80, [](int i) { return (i * 131) % 1000 - 500; });  // hints
  shorts(p, 100, [](int i) { return (i * 23) % 141; });         // place
  shorts(p, 100, [](int i) { return i % 3 - 1; });              // prop
  shorts(p, 200, [](int i) { return (i * 37) % 201; });         // link
  shorts(p, 150, [](int i) { return i % 4; });                  // abb
  shorts(p, 150, [](int i) { return (i * 7) % 101; });          // atloc
  p.i16(-1);                                                    // holdng
  shorts(p, 20, [](int i) { return i % 2; });                   // hinted
  shorts(p, 20, [](int i) { return i * 10; });                  // hintlc
  p.i32(100000);                                                // kk
  p.i16(12);                                                    // i
  longs(p, 20, [](int i) {  // itk: each line's first value fills its columns
    if (i == 1) return std::int64_t{98765432};
    if (i == 11) return std::int64_t{-7654321};
    return std::int64_t{i * 1111 - 9000};
  });
  for (std::size_t e = 0; e < 295; ++e) {  // atab
    std::string_view w = words[e % words.size()];
    p.text(w.substr(0, 4));
  }
  textStore(p);
  return p;
}

}  // namespace

Bytes sampleDatabase() {
  const std::array<recio::Payload, 4> records{recordOne(), recordTwo(), recordThree(),
                                              recordFour()};
  constexpr std::array<std::size_t, 4> sizes{58, 100, 296, 51132};
  recio::UnformattedFile f;
  f.header();
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (records[r].size() != sizes[r]) throw std::logic_error("sample record of the wrong size");
    f.record(records[r]);
  }
  f.end();
  return Bytes(f.bytes().begin(), f.bytes().end());
}

}  // namespace samples
