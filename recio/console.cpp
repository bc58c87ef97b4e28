/*
 * Hands buffered bytes to standard output and holds on to the first write error until reset.
 */
#include "recio/console.h"

#include "recio/platform.h"
#include "recio/run_state.h"

namespace recio {

void Console::putSlow(const char* p, std::size_t n) {
  while (n > 0) {
    // From an empty buffer, 70000 bytes go as 65536, a drain, then 4464 that stay buffered.
    if (len_ == capacity) drain();
    std::size_t k = std::min(n, capacity - len_);
    std::memcpy(buf_ + len_, p, k);
    len_ += k;
    p += k;
    n -= k;
  }
}

void Console::drain() {
  if (!flush()) consoleFailed(error_);
}

bool Console::flush() {
  if (error_ != 0) {
    len_ = 0;
    return false;
  }
  if (len_ == 0) return true;
  handedOver_ = true;
  int e = os::writeAll(file_, buf_, len_);
  // Emptied on failure too: a part may already be out, and a retry would repeat it.
  len_ = 0;
  if (e != 0) {
    error_ = e;
    return false;
  }
  return true;
}

}  // namespace recio
