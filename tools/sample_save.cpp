// examples/morvaine.sv: an invented saved game whose save record holds varied
// values (negatives, zeros and the extremes of both integer types) and a few
// bytes more than the 2726 that the listing reads, then the end mark.
#include <cstdint>
#include <limits>

#include "recio/unformatted_writer.h"
#include "tools/samples.h"

namespace samples {
namespace {

using std::int16_t;
using std::int32_t;

constexpr int16_t i16Min = std::numeric_limits<int16_t>::min();
constexpr int16_t i16Max = std::numeric_limits<int16_t>::max();
constexpr int32_t i32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t i32Max = std::numeric_limits<int32_t>::max();

// Appends elements 1 to n of an i16 array, element i given by value(i).
template <class F>
void i16Array(recio::Payload& p, int n, F value) {
  for (int i = 1; i <= n; ++i) p.i16(static_cast<int16_t>(value(i)));
}

}  // namespace

Bytes sampleSave() {
  recio::Payload p;
  // place: objects scattered over locations 1 to 140; carried ones at -1.
  i16Array(p, 100, [](int i) { return i % 9 == 0 ? -1 : (i * 37) % 140 + 1; });
  // prop: states -1 to 3.
  i16Array(p, 100, [](int i) { return i % 5 - 1; });
  // link: a chain through the objects, 0 ending it.
  i16Array(p, 200, [](int i) { return i % 7 == 0 ? 0 : (i * 53) % 201; });
  // abb: 3 and -1 first, then visit counts.
  i16Array(p, 150, [](int i) { return i == 1 ? 3 : i == 2 ? -1 : i % 6; });
  // cond: flag words, the last two the extremes of an i16.
  i16Array(p, 150, [](int i) {
    return i == 149 ? i16Min : i == 150 ? i16Max : (i * 1021) % 4096 - 1024;
  });
  // atloc: the first object at each location.
  i16Array(p, 150, [](int i) { return i % 4 == 0 ? 0 : (i * 11) % 100 + 1; });
  // fixd, plac, hinted, hintlc, dseen, dloc, sv13.
  i16Array(p, 100, [](int i) { return i % 10 == 0 ? -1 : 0; });
  i16Array(p, 100, [](int i) { return (i * 29) % 140; });
  i16Array(p, 20, [](int i) { return i % 3 == 0 ? 1 : 0; });
  i16Array(p, 20, [](int i) { return i * 4 - 30; });
  i16Array(p, 6, [](int i) { return i % 2; });
  i16Array(p, 6, [](int i) { return 18 + i * 9; });
  i16Array(p, 6, [](int i) { return -i; });
  // fixed, hints.
  i16Array(p, 100, [](int i) { return i % 25 == 0 ? -1 : i % 13; });
  i16Array(p, 80, [](int i) { return (i * 7919) % 30000 - 15000; });
  // sv16 to sv37, sv38, sv39 to sv42.
  const int16_t sv16to37[] = {1, 0,    -1, 30,     i16Max, 12, 350, -7,   4,  100, 2,
                              0, 1234, 99, i16Min, -100,   5,  0,   -999, 64, 7,   32000};
  for (int16_t v : sv16to37) p.i16(v);
  p.i32(i32Max);
  for (int16_t v : {15, -2, 8, 3}) p.i16(v);
  // itk: 100000 first, then the extremes and mixed values.
  const int32_t itk[20] = {100000, i32Min,    i32Max,  -1, 0, 65536, -65536, 40000, -40000,  7,
                           1,      123456789, -987654, 0,  0, 32768, -32769, 2,     1000000, -3};
  for (int32_t v : itk) p.i32(v);
  // sv44, sv45, sv46 to sv49.
  p.i16(-12);
  p.i32(-70000);
  for (int16_t v : {1, -32767, 42, 10}) p.i16(v);
  // What a later version of the game might append; the listing skips it.
  p.text("invented sample save, turn 417");
  recio::UnformattedFile f;
  f.header().record(p).end();
  return Bytes(f.bytes().begin(), f.bytes().end());
}

}  // namespace samples
