/*
 * Makes, fills, reads back and removes the temporary folder a test works in, and renders byte
 * strings for failure messages. The constructor settles path_, which the other members only read,
 * and the destructor removes the whole tree. On POSIX the parent folder is chosen once per process
 * and mkdtemp makes the folder; on Windows random names are tried until one is new.
 */
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

#ifndef _WIN32

// Resolves links first, then climbs to the root, wanting the execute bit for others at each level:
// for /a/b it looks at /a/b, /a and /. A path that cannot be resolved or examined counts as not
// passable.
bool passableByAnyone(const fs::path& folder) {
  std::error_code ec;
  fs::path at = fs::canonical(folder, ec);
  if (ec) return false;
  for (;;) {
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    // The root is its own parent, so without this stop the climb would never end.
    if (at == at.root_path()) return true;
    at = at.parent_path();
  }
}

namespace {

// Lists of paths in the environment split on blanks and colons.
bool fitsInAPathList(const std::string& path) {
  return path.find_first_of(" \t\n:") == std::string::npos;
}

const fs::path& tempBase() {
  static const fs::path base = [] {
    std::error_code ec;
    fs::path system = fs::temp_directory_path(ec);
    if (!ec && fitsInAPathList(system.string()) && passableByAnyone(system)) return system;
    return fs::path("/tmp");
  }();
  return base;
}

}  // namespace

TempDir::TempDir() {
  // What the tests make in the folder, and the programs they run, get the
  // usual modes (644 files, 755 folders) whatever umask the tests started with.
  ::umask(022);
  std::string tmpl = (tempBase() / "morv-test-XXXXXX").string();
  // mkdtemp writes the chosen letters over the X's in place, so tmpl then holds the real path.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

#else

bool passableByAnyone(const fs::path&) {
  return true;
}

TempDir::TempDir() {
  // A name of random letters under the system's temporary folder, made only
  // if it is not there yet.
  std::random_device rd;
  std::mt19937_64 pick(rd());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "morv-test-";
    for (int i = 0; i < 6; ++i) name += static_cast<char>('a' + pick() % 26);
    fs::path p = fs::temp_directory_path() / name;
    std::error_code ec;
    // An existing folder gives false without an error, so only a folder made by this very call is
    // accepted.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

#endif

TempDir::~TempDir() {
  // Errors go into ec and are dropped, since an exception leaving a destructor would end the
  // process.
  std::error_code ec;
  // Permission tests may leave the folder unwritable; give it back first.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream f(path_ / name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + name);
}

void TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  write(name, std::string(bytes.begin(), bytes.end()));
}

namespace {

std::optional<std::string> readIfAny(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  // An empty file sets only the failure state of s, so it still yields an empty string rather than
  // nothing.
  s << f.rdbuf();
  return s.str();
}

}  // namespace

std::optional<std::string> TempDir::read(const std::string& name) const {
  return readIfAny(path_ / name);
}

std::string readFile(const fs::path& path) {
  return readIfAny(path).value_or("");
}

std::map<std::string, std::string> TempDir::files() const {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::directory_iterator(path_)) {
    if (e.is_regular_file())
      all[e.path().filename().string()] = read(e.path().filename().string()).value_or("");
  }
  return all;
}

std::string escaped(const std::string& bytes) {
  std::string s;
  // Unsigned, so that bytes from 0x80 up compare and print as 128 to 255 and not as negative
  // values.
  for (unsigned char c : bytes) {
    switch (c) {
      case '\r':
        s += "\\r";
        break;
      case '\n':
        s += "\\n";
        break;
      case '\t':
        s += "\\t";
        break;
      case '\\':
        s += "\\\\";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          char b[5];
          std::snprintf(b, sizeof b, "\\x%02x", c);
          s += b;
        } else {
          s += static_cast<char>(c);
        }
    }
  }
  return s;
}

std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  // When one string is a prefix of the other, i is the shorter length, so from never passes either
  // end and substr cannot throw. A difference at offset 100 shows bytes 60 to 159; one at 12 shows
  // from 0.
  std::size_t from = i > 40 ? i - 40 : 0;
  std::ostringstream m;
  m << "bytes differ at offset " << i << " (expected " << expected.size() << " bytes, got "
    << actual.size() << ")\n  expected: ..." << escaped(expected.substr(from, 100))
    << "\n  actual:   ..." << escaped(actual.substr(from, 100));
  return m.str();
}

}  // namespace testing_support
