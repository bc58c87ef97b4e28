// The POSIX system calls that platform_posix.cpp makes, by name in namespace
// recio::os::sys. A program's build calls the system itself; a build with
// RECIO_MEMORY_SYSTEM defined gets them from memory_system.cpp, a file system
// and standard streams in memory whose calls can be made to fail, be
// interrupted or move fewer bytes (tests and fuzzing). Each returns as the
// system call does and sets errno on failure.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#ifdef __linux__
#include <sys/auxv.h>
#endif

namespace recio::os::sys {

#ifdef RECIO_MEMORY_SYSTEM

int openat(int folder, const char* name, int flags, mode_t mode);
int fstatat(int folder, const char* name, struct stat* st, int flags);
int fstat(int fd, struct stat* st);
ssize_t read(int fd, void* p, std::size_t n);
ssize_t write(int fd, const void* p, std::size_t n);
ssize_t pwrite(int fd, const void* p, std::size_t n, off_t offset);
off_t lseek(int fd, off_t offset, int whence);
int ftruncate(int fd, off_t length);
int close(int fd);
int dup2(int fd, int to);
int fcntl(int fd, int command, int arg);
void ignoreSignals();
uid_t geteuid();
int sigprocmask(int how, const sigset_t* set, sigset_t* old);

#else

inline int openat(int folder, const char* name, int flags, mode_t mode) {
  return ::openat(folder, name, flags, mode);
}
inline int fstatat(int folder, const char* name, struct stat* st, int flags) {
  return ::fstatat(folder, name, st, flags);
}
inline int fstat(int fd, struct stat* st) {
  return ::fstat(fd, st);
}
inline ssize_t read(int fd, void* p, std::size_t n) {
  return ::read(fd, p, n);
}
inline ssize_t write(int fd, const void* p, std::size_t n) {
  return ::write(fd, p, n);
}
inline ssize_t pwrite(int fd, const void* p, std::size_t n, off_t offset) {
  return ::pwrite(fd, p, n, offset);
}
inline off_t lseek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}
inline int ftruncate(int fd, off_t length) {
  return ::ftruncate(fd, length);
}
inline int close(int fd) {
  return ::close(fd);
}
inline int dup2(int fd, int to) {
  return ::dup2(fd, to);
}
inline int fcntl(int fd, int command, int arg) {
  return ::fcntl(fd, command, arg);
}
// A write to a pipe whose reader has gone, or past the process's file size
// limit, fails as a write rather than killing the process.
void ignoreSignals();
// The user the process runs as. On Linux the system hands it to the program
// when it starts (the process never changes it), so asking costs no call.
inline uid_t geteuid() {
#ifdef __linux__
  errno = 0;
  const unsigned long id = ::getauxval(AT_EUID);
  if (id != 0 || errno == 0) return static_cast<uid_t>(id);
#endif
  return ::geteuid();
}
inline int sigprocmask(int how, const sigset_t* set, sigset_t* old) {
  return ::sigprocmask(how, set, old);
}

#endif

}  // namespace recio::os::sys
