// Preloaded into dbdump by the fault tests: sends the process the signal
// MORV_RAISE names right after each cut and each positioned write of its
// scratch file "temp", that is, inside the write-out at the end of the run.
// A signal that the write-out holds ends the process only once the
// write-out is over; one that it does not hold ends it between the two
// calls. Core files are turned off, so that a signal whose default is a
// core dump leaves no file in the run's folder.
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int signalToRaise = 0;

__attribute__((constructor)) void readSignal() {
  const char* v = std::getenv("MORV_RAISE");
  if (v == nullptr) return;
  signalToRaise = std::atoi(v);
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

bool isScratch(int fd) {
  char link[4096];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
  if (n <= 0) return false;
  link[n] = '\0';
  const char* last = std::strrchr(link, '/');
  return last != nullptr && std::strcmp(last + 1, "temp") == 0;
}

void afterCall(int fd) {
  if (signalToRaise != 0 && isScratch(fd)) raise(signalToRaise);
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite(int fd, const void* p, size_t n, off_t at) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const ssize_t r = real(fd, p, n, at);
  afterCall(fd);
  return r;
}

ssize_t pwrite64(int fd, const void* p, size_t n, off_t at) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  const ssize_t r = real(fd, p, n, at);
  afterCall(fd);
  return r;
}

int ftruncate(int fd, off_t length) {
  static auto real = next<int (*)(int, off_t)>("ftruncate");
  const int r = real(fd, length);
  afterCall(fd);
  return r;
}

int ftruncate64(int fd, off_t length) {
  static auto real = next<int (*)(int, off_t)>("ftruncate64");
  const int r = real(fd, length);
  afterCall(fd);
  return r;
}

}  // extern "C"
