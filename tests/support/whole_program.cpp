#include "tests/support/whole_program.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "tests/support/coverage_counts.h"
#include "tests/support/document_checks.h"
#include "tests/support/in_process.h"

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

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

bool ordinaryUserReaches(const TempDir& dir) {
  return ::geteuid() != 0 || passableByAnyone(dir.path().parent_path());
}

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

namespace {

namespace fs = std::filesystem;

// When MORV_FIXTURE_DIR names a folder, a plain run (standard output
// captured, no limits, run by this user) leaves a copy of its folder there
// before it starts, with the program's name and arguments, so that another
// build of the programs can be run on exactly the same fixtures
// (tools/compare-windows). A folder holding anything but plain files and
// folders, or files this user may not read and write, is not recorded.
void recordFixture(const std::string& binary, const TempDir& dir, const RunOptions& o) {
  const char* to = std::getenv("MORV_FIXTURE_DIR");
  if (to == nullptr || *to == '\0' || o.stdinPath || o.stdinBytes || o.stdoutPath || o.stderrPath ||
      o.closeStdout || o.fileLimit || o.fileSizeLimit || o.ordinaryUser) {
    return;
  }
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir.path(), ec)) {
    const fs::file_status st = e.symlink_status();
    const fs::perms need = fs::perms::owner_read | fs::perms::owner_write;
    if ((!fs::is_regular_file(st) && !fs::is_directory(st)) || (st.permissions() & need) != need) {
      return;
    }
  }
  static int count = 0;
  const std::string program = fs::path(binary).filename().string();
  const fs::path place =
      fs::path(to) / (program + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
  fs::create_directories(place / "folder", ec);
  fs::copy(dir.path(), place / "folder", fs::copy_options::recursive, ec);
  std::ofstream(place / "program") << program << '\n';
  std::ofstream args(place / "args");
  for (const std::string& a : o.args) args << a << '\n';
}

}  // namespace

namespace {

RunResult runChild(const std::string& binary, const TempDir& dir, const RunOptions& options);

// A plain run without options (output captured, no limits, run by this
// user) on a folder of plain files is also run with --json on a copy of the
// folder as it was (tests/support/document_checks.h).
bool checksDocument(const RunOptions& o) {
  return o.args.empty() && !o.stdinPath && !o.stdinBytes && !o.stdoutPath && !o.closeStdout &&
         !o.stderrPath && !o.fileLimit && !o.fileSizeLimit && !o.ordinaryUser;
}

}  // namespace

RunResult runIn(const std::string& binary, const TempDir& dir, const RunOptions& options) {
  const auto before = checksDocument(options) ? plainContents(dir.path()) : std::nullopt;
  RunResult r = runChild(binary, dir, options);
  if (before) checkDocumentRun(binary, *before, r);
  return r;
}

