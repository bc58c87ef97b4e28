// The message line of a report names the operating system's reason where it
// says more than the failure's number: the number comes from the one table
// of errors, the words after it from the error itself.
#include <gtest/gtest.h>

#include <cerrno>

#include "recio/failure.h"

namespace {

using recio::Failure;

TEST(FailureMessage, EachErrorIsNamedUnderItsFailureNumber) {
  struct Case {
    Failure failure;
    int osError;
    const char* message;
  };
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
      {recio::readFailure(EIO), EIO, "the file cannot be read: input/output error"},
      {recio::readFailure(EISDIR), EISDIR, "the file cannot be read: it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(recio::failureMessage(c.failure, c.osError), c.message);
  }
  EXPECT_EQ(recio::writeFailure(EDQUOT), Failure::WriteDiskFull);
  EXPECT_EQ(recio::writeFailure(EROFS), Failure::WriteDenied);
  EXPECT_EQ(recio::consoleErrorWords(EBADF), "standard output is closed");
}

}  // namespace
