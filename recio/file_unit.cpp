#include "recio/file_unit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "recio/platform.h"
#include "recio/run_state.h"

namespace recio {

FileUnit::FileUnit(UnitNumber number, std::string name, Form form, os::File file, bool r, bool w,
                   bool created, std::int64_t diskSize, int writeRefusal)
    : number_(number),
      name_(std::move(name)),
      file_(file),
      form_(form),
      access_(!w   ? os::Access::Read
              : !r ? os::Access::Write
                   : os::Access::ReadWrite),
      createdEmpty_(created),
      diskSize_(diskSize),
      writeRefusal_(writeRefusal) {
  // A new unformatted file holds its header and end mark from the start:
  // a read finds no record in it, and its close leaves them in the file.
  if (created && form == Form::Unformatted) {
    cutHere(0);
    endWriting();
  }
}

namespace {

// A buffer of cap bytes that starts with the first used bytes of old; the
// rest is left uninitialised, as it is written before it is read.
std::unique_ptr<char[]> grownCopy(const std::unique_ptr<char[]>& old, std::size_t used,
                                  std::size_t cap) {
  std::unique_ptr<char[]> bigger(new char[cap]);
  if (used != 0) std::memcpy(bigger.get(), old.get(), used);
  return bigger;
}

// The read block that no unit holds, taken by the next unit that reads:
// units opened one after another, in one run or in runs one after another
// in the same process, read through one block. The first is a static array,
// which costs the process no allocation; a unit that reads while another
// holds it gets one from the heap.
char firstBlock[FileUnit::readBlock];
char* spareBlock = firstBlock;

}  // namespace

FileUnit::~FileUnit() {
  if (rbuf_ == nullptr) return;
  if (spareBlock == nullptr) {
    spareBlock = rbuf_;
    return;
  }
  // The static block is the one kept.
  if (rbuf_ == firstBlock) std::swap(rbuf_, spareBlock);
  delete[] rbuf_;
}

bool FileUnit::refill() {
  // A unit that could only be opened for writing cannot read its file, not
  // even the bytes it wrote itself.
  if (!canRead()) {
    failRun(Statement::Read, name_, Failure::ReadFailure, message::writeOnly);
  }
  std::int64_t p = position();
  if (p >= cutAt_) {
    // The bytes at p were written by this run and are still in the tail.
    std::size_t off = static_cast<std::size_t>(p - cutAt_);
    if (off >= tail_.size()) return false;
    winStart_ = tail_.data();
    rp_ = winStart_ + off;
    re_ = winStart_ + tail_.size();
    winBase_ = cutAt_;
    return true;
  }
  if (rbuf_ == nullptr)
    rbuf_ = spareBlock ? std::exchange(spareBlock, nullptr) : new char[readBlock];
  // Only the bytes before the cut come from the disk.
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(readBlock, cutAt_ - p));
  if (filePos_ != p) {
    if (int e = os::seek(file_, p); e != 0) fail(Statement::Read, readFailure(), e);
    filePos_ = p;
  }
  long k = os::readSome(file_, rbuf_, want);
  if (k < 0) fail(Statement::Read, readFailure(), static_cast<int>(-k));
  winStart_ = rp_ = rbuf_;
  re_ = rp_ + k;
  winBase_ = p;
  if (k == 0) return false;
  filePos_ += k;
  return true;
}

void FileUnit::cutHere(std::int64_t p) {
  cutAt_ = p;
  tail_.clear();
  clearWindow(p);
}

void FileUnit::fail(Statement st, Failure f, int osError) {
  if (f == Failure::EndOfFile && createdEmpty_)
    failRun(st, name_, f, message::endOfCreatedFile(name_, form_ == Form::Unformatted));
  if (osError != 0) failRunOnError(st, name_, f, osError);
  if (f == Failure::WriteDenied) failRun(st, name_, f, refusalMessage());
  failRun(st, name_, f);
}

std::string FileUnit::refusalMessage() const {
  // The open fell back to reading only: a folder, or a file that the open
  // for writing was refused for its permissions or another cause.
  return message::writeRefused(
      name_, file_ != os::noFile && os::factsOf(file_).kind == os::Kind::Folder, writeRefusal_);
}

void TailBuffer::grow(std::size_t n) {
  std::size_t cap = std::max({std::size_t{4096}, 2 * capacity_, size_ + n});
  data_ = grownCopy(data_, size_, cap);
  capacity_ = cap;
}

void FileUnit::readAfterWriting() {
  writeOut(Statement::Read);
}

void FileUnit::rewindAny() {
  if (writing_ && !leaveWriting()) fail(Statement::Rewind, Failure::WriteDenied);
  toStart(canRead());
}

void FileUnit::beginWriting() {
  if (reopenPending_) reopenForWriting();
  createdEmpty_ = false;
  const std::int64_t p = position();
  if (p >= cutAt_) {
    // The cut falls in the tail: the bytes after it are dropped.
    tail_.shrinkTo(static_cast<std::size_t>(p - cutAt_));
  } else {
    cutHere(p);
  }
  writing_ = true;
}

