// dbdump's console as a test builds it, record by record, from the layout
// rules (fixed columns, carriage control in each record's first character,
// CR LF line ends), and its variable sections and banner from the values of
// the variables by name, wherever those values come from: a test's invented
// database or a JSON document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dbdump_listing {

// The console: records go in, the bytes of standard output come out. The
// first character of a record chooses its spacing; a line is ended only when
// the next record comes or the run ends.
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

// The values of the variables: every integer variable's elements by name,
// and the `atab` entries.
struct Variables {
  std::function<std::vector<std::int32_t>(const std::string& name)> ints;
  std::vector<std::string> atab;
};

// The variable listing and the banner.
void variablesAndBanner(ConsoleBytes& c, const Variables& v);

}  // namespace dbdump_listing
