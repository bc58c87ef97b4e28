// savedump as the tests know it, worked out from the save record's layout
// and the listing's order alone, and shared by the whole-program tests, the
// document checks and the fuzz targets: the record's fields by byte offset,
// and what the program should print for a record, line by line by plain
// padding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace savedump_oracle {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t recordBytes = 2726;

struct Field {
  std::string_view name;
  std::size_t offset;
  std::size_t size;  // 2 for i16, 4 for i32
  std::size_t count;
};

// The save record's fields in record order.
inline constexpr std::array<Field, 49> fields{{
    {"place", 0, 2, 100},    {"prop", 200, 2, 100},   {"link", 400, 2, 200},
    {"abb", 800, 2, 150},    {"cond", 1100, 2, 150},  {"atloc", 1400, 2, 150},
    {"fixd", 1700, 2, 100},  {"plac", 1900, 2, 100},  {"hinted", 2100, 2, 20},
    {"hintlc", 2140, 2, 20}, {"dseen", 2180, 2, 6},   {"dloc", 2192, 2, 6},
    {"sv13", 2204, 2, 6},    {"fixed", 2216, 2, 100}, {"hints", 2416, 2, 80},
    {"sv16", 2576, 2, 1},    {"sv17", 2578, 2, 1},    {"sv18", 2580, 2, 1},
    {"sv19", 2582, 2, 1},    {"sv20", 2584, 2, 1},    {"sv21", 2586, 2, 1},
    {"sv22", 2588, 2, 1},    {"sv23", 2590, 2, 1},    {"sv24", 2592, 2, 1},
    {"sv25", 2594, 2, 1},    {"sv26", 2596, 2, 1},    {"sv27", 2598, 2, 1},
    {"sv28", 2600, 2, 1},    {"sv29", 2602, 2, 1},    {"sv30", 2604, 2, 1},
    {"sv31", 2606, 2, 1},    {"sv32", 2608, 2, 1},    {"sv33", 2610, 2, 1},
    {"sv34", 2612, 2, 1},    {"sv35", 2614, 2, 1},    {"sv36", 2616, 2, 1},
    {"sv37", 2618, 2, 1},    {"sv38", 2620, 4, 1},    {"sv39", 2624, 2, 1},
    {"sv40", 2626, 2, 1},    {"sv41", 2628, 2, 1},    {"sv42", 2630, 2, 1},
    {"itk", 2632, 4, 20},    {"sv44", 2712, 2, 1},    {"sv45", 2714, 4, 1},
    {"sv46", 2718, 2, 1},    {"sv47", 2720, 2, 1},    {"sv48", 2722, 2, 1},
    {"sv49", 2724, 2, 1},
}};

// Field numbers, counted from 1, in the order the listing prints them.
inline constexpr std::array<int, 49> listingOrder{
    4,  24, 6,  41, 30, 32, 33, 35, 49, 5,  23, 18, 28, 12, 11, 40, 7,
    14, 29, 9,  10, 15, 27, 44, 43, 21, 45, 22, 20, 3,  31, 39, 25, 38,
    26, 36, 13, 46, 47, 34, 8,  1,  2,  42, 16, 17, 19, 37, 48,
};

constexpr bool fieldsFollowOneAnother() {
  std::size_t at = 0;
  for (const Field& f : fields) {
    if (f.offset != at) return false;
    at += f.size * f.count;
  }
  return at == recordBytes;
}
static_assert(fieldsFollowOneAnother(), "the fields fill the record without gaps");

const Field& field(std::string_view name);

// Stores element `element` (counted from 1) of the named field, little-endian.
void put(Bytes& record, std::string_view name, std::size_t element, std::int32_t value);

// A record in which every value names its field and element: element j of
// field k holds k * 100 + j, negated when j is even (k * 10000000 + j for
// i32 fields), apart from the values that the caller puts afterwards.
Bytes numberedRecord();

// The listing's lines, without their line ends: for each field in listing
// order, two empty lines and then its value lines, each value element
// (counted from 1) of its field as `value` gives it.
std::vector<std::string> listingLines(
    const std::function<std::int32_t(const Field& f, std::size_t element)>& value);
// The same for the values of a record.
std::vector<std::string> listingLines(const Bytes& record);
// The bytes on standard output for these lines: each ended by CR LF.
std::string listingBytes(const std::vector<std::string>& lines);

// The bytes on standard output: the lines, each ended by CR LF.
std::string listingBytes(const Bytes& record);

// Where the named field's first value line stands in listingLines.
std::size_t firstValueLine(std::string_view name);

}  // namespace savedump_oracle