void FileUnit::pendingReached() {
  if (!canWrite()) {
    // The bytes that would reach the file are the tail: a full block of
    // them reaches it during this write statement.
    if (tail_.size() >= blockSize) fail(Statement::Write, Failure::WriteDenied);
    return;
  }
  if (tail_.size() < tailLimit) return;
  int e = materialise();
  if (e != 0) fail(Statement::Write, writeFailure(e), e);
}

void FileUnit::endWriting() {
  if (headerPending_) tail_.push_back('\x4b');
  tail_.push_back('\x82');
}

int FileUnit::materialise() {
  if (cutAt_ == noCut) return 0;
  // A file that holds the tail's bytes after the cut already, and nothing
  // more (dbdump run again on a chain it has converted before), is left as
  // it is: a cut would free its blocks and the write take them again.
  if (!tail_.empty() && holdsTailAlready()) {
    tailWritten();
    return 0;
  }
  // The old bytes are cut and the new ones written after the cut: a run
  // ended from outside (Ctrl-C, a termination request, any signal that can
  // be held) ends before the cut or after the last byte.
  os::holdSignals();
  int e = handOver();
  os::releaseSignals();
  return e;
}

int FileUnit::handOver() {
  // The old bytes after the cut go first, and only then is the tail
  // written: a failure at any step leaves the old bytes as they were, or the
  // bytes before the cut followed by the first bytes of the tail, never new
  // bytes run into old ones. A file that already ends at the cut (a new
  // one, or one cut before) costs no cut.
  if (int t = trimAt(cutAt_); t != 0) return t;
  if (tail_.empty()) return 0;
  std::size_t done = 0;
  int e = os::writeAllAt(file_, tail_.data(), tail_.size(), cutAt_, done);
  if (diskSize_ != unknownSize) {
    diskSize_ = std::max(diskSize_, cutAt_ + static_cast<std::int64_t>(done));
  }
  // A write-out that fails part way leaves its first bytes after the cut; a
  // later one writes the whole tail there again.
  if (e != 0) return e;
  tailWritten();
  return 0;
}

void FileUnit::tailWritten() {
  // A read window into the tail would now dangle; the bytes are on disk.
  // A unit that writes does not look at its window.
  if (!writing_ && rp_ != nullptr && winStart_ != rbuf_) clearWindow(position());
  cutAt_ += static_cast<std::int64_t>(tail_.size());
  tail_.clear();
}

bool FileUnit::holdsTailAlready() {
  // Only a small tail of a plain file that the unit may read, whose disk
  // size says it ends right after the tail's bytes, is compared; a look
  // that fails only means that the tail is written as usual.
  constexpr std::size_t compared = 256;
  const std::size_t n = tail_.size();
  if (n > compared || !canRead() || diskSize_ != cutAt_ + static_cast<std::int64_t>(n)) {
    return false;
  }
  char there[compared];
  if (filePos_ != cutAt_) {
    if (os::seek(file_, cutAt_) != 0) return false;
    filePos_ = cutAt_;
  }
  std::size_t got = 0;
  while (got < n) {
    const long k = os::readSome(file_, there + got, n - got);
    if (k <= 0) break;
    got += static_cast<std::size_t>(k);
  }
  filePos_ += static_cast<std::int64_t>(got);
  return got == n && std::memcmp(there, tail_.data(), n) == 0;
}

int FileUnit::trimAt(std::int64_t end) {
  std::int64_t size = diskSize_;
  if (size == unknownSize) {
    if (int e = os::sizeOf(file_, size); e != 0) return e;
  }
  if (size <= end) return 0;
  int e = os::cutAt(file_, end);
  diskSize_ = e == 0 ? end : unknownSize;
  return e;
}

int FileUnit::closeFile(bool& byClose) {
  int e = canWrite() ? materialise() : 0;
  int c = os::close(file_);
  byClose = e == 0 && c != 0;
  if (e == 0) e = c;
  file_ = os::noFile;
  return e;
}

void FileUnit::abandon() {
  if (file_ != os::noFile) os::close(file_);
  file_ = os::noFile;
}

void FileUnit::reopenForWriting() {
  reopenPending_ = false;
  os::File w = os::noFile;
  const os::OpenOptions rw{os::Access::ReadWrite, false, false};
  int e = os::openAt(runState().setup.dir, name_, rw, w);
  if (e == 0 && os::sameFile(w, file_) != os::Sameness::Same) {
    // The name leads elsewhere now: this unit's file is not written.
    os::close(w);
    return;
  }
  if (e != 0) {
    writeRefusal_ = e;
    return;
  }
  os::close(file_);
  file_ = w;
  filePos_ = 0;
  access_ = os::Access::ReadWrite;
}

void FileUnit::growLine(std::size_t n) {
  std::size_t cap = std::max({std::size_t{256}, 2 * lineCapacity_, n});
  line_ = grownCopy(line_, lineCapacity_, cap);
  lineCapacity_ = cap;
}

}  // namespace recio
