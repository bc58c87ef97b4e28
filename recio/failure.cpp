#include "recio/failure.h"

#include "recio/platform.h"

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
  using os::ErrorKind;
  switch (os::errorKind(osError)) {
    case ErrorKind::DiskFull:
      return "disk full";
    case ErrorKind::QuotaExceeded:
      return "disk quota exceeded";
    case ErrorKind::FileTooLarge:
      return "file too large";
    case ErrorKind::InputOutput:
      return "input/output error";
    case ErrorKind::ReadOnlyFileSystem:
      return "read-only file system";
    case ErrorKind::NotPositionable:
      return "the file cannot be positioned";
    case ErrorKind::AccessDenied:
    case ErrorKind::NotPermitted:
      return "access denied";
    case ErrorKind::Locked:
      return "file locked";
    case ErrorKind::ReaderGone:
      return "the reader of the pipe has gone";
    case ErrorKind::IsFolder:
      return "it is a folder";
    case ErrorKind::NotAFolder:
      return "a part of the path is not a folder";
    case ErrorKind::NameTooLong:
      return "the name is too long";
    case ErrorKind::TooManyLinks:
      return "too many levels of symbolic links";
    case ErrorKind::SystemLimit:
      return "the whole system's limit is reached";
    case ErrorKind::ProgramRunning:
      return "the file is a program being run";
    case ErrorKind::NoDevice:
      return "no such device";
    default:
      return {};
  }
}

namespace {

// The words for an error of a write to standard output, or empty: a closed
// stream is named as such.
std::string_view consoleWords(int osError) {
  return os::errorKind(osError) == os::ErrorKind::Closed
             ? std::string_view("standard output is closed")
             : osErrorWords(osError);
}

}  // namespace

std::string_view consoleErrorWords(int osError) {
  std::string_view w = consoleWords(osError);
  return w.empty() ? std::string_view("the system refused the bytes") : w;
}

std::string_view writeRefusalWords(int openError) {
  using os::ErrorKind;
  switch (os::errorKind(openError)) {
    case ErrorKind::ReadOnlyFileSystem:
    case ErrorKind::Locked:
      return osErrorWords(openError);
    case ErrorKind::NotPermitted:
      return "the file may not be changed";
    default:
      return "the file may only be read";
  }
}

bool readerGone(int osError) {
  return os::errorKind(osError) == os::ErrorKind::ReaderGone;
}

namespace {

// The failure's own message, made exact by the words of its cause.
std::string messageWith(Failure failure, std::string_view words) {
  std::string_view base = failureMessage(failure);
  // The words are not said twice ("write failed: disk full"), but a part of
  // the failure's own message is made exact ("write refused: file locked").
  if (words.empty() || base == words) return std::string(base);
  std::string said = ": ";
  said += words;
  if (base.ends_with(said)) return std::string(base);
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

}  // namespace

std::string failureMessage(Failure failure, int osError) {
  return messageWith(failure, osErrorWords(osError));
}

std::string consoleFailureMessage(int osError) {
  return messageWith(writeFailure(osError), consoleWords(osError));
}

// The operating system's reasons, mapped once for each kind of statement.
Failure openFailure(int osError) {
  using os::ErrorKind;
  switch (os::errorKind(osError)) {
    case ErrorKind::AccessDenied:
    case ErrorKind::NotPermitted:
    case ErrorKind::ReadOnlyFileSystem:
    case ErrorKind::ProgramRunning:
    case ErrorKind::Locked:
      return Failure::OpenDenied;
    case ErrorKind::NotFound:
    case ErrorKind::NotAFolder:
      return Failure::OpenNoPath;
    case ErrorKind::TooManyOpen:
    case ErrorKind::SystemLimit:
      return Failure::OpenTooMany;
    case ErrorKind::Exists:
      return Failure::OpenAppeared;
    default:
      return Failure::OpenInvalid;
  }
}

Failure readFailure(int) {
  return Failure::ReadFailure;
}

Failure writeFailure(int osError) {
  using os::ErrorKind;
  switch (os::errorKind(osError)) {
    case ErrorKind::DiskFull:
    case ErrorKind::QuotaExceeded:
    case ErrorKind::FileTooLarge:
    case ErrorKind::InputOutput:
      return Failure::WriteDiskFull;
    default:  // access denied, a closed stream, a reader gone, a locked file and the rest:
              // the file refuses bytes
      return Failure::WriteDenied;
  }
}

}  // namespace recio
