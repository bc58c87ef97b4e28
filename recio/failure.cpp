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
    case Failure::OpenInvalid:
      // The name and the access asked for were right; the open failed.
      m = "the file cannot be opened: ";
      break;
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

// The length of the well-formed UTF-8 sequence of a printable character
// that starts the text (with a byte of 0x80 or more), or 0. Overlong forms,
// surrogates, code points past U+10FFFF and the C1 controls (C2 80 to C2 9F)
// are not such sequences.
std::size_t printableSequence(std::string_view text) {
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  unsigned low = 0x80;  // the range of the second byte
  unsigned high = 0xBF;
  std::size_t length = 4;
  if (lead < 0xC2 || lead > 0xF4) return 0;
  if (lead < 0xE0) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;
  } else if (lead < 0xF0) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else {
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The number of bytes at the start of the text that are shown as they are.
std::size_t shownAsTheyAre(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      ++i;
    } else if (std::size_t n = c < 0x80 ? 0 : printableSequence(text.substr(i))) {
      i += n;
    } else {
      break;
    }
  }
  return i;
}

// The escape that shows the byte: "\n", "\e", "\x1f".
std::string_view escapeOf(unsigned char c, char (&buffer)[4]) {
  static constexpr std::string_view letters = "abtnvfr";  // bytes 7 to 13
  buffer[0] = '\\';
  if (c >= 7 && c <= 13) {
    buffer[1] = letters[c - 7];
    return {buffer, 2};
  }
  if (c == 0x1B) {
    buffer[1] = 'e';
    return {buffer, 2};
  }
  static constexpr std::string_view hex = "0123456789abcdef";
  buffer[1] = 'x';
  buffer[2] = hex[c >> 4];
  buffer[3] = hex[c & 15];
  return {buffer, 4};
}

// Calls put with each piece of the text as shown: the runs of bytes shown as
// they are, and the escape of each byte between them.
template <class Put>
void forEachShownPiece(std::string_view text, Put put) {
  char buffer[4];
  while (!text.empty()) {
    const std::size_t n = shownAsTheyAre(text);
    if (n > 0) put(text.substr(0, n));
    if (n == text.size()) return;
    put(escapeOf(static_cast<unsigned char>(text[n]), buffer));
    text.remove_prefix(n + 1);
  }
}

// A text that a line on standard error shows escaped, with the size it is
// shown in. Each escape is longer than its byte, so a text shown in its own
// size holds no escape and is copied as it is.
struct Shown {
  explicit Shown(std::string_view t) : text(t) {
    forEachShownPiece(text, [this](std::string_view piece) { size += piece.size(); });
  }
  std::string_view text;
  std::size_t size = 0;
};

std::size_t sizeOf(std::string_view part) {
  return part.size();
}
std::size_t sizeOf(const Shown& part) {
  return part.size;
}
void append(std::string& s, std::string_view part) {
  s.append(part);
}
void append(std::string& s, const Shown& part) {
  if (part.size == part.text.size()) {
    s.append(part.text);
  } else {
    forEachShownPiece(part.text, [&s](std::string_view piece) { s.append(piece); });
  }
}

// The pieces, one after another.
template <class... Parts>
std::string joined(const Parts&... parts) {
  std::string s;
  s.reserve((sizeOf(parts) + ...));
  (append(s, parts), ...);
  return s;
}

}  // namespace

std::string shownName(std::string_view name) {
  return joined(Shown(name));
}

std::string reportText(Statement statement, std::string_view fileName, Failure failure,
                       std::string_view message, std::string_view after) {
  char num[8];
  auto res = std::to_chars(num, num + sizeof num, static_cast<int>(failure));
  return joined("\r\nrun-time error F", std::string_view(num, res.ptr), label(statement),
                Shown(fileName), ")\r\n- ",
                Shown(message.empty() ? failureMessage(failure) : message), Shown(after), "\r\n");
}

std::string noteText(std::string_view program, std::string_view message) {
  return joined(program, ": ", Shown(message), "\n");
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

std::string lookFailed(std::string_view what, int osError) {
  std::string_view words = osErrorWords(osError);
  if (words.empty()) words = "the system gave no answer";
  return joined("the look at ", what, " failed: ", words);
}

std::string folderOf(std::string_view path) {
  return joined("the folder of ", path);
}

std::string plantedByOther(std::string_view path) {
  return joined(path, " belongs to another user, in a folder that others may write");
}

std::string endOfCreatedFile(std::string_view name, bool records) {
  // An unformatted file that the open created holds the bytes of a file of
  // no records once it has been read.
  return joined("end of file (", name, " did not exist; it was created ",
                records ? "holding no records)" : "empty)");
}

std::string inputIsScratch(std::string_view path) {
  return joined(path, " is the input; the input cannot be the scratch file");
}

std::string_view folderGone() {
  return "the folder that the run works in no longer exists";
}

std::string writeRefused(std::string_view name, bool folder, int openError) {
  if (folder) return joined("write refused: ", name, " is a folder");
  return joined("write refused: ", writeRefusalWords(openError));
}

std::string closeFailed(int osError) {
  std::string_view words = osErrorWords(osError);
  if (words.empty()) words = "the system refused it";
  return joined("close failed: ", words);
}

std::string outputNotCutBack(int osError) {
  constexpr std::string_view notCut =
      "standard output could not be cut back to what it held before the run";
  const std::string_view words = osErrorWords(osError);
  return words.empty() ? std::string(notCut) : joined(notCut, ": ", words);
}

}  // namespace message

std::string usageErrorLine(std::string_view program, std::string_view what, bool hint) {
  if (!hint) return joined(program, ": ", Shown(what), "\n");
  return joined(program, ": ", Shown(what), " (try '", program, " --help')\n");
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
