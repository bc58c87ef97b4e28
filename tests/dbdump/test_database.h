// An invented compiled database for the tests: every variable by name, with
// values chosen so that a value read from the wrong place shows, and the
// bytes of the "mv.dat" that holds them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "recio/unformatted_writer.h"
#include "tests/support/dbdump_oracle.h"

namespace dbdump_test {

using dbdump_oracle::Field;
using dbdump_oracle::recordFields;
using dbdump_oracle::storeWords;
using dbdump_oracle::Type;

class TestDatabase {
 public:
  // Every integer distinct in magnitude, every third one negative, the i32
  // ones above 16 bits; `atab` entries of one to four characters; the text
  // store a different pair of letters at each position, with the chain
  // ending at position 1.
  TestDatabase();

  std::vector<std::int32_t>& ints(std::string_view name) { return ints_.at(std::string(name)); }
  const std::vector<std::int32_t>& ints(std::string_view name) const {
    return ints_.at(std::string(name));
  }
  std::int32_t& scalar(std::string_view name) { return ints(name).at(0); }
  std::vector<std::string>& atab() { return atab_; }
  const std::vector<std::string>& atab() const { return atab_; }
  std::string& block() { return block_; }

  // The text store word at a position, 1 to 21150.
  std::int16_t& word(int position) { return lines_.at(static_cast<std::size_t>(position - 1)); }
  std::int16_t word(int position) const {
    return lines_.at(static_cast<std::size_t>(position - 1));
  }

  // The payload of record 1 to 4.
  recio::Payload payload(int record) const;
  // The whole file: header, the four records in the fewest segments, end mark.
  std::string file() const;

 private:
  std::string block_;
  std::map<std::string, std::vector<std::int32_t>> ints_;
  std::vector<std::string> atab_;
  std::vector<std::int16_t> lines_;
};

std::string bytesOf(const recio::UnformattedFile& f);

}  // namespace dbdump_test
