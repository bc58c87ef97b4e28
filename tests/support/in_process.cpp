#include "tests/support/in_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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

}  // namespace testing_support
