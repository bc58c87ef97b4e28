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
//
// What the unit is doing is also kept as a few bits, each set when the
// common path of one statement does not apply: a write that goes on
// writing, a write where reading stopped in the tail, and a rewind of a file
// that is all tail each test one bit, and every other case takes the general
// path that looks at the whole state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "recio/bytes.h"
#include "recio/failure.h"
#include "recio/platform.h"
#include "recio/types.h"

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
  // Room for n more bytes at the end, not yet held: a writer puts a record
  // there and then holds as many bytes as it wrote with commit.
  char* reserve(std::size_t n) {
    if (n > capacity_ - size_) grow(n);
    return data_.get() + size_;
  }
  void commit(std::size_t n) { size_ += n; }
  // The end of the bytes held, where reserve's room starts.
  char* end() { return data_.get() + size_; }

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

  // A disk size that is not known.
  static constexpr std::int64_t unknownSize = -1;

  // Connects the unit to the open file: r and w tell what it may do,
  // created that the open created the file, diskSize how many bytes the file
  // held when it was opened (unknownSize when it is not a plain file);
  // writeRefusal is the error that refused the open for writing of a unit
  // that may only read, 0 when the file's permissions did.
  FileUnit(UnitNumber number, std::string name, Form form, os::File file, bool r, bool w,
           bool created, std::int64_t diskSize = unknownSize, int writeRefusal = 0);
  // Leaves the unit's read block for the next unit that reads.
  ~FileUnit();
  FileUnit(const FileUnit&) = delete;
  FileUnit& operator=(const FileUnit&) = delete;

  // The unit was opened on a plain file for reading only, as the run may
  // only read it: its first write statement opens the file again for
  // reading and writing, and the unit may write only if that works, as if
  // it had been opened so at first.
  void openForWritingWhenWritten() {
    reopenPending_ = true;
    state_ |= notTailRead | notWhole;
  }

  UnitNumber number() const { return number_; }
  const std::string& name() const { return name_; }

  // Reading. The window holds the unread bytes available now (it may be
  // empty); a reader takes them with advance and asks for more with refill.
  std::span<const char> window() const { return {rp_, static_cast<std::size_t>(re_ - rp_)}; }
  // Consumes n bytes of the window (n <= window().size()).
  void advance(std::size_t n) { rp_ += n; }
  // Consumes the window's bytes before p, in the window or at its end.
  void advanceTo(const char* p) { rp_ = p; }
  // Makes at least one byte available; false at the end of the file. A read
  // error ends the run.
  bool refill();
  // Next byte, or -1 at the end of the file. Refills as needed.
  int peek() {
    if (rp_ == re_ && !refill()) return -1;
    return static_cast<unsigned char>(*rp_);
  }

  // The records that formatted reads have begun since the open: a reader
  // counts each one it starts.
  void countRecord() { ++records_; }
  long records() const { return records_; }

  // An unformatted file begins with a header byte, read before its first
  // record after each open or rewind.
  bool headerPending() const { return headerPending_; }
  void headerTaken() { headerPending_ = false; }

  // At least n bytes of storage that the unit owns, kept from record to
  // record (grown as needed, never shrunk, its bytes kept when it grows):
  // room for a reader to gather a record that the window holds only in part.
  std::span<char> lineBuffer(std::size_t n) {
    if (n > lineCapacity_) growLine(n);
    return {line_.get(), lineCapacity_};
  }

  // The start of a read statement: pending bytes go out first.
  void beginRead() {
    if (writing()) [[unlikely]]
      readAfterWriting();
  }
  // The start of a write statement: cuts the file at the current position
  // the first time after reading or rewinding.
  void beginWrite() {
    if (!(state_ & notTailRead)) {
      // Reading stopped in the tail: the cut falls there and the bytes after
      // it are dropped. The window is left as it is; nothing looks at it
      // while the unit writes, and the write-out that ends writing sets it.
      tail_.shrinkTo(static_cast<std::size_t>(rp_ - tail_.data()));
      // Reading in the tail becomes writing at a cut; notWhole stays.
      state_ ^= writingBit | notWritingOn | notTailRead;
      return;
    }
    // Writing goes on: the checks of a first write were made by the write
    // that began it.
    if (!(state_ & notWritingOn)) return;
    beginWriting();
  }
  // Appends bytes of a record being written.
  void append(const char* p, std::size_t n) {
    if (n == 0) return;
    copyBytes(tail_.extend(n), p, n);
    wrote(n);
  }
  // Room for a record of up to n characters and its CR LF, where a writer
  // assembles it in place; valid until the next call that writes.
  char* recordSpace(std::size_t n) { return tail_.reserve(n + 2); }
  // The first n characters in the record space are part of the record.
  void commitChars(std::size_t n) {
    if (n == 0) return;
    tail_.commit(n);
    wrote(n);
  }
  // The first n characters in the record space end a record: CR LF follows.
  void commitRecord(std::size_t n) { commitRecord(tail_.end(), n); }
  // The same, the record space at line, as recordSpace gave it.
  void commitRecord(char* line, std::size_t n) {
    char* d = line + n;
    d[0] = '\r';
    d[1] = '\n';
    tail_.commit(n + 2);
    wrote(n + 2);
  }

  // Writes out pending bytes (with the end mark of an unformatted unit)
  // as a statement requires; fails the statement on a read-only unit.
  void writeOut(Statement st) {
    if (writing() && !prepareWriteOut()) fail(st, Failure::WriteDenied);
  }
  // The same without failing: false when the unit could only be opened for
  // reading and holds bytes that its file would have had to take.
  bool prepareWriteOut() {
    if (!writing()) return true;
    bool ok = leaveWriting();
    // Reading goes on after the bytes just written.
    clearWindow(cut_ ? cutAt_ + static_cast<std::int64_t>(tail_.size()) : position());
    settle(false, false);
    return ok;
  }
  // REWIND: writes out pending bytes and puts the unit at the start of its
  // file; the next write cuts the file there.
  void rewind() {
    // Both common paths are a formatted unit's, which has no header to make
    // pending.
    if (state_ == notWritingOn) {
      // Reading a file that is all tail: the window starts at the tail's
      // first byte.
      rp_ = winStart_;
      return;
    }
    if (!(state_ & notWhole)) {
      // The file's whole contents are the tail, which this run wrote, of a
      // formatted unit that may write: nothing is pending for the file, and
      // the window is the tail.
      winBase_ = 0;
      winStart_ = rp_ = tail_.data();
      re_ = tail_.data() + tail_.size();
      state_ = notWritingOn;
      return;
    }
    rewindAny();
  }
  // Closes the file, after handing the cut and the tail to the
  // operating system when the unit may write; returns 0 or errno, and
  // byClose tells that the close itself failed, after every byte was
  // handed over.
  int closeFile(bool& byClose);
  // Closes the file and writes nothing out: the unit of a run that
  // never reached its end.
  void abandon();

  // Ends the run with the failure of the statement on this unit; an
  // operating-system error, when given, is named in the message. The end of
  // a file that the open created says so, so that the user learns that the
  // file was missing.
  [[noreturn]] void fail(Statement st, Failure f, int osError = 0);
  // The message for bytes that a unit opened for reading only cannot hand to
  // its file: says whether the file is a folder or may only be read.
  std::string refusalMessage() const;

 private:
  // The logical offset of the next unread byte: the window's bytes lie at
  // winBase_ on.
  std::int64_t position() const { return winBase_ + (rp_ - winStart_); }
  // What each bit of state_ says when it is set: the common path of a
  // statement that tests it does not apply.
  enum : std::uint8_t {
    writingBit = 1,    // write mode: bytes since the last write-out are pending
    notWritingOn = 2,  // a write has to begin writing (no cut, or not writing)
    notTailRead = 4,   // not a reading unit whose window lies in the tail
    // A rewind has to look: the file is not all tail of a formatted unit
    // that may write, or the unit neither writes at a cut nor reads the tail.
    notWhole = 8,
  };
  bool writing() const { return (state_ & writingBit) != 0; }
  // Sets the bits from the unit's state, after the general path changed it;
  // tailWindow: the window lies in the tail.
  void settle(bool writeMode, bool tailWindow) {
    std::uint8_t s = notWritingOn | notTailRead | notWhole;
    if (writeMode) {
      s |= writingBit;
      if (cut_) s &= ~notWritingOn;
    } else if (tailWindow && cut_ && !createdEmpty_ && !reopenPending_) {
      s &= ~notTailRead;
    }
    const bool fast = (s & (notWritingOn | notTailRead)) != (notWritingOn | notTailRead);
    if (fast && readsTail_ && canWrite_ && form_ == Form::Formatted && !pendingAny_) {
      s &= ~notWhole;
    }
    state_ = s;
  }
  // The start of a read statement on a unit in write mode.
  void readAfterWriting();
  // The start of a write statement that does not go on writing.
  void beginWriting();
  // REWIND of any unit.
  void rewindAny();
  // Only a unit that may not write needs to know which of its bytes would
  // reach the file: a full block of them fails the statement. The others
  // look only when the tail has grown large.
  void wrote(std::size_t n) {
    if (tail_.size() >= watchFrom_) pendingReached(n);
  }
  // Bytes written to a unit that may not write, or a tail grown large: the
  // bytes reach the file now when they make a full block of the statement's
  // or a large tail.
  void pendingReached(std::size_t n);
  // Leaves write mode, after the end mark of an unformatted unit; false
  // when the unit could only be opened for reading and bytes were written.
  bool leaveWriting() {
    if (form_ == Form::Unformatted) endWriting();
    bool ok = canWrite_ || !pendingAny_;
    pendingAny_ = false;
    pendingBlock_ = 0;
    state_ = notWritingOn | notTailRead | notWhole;
    return ok;
  }
  // An empty window at the logical offset p.
  void clearWindow(std::int64_t p) {
    rp_ = re_ = winStart_ = nullptr;
    winBase_ = p;
  }
  // The first cut of the file since the open, or a cut before the tail:
  // every byte from p on is gone.
  void cutHere(std::int64_t p);
  // The end of writing of an unformatted unit: the header byte if the file
  // has none yet, then the end mark.
  void endWriting();
  // Hands the cut and the tail to the operating system, with the signals
  // that end a run held; returns 0 or errno.
  int materialise();
  int handOver();
  // Ends the disk file at the offset unless it already ends there or
  // before; returns 0 or errno.
  int trimAt(std::int64_t end);
  void growLine(std::size_t n);
  void reopenForWriting();

  UnitNumber number_;
  std::string name_;
  Form form_;
  os::File file_;
  bool canRead_;
  bool canWrite_;
  std::uint8_t state_;  // the bits of the enum above
  bool headerPending_ = true;
  long records_ = 0;  // records begun by formatted reads

  // The window [rp_, re_) holds the bytes at logical offset winBase_ on.
  // A window in the tail starts at the tail's first byte, at cutAt_.
  const char* rp_ = nullptr;
  const char* winStart_ = nullptr;
  std::int64_t winBase_ = 0;
  const char* re_ = nullptr;
  char* rbuf_ = nullptr;      // the read block, once the unit has read
  std::int64_t filePos_ = 0;  // the file's own position

  bool cut_ = false;
  bool diskTrimmed_ = false;  // the disk file already ends at cutAt_
  // The disk file's size as this unit's own writes and cuts left it, or
  // unknownSize: the file is then looked at when it may need a cut.
  std::int64_t diskSize_;
  bool readsTail_ = false;  // cut at 0 and readable: a rewind reads the tail
  std::int64_t cutAt_ = 0;
  TailBuffer tail_;
  // The tail's size from which a write looks at the bytes it wrote.
  std::size_t watchFrom_;
  std::size_t pendingBlock_ = 0;  // bytes written since the last block boundary
  bool pendingAny_ = false;       // bytes written since the last write-out
  bool createdEmpty_;             // the open created the file; no write since
  int writeRefusal_;              // why a unit that may only read was not opened for writing
  bool reopenPending_ = false;    // opened for reading only; the first write reopens it

  std::unique_ptr<char[]> line_;
  std::size_t lineCapacity_ = 0;
};

}  // namespace recio
