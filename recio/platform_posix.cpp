// The layer's operating-system services on POSIX: descriptors, openat and
// fstatat relative to a folder descriptor, errno as the error. The calls go
// through recio/posix_calls.h, so that the same code runs over the file
// system in memory of the tests and fuzz targets.
#include <cerrno>
#include <csignal>

#include "recio/platform.h"
#include "recio/posix_calls.h"

#ifdef MORV_COVERAGE
#include <sys/resource.h>
// The profile runtime of a coverage build.
extern "C" int __llvm_profile_write_file(void);
#endif

namespace recio::os {

static_assert(currentFolder == AT_FDCWD);

namespace {

// Makes the call again for as long as a signal interrupts it before it has
// done anything: no caller of the layer ever sees EINTR.
template <class Call>
auto again(Call call) {
  for (;;) {
    auto r = call();
    if (r != -1 || errno != EINTR) return r;
  }
}

}  // namespace

Folder openFolder(const std::string& path) {
  int fd = again(
      [&] { return sys::openat(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
  return fd < 0 ? noFolder : fd;
}

void closeFolder(Folder folder) {
  if (folder >= 0) sys::close(folder);
}

// Only a program's own command line moves the process; runs in tests and
// fuzzing are given their folder instead.
int enterFolder(const std::string& path) {
  return again([&] { return ::chdir(path.c_str()); }) == 0 ? 0 : errno;
}

namespace {

Kind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return Kind::Plain;
  if (S_ISDIR(mode)) return Kind::Folder;
  if (S_ISLNK(mode)) return Kind::Link;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Kind::Device;
  if (S_ISFIFO(mode)) return Kind::Fifo;
  if (S_ISSOCK(mode)) return Kind::Socket;
  return Kind::Other;
}

}  // namespace

Kind kindAt(Folder folder, const std::string& name, bool followLink) {
  struct stat st;
  const int how = followLink ? 0 : AT_SYMLINK_NOFOLLOW;
  if (again([&] { return sys::fstatat(folder, name.c_str(), &st, how); }) != 0) {
    return Kind::Missing;
  }
  return kindOfMode(st.st_mode);
}

Facts factsOf(File file) {
  struct stat st;
  Facts f;
  if (file < 0) return f;
  if (again([&] { return sys::fstat(file, &st); }) != 0) {
    // A closed descriptor is no file; any other failure is a look that
    // failed, which the checks that need it refuse.
    if (errno != EBADF) f.error = errno;
    return f;
  }
  f.kind = kindOfMode(st.st_mode);
  f.hasIdentity = true;
  f.id = Identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  f.names = static_cast<std::uint64_t>(st.st_nlink);
  f.size = static_cast<std::int64_t>(st.st_size);
  f.owner = static_cast<std::uint64_t>(st.st_uid);
  return f;
}

bool sameIdentity(const Identity& a, const Identity& b) {
  return a == b;
}

Sameness sameFile(File, const Facts& factsOfA, File, const Facts& factsOfB) {
  if (!factsOfA.hasIdentity || !factsOfB.hasIdentity) return Sameness::Different;
  return factsOfA.id == factsOfB.id ? Sameness::Same : Sameness::Different;
}

Sameness sameFile(File a, File b) {
  return sameFile(a, factsOf(a), b, factsOf(b));
}

bool plantedByOther(Folder folder, const Facts& file, int& lookError) {
  struct stat at;
  lookError = 0;
  if (file.owner == sys::geteuid()) return false;
  if (again([&] { return sys::fstatat(folder, ".", &at, 0); }) != 0) {
    lookError = errno;
    return true;
  }
  // The folder's owner may put files there in any case; anyone else who
  // may write the folder (its group, or every user) may have put it there.
  return (at.st_mode & (S_IWGRP | S_IWOTH)) != 0 && file.owner != at.st_uid;
}

bool isOwnEntry(Folder, const std::string&, File) {
  // The name has no folder part and its final link is never followed.
  return true;
}

int openAt(Folder folder, const std::string& name, const OpenOptions& options, File& file) {
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (options.access) {
    case Access::ReadWrite:
      flags |= O_RDWR;
      break;
    case Access::Read:
      flags |= O_RDONLY;
      break;
    case Access::Write:
      flags |= O_WRONLY;
      break;
  }
  if (options.createNew) flags |= O_CREAT | O_EXCL;
  if (options.noFollow) flags |= O_NOFOLLOW | O_NONBLOCK;
  int fd = again([&] { return sys::openat(folder, name.c_str(), flags, 0666); });
  if (fd < 0) return errno;
  // A file opened without waiting stays so: the only files that such an
  // open gives the layer to use are plain files and folders, which never
  // wait in any case.
  file = fd;
  return 0;
}

long readSome(File file, char* p, std::size_t n) {
  for (;;) {
    ssize_t k = sys::read(file, p, n);
    if (k >= 0) return static_cast<long>(k);
    if (errno != EINTR) return -errno;
  }
}

namespace {

// Moves all n bytes with `once` (one write of what is left, told how much
// has moved so far), again after an interruption or a short move; `written`
// counts the bytes moved, also when a call fails part way.
template <class Once>
int moveAll(const char* p, std::size_t n, std::size_t& written, Once once) {
  written = 0;
  while (n > 0) {
    ssize_t k = once(p, n, written);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (k == 0) return ENOSPC;
    p += k;
    n -= static_cast<std::size_t>(k);
    written += static_cast<std::size_t>(k);
  }
  return 0;
}

}  // namespace

int writeAll(File file, const char* p, std::size_t n) {
  std::size_t written;
  return moveAll(p, n, written, [file](const char* q, std::size_t m, std::size_t) {
    return sys::write(file, q, m);
  });
}

int writeAllAt(File file, const char* p, std::size_t n, std::int64_t offset, std::size_t& written) {
  return moveAll(p, n, written, [file, offset](const char* q, std::size_t m, std::size_t done) {
    return sys::pwrite(file, q, m, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
  });
}

int seek(File file, std::int64_t offset) {
  return again([&] { return sys::lseek(file, static_cast<off_t>(offset), SEEK_SET); }) < 0 ? errno
                                                                                           : 0;
}

int sizeOf(File file, std::int64_t& size) {
  struct stat st;
  if (again([&] { return sys::fstat(file, &st); }) != 0) return errno;
  size = static_cast<std::int64_t>(st.st_size);
  return 0;
}

int cutAt(File file, std::int64_t offset) {
  return again([&] { return sys::ftruncate(file, static_cast<off_t>(offset)); }) != 0 ? errno : 0;
}

int close(File file) {
  // An interrupted close has closed the descriptor all the same.
  if (sys::close(file) != 0 && errno != EINTR) return errno;
  return 0;
}

char** programArguments(int, char** argv) {
  return argv;
}

int duplicate(File file, File& copy) {
  const int fd = again([&] { return sys::fcntl(file, F_DUPFD_CLOEXEC, 0); });
  if (fd < 0) return errno;
  copy = fd;
  return 0;
}

StreamFacts prepareProcess() {
  // A standard stream that is closed when the program starts is given a
  // descriptor on /dev/null opened for reading only: the next file opened
  // cannot take its number, and console bytes sent there fail and are
  // reported.
  Facts seen[3];
  for (int fd = 0; fd <= 2; ++fd) {
    seen[fd] = factsOf(fd);
    if (seen[fd].kind == Kind::Missing && seen[fd].error == 0) {
      int got = again([] { return sys::openat(AT_FDCWD, "/dev/null", O_RDONLY, 0); });
      if (got >= 0 && got != fd) {
        again([&] { return sys::dup2(got, fd); });
        sys::close(got);
      }
      seen[fd] = factsOf(fd);
    }
  }
  sys::ignoreSignals();
  return StreamFacts{seen[1], seen[2]};
}

namespace {

// The signal mask before holdSignals.
sigset_t heldFrom;

}  // namespace

void holdSignals() {
  // Every signal but those that cannot be held and those that a fault of
  // the run itself raises, which a held mask would turn into a hang or an
  // end by another signal.
  sigset_t ending;
  sigfillset(&ending);
  for (int sig : {SIGKILL, SIGSTOP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
    sigdelset(&ending, sig);
  sys::sigprocmask(SIG_BLOCK, &ending, &heldFrom);
}

void releaseSignals() {
  sys::sigprocmask(SIG_SETMASK, &heldFrom, nullptr);
}

#ifndef RECIO_MEMORY_SYSTEM
void sys::ignoreSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}
#endif

#ifdef MORV_COVERAGE
void writeCoverageCounts() {
  for (int resource : {RLIMIT_NOFILE, RLIMIT_FSIZE}) {
    rlimit l{};
    if (getrlimit(resource, &l) == 0 && l.rlim_cur != l.rlim_max) {
      l.rlim_cur = l.rlim_max;
      setrlimit(resource, &l);
    }
  }
  __llvm_profile_write_file();
}
#endif

ErrorKind errorKind(int error) {
  switch (error) {
    case ENOSPC:
      return ErrorKind::DiskFull;
    case EDQUOT:
      return ErrorKind::QuotaExceeded;
    case EFBIG:
      return ErrorKind::FileTooLarge;
    case EIO:
      return ErrorKind::InputOutput;
    case EROFS:
      return ErrorKind::ReadOnlyFileSystem;
    case ESPIPE:
      return ErrorKind::NotPositionable;
    case EACCES:
      return ErrorKind::AccessDenied;
    case EPERM:
      return ErrorKind::NotPermitted;
    case EPIPE:
      return ErrorKind::ReaderGone;
    case EISDIR:
      return ErrorKind::IsFolder;
    case ENOTDIR:
      return ErrorKind::NotAFolder;
    case ENAMETOOLONG:
      return ErrorKind::NameTooLong;
    case ELOOP:
      return ErrorKind::TooManyLinks;
    case ENFILE:
      return ErrorKind::SystemLimit;
    case EMFILE:
      return ErrorKind::TooManyOpen;
    case ETXTBSY:
      return ErrorKind::ProgramRunning;
    case ENXIO:
      return ErrorKind::NoDevice;
    case ENOENT:
      return ErrorKind::NotFound;
    case EEXIST:
      return ErrorKind::Exists;
    case EBADF:
      return ErrorKind::Closed;
    default:
      return ErrorKind::Other;
  }
}

}  // namespace recio::os
