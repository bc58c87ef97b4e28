/*
 * Fills the variables by walking the oracle's field lists, then walks the same lists to write them
 * out, so values and file bytes keep one order.
 */
#include "tests/dbdump/test_database.h"

namespace dbdump_test {

using enum Type;

TestDatabase::TestDatabase() {
  for (int i = 0; i < dbdump_oracle::blockBytes; ++i)
    block_.push_back(static_cast<char>('A' + i % 26));
  // Runs on across fields and records, so no two integers share a magnitude: the third value is -3
  // in an i16 field, -100303 in an i32 one.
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
    // Position 1 gets "bA" and 26 gets "aB"; the pairs repeat after 676 positions.
    auto second = static_cast<std::uint8_t>('A' + p / 26 % 26);
    lines_.push_back(static_cast<std::int16_t>(first | second << 8));
  }
  // Replaces the letters at position 1, so the chain stops at its first word.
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
      // Blanks fill each entry to four bytes, so "w7" is stored with two after it.
      for (const std::string& t : atab_) p.text((t + "    ").substr(0, 4));
    } else {
      for (std::int32_t v : ints(f.name)) {
        if (f.type == I32) {
          p.i32(v);
        } else {
          // Keeps the low 16 bits, so a test value outside that range changes here.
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
