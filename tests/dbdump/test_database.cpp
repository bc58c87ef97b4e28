#include "tests/dbdump/test_database.h"

#include <stdexcept>

namespace dbdump_test {

namespace {

using enum Type;

const std::vector<Field> record2{
    {"abbnum", I16, 1}, {"axe", I16, 1},    {"back", I16, 1},   {"batter", I16, 1},
    {"bear", I16, 1},   {"bird", I16, 1},   {"bonus", I16, 1},  {"bottle", I16, 1},
    {"cage", I16, 1},   {"cave", I16, 1},   {"chain", I16, 1},  {"chasm", I16, 1},
    {"chest", I16, 1},  {"chloc", I16, 1},  {"chloc2", I16, 1}, {"clam", I16, 1},
    {"clock1", I16, 1}, {"clock2", I16, 1}, {"closed", I16, 1}, {"closng", I16, 1},
    {"coins", I16, 1},  {"daltlc", I16, 1}, {"detail", I16, 1}, {"dflag", I16, 1},
    {"dkill", I16, 1},  {"dloc", I16, 6},   {"door", I16, 1},   {"dprssn", I16, 1},
    {"dragon", I16, 1}, {"dseen", I16, 6},  {"dwarf", I16, 1},  {"eggs", I16, 1},
    {"emrald", I16, 1}, {"entrnc", I16, 1}, {"find", I16, 1},   {"fissur", I16, 1},
    {"foobar", I16, 1}, {"food", I16, 1},   {"gaveup", I16, 1}, {"grate", I16, 1},
};

const std::vector<Field> record3{
    {"invent", I16, 1},  {"iwest", I16, 1},  {"keys", I16, 1},   {"knfloc", I16, 1},
    {"knife", I16, 1},   {"lamp", I16, 1},   {"lmwarn", I16, 1}, {"lock", I16, 1},
    {"look", I16, 1},    {"magzin", I16, 1}, {"maxdie", I16, 1}, {"maxtrs", I16, 1},
    {"messag", I16, 1},  {"mirror", I16, 1}, {"nugget", I16, 1}, {"null", I16, 1},
    {"numdie", I16, 1},  {"oil", I16, 1},    {"oyster", I16, 1}, {"panic", I16, 1},
    {"pearl", I16, 1},   {"pillow", I16, 1}, {"plant", I16, 1},  {"plant2", I16, 1},
    {"pyram", I16, 1},   {"rod", I16, 1},    {"rod2", I16, 1},   {"rug", I16, 1},
    {"saved", I16, 1},   {"say", I16, 1},    {"scorng", I16, 1}, {"snake", I16, 1},
    {"spices", I16, 1},  {"steps", I16, 1},  {"tablet", I16, 1}, {"tally", I16, 1},
    {"tally2", I16, 1},  {"throw", I16, 1},  {"tridnt", I16, 1}, {"troll", I16, 1},
    {"troll2", I16, 1},  {"turns", I16, 1},  {"vase", I16, 1},   {"vend", I16, 1},
    {"water", I16, 1},   {"tabsiz", I16, 1}, {"blklin", I16, 1}, {"oldloc", I16, 1},
    {"fixed", I16, 100},
};

const std::vector<Field> record4{
    {"linuse", I32, 1},   {"trvs", I16, 1},
    {"tabndx", I16, 1},   {"obj", I16, 1},
    {"verb", I16, 1},     {"clsses", I16, 1},
    {"hntmax", I16, 1},   {"loc", I16, 1},
    {"newloc", I32, 1},   {"k", I16, 1},
    {"j", I16, 1},        {"stext", I16, 150},
    {"ltext", I16, 150},  {"ptext", I16, 100},
    {"rtext", I16, 205},  {"ctext", I16, 12},
    {"cval", I16, 12},    {"key", I16, 150},
    {"travel", I32, 745}, {"ktab", I16, 295},
    {"plac", I16, 100},   {"fixd", I16, 100},
    {"actspk", I16, 35},  {"cond", I16, 150},
    {"hints", I16, 80},   {"place", I16, 100},
    {"prop", I16, 100},   {"link", I16, 200},
    {"abb", I16, 150},    {"atloc", I16, 150},
    {"holdng", I16, 1},   {"hinted", I16, 20},
    {"hintlc", I16, 20},  {"kk", I32, 1},
    {"i", I16, 1},        {"itk", I32, 20},
    {"atab", Text4, 295}, {"lines", I16, storeWords},
};

}  // namespace

const std::vector<Field>& recordFields(int record) {
  switch (record) {
    case 2:
      return record2;
    case 3:
      return record3;
    case 4:
      return record4;
  }
  throw std::out_of_range("no such record");
}

TestDatabase::TestDatabase() {
  for (int i = 0; i < 58; ++i) block_.push_back(static_cast<char>('A' + i % 26));
  std::int32_t counter = 0;
  for (int record = 2; record <= 4; ++record) {
    for (const Field& f : recordFields(record)) {
      if (f.type == Text4 || f.name == "lines") continue;
      auto& values = ints_[std::string(f.name)];
      for (int e = 0; e < f.count; ++e) {
        ++counter;
        std::int32_t v = f.type == I32 ? 100000 + counter * 101 : counter;
        values.push_back(counter % 3 == 0 ? -v : v);
      }
    }
  }
  for (int e = 1; e <= 295; ++e) {
    std::string t = "w" + std::to_string(e);
    atab_.push_back(t.substr(0, 4));
  }
  for (int p = 1; p <= storeWords; ++p) {
    auto first = static_cast<std::uint8_t>('a' + p % 26);
    auto second = static_cast<std::uint8_t>('A' + p / 26 % 26);
    lines_.push_back(static_cast<std::int16_t>(first | second << 8));
  }
  word(1) = -1;
}

recio::Payload TestDatabase::payload(int record) const {
  recio::Payload p;
  if (record == 1) {
    p.text(block_);
    return p;
  }
  for (const Field& f : recordFields(record)) {
    if (f.name == "lines") {
      for (std::int16_t w : lines_) p.i16(w);
    } else if (f.type == Text4) {
      for (const std::string& t : atab_) p.text((t + "    ").substr(0, 4));
    } else {
      for (std::int32_t v : ints(f.name)) {
        if (f.type == I32) {
          p.i32(v);
        } else {
          p.i16(static_cast<std::int16_t>(v));
        }
      }
    }
  }
  return p;
}

std::string bytesOf(const recio::UnformattedFile& f) {
  return std::string(f.bytes().begin(), f.bytes().end());
}

std::string TestDatabase::file() const {
  recio::UnformattedFile f;
  f.header();
  for (int r = 1; r <= 4; ++r) f.record(payload(r));
  f.end();
  return bytesOf(f);
}

}  // namespace dbdump_test
