// `dbdump`: the compiled database "mv.dat" (the game's tables and the values
// of its variables, read from four unformatted records) and the sections of
// its console report, in the order they print. The variables are described
// once, in the table below: the read, the listing's statements, the JSON
// document and its schema all follow it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "recio/types.h"

namespace dbdump {

using recio::i16;
using recio::i32;

// The unit of "mv.dat", open while its records are read, and the unit of the
// scratch file "temp", through which the text store's link values are turned
// into text; it stays open to the end of the run.
inline constexpr recio::UnitNumber dataUnit = 1;
inline constexpr recio::UnitNumber scratchUnit = 3;

// Words in the text store: 846 rows of 25.
inline constexpr i32 storeWords = 21150;
inline constexpr i32 rowWords = 25;
inline constexpr i32 storeRows = storeWords / rowWords;

// What a variable's values are: two- or four-byte integers, or words of four
// characters.
enum class Type : std::uint8_t { I16, I32, Word };

struct Variable {
  std::string_view name;  // as the listing's labels and the document spell it
  Type type;
  std::uint16_t count;  // values, element 1 first; a scalar has one
  std::uint8_t record;  // the record of "mv.dat" that holds it
};

// Records 2 to 4 of "mv.dat", variable by variable in the order of the
// record. (Record 1 is a block of 58 bytes that is read and never shown.)
// clang-format off
inline constexpr auto variables = [] {
  using enum Type;
  return std::to_array<Variable>({
    {"abbnum", I16, 1, 2},
    {"axe", I16, 1, 2},
    {"back", I16, 1, 2},
    {"batter", I16, 1, 2},
    {"bear", I16, 1, 2},
    {"bird", I16, 1, 2},
    {"bonus", I16, 1, 2},
    {"bottle", I16, 1, 2},
    {"cage", I16, 1, 2},
    {"cave", I16, 1, 2},
    {"chain", I16, 1, 2},
    {"chasm", I16, 1, 2},
    {"chest", I16, 1, 2},
    {"chloc", I16, 1, 2},
    {"chloc2", I16, 1, 2},
    {"clam", I16, 1, 2},
    {"clock1", I16, 1, 2},
    {"clock2", I16, 1, 2},
    {"closed", I16, 1, 2},
    {"closng", I16, 1, 2},
    {"coins", I16, 1, 2},
    {"daltlc", I16, 1, 2},
    {"detail", I16, 1, 2},
    {"dflag", I16, 1, 2},
    {"dkill", I16, 1, 2},
    {"dloc", I16, 6, 2},
    {"door", I16, 1, 2},
    {"dprssn", I16, 1, 2},
    {"dragon", I16, 1, 2},
    {"dseen", I16, 6, 2},
    {"dwarf", I16, 1, 2},
    {"eggs", I16, 1, 2},
    {"emrald", I16, 1, 2},
    {"entrnc", I16, 1, 2},
    {"find", I16, 1, 2},
    {"fissur", I16, 1, 2},
    {"foobar", I16, 1, 2},
    {"food", I16, 1, 2},
    {"gaveup", I16, 1, 2},
    {"grate", I16, 1, 2},
    {"invent", I16, 1, 3},
    {"iwest", I16, 1, 3},
    {"keys", I16, 1, 3},
    {"knfloc", I16, 1, 3},
    {"knife", I16, 1, 3},
    {"lamp", I16, 1, 3},
    {"lmwarn", I16, 1, 3},
    {"lock", I16, 1, 3},
    {"look", I16, 1, 3},
    {"magzin", I16, 1, 3},
    {"maxdie", I16, 1, 3},
    {"maxtrs", I16, 1, 3},
    {"messag", I16, 1, 3},
    {"mirror", I16, 1, 3},
    {"nugget", I16, 1, 3},
    {"null", I16, 1, 3},
    {"numdie", I16, 1, 3},
    {"oil", I16, 1, 3},
    {"oyster", I16, 1, 3},
    {"panic", I16, 1, 3},
    {"pearl", I16, 1, 3},
    {"pillow", I16, 1, 3},
    {"plant", I16, 1, 3},
    {"plant2", I16, 1, 3},
    {"pyram", I16, 1, 3},
    {"rod", I16, 1, 3},
    {"rod2", I16, 1, 3},
    {"rug", I16, 1, 3},
    {"saved", I16, 1, 3},
    {"say", I16, 1, 3},
    {"scorng", I16, 1, 3},
    {"snake", I16, 1, 3},
    {"spices", I16, 1, 3},
    {"steps", I16, 1, 3},
    {"tablet", I16, 1, 3},
    {"tally", I16, 1, 3},
    {"tally2", I16, 1, 3},
    {"throw", I16, 1, 3},
    {"tridnt", I16, 1, 3},
    {"troll", I16, 1, 3},
    {"troll2", I16, 1, 3},
    {"turns", I16, 1, 3},
    {"vase", I16, 1, 3},
    {"vend", I16, 1, 3},
    {"water", I16, 1, 3},
    {"tabsiz", I16, 1, 3},
    {"blklin", I16, 1, 3},
    {"oldloc", I16, 1, 3},
    {"fixed", I16, 100, 3},
    {"linuse", I32, 1, 4},
    {"trvs", I16, 1, 4},
    {"tabndx", I16, 1, 4},
    {"obj", I16, 1, 4},
    {"verb", I16, 1, 4},
    {"clsses", I16, 1, 4},
    {"hntmax", I16, 1, 4},
    {"loc", I16, 1, 4},
    {"newloc", I32, 1, 4},
    {"k", I16, 1, 4},
    {"j", I16, 1, 4},
    {"stext", I16, 150, 4},
    {"ltext", I16, 150, 4},
    {"ptext", I16, 100, 4},
    {"rtext", I16, 205, 4},
    {"ctext", I16, 12, 4},
    {"cval", I16, 12, 4},
    {"key", I16, 150, 4},
    {"travel", I32, 745, 4},
    {"ktab", I16, 295, 4},
    {"plac", I16, 100, 4},
    {"fixd", I16, 100, 4},
    {"actspk", I16, 35, 4},
    {"cond", I16, 150, 4},
    {"hints", I16, 80, 4},
    {"place", I16, 100, 4},
    {"prop", I16, 100, 4},
    {"link", I16, 200, 4},
    {"abb", I16, 150, 4},
    {"atloc", I16, 150, 4},
    {"holdng", I16, 1, 4},
    {"hinted", I16, 20, 4},
    {"hintlc", I16, 20, 4},
    {"kk", I32, 1, 4},
    {"i", I16, 1, 4},
    {"itk", I32, 20, 4},
    {"atab", Word, 295, 4},
    {"lines", I16, storeWords, 4},
  });
}();
// clang-format on

// The two variables that the listing and the document show in sections of
// their own: the travel table and the text store.
inline constexpr std::string_view travelName = "travel";
inline constexpr std::string_view storeName = "lines";
constexpr bool shownApart(const Variable& v) {
  return v.name == travelName || v.name == storeName;
}

// The values of all variables of one type.
constexpr std::size_t valuesOf(Type t) {
  std::size_t n = 0;
  for (const Variable& v : variables) n += v.type == t ? v.count : 0;
  return n;
}

// Where each variable's values start among the values of its type.
inline constexpr auto starts = [] {
  std::array<std::size_t, variables.size()> s{};
  std::array<std::size_t, 3> next{};
  for (std::size_t i = 0; i < variables.size(); ++i) {
    std::size_t& n = next[static_cast<std::size_t>(variables[i].type)];
    s[i] = n;
    n += variables[i].count;
  }
  return s;
}();

// The table holds each record's variables one after another, records 2 to
// 4 in order.
static_assert([] {
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Variable& v = variables[i];
    if (v.count == 0 || v.record < 2 || v.record > 4) return false;
    if (i > 0 && v.record < variables[i - 1].record) return false;
  }
  return true;
}());

