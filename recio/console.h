// The console unit `*`: one buffered path for every byte that reaches
// standard output. The buffer's invariant is len_ <= capacity, so one
// comparison decides whether a put is a plain copy.
#pragma once

#include <cstddef>
#include <cstring>

#include "recio/bytes.h"
#include "recio/platform.h"

namespace recio {

class Console {
 public:
  static constexpr std::size_t capacity = 64 * 1024;

  void reset(os::File out) {
    file_ = out;
    len_ = 0;
    error_ = 0;
    handedOver_ = false;
    lineOpen = false;
  }

  void put(const char* p, std::size_t n) {
    if (n <= capacity - len_) {
      copyBytes(buf_ + len_, p, n);
      len_ += n;
    } else {
      putSlow(p, n);
    }
  }
  void put(char c) {
    if (len_ == capacity) drain();
    buf_[len_++] = c;
  }
  // Room for n bytes (at most capacity) at the end of the buffer, which is
  // handed to standard output first when they would not fit; the bytes that
  // the caller puts there count once `filled` is told where they end.
  char* room(std::size_t n) {
    if (n > capacity - len_) drain();
    return buf_ + len_;
  }
  void filled(const char* end) { len_ = static_cast<std::size_t>(end - buf_); }
  // The end of the buffer, where n more bytes go as they are when they fit
  // (nullptr when they do not); filled then says where they end.
  char* spare(std::size_t n) { return n <= capacity - len_ ? buf_ + len_ : nullptr; }
  // How many bytes fit after the buffered ones.
  std::size_t spareSize() const { return capacity - len_; }

  // Starts a record by its carriage control, the record's first character:
  // '1' a new page, '0' an empty line first, '+' the same line again, any
  // other the next line.
  void startRecord(char control) {
    switch (control) {
      case '1':
        put("\r\n\f\b \r", 6);
        break;
      case '0':
        if (lineOpen) {
          put("\r\n\r\n", 4);
        } else {
          put("\r\n", 2);
        }
        break;
      case '+':
        put('\r');
        break;
      default:
        if (lineOpen) put("\r\n", 2);
        break;
    }
    lineOpen = true;
  }
  // Puts bytes at the end of the run, where a failure may not end it again.
  void putQuiet(const char* p, std::size_t n) {
    if (n > capacity - len_ && !flush()) return;
    if (!failed()) put(p, n);
  }

  // Hands the buffered bytes to standard output; returns false (and keeps the
  // error number) when it refuses them. A failed console takes no more bytes.
  bool flush();
  int error() const { return error_; }
  bool failed() const { return error_ != 0; }
  bool empty() const { return len_ == 0; }
  // Whether the run has handed bytes to standard output, counting a hand-over
  // that failed, which may have moved a part of them.
  bool handedOver() const { return handedOver_; }
  // Drops the buffered bytes without handing them over.
  void discard() {
    len_ = 0;
    lineOpen = false;
  }

  // True while the characters of a record have been written and the line
  // has not been ended yet.
  bool lineOpen = false;

 private:
  void putSlow(const char* p, std::size_t n);
  void drain();  // flushes a full buffer during a statement; a failure ends the run

  // The one console buffer of the process: a static array, zero-initialised,
  // so that it takes no room in the program file.
  static inline char buf_[capacity];
  std::size_t len_ = 0;
  os::File file_ = os::standardOutput;
  int error_ = 0;
  bool handedOver_ = false;
};

// The console of the run; constant-initialised, so it needs no guard.
inline constinit Console theConsole{};

}  // namespace recio
