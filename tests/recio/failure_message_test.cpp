// The message line of a report names the operating system's reason where it
// says more than the failure's number: the number comes from the one table
// of errors, the words after it from the error itself.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include "recio/failure.h"

namespace {

using recio::Failure;

// The failure selects the base message and osError the reason within it, so a row passes the same
// error twice: once to be classified, once for its words. The struct stands outside the #if
// because both platforms' tables use it.
struct Case {
  Failure failure;
  int osError;
  const char* message;
};

#ifndef _WIN32

TEST(FailureMessage, EachErrorIsNamedUnderItsFailureNumber) {
  const Case cases[] = {
      {recio::writeFailure(ENOSPC), ENOSPC, "write failed: disk full"},
      {recio::writeFailure(EDQUOT), EDQUOT, "write failed: disk quota exceeded"},
      {recio::writeFailure(EFBIG), EFBIG, "write failed: file too large"},
      {recio::writeFailure(EIO), EIO, "write failed: input/output error"},
      {recio::writeFailure(EROFS), EROFS, "write refused: read-only file system"},
      {recio::writeFailure(ESPIPE), ESPIPE, "write refused: the file cannot be positioned"},
      {recio::writeFailure(EACCES), EACCES, "write refused: access denied"},
      // An error without words of its own keeps the failure's message.
      {recio::writeFailure(EINVAL), EINVAL, "write refused: access denied or file locked"},
      {recio::openFailure(EACCES), EACCES, "access denied"},
      {recio::openFailure(EROFS), EROFS, "access denied: read-only file system"},
      {recio::openFailure(ENOENT), ENOENT, "path not found"},
      {recio::openFailure(ENOTDIR), ENOTDIR, "path not found: a part of the path is not a folder"},
      {recio::openFailure(EMFILE), EMFILE, "too many open files"},
      {recio::openFailure(ENFILE), ENFILE,
       "too many open files: the whole system's limit is reached"},
      {recio::openFailure(EPERM), EPERM, "access denied"},
      {recio::openFailure(ETXTBSY), ETXTBSY, "access denied: the file is a program being run"},
      {recio::openFailure(ENAMETOOLONG), ENAMETOOLONG,
       "the file cannot be opened: the name is too long"},
      {recio::openFailure(ELOOP), ELOOP,
       "the file cannot be opened: too many levels of symbolic links"},
      {recio::openFailure(ENXIO), ENXIO, "the file cannot be opened: no such device"},
      {recio::readFailure(), EIO, "the file cannot be read: input/output error"},
      {recio::readFailure(), EISDIR, "the file cannot be read: it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(recio::failureMessage(c.failure, c.osError), c.message);
  }
  EXPECT_EQ(recio::writeFailure(EDQUOT), Failure::WriteDiskFull);
  EXPECT_EQ(recio::writeFailure(EROFS), Failure::WriteDenied);
  EXPECT_EQ(recio::consoleErrorWords(EBADF), "standard output is closed");
  EXPECT_EQ(recio::consoleErrorWords(EINVAL), "the system refused the bytes");
  EXPECT_TRUE(recio::readerGone(EPIPE));
}

TEST(FailureMessage, AnOutputThatCouldNotBeCutBackIsSaidWithTheCutsError) {
  EXPECT_EQ(recio::message::outputNotCutBack(EIO),
            "standard output could not be cut back to what it held before the run: "
            "input/output error");
  // An error without words of its own is not named.
  EXPECT_EQ(recio::message::outputNotCutBack(EINVAL),
            "standard output could not be cut back to what it held before the run");
  EXPECT_EQ(recio::reportText(recio::Statement::Write, "CON", Failure::WriteDiskFull, {}, "; so"),
            "\r\nrun-time error F6422: WRITE(CON)\r\n- write failed: disk full; so\r\n");
}

#else

// The Windows errors come under the same failure numbers, with the same words.
TEST(FailureMessage, EachWindowsErrorIsNamedUnderItsFailureNumber) {
  const Case cases[] = {
      {recio::openFailure(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED, "access denied"},
      {recio::openFailure(ERROR_FILE_NOT_FOUND), ERROR_FILE_NOT_FOUND, "path not found"},
      {recio::openFailure(ERROR_PATH_NOT_FOUND), ERROR_PATH_NOT_FOUND, "path not found"},
      {recio::openFailure(ERROR_TOO_MANY_OPEN_FILES), ERROR_TOO_MANY_OPEN_FILES,
       "too many open files"},
      {recio::openFailure(ERROR_FILE_EXISTS), ERROR_FILE_EXISTS,
       "file appeared while it was being created"},
      {recio::openFailure(ERROR_ALREADY_EXISTS), ERROR_ALREADY_EXISTS,
       "file appeared while it was being created"},
      {recio::writeFailure(ERROR_SHARING_VIOLATION), ERROR_SHARING_VIOLATION,
       "write refused: file locked"},
      {recio::writeFailure(ERROR_LOCK_VIOLATION), ERROR_LOCK_VIOLATION,
       "write refused: file locked"},
      {recio::writeFailure(ERROR_DISK_FULL), ERROR_DISK_FULL, "write failed: disk full"},
      {recio::writeFailure(ERROR_HANDLE_DISK_FULL), ERROR_HANDLE_DISK_FULL,
       "write failed: disk full"},
      {recio::writeFailure(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED,
       "write refused: access denied"},
      {recio::readFailure(), ERROR_DIRECTORY, "the file cannot be read: it is a folder"},
      // No such device: what Wine's open of a socket file gives.
      {recio::openFailure(433), 433, "the file cannot be opened: no such device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(recio::failureMessage(c.failure, c.osError), c.message);
  }
  EXPECT_EQ(recio::openFailure(ERROR_ACCESS_DENIED), Failure::OpenDenied);
  EXPECT_EQ(recio::openFailure(ERROR_FILE_EXISTS), Failure::OpenAppeared);
  EXPECT_EQ(recio::writeFailure(ERROR_SHARING_VIOLATION), Failure::WriteDenied);
  EXPECT_EQ(recio::writeFailure(ERROR_DISK_FULL), Failure::WriteDiskFull);
  EXPECT_EQ(recio::consoleErrorWords(ERROR_INVALID_HANDLE), "standard output is closed");
  // A pipe whose reader has gone, as Wine and Windows say it.
  for (int gone : {ERROR_PIPE_NOT_CONNECTED, ERROR_NO_DATA, ERROR_BROKEN_PIPE}) {
    EXPECT_TRUE(recio::readerGone(gone)) << gone;
  }
}

#endif

}  // namespace