// The variables of one record: a run of the table, [first, end).
struct Run {
  std::size_t first;
  std::size_t end;
};
constexpr Run recordRun(int record) {
  Run r{0, 0};
  while (r.first < variables.size() && variables[r.first].record < record) ++r.first;
  r.end = r.first;
  while (r.end < variables.size() && variables[r.end].record == record) ++r.end;
  return r;
}

// The index of the variable of that name; a name that no variable has fails
// the build.
[[noreturn]] void noVariableOfThatName();
consteval std::size_t variable(std::string_view name) {
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (variables[i].name == name) return i;
  }
  noVariableOfThatName();
}

// The type of variable V's values.
template <std::size_t V>
using ValueOf =
    std::conditional_t<variables[V].type == Type::I16, i16,
                       std::conditional_t<variables[V].type == Type::I32, i32, recio::Text<4>>>;

// The values of every variable, each type's one after another in the
// table's order, and the block of record 1.
struct CompiledDatabase {
  recio::Text<58> block;
  std::array<i16, valuesOf(Type::I16)> i16s;
  std::array<i32, valuesOf(Type::I32)> i32s;
  std::array<recio::Text<4>, valuesOf(Type::Word)> words;

  template <Type T>
  auto& all() {
    if constexpr (T == Type::I16) {
      return i16s;
    } else if constexpr (T == Type::I32) {
      return i32s;
    } else {
      return words;
    }
  }
  template <Type T>
  const auto& all() const {
    return const_cast<CompiledDatabase*>(this)->all<T>();
  }
};

// The values of variable V (its index in the table), as many as it has.
template <std::size_t V>
std::span<ValueOf<V>, variables[V].count> values(CompiledDatabase& db) {
  return std::span<ValueOf<V>, variables[V].count>(db.all<variables[V].type>().data() + starts[V],
                                                   variables[V].count);
}
template <std::size_t V>
std::span<const ValueOf<V>, variables[V].count> values(const CompiledDatabase& db) {
  return std::span<const ValueOf<V>, variables[V].count>(
      db.all<variables[V].type>().data() + starts[V], variables[V].count);
}

// The travel table and the text store, positions 1 to 21150 at indexes 0 to
// 21149.
inline auto travelTable(const CompiledDatabase& db) {
  return values<variable(travelName)>(db);
}
inline auto textStore(const CompiledDatabase& db) {
  return values<variable(storeName)>(db);
}
static_assert(variables[variable(storeName)].count == storeWords);

// Reads the four records of "mv.dat" from unit 1 into the database, variable
// by variable. Any failure ends the run.
void readDatabase(CompiledDatabase& db);

// The travel table, five entries to a row, each row ending with the position
// of its last entry.
void listTravel(const CompiledDatabase& db);

// The text store, 25 words to a row, with the chain of link words drawn over
// the text; every link value is turned into text on unit 3.
void listTextStore(const CompiledDatabase& db);

// Every other variable under a label that spells its name.
void listVariables(const CompiledDatabase& db);

// The closing banner.
void writeBanner();

// Writes the database as one JSON document on standard output, in place of
// the listing: the travel table, the text store's rows with the visits of
// its link chain, and every other variable by name.
void writeDocument(const CompiledDatabase& db);

// One whole run: reads the database, lists it on the console.
void run();

}  // namespace dbdump
