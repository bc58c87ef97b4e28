// Failure numbers of the record I/O layer and the statements they end.
#pragma once

#include <string>
#include <string_view>

namespace recio {

namespace os {
enum class Kind;  // recio/platform.h
}  // namespace os

enum class Statement { Open, Read, Write, Rewind, Close };

enum class Failure : int {
  NumberOverflow = 6100,
  InvalidNumber = 6101,
  RadixSecondHash = 6302,
  RadixBase = 6303,
  OpenInvalid = 6412,
  OpenDenied = 6414,
  OpenAppeared = 6415,
  OpenNoPath = 6416,
  OpenTooMany = 6417,
  RecordStructure = 6419,
  WriteDenied = 6421,
  WriteDiskFull = 6422,
  ReadFailure = 6500,
  EndOfFile = 6501,
  RecordTooShort = 6508,
};

// The one-line message of the report for each failure number.
std::string_view failureMessage(Failure failure);

// The report's message for a failure caused by an operating-system error:
// the failure's own message, made exact where the error says more ("write
// failed: disk quota exceeded").
std::string failureMessage(Failure failure, int osError);

// The words for an operating-system error ("disk full", "file too large"),
// or empty for an error that has none of its own.
std::string_view osErrorWords(int osError);

// Whether an open that the error refused may work with less access (reading
// only, writing only): not when it would fail the same way.
bool openMayWorkWithLess(int osError);

// The words for an error of a write to standard output: as osErrorWords,
// except that a closed stream is named as such.
std::string_view consoleErrorWords(int osError);

// The report's message for a write to standard output that failed with the
// error: as failureMessage for it, with a closed stream named as such.
std::string consoleFailureMessage(int osError);

// Why a file that an open could only give for reading refuses the bytes
// written to it, from the error of the refused open for writing: "the file
// may only be read" (its permissions, or no error known), "read-only file
// system", "the file may not be changed", "file locked".
std::string_view writeRefusalWords(int openError);

// True for the error of a write to a pipe whose reader has gone: the console
// then ends the run quietly.
bool readerGone(int osError);

// A name (of a file, of a folder, or an argument of the command line) as the
// lines on standard error show it: printable ASCII (a backslash too) and
// well-formed UTF-8 of printable characters as they are, every other byte
// escaped, so that no byte of a name moves the cursor, ends a line or speaks
// to the terminal: \a \b \t \n \v \f \r, \e for ESC, and \xHH in
// lower-case hexadecimal for the rest (the other C0 controls, DEL, each byte
// of a C1 control U+0080 to U+009F, and each byte that is not well-formed
// UTF-8). What it gives is shown unchanged again.
std::string shownName(std::string_view name);

// The report and a note (reportText, noteText), like the usage errors of the
// programs' command line, show the names and messages they are given as
// shownName does: a message that embeds a name (those of namespace message,
// a program's note) holds it as it is, and the line shows it escaped. A text
// of printable bytes is copied as it is.

// The text of the run-time error report for a failure of the statement on
// the named file: a line end, "run-time error F<number>: <STATEMENT>(<file>)",
// a line end, "- <message>" and a line end. An empty message is the
// failure's own; `after` is said right after it.
std::string reportText(Statement statement, std::string_view fileName, Failure failure,
                       std::string_view message = {}, std::string_view after = {});

// A program's own note on standard error: "<program>: <message>" and a line
// end.
std::string noteText(std::string_view program, std::string_view message);

// The messages that the opens, reads and writes of files compose, each from
// the file's name (and what else it names).
namespace message {
// The standard streams, as messages name them.
inline constexpr std::string_view standardOutput = "standard output";
inline constexpr std::string_view standardError = "standard error";
// An input that does not exist (one that the run may only read), one that
// does not exist and that its folder will not let the open create, and one
// that is a symbolic link leading nowhere.
std::string missing(std::string_view path);
std::string missingAndNotCreatable(std::string_view path, int osError);
std::string danglingLink(std::string_view path);
// "<path> is <what>": what the scratch file was found to be ("a FIFO", "the
// same file as mv.dat").
std::string foundToBe(std::string_view path, std::string_view what);
// What a file that is not a plain file or a folder is, in the words of a
// refusal ("a device"), or nullptr for a plain file or a folder.
const char* refusedKind(os::Kind kind);
// "the same file as <other>", of a file that is another the run uses, and
// the refusal of one that may be the stream.
std::string sameFileAs(std::string_view other);
std::string maybeSameAsStream(std::string_view path, std::string_view stream);
std::string hardLinked(std::string_view path);
// A look that a check needs and that failed with the error: "the look at
// <what> failed: <words>"; what a look at the folder of a file names.
std::string lookFailed(std::string_view what, int osError);
std::string folderOf(std::string_view path);
std::string plantedByOther(std::string_view path);
// The end of a file that the open created, said so that the user learns
// that it was missing; records: an unformatted file, which its first read
// leaves holding the bytes of a file of no records.
std::string endOfCreatedFile(std::string_view name, bool records);
// The scratch file that is the run's input under the same name.
std::string inputIsScratch(std::string_view path);
// A file that the run creates in its folder, which has gone.
std::string_view folderGone();
// The bytes that a unit opened for reading only cannot hand to its file:
// its file is a folder, or the open for writing was refused with the error.
std::string writeRefused(std::string_view name, bool folder, int openError);
// A close that failed after every byte of the unit reached its file.
std::string closeFailed(int osError);
// A read of a unit that could only be opened for writing.
inline constexpr std::string_view writeOnly = "the file cannot be read: it may only be written";
// What a failing document run left on standard output, a plain file, said
// after the report's own message: cut back to what it held before the run,
// or not, with the error of the cut.
inline constexpr std::string_view outputCutBack =
    "standard output is cut back to what it held before the run";
std::string outputNotCutBack(int osError);
// A transfer on a unit that the program never connected.
inline constexpr std::string_view notConnected =
    "internal error: transfer on a unit that is not connected";
}  // namespace message

// Ends the run with the report for a failure of the statement on the named
// file ("CON" for the console); the message, when given, replaces the
// failure's own. Defined with the units, which the end of the run closes:
// the units use this file's words, and this file uses nothing of theirs.
[[noreturn]] void failRun(Statement statement, std::string_view fileName, Failure failure,
                          std::string_view message = {});

// The same for a failure that an operating-system error caused: the message
// names the error where it says more than the failure's number.
[[noreturn]] void failRunOnError(Statement statement, std::string_view fileName, Failure failure,
                                 int osError);

// The failure that an operating-system error number means for an open, a read
// or a write.
Failure openFailure(int osError);
Failure readFailure();
Failure writeFailure(int osError);

}  // namespace recio
