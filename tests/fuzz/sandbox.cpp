#include "tests/fuzz/sandbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "recio/memory_system.h"

namespace fuzz {

void failCheck(const char* condition, std::string_view detail, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n  %.*s\n", file, line, condition,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

FUZZ_UNTRACED std::optional<Report> lastReport(std::string_view err) {
  constexpr std::string_view start = "\r\nrun-time error F";
  std::size_t at = err.rfind(start);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view r = err.substr(at + start.size());
  FUZZ_CHECK(r.size() > 4, err);
  Report rep;
  for (int i = 0; i < 4; ++i) {
    FUZZ_CHECK(r[i] >= '0' && r[i] <= '9', err);
    rep.number = rep.number * 10 + (r[i] - '0');
  }
  r.remove_prefix(4);
  FUZZ_CHECK(r.substr(0, 2) == ": ", err);
  r.remove_prefix(2);
  std::size_t open = r.find('(');
  FUZZ_CHECK(open != std::string_view::npos, err);
  rep.statement = std::string(r.substr(0, open));
  FUZZ_CHECK(rep.statement == "OPEN" || rep.statement == "READ" || rep.statement == "WRITE" ||
                 rep.statement == "REWIND" || rep.statement == "CLOSE",
             err);
  r.remove_prefix(open + 1);
  std::size_t close = r.find(")\r\n- ");
  FUZZ_CHECK(close != std::string_view::npos, err);
  rep.file = std::string(r.substr(0, close));
  r.remove_prefix(close + 5);
  // One line of message, then the line end, and nothing after it.
  FUZZ_CHECK(r.size() > 2 && r.find("\r\n") == r.size() - 2, err);
  return rep;
}

Sandbox::Sandbox(bool keepOut) : keepOut_(keepOut) {
  recio::memory::reset();
}

void Sandbox::clear() const {
  recio::memory::reset();
}

std::size_t Sandbox::count() const {
  return recio::memory::entries().size();
}

void Sandbox::put(const char* name, std::string_view bytes) const {
  recio::memory::putFile(name, std::string(bytes));
}

bool Sandbox::holds(const char* name, std::string_view bytes) const {
  const std::string* now = recio::memory::find(name);
  return now != nullptr && *now == bytes;
}

std::optional<std::string> Sandbox::get(const char* name) const {
  return recio::memory::get(name);
}

void Sandbox::begin() const {
  recio::memory::clearStandardStreams();
}

void Sandbox::end(Outcome& o) const {
  if (keepOut_) o.out = recio::memory::standardOutput();
  o.err = recio::memory::standardError();
  FUZZ_CHECK(recio::memory::openDescriptors() == 0, "a descriptor stays open after the run");
}

EmptiedAtEnd::~EmptiedAtEnd() {
  recio::memory::reset();
}

std::string withBlockPrefix(std::span<const std::uint8_t> input,
                            std::string (*prefix)(std::size_t length)) {
  if (input.size() < 2 || input[0] != 0xFF) return std::string(input.begin(), input.end());
  // Every length of the maker's prefix, made at its first use and kept: a
  // table that grew from input to input would look like a leak each time.
  static std::vector<std::pair<std::string (*)(std::size_t), std::vector<std::string>>> made;
  auto it =
      std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == prefix; });
  if (it == made.end()) {
    std::vector<std::string> all;
    for (std::size_t k = 0; k < 256; ++k) {
      all.push_back(prefix(std::size_t{65536} - k));
      FUZZ_CHECK(all.back().size() == std::size_t{65536} - k, "the prefix has its length");
    }
    made.emplace_back(prefix, std::move(all));
    it = made.end() - 1;
  }
  const std::string& p = it->second[input[1]];
  std::string file;
  file.reserve(p.size() + input.size() - 2);
  file.append(p);
  file.append(input.begin() + 2, input.end());
  return file;
}

std::string blankLines(std::size_t length) {
  // Lines of 4095 blanks: enough records to count, few enough that reading
  // through them to the input's own costs little.
  std::string s(length, ' ');
  for (std::size_t i = 4095; i < length; i += 4096) s[i] = '\n';
  s.back() = '\n';
  return s;
}

std::string headerLine(std::size_t length) {
  std::string s(length, 'H');
  s.back() = '\n';
  return s;
}

FUZZ_UNTRACED std::string unformattedRecords(std::size_t length) {
  // Continued segments of 130 bytes framed, one final segment, and an empty
  // record where the sizes need it.
  std::size_t left = length - 1;
  std::size_t continued = left / 130;
  std::size_t last = left % 130;
  bool empty = false;
  if (last < 2) {
    continued -= 1;
    empty = last == 1;
    last = empty ? 129 : 130;
  }
  std::string s = "\x4b";
  s.reserve(length);
  for (std::size_t i = 0; i <= continued; ++i) {
    const bool final = i == continued;
    const auto marker = static_cast<char>(final ? last - 2 : 0x81);
    const std::size_t n = final ? last - 2 : 128;
    s += marker;
    for (std::size_t j = 0; j < n; ++j) s += static_cast<char>(s.size() * 7 + 3);
    s += marker;
  }
  if (empty) s += std::string(2, '\0');
  return s;
}

void checkProgramRun(const Sandbox& box, const Outcome& o, const char* input,
                     std::string_view bytes, std::size_t extraFiles) {
  FUZZ_CHECK(o.status == 0 || o.status == 1, o.err);
  auto rep = lastReport(o.err);
  if (o.status == 0) {
    // Notes of the program's own may come, but no report.
    FUZZ_CHECK(!rep && (o.err.empty() || o.err.back() == '\n'), o.err);
  } else if (rep) {
    FUZZ_CHECK(o.err.find("run-time error") == o.err.rfind("run-time error"), o.err);
  } else {
    // A complaint of the program about its data: one or more lines of its own.
    FUZZ_CHECK(!o.err.empty() && o.err.back() == '\n', o.err);
  }
  FUZZ_CHECK(box.holds(input, bytes), "the input file changed");
  FUZZ_CHECK(box.count() <= 1 + extraFiles, "a file appeared");
}

}  // namespace fuzz
