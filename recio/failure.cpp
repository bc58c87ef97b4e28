#include "recio/failure.h"

#include <charconv>
#include <cstddef>
#include <iterator>

#include "recio/platform.h"

namespace recio {

// The returned view refers to a string literal, so it stays valid after the call. The switch has
// no default, which lets a compiler warn when a new Failure lacks its words. messageWith compares
// and extends these texts, so rewording one can change the combined messages too.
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

namespace {

// What each kind of operating-system error means to the layer, in the order
// of os::ErrorKind: its words in a message (empty for a kind whose failure
// says enough), the failure of an open and of a write that it causes,
// whether an open that it refused may work with less access, and why a
// file that could only be opened for reading then refuses its bytes.
struct ErrorMeaning {
  os::ErrorKind kind;
  std::string_view words;
  Failure open;
  Failure write;
  bool openForLess;
  std::string_view refusal;
};

constexpr std::string_view readOnly = "the file may only be read";

constexpr ErrorMeaning meanings[] = {
    {os::ErrorKind::Other, "", Failure::OpenInvalid, Failure::WriteDenied, true, readOnly},
    {os::ErrorKind::DiskFull, "disk full", Failure::OpenInvalid, Failure::WriteDiskFull, true,
     readOnly},
    {os::ErrorKind::QuotaExceeded, "disk quota exceeded", Failure::OpenInvalid,
     Failure::WriteDiskFull, true, readOnly},
    {os::ErrorKind::FileTooLarge, "file too large", Failure::OpenInvalid, Failure::WriteDiskFull,
     true, readOnly},
    // A failing device fails an open for less access the same way.
    {os::ErrorKind::InputOutput, "input/output error", Failure::OpenInvalid, Failure::WriteDiskFull,
     false, readOnly},
    {os::ErrorKind::ReadOnlyFileSystem, "read-only file system", Failure::OpenDenied,
     Failure::WriteDenied, true, "read-only file system"},
    {os::ErrorKind::NotPositionable, "the file cannot be positioned", Failure::OpenInvalid,
     Failure::WriteDenied, true, readOnly},
    {os::ErrorKind::AccessDenied, "access denied", Failure::OpenDenied, Failure::WriteDenied, true,
     readOnly},
    // Immutable or append-only.
    {os::ErrorKind::NotPermitted, "access denied", Failure::OpenDenied, Failure::WriteDenied, true,
     "the file may not be changed"},
    {os::ErrorKind::Locked, "file locked", Failure::OpenDenied, Failure::WriteDenied, true,
     "file locked"},
    {os::ErrorKind::ReaderGone, "the reader of the pipe has gone", Failure::OpenInvalid,
     Failure::WriteDenied, true, readOnly},
    {os::ErrorKind::IsFolder, "it is a folder", Failure::OpenInvalid, Failure::WriteDenied, true,
     readOnly},
    {os::ErrorKind::NotAFolder, "a part of the path is not a folder", Failure::OpenNoPath,
     Failure::WriteDenied, true, readOnly},
    {os::ErrorKind::NameTooLong, "the name is too long", Failure::OpenInvalid, Failure::WriteDenied,
     true, readOnly},
    // A link where none may be: opening for less finds the same link.
    {os::ErrorKind::TooManyLinks, "too many levels of symbolic links", Failure::OpenInvalid,
     Failure::WriteDenied, false, readOnly},
    // Out of descriptors: opening for less needs one as well.
    {os::ErrorKind::SystemLimit, "the whole system's limit is reached", Failure::OpenTooMany,
     Failure::WriteDenied, false, readOnly},
    {os::ErrorKind::TooManyOpen, "", Failure::OpenTooMany, Failure::WriteDenied, false, readOnly},
    {os::ErrorKind::ProgramRunning, "the file is a program being run", Failure::OpenDenied,
     Failure::WriteDenied, true, readOnly},
    {os::ErrorKind::NoDevice, "no such device", Failure::OpenInvalid, Failure::WriteDenied, true,
     readOnly},
    {os::ErrorKind::NotFound, "", Failure::OpenNoPath, Failure::WriteDenied, true, readOnly},
    {os::ErrorKind::Exists, "", Failure::OpenAppeared, Failure::WriteDenied, true, readOnly},
    {os::ErrorKind::Closed, "", Failure::OpenInvalid, Failure::WriteDenied, true, readOnly},
};

constexpr bool inKindOrder() {
  for (std::size_t i = 0; i < std::size(meanings); ++i) {
    if (static_cast<std::size_t>(meanings[i].kind) != i) return false;
  }
  return static_cast<std::size_t>(os::ErrorKind::Closed) + 1 == std::size(meanings);
}
static_assert(inKindOrder(), "one row for each error kind, in the order of os::ErrorKind");

const ErrorMeaning& meaningOf(int osError) {
  return meanings[static_cast<std::size_t>(os::errorKind(osError))];
}

}  // namespace

std::string_view osErrorWords(int osError) {
  return meaningOf(osError).words;
}

bool openMayWorkWithLess(int osError) {
  return meaningOf(osError).openForLess;
}

namespace {

// The words for an error of a write to standard output, or empty: a closed
// stream is named as such.
std::string_view consoleWords(int osError) {
  // Closed is handled here and not in osErrorWords, because the words name standard output and
  // would be wrong for another file.
  return os::errorKind(osError) == os::ErrorKind::Closed
             ? std::string_view("standard output is closed")
             : osErrorWords(osError);
}

}  // namespace

// The result is never empty, so it can stand after a colon, as answerRefusedLine uses it.
std::string_view consoleErrorWords(int osError) {
  std::string_view w = consoleWords(osError);
  return w.empty() ? std::string_view("the system refused the bytes") : w;
}

std::string_view writeRefusalWords(int openError) {
  return meaningOf(openError).refusal;
}

// Keeps a vanished pipe reader distinguishable; writeFailure folds it into WriteDenied with many
// other causes.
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

// The failure is derived from the same error number as the words, so the two agree: a closed
// stream gives "write refused: standard output is closed".
std::string consoleFailureMessage(int osError) {
  return messageWith(writeFailure(osError), consoleWords(osError));
}

Failure openFailure(int osError) {
  return meaningOf(osError).open;
}

// Takes no error number because read errors are not divided further; the cause can still be added
// by the two-argument failureMessage.
Failure readFailure() {
  return Failure::ReadFailure;
}

Failure writeFailure(int osError) {
  return meaningOf(osError).write;
}

namespace {

// Each label opens a parenthesis that reportText closes after the file name.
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
  return joined("\r\nrun-time error F",
                std::string_view(num, static_cast<std::size_t>(res.ptr - num)), label(statement),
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

// The second argument must read well after "is"; the phrases of refusedKind and sameFileAs have
// that form.
std::string foundToBe(std::string_view path, std::string_view what) {
  return joined(path, " is ", what);
}

// A null result means that the kind has no phrase here. Test for it before passing the result on
// as a std::string_view, which must not be built from a null pointer.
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
  // A folder is settled first, and openError is then not looked at.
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

}  // namespace recio
