#include "recio/failure.h"

#include <cerrno>

namespace recio {

std::string_view failureMessage(Failure failure) {
  switch (failure) {
    case Failure::NumberOverflow:
      return "integer overflow in a number field";
    case Failure::InvalidNumber:
      return "invalid character in a number field";
    case Failure::RadixSecondHash:
      return "second # in a radix number";
    case Failure::RadixBase:
      return "radix base outside 2 to 36";
    case Failure::OpenInvalid:
      return "invalid file name or access";
    case Failure::OpenDenied:
      return "access denied";
    case Failure::OpenAppeared:
      return "file appeared while it was being created";
    case Failure::OpenNoPath:
      return "path not found";
    case Failure::OpenTooMany:
      return "too many open files";
    case Failure::RecordStructure:
      return "unformatted record structure is broken";
    case Failure::WriteDenied:
      return "write refused: access denied or file locked";
    case Failure::WriteDiskFull:
      return "write failed: disk full";
    case Failure::ReadFailure:
      return "the file cannot be read";
    case Failure::EndOfFile:
      return "end of file";
    case Failure::RecordTooShort:
      return "record too short for the items of the read";
  }
  return "unknown failure";
}

std::string_view osErrorWords(int osError) {
  switch (osError) {
    case ENOSPC:
      return "disk full";
    case EDQUOT:
      return "disk quota exceeded";
    case EFBIG:
      return "file too large";
    case EIO:
      return "input/output error";
    case EROFS:
      return "read-only file system";
    case ESPIPE:
      return "the file cannot be positioned";
    case EACCES:
    case EPERM:
      return "access denied";
    case EPIPE:
      return "the reader of the pipe has gone";
    case EISDIR:
      return "it is a folder";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case ENAMETOOLONG:
      return "the name is too long";
    case ELOOP:
      return "too many levels of symbolic links";
    case ENFILE:
      return "the whole system's limit is reached";
    case ETXTBSY:
      return "the file is a program being run";
    case ENXIO:
      return "no such device";
    default:
      return {};
  }
}

std::string_view consoleErrorWords(int osError) {
  if (osError == EBADF) return "standard output is closed";
  std::string_view w = osErrorWords(osError);
  return w.empty() ? std::string_view("the system refused the bytes") : w;
}

bool readerGone(int osError) {
  return osError == EPIPE;
}

std::string failureMessage(Failure failure, int osError) {
  std::string_view base = failureMessage(failure);
  std::string_view words = osErrorWords(osError);
  if (words.empty() || base.ends_with(words)) return std::string(base);
  std::string m;
  switch (failure) {
    case Failure::WriteDenied:
      m = "write refused: ";
      break;
    case Failure::WriteDiskFull:
      m = "write failed: ";
      break;
    default:
      m = base;
      m += ": ";
  }
  m += words;
  return m;
}

// The operating system's reasons, mapped once for each kind of statement.
Failure openFailure(int osError) {
  switch (osError) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return Failure::OpenDenied;
    case ENOENT:
    case ENOTDIR:
      return Failure::OpenNoPath;
    case EMFILE:
    case ENFILE:
      return Failure::OpenTooMany;
    case EEXIST:
      return Failure::OpenAppeared;
    default:
      return Failure::OpenInvalid;
  }
}

Failure readFailure(int) {
  return Failure::ReadFailure;
}

Failure writeFailure(int osError) {
  switch (osError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
      return Failure::WriteDiskFull;
    default:  // EACCES, EPERM, EBADF, EPIPE, EROFS and the rest: the file refuses bytes
      return Failure::WriteDenied;
  }
}

}  // namespace recio
