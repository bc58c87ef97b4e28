#include "tests/support/whole_program.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Whether every user may pass through each folder from the root down to this
// one (and through the folders its symbolic links lead to).
bool passableByAnyone(const fs::path& folder) {
  std::error_code ec;
  fs::path at = fs::canonical(folder, ec);
  if (ec) return false;
  for (;;) {
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (at == at.root_path()) return true;
    at = at.parent_path();
  }
}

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
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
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

namespace {

std::string drain(int fd) {
  std::string s;
  char buf[65536];
  for (;;) {
    ssize_t k = ::read(fd, buf, sizeof buf);
    if (k > 0) {
      s.append(buf, static_cast<std::size_t>(k));
    } else if (k == 0 || errno != EINTR) {
      break;
    }
  }
  return s;
}

}  // namespace

RunOptions asOrdinaryUser(const TempDir& dir, unsigned folderMode) {
  const fs::path parent = dir.path().parent_path();
  if (::geteuid() == 0 && !passableByAnyone(parent)) {
    throw std::runtime_error("an ordinary user cannot reach " + parent.string());
  }
  fs::permissions(dir.path(), static_cast<fs::perms>(folderMode));
  RunOptions o;
  o.ordinaryUser = true;
  return o;
}

bool becomeOrdinaryUser() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

std::string runnableByAnyone(const std::string& file) {
  static TempDir place;
  static std::map<std::string, std::string> copies;
  auto it = copies.find(file);
  if (it != copies.end()) return it->second;
  // Each copy in a folder of its own keeps the file's name.
  const auto open = static_cast<fs::perms>(0755);
  fs::permissions(place.path(), open);
  const fs::path folder = place.path() / std::to_string(copies.size());
  fs::create_directory(folder);
  fs::permissions(folder, open);
  const fs::path to = folder / fs::path(file).filename();
  fs::copy_file(file, to);
  fs::permissions(to, open);
  copies[to.string()] = to.string();
  return copies[file] = to.string();
}

RunResult runIn(const std::string& binary, const TempDir& dir, const RunOptions& options) {
  const bool dropsRoot = options.ordinaryUser && ::geteuid() == 0;
  const std::string program = dropsRoot ? runnableByAnyone(binary) : binary;
  int outPipe[2];
  int errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(125);
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    if (options.closeStdout) {
      ::close(1);
    } else if (options.stdoutPath) {
      int o = ::open(options.stdoutPath->c_str(), O_WRONLY);
      if (o < 0) ::_exit(125);
      ::dup2(o, 1);
      ::close(o);
    } else {
      ::dup2(outPipe[1], 1);
    }
    ::dup2(errPipe[1], 2);
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    if (in > 2) ::close(in);
    if (options.fileLimit) {
      rlimit rl{static_cast<rlim_t>(*options.fileLimit), static_cast<rlim_t>(*options.fileLimit)};
      ::setrlimit(RLIMIT_NOFILE, &rl);
    }
    if (options.fileSizeLimit) {
      rlimit rl{static_cast<rlim_t>(*options.fileSizeLimit),
                static_cast<rlim_t>(*options.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    if (options.ordinaryUser && !becomeOrdinaryUser()) ::_exit(125);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  RunResult r;
  std::thread errReader([&] { r.err = drain(errPipe[0]); });
  r.out = drain(outPipe[0]);
  errReader.join();
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

std::string escaped(const std::string& bytes) {
  std::string s;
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
  std::size_t from = i > 40 ? i - 40 : 0;
  std::ostringstream m;
  m << "bytes differ at offset " << i << " (expected " << expected.size() << " bytes, got "
    << actual.size() << ")\n  expected: ..." << escaped(expected.substr(from, 100))
    << "\n  actual:   ..." << escaped(actual.substr(from, 100));
  return m.str();
}

}  // namespace testing_support
