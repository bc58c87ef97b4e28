#include "recio/failure.h"

#include <charconv>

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

Failure readFailure() {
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

namespace {

std::string_view label(Statement st) {
  switch (st) {
    case Statement::Open:
      return ": OPEN(";
    case Statement::Read:
      return ": READ(";
    case Statement::Write:
      return ": WRITE(";
    case Statement::Rewind:
      return ": REWIND(";
    case Statement::Close:
      return ": CLOSE(";
  }
  return ": (";
}

// The pieces, one after another.
template <class... Parts>
std::string joined(const Parts&... parts) {
  std::string s;
  s.reserve((std::string_view(parts).size() + ...));
  (s.append(std::string_view(parts)), ...);
  return s;
}

}  // namespace

std::string reportText(Statement statement, std::string_view fileName, Failure failure,
                       std::string_view message, std::string_view after) {
  char num[8];
  auto res = std::to_chars(num, num + sizeof num, static_cast<int>(failure));
  return joined("\r\nrun-time error F", std::string_view(num, res.ptr), label(statement), fileName,
                ")\r\n- ", message.empty() ? failureMessage(failure) : message, after, "\r\n");
}

std::string noteText(std::string_view program, std::string_view message) {
  return joined(program, ": ", message, "\n");
}

namespace message {

std::string missing(std::string_view path) {
  return joined(path, " does not exist");
}

std::string missingAndNotCreatable(std::string_view path, int osError) {
  return joined(path,
                " does not exist and cannot be created in this folder: ", osErrorWords(osError));
}

std::string danglingLink(std::string_view path) {
  return joined(path, " is a symbolic link to a file that does not exist");
}

std::string foundToBe(std::string_view path, std::string_view what) {
  return joined(path, " is ", what);
}

const char* refusedKind(os::Kind kind) {
  switch (kind) {
    case os::Kind::Link:
      return "a symbolic link";
    case os::Kind::Device:
      return "a device";
    case os::Kind::Fifo:
      return "a FIFO";
    case os::Kind::Socket:
      return "a socket";
    default:
      return nullptr;
  }
}

std::string sameFileAs(std::string_view other) {
  return joined("the same file as ", other);
}

std::string maybeSameAsStream(std::string_view path, std::string_view stream) {
  return joined("cannot tell whether ", path, " is the same file as ", stream);
}

std::string hardLinked(std::string_view path) {
  return joined(path, " has more than one name (a hard link)");
}

std::string plantedByOther(std::string_view path) {
  return joined(path, " belongs to another user, in a folder that others may write");
}

std::string endOfCreatedFile(std::string_view name) {
  return joined("end of file (", name, " did not exist; it was created empty)");
}

std::string writeRefused(std::string_view name, bool folder, int openError) {
  if (folder) return joined("write refused: ", name, " is a folder");
  return joined("write refused: ", writeRefusalWords(openError));
}

std::string outputNotCutBack(int osError) {
  constexpr std::string_view notCut =
      "standard output could not be cut back to what it held before the run";
  const std::string_view words = osErrorWords(osError);
  return words.empty() ? std::string(notCut) : joined(notCut, ": ", words);
}

}  // namespace message

std::string usageErrorLine(std::string_view program, std::string_view what, bool hint) {
  if (!hint) return joined(program, ": ", what, "\n");
  return joined(program, ": ", what, " (try '", program, " --help')\n");
}

std::string answerRefusedLine(std::string_view program, std::string_view what, int osError) {
  return joined(program, ": cannot write ", what, ": ", consoleErrorWords(osError), "\n");
}

std::string argumentFault(ArgumentFault fault, std::string_view arg, std::string_view valueName) {
  switch (fault) {
    case ArgumentFault::Unexpected:
      return joined("unexpected argument '", arg, "'");
    case ArgumentFault::UnknownOption:
      return joined("unknown option '", arg, "'");
    case ArgumentFault::ValueMissing:
      return joined("option '", arg, "' needs a ", valueName, " name");
    case ArgumentFault::ValueEmpty:
      return joined("option '", arg, "' needs a ", valueName, " name, not an empty one");
    case ArgumentFault::ValueTwice:
      return joined("option '", arg, "': a ", valueName, " is given twice");
    case ArgumentFault::ValueUnwanted:
      return joined("option '", arg, "' takes no value");
  }
  return {};
}

std::string folderRefused(std::string_view dir, int osError, bool isFile) {
  std::string_view why;
  if (os::errorKind(osError) == os::ErrorKind::NotFound) {
    why = "it does not exist";
  } else if (isFile) {
    why = "it is a file, not a folder";
  } else {
    why = osErrorWords(osError);
    if (why.empty()) why = "the system refuses it";
  }
  return joined("cannot work in '", dir, "' (option -C): ", why);
}

}  // namespace recio
