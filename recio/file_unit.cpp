#include "recio/file_unit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "recio/os_io.h"
#include "recio/run_state.h"

namespace recio {

void FileUnit::open(int fdIn, bool r, bool w, bool created) {
  fd = fdIn;
  canRead = r;
  canWrite = w;
  writeMode = created;
  createdEmpty_ = created;
  atEnd = false;
  headerPending = true;
  records = 0;
  rp = re = winStart_ = nullptr;
  winBase_ = 0;
  fdPos_ = 0;
  cut_ = false;
  diskTrimmed_ = false;
  cutAt_ = 0;
  tail_.clear();
  pendingBlock_ = 0;
  pendingAny_ = false;
}

bool FileUnit::refill() {
  // A unit that could only be opened for writing cannot read its file, not
  // even the bytes it wrote itself.
  if (!canRead) {
    failRun(Statement::Read, name, Failure::ReadFailure,
            "the file cannot be read: it may only be written");
  }
  std::int64_t p = position();
  if (cut_ && p >= cutAt_) {
    // The bytes at p were written by this run and are still in the tail.
    std::size_t off = static_cast<std::size_t>(p - cutAt_);
    if (off >= tail_.size()) {
      atEnd = true;
      return false;
    }
    winStart_ = rp = tail_.data() + off;
    re = tail_.data() + tail_.size();
    winBase_ = p;
    return true;
  }
  if (!rbuf_) rbuf_ = std::make_unique_for_overwrite<char[]>(readBlock);
  std::size_t want = readBlock;
  if (cut_) want = static_cast<std::size_t>(std::min<std::int64_t>(want, cutAt_ - p));
  if (fdPos_ != p) {
    if (::lseek(fd, static_cast<off_t>(p), SEEK_SET) < 0) {
      fail(Statement::Read, readFailure(errno), errno);
    }
    fdPos_ = p;
  }
  long k = os::readSome(fd, rbuf_.get(), want);
  if (k < 0) fail(Statement::Read, readFailure(static_cast<int>(-k)), static_cast<int>(-k));
  winStart_ = rp = rbuf_.get();
  re = rp + k;
  winBase_ = p;
  if (k == 0) {
    atEnd = true;
    return false;
  }
  fdPos_ += k;
  return true;
}

void FileUnit::cutHere() {
  // Cut the file at the current position: every later byte is gone.
  std::int64_t p = position();
  if (cut_ && p >= cutAt_) {
    tail_.shrinkTo(static_cast<std::size_t>(p - cutAt_));
  } else {
    cut_ = true;
    diskTrimmed_ = false;
    cutAt_ = p;
    tail_.clear();
  }
  rp = re = winStart_ = nullptr;
  winBase_ = p;
  atEnd = false;
}

void FileUnit::fail(Statement st, Failure f, int osError) {
  if (f == Failure::EndOfFile && createdEmpty_) {
    std::string m = "end of file (" + name + " did not exist; it was created empty)";
    failRun(st, name, f, m);
  }
  if (osError != 0) failRunOnError(st, name, f, osError);
  failRun(st, name, f);
}

void TailBuffer::grow(std::size_t n) {
  std::size_t cap = std::max({std::size_t{4096}, 2 * capacity_, size_ + n});
  auto bigger = std::make_unique_for_overwrite<char[]>(cap);
  if (size_ != 0) std::memcpy(bigger.get(), data_.get(), size_);
  data_ = std::move(bigger);
  capacity_ = cap;
}

void FileUnit::pendingReached() {
  if (pendingBlock_ >= blockSize) {
    // A full block reaches the file during this write statement.
    if (!canWrite) fail(Statement::Write, Failure::WriteDenied);
    pendingBlock_ %= blockSize;
  }
  if (tail_.size() >= tailLimit) {
    int e = materialise();
    if (e != 0) fail(Statement::Write, writeFailure(e), e);
  }
}

void FileUnit::endWriting() {
  if (!cut_) cutHere();
  if (headerPending) tail_.push_back('\x4b');
  tail_.push_back('\x82');
  pendingAny_ = true;
}

int FileUnit::materialise() {
  if (!cut_) return 0;
  // The tail goes over the old bytes first, and the file is cut after it
  // only if it goes on beyond: cutting a file short and writing it again
  // costs the file system far more than writing over it.
  std::size_t done = 0;
  int e = tail_.empty() ? 0 : os::writeAllAt(fd, tail_.data(), tail_.size(), cutAt_, done);
  if (!diskTrimmed_) {
    int t = trimAt(cutAt_ + static_cast<std::int64_t>(done));
    if (e == 0) e = t;
    diskTrimmed_ = e == 0;
  }
  if (e != 0) return e;
  if (!tail_.empty()) {
    std::int64_t p = position();
    cutAt_ += static_cast<std::int64_t>(tail_.size());
    tail_.clear();
    // A read window into the tail would now dangle; the bytes are on disk.
    if (rp != nullptr && winStart_ != rbuf_.get()) {
      rp = re = winStart_ = nullptr;
      winBase_ = p;
    }
  }
  return 0;
}

int FileUnit::trimAt(std::int64_t end) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (st.st_size > end && ::ftruncate(fd, static_cast<off_t>(end)) != 0) return errno;
  return 0;
}

int FileUnit::closeFile() {
  int e = canWrite ? materialise() : 0;
  if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
  fd = -1;
  return e;
}

}  // namespace recio
