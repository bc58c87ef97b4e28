// Failure numbers of the record I/O layer and the statements they end.
#pragma once

#include <string>
#include <string_view>

namespace recio {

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

// Ends the run with the report for a failure of the statement on the named
// file ("CON" for the console); the message, when given, replaces the
// failure's own. Defined with the units, which the end of the run closes.
[[noreturn]] void failRun(Statement statement, std::string_view fileName, Failure failure,
                          std::string_view message = {});

// The same for a failure that an operating-system error caused: the message
// names the error where it says more than the failure's number.
[[noreturn]] void failRunOnError(Statement statement, std::string_view fileName, Failure failure,
                                 int osError);

// The failure that an operating-system error number means for an open, a read
// or a write.
Failure openFailure(int osError);
Failure readFailure(int osError);
Failure writeFailure(int osError);

}  // namespace recio
