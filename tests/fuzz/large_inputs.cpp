// Writes the large inputs of the scale check, each beside a small one of the
// same shape, one folder per run:
//   large_inputs <folder> [megabytes]
// maplist-large: a text database whose header line is 100 MB long.
// savedump-large: a save file whose first record has a payload of 100 MB.
// (Another size in megabytes may be given, to see that time grows linearly.)
// dbdump-large: a compiled database with 10,000 records after the fourth.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Out {
 public:
  explicit Out(const std::string& path) : f_(path, std::ios::binary | std::ios::trunc) {}
  void bytes(const std::string& s) { f_.write(s.data(), static_cast<std::streamsize>(s.size())); }
  void byte(unsigned b) { f_.put(static_cast<char>(b)); }
  // One record framed in the fewest segments, with `size` payload bytes made
  // by `fill`: continued segments of 128, then the rest.
  template <class Fill>
  void record(std::size_t size, Fill fill) {
    std::string seg;
    std::size_t at = 0;
    do {
      std::size_t n = size - at > 128 ? 128 : size - at;
      unsigned marker = size - at > 128 ? 0x81 : static_cast<unsigned>(n);
      seg.assign(n, '\0');
      for (std::size_t i = 0; i < n; ++i) seg[i] = fill(at + i);
      byte(marker);
      bytes(seg);
      byte(marker);
      at += n;
    } while (at < size);
  }
  bool ok() const { return static_cast<bool>(f_); }

 private:
  std::ofstream f_;
};

const char* const kSections =
    "   1\r\n"
    "   1A long hall of mirrors.\r\n"
    "   2A small dark room.\r\n"
    "  -1\r\n"
    "   2\r\n"
    "  -1\r\n"
    "   3\r\n"
    "   1      5      3\r\n"
    "   2      6      4\r\n"
    "  -1\r\n"
    "   4\r\n"
    "   3EAST\r\n"
    "   4WEST\r\n"
    "1000\r\n";

bool textDatabase(const std::string& dir, std::size_t headerLength) {
  ::mkdir(dir.c_str(), 0755);
  Out o(dir + "/morvdat.asc");
  std::string block(1 << 20, 'H');
  for (std::size_t left = headerLength; left > 0;) {
    std::size_t n = left < block.size() ? left : block.size();
    o.bytes(block.substr(0, n));
    left -= n;
  }
  o.bytes("\r\n");
  o.bytes(kSections);
  return o.ok();
}

char pattern(std::size_t i) {
  return static_cast<char>(i * 7 + 3);
}

bool saveFile(const std::string& dir, std::size_t payload) {
  ::mkdir(dir.c_str(), 0755);
  Out o(dir + "/morvaine.sv");
  o.byte(0x4B);
  o.record(payload, pattern);
  o.byte(0x82);
  return o.ok();
}

bool database(const std::string& dir, int extraRecords) {
  ::mkdir(dir.c_str(), 0755);
  Out o(dir + "/mv.dat");
  o.byte(0x4B);
  o.record(58, pattern);
  o.record(100, pattern);
  o.record(296, pattern);
  // Record 4: zeros, but the text store's first word ends the chain (-1).
  o.record(51132, [](std::size_t i) { return i == 8832 || i == 8833 ? '\xff' : '\0'; });
  for (int r = 0; r < extraRecords; ++r) o.record(1000, pattern);
  o.byte(0x82);
  return o.ok();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: large_inputs <folder> [megabytes]\n");
    return 2;
  }
  std::string root = argv[1];
  const std::size_t large = static_cast<std::size_t>(argc == 3 ? std::atol(argv[2]) : 100) << 20;
  ::mkdir(root.c_str(), 0755);
  bool ok = textDatabase(root + "/maplist-small", 60) &&
            textDatabase(root + "/maplist-large", large) &&
            saveFile(root + "/savedump-small", 2726) && saveFile(root + "/savedump-large", large) &&
            database(root + "/dbdump-small", 0) && database(root + "/dbdump-large", 10000);
  if (!ok) {
    std::fprintf(stderr, "large_inputs: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
