/*
 * Loops over write, pwrite and read that hide interruptions from the caller; only the writes carry
 * on after a short count.
 */
#include "recio/os_io.h"

#include <unistd.h>

#include <cerrno>

namespace recio::os {

int writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a call that moves nothing would repeat forever.
    if (k == 0) return ENOSPC;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return 0;
}

int writeAllAt(int fd, const char* p, std::size_t n, std::int64_t offset, std::size_t& written) {
  written = 0;
  while (n > 0) {
    ssize_t k = ::pwrite(fd, p, n, static_cast<off_t>(offset));
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (k == 0) return ENOSPC;
    p += k;
    n -= static_cast<std::size_t>(k);
    written += static_cast<std::size_t>(k);
    // pwrite ignores the descriptor's position: 4 of 10 bytes written at 100 leaves 6 for 104.
    offset += k;
  }
  return 0;
}

long readSome(int fd, char* p, std::size_t n) {
  for (;;) {
    ssize_t k = ::read(fd, p, n);
    // A short read is returned at once, not topped up.
    if (k >= 0) return static_cast<long>(k);
    if (errno != EINTR) return -errno;
  }
}

}  // namespace recio::os
