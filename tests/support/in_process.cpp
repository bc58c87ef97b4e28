#include "tests/support/in_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

std::string readAll(int fd) {
  std::string s;
  ::lseek(fd, 0, SEEK_SET);
  char buf[65536];
  for (;;) {
    ssize_t k = ::read(fd, buf, sizeof buf);
    if (k <= 0) break;
    s.append(buf, static_cast<std::size_t>(k));
  }
  return s;
}

}  // namespace

InProcessResult runInProcessImpl(const TempDir& dir, recio::RunBody body, void* context) {
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  int dirFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  if (out == nullptr || err == nullptr || dirFd < 0) throw std::runtime_error("setup failed");
  recio::RunSetup setup;
  setup.out = ::fileno(out);
  setup.err = ::fileno(err);
  setup.dir = dirFd;
  InProcessResult r;
  r.status = recio::runBody(setup, body, context);
  r.out = readAll(::fileno(out));
  r.err = readAll(::fileno(err));
  std::fclose(out);
  std::fclose(err);
  ::close(dirFd);
  return r;
}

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
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The result goes back as "<status> <out size> <err size>\n" and the bytes.
    ::close(fds[0]);
    if (ordinary.ordinaryUser && !becomeOrdinaryUser()) ::_exit(125);
    InProcessResult r = runInProcessImpl(dir, body, context);
    std::string msg = std::to_string(r.status) + " " + std::to_string(r.out.size()) + " " +
                      std::to_string(r.err.size()) + "\n" + r.out + r.err;
    ::_exit(writeAll(fds[1], msg) ? 0 : 124);
  }
  ::close(fds[1]);
  std::string msg = readAll(fds[0]);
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
