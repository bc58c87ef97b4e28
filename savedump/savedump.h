// `savedump`: the save record, the first record of the save file
// "morvaine.sv", as a table of its 49 fields, its read and its listing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recio/types.h"

namespace savedump {

using recio::i16;
using recio::i32;

// The unit that "morvaine.sv" is read on.
inline constexpr recio::UnitNumber saveUnit = 2;

enum class Type : std::uint8_t { I16, I32 };

// One field of the save record.
struct Field {
  std::string_view name;
  Type type;
  std::uint16_t count;    // values
  std::uint8_t position;  // its place in the record, from 1
};

// The fields in the order of the listing. An unnamed field svNN stands at
// place NN of the record.
inline constexpr std::array<Field, 49> fields{{
    {"abb", Type::I16, 150, 4},   {"sv24", Type::I16, 1, 24},   {"atloc", Type::I16, 150, 6},
    {"sv41", Type::I16, 1, 41},   {"sv30", Type::I16, 1, 30},   {"sv32", Type::I16, 1, 32},
    {"sv33", Type::I16, 1, 33},   {"sv35", Type::I16, 1, 35},   {"sv49", Type::I16, 1, 49},
    {"cond", Type::I16, 150, 5},  {"sv23", Type::I16, 1, 23},   {"sv18", Type::I16, 1, 18},
    {"sv28", Type::I16, 1, 28},   {"dloc", Type::I16, 6, 12},   {"dseen", Type::I16, 6, 11},
    {"sv40", Type::I16, 1, 40},   {"fixd", Type::I16, 100, 7},  {"fixed", Type::I16, 100, 14},
    {"sv29", Type::I16, 1, 29},   {"hinted", Type::I16, 20, 9}, {"hintlc", Type::I16, 20, 10},
    {"hints", Type::I16, 80, 15}, {"sv27", Type::I16, 1, 27},   {"sv44", Type::I16, 1, 44},
    {"itk", Type::I32, 20, 43},   {"sv21", Type::I16, 1, 21},   {"sv45", Type::I32, 1, 45},
    {"sv22", Type::I16, 1, 22},   {"sv20", Type::I16, 1, 20},   {"link", Type::I16, 200, 3},
    {"sv31", Type::I16, 1, 31},   {"sv39", Type::I16, 1, 39},   {"sv25", Type::I16, 1, 25},
    {"sv38", Type::I32, 1, 38},   {"sv26", Type::I16, 1, 26},   {"sv36", Type::I16, 1, 36},
    {"sv13", Type::I16, 6, 13},   {"sv46", Type::I16, 1, 46},   {"sv47", Type::I16, 1, 47},
    {"sv34", Type::I16, 1, 34},   {"plac", Type::I16, 100, 8},  {"place", Type::I16, 100, 1},
    {"prop", Type::I16, 100, 2},  {"sv42", Type::I16, 1, 42},   {"sv16", Type::I16, 1, 16},
    {"sv17", Type::I16, 1, 17},   {"sv19", Type::I16, 1, 19},   {"sv37", Type::I16, 1, 37},
    {"sv48", Type::I16, 1, 48},
}};

// The values of all fields of one type.
constexpr std::size_t valuesOf(Type t) {
  std::size_t n = 0;
  for (const Field& f : fields) n += f.type == t ? f.count : 0;
  return n;
}

static_assert(valuesOf(Type::I16) * 2 + valuesOf(Type::I32) * 4 == 2726,
              "the save record is 2726 bytes");

// Where each field's values start among the values of its type.
inline constexpr std::array<std::uint16_t, fields.size()> starts = [] {
  std::array<std::uint16_t, fields.size()> s{};
  std::uint16_t next[2] = {0, 0};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto& n = next[static_cast<int>(fields[i].type)];
    s[i] = n;
    n = static_cast<std::uint16_t>(n + fields[i].count);
  }
  return s;
}();

// The field at each place of the record, as its index in `fields`; every
// place holds exactly one field.
inline constexpr std::array<std::uint8_t, fields.size()> inRecordOrder = [] {
  std::array<std::uint8_t, fields.size()> order{};
  std::array<bool, fields.size()> taken{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t place = fields[i].position - 1u;
    if (place >= fields.size() || taken[place]) throw "two fields at one place of the record";
    taken[place] = true;
    order[place] = static_cast<std::uint8_t>(i);
  }
  return order;
}();

// The offset of each place of the record, counted from 0, as bytes.
inline constexpr std::array<std::uint16_t, fields.size()> offsets = [] {
  std::array<std::uint16_t, fields.size()> o{};
  std::uint16_t at = 0;
  for (std::size_t place = 0; place < fields.size(); ++place) {
    const Field& f = fields[inRecordOrder[place]];
    o[place] = at;
    at = static_cast<std::uint16_t>(at + f.count * (f.type == Type::I16 ? 2 : 4));
  }
  return o;
}();

static_assert(offsets[37] == 2620 && offsets[42] == 2632 && offsets[44] == 2714,
              "the four-byte fields lie at offsets 2620, 2632 and 2714");

// The values of the save record, each type's fields one after another in
// listing order.
struct SaveRecord {
  std::array<i16, valuesOf(Type::I16)> i16s;
  std::array<i32, valuesOf(Type::I32)> i32s;
};

// Reads the save record from unit 2: one read of the first record, fields in
// record order; a longer record's rest is skipped and later records are
// never looked at. A short or malformed file ends the run.
void readSaveRecord(SaveRecord& rec);

// Writes every field on the console after two empty lines, in listing order:
// i16 fields ten values of 8 columns to a line, i32 fields five of 16.
void listSaveRecord(const SaveRecord& rec);

// Writes the save record as one JSON document on standard output, in place
// of the listing: every field by name, in record order, with its place and
// offset in the record and its values.
void writeDocument(const SaveRecord& rec);

// One whole run: reads the file, lists the record on the console.
void run();

}  // namespace savedump
