// A file unit: one connection of a unit number to a file.
//
// The file's contents as the program sees them are kept as disk[0, cutAt)
// followed by `tail`, the bytes written since the last cut, while `cut` is
// set; otherwise they are the disk file as it stands. Writes, rewinds and
// reads of a small file therefore cost no system call: the operating system
// sees the cut and the tail when the unit is closed (or when the tail grows
// large), so the file always ends up holding exactly what the statements
// wrote. A unit that could only be opened for reading fails at the statement
// that would first have handed bytes to its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "recio/bytes.h"
#include "recio/failure.h"
#include "recio/types.h"
#include "recio/units.h"

namespace recio {

// The bytes written since the last cut: grows as records need and keeps its
// storage from one cut to the next.
class TailBuffer {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return data_.get(); }
  void clear() { size_ = 0; }
  void shrinkTo(std::size_t n) { size_ = n; }
  // Room for n more bytes at the end; they count as held at once.
  char* extend(std::size_t n) {
    if (n > capacity_ - size_) grow(n);
    char* p = data_.get() + size_;
    size_ += n;
    return p;
  }
  void push_back(char c) { *extend(1) = c; }

 private:
  void grow(std::size_t n);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class FileUnit {
 public:
  static constexpr std::size_t readBlock = 64 * 1024;
  static constexpr std::size_t tailLimit = 64 * 1024;
  static constexpr std::size_t blockSize = 1024;  // when bytes reach the file

  UnitNumber number = 0;
  std::string name;
  Form form = Form::Formatted;
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  bool writeMode = false;
  bool atEnd = false;
  bool headerPending = true;
  long records = 0;  // records begun by formatted reads

  // Reading: the window [rp, re) holds the bytes at logical offset winBase on.
  const char* rp = nullptr;
  const char* re = nullptr;

  std::int64_t position() const { return winBase_ + (rp - winStart_); }

  // Next byte, or -1 at the end of the file. Refills as needed; a read error
  // ends the run.
  int peek() {
    if (rp == re && !refill()) return -1;
    return static_cast<unsigned char>(*rp);
  }
  // Makes at least one byte available; false at the end of the file.
  bool refill();

  // The start of a read statement: pending bytes go out first.
  void beginRead() {
    if (writeMode) writeOut(Statement::Read);
  }
  // The start of a write statement: cuts the file at the current position
  // the first time after reading or rewinding.
  void beginWrite() {
    createdEmpty_ = false;
    if (writeMode && cut_) return;
    cutHere();
    writeMode = true;
  }
  // Appends bytes of a record being written.
  void append(const char* p, std::size_t n) {
    if (n == 0) return;
    copyBytes(tail_.extend(n), p, n);
    countPending(n);
  }
  // Appends a whole record: its characters, then CR LF.
  void appendRecord(const char* p, std::size_t n) {
    char* d = tail_.extend(n + 2);
    copyBytes(d, p, n);
    d[n] = '\r';
    d[n + 1] = '\n';
    countPending(n + 2);
  }

  // Writes out pending bytes (with the end mark of an unformatted unit)
  // as a statement requires; fails the statement on a read-only unit.
  void writeOut(Statement st) {
    if (writeMode && !prepareWriteOut()) fail(st, Failure::WriteDenied);
  }
  // The same without failing: false when the unit could only be opened for
  // reading and holds bytes that its file would have had to take.
  bool prepareWriteOut() {
    if (!writeMode) return true;
    if (form == Form::Unformatted) endWriting();
    bool ok = canWrite || !pendingAny_;
    pendingAny_ = false;
    pendingBlock_ = 0;
    writeMode = false;
    // Reading goes on after the bytes just written.
    std::int64_t end = cut_ ? cutAt_ + static_cast<std::int64_t>(tail_.size()) : position();
    rp = re = winStart_ = nullptr;
    winBase_ = end;
    return ok;
  }
  void rewind() {
    rp = re = winStart_ = nullptr;
    // A file whose whole contents this run wrote is read from the tail.
    if (cut_ && cutAt_ == 0 && canRead && !tail_.empty()) {
      winStart_ = rp = tail_.data();
      re = rp + tail_.size();
    }
    winBase_ = 0;
    writeMode = false;
    atEnd = false;
    headerPending = true;
  }
  // Hands the cut and the tail to the operating system; returns 0 or errno.
  int materialise();
  // Closes the descriptor, after materialising when the unit may write;
  // returns 0 or errno.
  int closeFile();

  void open(int fdIn, bool r, bool w, bool created);

  // Ends the run with the failure of the statement on this unit; an
  // operating-system error, when given, is named in the message. The end of
  // a file that the open created says so, so that the user learns that the
  // file was missing.
  [[noreturn]] void fail(Statement st, Failure f, int osError = 0);

 private:
  void countPending(std::size_t n) {
    pendingAny_ = true;
    pendingBlock_ += n;
    if (pendingBlock_ >= blockSize || tail_.size() >= tailLimit) pendingReached();
  }
  // A full block of the statement's bytes, or a tail grown large: the bytes
  // reach the file now.
  void pendingReached();
  void cutHere();
  // The end of writing of an unformatted unit: the header byte if the file
  // has none yet, then the end mark.
  void endWriting();
  // Ends the disk file at the offset unless it already ends there or
  // before; returns 0 or errno.
  int trimAt(std::int64_t end);

  std::unique_ptr<char[]> rbuf_;
  const char* winStart_ = nullptr;
  std::int64_t winBase_ = 0;
  std::int64_t fdPos_ = 0;  // the descriptor's own offset

  bool cut_ = false;
  bool diskTrimmed_ = false;  // the disk file already ends at cutAt_
  std::int64_t cutAt_ = 0;
  TailBuffer tail_;
  std::size_t pendingBlock_ = 0;  // bytes written since the last block boundary
  bool pendingAny_ = false;       // bytes written since the last write-out
  bool createdEmpty_ = false;     // the open created the file; no write since
};

}  // namespace recio
