// A file unit: one connection of a unit number to a file.
//
// The file's contents as the program sees them are kept as disk[0, cutAt)
// followed by `tail`, the bytes written since the last cut, once a write
// has cut the file; before that they are the disk file as it stands. Writes,
// rewinds and reads of a small file therefore cost no system call: the
// operating system sees the cut and the tail when the unit is closed (or
// when the tail grows large), so the file always ends up holding exactly
// what the statements wrote. A unit that could only be opened for reading
// fails at the statement that would first have handed bytes to its file.
//
// The unit keeps what it is doing as it is: whether it writes, where it
// reads (its window and the offset of the window's first byte), where the
// disk file ends, where the file is cut and the tail after the cut. Each
// statement looks at them directly; nothing else is kept about them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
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

  // Connects the unit to the open file: r and w tell what it may do (at
  // least one of them), created that the open created the file, diskSize
  // how many bytes the file held when it was opened (unknownSize when it is
  // not a plain file); writeRefusal is the error that refused the open for
  // writing of a unit that may only read, 0 when the file's permissions did.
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
  void openForWritingWhenWritten() { reopenPending_ = true; }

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
    if (writing_) [[unlikely]]
      readAfterWriting();
  }
  // The start of a write statement: cuts the file at the current position
  // the first time after reading or rewinding. The window is left as it is;
  // nothing looks at it while the unit writes, and the write-out that ends
  // writing sets it.
  void beginWrite() {
    // Writing goes on: the checks of a first write were made by the write
    // that began it.
    if (writing_) return;
    if (winBase_ == cutAt_) [[likely]] {
      // Reading stopped in the tail, whose window starts at the cut (or
      // with an empty window at the cut): the cut falls where reading
      // stopped and the bytes after it are dropped. A unit with a cut has
      // made the checks of a first write when it cut.
      tail_.shrinkTo(static_cast<std::size_t>(rp_ - winStart_));
      createdEmpty_ = false;
      writing_ = true;
      return;
    }
    beginWriting();
  }
  // Appends bytes of a record being written.
  void append(const char* p, std::size_t n) {
    if (n == 0) return;
    copyBytes(tail_.extend(n), p, n);
    wrote();
  }
  // Room for a record of up to n characters and its CR LF, where a writer
  // assembles it in place; valid until the next call that writes.
  char* recordSpace(std::size_t n) { return tail_.reserve(n + 2); }
  // The first n characters in the record space are part of the record.
  void commitChars(std::size_t n) {
    if (n == 0) return;
    tail_.commit(n);
    wrote();
  }
  // The first n characters in the record space end a record: CR LF follows.
  void commitRecord(std::size_t n) { commitRecord(tail_.end(), n); }
  // The same, the record space at line, as recordSpace gave it.
  void commitRecord(char* line, std::size_t n) {
    char* d = line + n;
    d[0] = '\r';
    d[1] = '\n';
    tail_.commit(n + 2);
    wrote();
  }

  // Writes out pending bytes (with the end mark of an unformatted unit)
  // as a statement requires; fails the statement on a read-only unit.
  void writeOut(Statement st) {
    if (writing_ && !prepareWriteOut()) fail(st, Failure::WriteDenied);
  }
  // The same without failing: false when the unit could only be opened for
  // reading and holds bytes that its file would have had to take.
  bool prepareWriteOut() {
    if (!writing_) return true;
    bool ok = leaveWriting();
    // Reading goes on after the bytes just written.
    clearWindow(cutAt_ + static_cast<std::int64_t>(tail_.size()));
    return ok;
  }
  // REWIND: writes out pending bytes and puts the unit at the start of its
  // file; the next write cuts the file there.
  void rewind() {
    if (!writing_) {
      if (winBase_ == 0 && winStart_ == tail_.data()) [[likely]] {
        // Reading a file cut at its start, which is all tail, with the
        // window in the tail: it goes back to the tail's first byte.
        headerPending_ = true;
        rp_ = winStart_;
        return;
      }
    } else if (form_ == Form::Formatted && access_ == os::Access::ReadWrite) [[likely]] {
      // A formatted unit that may read and write leaves writing without a
      // byte more and without a check.
      writing_ = false;
      toStart(true);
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
  // The cut of a unit that has not cut its file: no offset reaches it, so
  // that every offset lies before it.
  static constexpr std::int64_t noCut = std::numeric_limits<std::int64_t>::max();
  // The start of any other write statement: the first of the unit, which
  // opens its file again for writing when it must, or one where reading
  // stopped before the cut.
  void beginWriting();
  bool canRead() const { return access_ != os::Access::Write; }
  bool canWrite() const { return access_ != os::Access::Read; }
  // The start of a read statement on a unit in write mode.
  void readAfterWriting();
  // REWIND of any unit.
  void rewindAny();
  // Puts a unit out of write mode at the start of its file. When the file's
  // whole contents are the tail, which this run wrote, the window is the
  // tail if the unit may read (readable); otherwise it is empty.
  void toStart(bool readable) {
    headerPending_ = true;
    winBase_ = 0;
    if (cutAt_ == 0 && readable) {
      winStart_ = rp_ = tail_.data();
      re_ = tail_.data() + tail_.size();
    } else {
      winStart_ = rp_ = re_ = nullptr;
    }
  }
  // A unit that may read and write looks at the bytes it wrote only when
  // the tail has grown large. The others look at every record: one that may
  // not write fails the statement in which a full block of its bytes would
  // reach the file.
  void wrote() {
    if (access_ != os::Access::ReadWrite || tail_.size() >= tailLimit) [[unlikely]]
      pendingReached();
  }
  // Bytes written to a unit that may not write, or a tail grown large: the
  // bytes reach the file now when they make a full block or a large tail.
  void pendingReached();
  // Leaves write mode, after the end mark of an unformatted unit; false
  // when the unit could only be opened for reading and bytes were written.
  // Such a unit holds in its tail exactly the bytes written since its write
  // began: its first write cut its file, and a write-out of bytes ends the
  // run.
  bool leaveWriting() {
    if (form_ == Form::Unformatted) endWriting();
    writing_ = false;
    return canWrite() || tail_.empty();
  }
  // An empty window at the logical offset p.
  void clearWindow(std::int64_t p) {
    rp_ = re_ = winStart_ = nullptr;
    winBase_ = p;
  }
  // The first cut of the file since the open, or a cut before the tail:
  // every byte from p on is gone.
  void cutHere(std::int64_t p);
  // The end of writing of an unformatted unit, after its cut: the header
  // byte if the file has none yet, then the end mark.
  void endWriting();
  // Hands the cut and the tail to the operating system, with the signals
  // that end a run held; returns 0 or errno.
  int materialise();
  int handOver();
  // Whether the disk file holds exactly the tail's bytes after the cut and
  // ends there, as a look at them tells.
  bool holdsTailAlready();
  // The tail is on disk: the cut moves past it.
  void tailWritten();
  // Ends the disk file at the offset unless it already ends there or
  // before; returns 0 or errno.
  int trimAt(std::int64_t end);
  void growLine(std::size_t n);
  void reopenForWriting();

  UnitNumber number_;
  std::string name_;
  os::File file_;
  Form form_;
  // What the open got: a unit that could only be opened for writing cannot
  // read its file, not even the bytes it wrote itself; one opened for
  // reading only fails at the statement that would hand bytes to its file.
  // Beside form_, so that the rewind of a writing unit tests both at once.
  os::Access access_;
  bool createdEmpty_;  // the open created the file; no write since
  // Write mode, from a write statement to the next read, rewind or close:
  // the bytes written since the cut are pending, and an unformatted unit
  // ends them with its end mark as it leaves.
  bool writing_ = false;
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

  // The disk file's size as this unit's own writes and cuts left it, or
  // unknownSize: the file is then looked at when it may need a cut.
  std::int64_t diskSize_;
  // Where the file is cut: the bytes from here on are the tail's. noCut
  // until the first write (the open of a new unformatted file cuts it at 0).
  std::int64_t cutAt_ = noCut;
  TailBuffer tail_;
  int writeRefusal_;            // why a unit that may only read was not opened for writing
  bool reopenPending_ = false;  // opened for reading only; the first write reopens it

  std::unique_ptr<char[]> line_;
  std::size_t lineCapacity_ = 0;
};

}  // namespace recio
