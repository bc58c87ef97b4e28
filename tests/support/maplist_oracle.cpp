#include "tests/support/maplist_oracle.h"

namespace maplist_oracle {
namespace {

std::string rightAligned(long n, std::size_t width) {
  std::string s = std::to_string(n);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::vector<std::string> header(long location, std::string_view desc) {
  return {"", "", rightAligned(location, 4) + "  " + padded(desc, 72)};
}

std::string exitLine(long number, const std::vector<std::string>& words) {
  std::string s = rightAligned(number, 7);
  auto w = words.begin();
  for (int slot = 0; slot < 9; ++slot) s += "  " + padded(w != words.end() ? *w++ : "", 4);
  return s;
}

std::string listing(const std::vector<std::string>& lines) {
  // A console line is ended only when the next record comes; STOP ends the
  // open line, writes its own, and the end of the run ends the line again.
  if (lines.empty()) return "Stop - Program terminated.\r\n";
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i == 0 ? "" : "\r\n") + lines[i];
  return s + "\r\nStop - Program terminated.\r\n\r\n";
}

}  // namespace maplist_oracle