namespace {

RunResult runChild(const std::string& binary, const TempDir& dir, const RunOptions& options) {
  recordFixture(binary, dir, options);
  const bool dropsRoot = options.ordinaryUser && ::geteuid() == 0;
  const std::string program = dropsRoot ? runnableByAnyone(binary) : binary;
  // The child's environment, made before the fork: the same, except where a
  // coverage build's counts go from a run that drops root.
  const OrdinaryUserCounts counts(dropsRoot);
  std::vector<std::string> settings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (counts.profileFile().empty() || std::string_view(*e).rfind("LLVM_PROFILE_FILE=", 0) != 0) {
      settings.emplace_back(*e);
    }
  }
  if (!counts.profileFile().empty())
    settings.push_back("LLVM_PROFILE_FILE=" + counts.profileFile());
  std::vector<char*> env;
  for (std::string& v : settings) env.push_back(v.data());
  env.push_back(nullptr);
  // Bytes for standard input go through a pipe that a process of their own
  // fills, made first so that it holds no end of the other pipes; a program
  // that stops reading ends it with a failing write rather than a signal.
  int inPipe[2] = {-1, -1};
  pid_t feeder = -1;
  if (options.stdinBytes) {
    if (::pipe(inPipe) != 0) throw std::runtime_error("pipe failed");
    feeder = ::fork();
    if (feeder < 0) throw std::runtime_error("fork failed");
    if (feeder == 0) {
      ::close(inPipe[0]);
      ::signal(SIGPIPE, SIG_IGN);
      const std::string& bytes = *options.stdinBytes;
      for (std::size_t done = 0; done < bytes.size();) {
        ssize_t k = ::write(inPipe[1], bytes.data() + done, bytes.size() - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        done += static_cast<std::size_t>(k);
      }
      ::_exit(0);
    }
  }
  int outPipe[2];
  int errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(125);
    int in = options.stdinBytes
                 ? inPipe[0]
                 : ::open(options.stdinPath ? options.stdinPath->c_str() : "/dev/null", O_RDONLY);
    if (in < 0) ::_exit(125);
    ::dup2(in, 0);
    if (options.stdinBytes) ::close(inPipe[1]);
    // A stream to a file given is opened for writing, not emptied;
    // otherwise it goes to its pipe.
    auto streamTo = [](const std::optional<std::string>& path, int pipeEnd, int fd,
                       bool appends = false) {
      int f = path ? ::open(path->c_str(), O_WRONLY | (appends ? O_APPEND : 0)) : pipeEnd;
      if (f < 0) ::_exit(125);
      ::dup2(f, fd);
      if (path) ::close(f);
    };
    if (options.closeStdout) {
      ::close(1);
    } else {
      streamTo(options.stdoutPath, outPipe[1], 1, options.stdoutAppends);
    }
    streamTo(options.stderrPath, errPipe[1], 2);
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    if (in > 2) ::close(in);
    // Only the soft limits are lowered: the program meets them all the same,
    // and a coverage build's program lifts them again to write its counts.
    auto lower = [](int resource, long to) {
      rlimit rl{};
      ::getrlimit(resource, &rl);
      rl.rlim_cur = static_cast<rlim_t>(to);
      ::setrlimit(resource, &rl);
    };
    if (options.fileLimit) lower(RLIMIT_NOFILE, *options.fileLimit);
    if (options.fileSizeLimit) lower(RLIMIT_FSIZE, *options.fileSizeLimit);
    if (options.ordinaryUser && !becomeOrdinaryUser()) ::_exit(125);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execve(program.c_str(), argv.data(), env.data());
    ::_exit(127);
  }
  if (options.stdinBytes) {
    ::close(inPipe[0]);
    ::close(inPipe[1]);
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
  while (feeder > 0 && ::waitpid(feeder, nullptr, 0) < 0 && errno == EINTR) {
  }
  return r;
}

}  // namespace

namespace {

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t k = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (k <= 0) return false;
    done += static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

InProcessResult runInProcessAsOrdinaryUserImpl(const TempDir& dir, unsigned folderMode,
                                               recio::RunBody body, void* context) {
  const RunOptions ordinary = asOrdinaryUser(dir, folderMode);
  // The child's standard streams go to a folder that this process makes,
  // gives to the child's user and removes, however the child ends: a folder
  // the child made itself would outlive it, since it ends with _exit.
  TempDir streams;
  if (::geteuid() == 0 && ::chown(streams.path().c_str(), kNobody, kNobody) != 0) {
    throw std::runtime_error("cannot give " + streams.path().string() + " to the ordinary user");
  }
  // The child's counts, in a coverage build, go to a folder of the same kind.
  const OrdinaryUserCounts counts(true);
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The result goes back as "<status> <out size> <err size>\n" and the bytes.
    ::close(fds[0]);
    counts.startInChild();
    if (ordinary.ordinaryUser && !becomeOrdinaryUser()) ::_exit(125);
    InProcessResult r = runInProcessWithStreams(streams.path(), dir, body, context);
    std::string msg = std::to_string(r.status) + " " + std::to_string(r.out.size()) + " " +
                      std::to_string(r.err.size()) + "\n" + r.out + r.err;
    counts.writeInChild();
    ::_exit(writeAll(fds[1], msg) ? 0 : 124);
  }
  ::close(fds[1]);
  std::string msg = drain(fds[0]);
  ::close(fds[0]);
  int ws = 0;
  while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) {
    throw std::runtime_error("the child could not run as an ordinary user");
  }
  InProcessResult r;
  std::istringstream head(msg);
  std::size_t outSize = 0;
  std::size_t errSize = 0;
  head >> r.status >> outSize >> errSize;
  const std::size_t from = msg.find('\n') + 1;
  if (!head || from == 0 || msg.size() != from + outSize + errSize) {
    throw std::runtime_error("the child's result is garbled");
  }
  r.out = msg.substr(from, outSize);
  r.err = msg.substr(from + outSize, errSize);
  return r;
}

}  // namespace testing_support
