#include "tests/fuzz/sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzz {

void failCheck(const char* condition, std::string_view detail, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n  %.*s\n", file, line, condition,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::optional<Report> lastReport(std::string_view err) {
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

Sandbox::Sandbox(bool keepOut) {
  // A memory-backed folder when there is one: every input writes its files.
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/morv-fuzz-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) failCheck("mkdtemp", tmpl, __FILE__, __LINE__);
  path_ = tmpl;
  dir_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  sink_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  err_ = ::memfd_create("stderr", MFD_CLOEXEC);
  out_ = keepOut ? ::memfd_create("stdout", MFD_CLOEXEC) : sink_;
  if (dir_ < 0 || sink_ < 0 || err_ < 0 || out_ < 0)
    failCheck("sandbox set-up", path_, __FILE__, __LINE__);
}

Sandbox::~Sandbox() {
  clear();
  ::close(dir_);
  if (out_ != sink_) ::close(out_);
  ::close(sink_);
  ::close(err_);
  ::rmdir(path_.c_str());
}

void Sandbox::clear() const {
  DIR* d = ::fdopendir(::dup(dir_));
  if (d == nullptr) return;
  ::rewinddir(d);  // the duplicate shares the folder's read position
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  for (const auto& n : names) {
    if (::unlinkat(dir_, n.c_str(), 0) != 0) ::unlinkat(dir_, n.c_str(), AT_REMOVEDIR);
  }
}

std::size_t Sandbox::count() const {
  DIR* d = ::fdopendir(::dup(dir_));
  if (d == nullptr) return 0;
  ::rewinddir(d);
  std::size_t k = 0;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") ++k;
  }
  ::closedir(d);
  return k;
}

void Sandbox::put(const char* name, std::string_view bytes) const {
  int fd = ::openat(dir_, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) failCheck("create input", name, __FILE__, __LINE__);
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k <= 0) failCheck("write input", name, __FILE__, __LINE__);
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  ::close(fd);
}

std::optional<std::string> Sandbox::get(const char* name) const {
  int fd = ::openat(dir_, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string s;
  char buf[65536];
  for (;;) {
    ssize_t k = ::read(fd, buf, sizeof buf);
    if (k <= 0) break;
    s.append(buf, static_cast<std::size_t>(k));
  }
  ::close(fd);
  return s;
}

void Sandbox::begin() const {
  for (int fd : {out_, err_}) {
    if (fd == sink_) continue;
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
      failCheck("reset a standard stream", path_, __FILE__, __LINE__);
    }
  }
}

std::string Sandbox::take(int fd) {
  std::string s;
  char buf[65536];
  for (off_t at = 0;;) {
    ssize_t k = ::pread(fd, buf, sizeof buf, at);
    if (k <= 0) break;
    s.append(buf, static_cast<std::size_t>(k));
    at += k;
  }
  return s;
}

std::string withBlockPrefix(std::span<const std::uint8_t> input,
                            std::string (*prefix)(std::size_t length)) {
  if (input.size() < 2 || input[0] != 0xFF) return std::string(input.begin(), input.end());
  std::string file = prefix(std::size_t{65536} - input[1]);
  FUZZ_CHECK(file.size() == std::size_t{65536} - input[1], "the prefix has its length");
  file.append(input.begin() + 2, input.end());
  return file;
}

std::string blankLines(std::size_t length) {
  std::string s(length, ' ');
  for (std::size_t i = 79; i < length; i += 80) s[i] = '\n';
  s.back() = '\n';
  return s;
}

std::string headerLine(std::size_t length) {
  std::string s(length, 'H');
  s.back() = '\n';
  return s;
}

std::string unformattedRecords(std::size_t length) {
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
  auto segment = [&s](unsigned marker, std::size_t n) {
    s += static_cast<char>(marker);
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(s.size() * 7 + 3);
    s += static_cast<char>(marker);
  };
  for (std::size_t i = 0; i < continued; ++i) segment(0x81, 128);
  segment(static_cast<unsigned>(last - 2), last - 2);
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
  FUZZ_CHECK(box.get(input) == std::string(bytes), "the input file changed");
  FUZZ_CHECK(box.count() <= 1 + extraFiles, "a file appeared");
}

}  // namespace fuzz
