// Units and the end of the run: connecting unit numbers to files of the
// current directory, positioning and disconnecting them, STOP, the normal end,
// and a program's own notes and data errors. The run-time error report that
// ends a run after any I/O failure is failRun (failure.h), defined with them.
#pragma once

#include <string>
#include <string_view>

#include "recio/failure.h"
#include "recio/unit_table.h"
#include "recio/types.h"

namespace recio {

// What the run does with a file. An input is only read: it may be reached
// through a symbolic link, and one that is not a regular file (a FIFO, a
// pipe) is read as the stream it is. An input as the programs always opened
// it is created when it is missing; a read-only input never is (a missing
// one is reported), nor is standard input, which the unit reads through a
// copy of its own. The scratch file is written: it must be a plain file of
// the folder itself, and not a file that the run reads or that its standard
// output or error goes to.
enum class Role { Input, ReadOnlyInput, StandardInput, Scratch };

// Connects the unit to the named file: a name that the program fixed (an
// input or the scratch file) without its leading and trailing blanks, one
// that the user gave as it was given. With the status "UNKNOWN", the only
// one the system uses, a missing input or scratch file is created empty and
// stays in the directory. A refused open ends the run.
void openUnit(UnitNumber unit, std::string_view fileName, Form form = Form::Formatted,
              std::string_view status = "UNKNOWN", Role role = Role::Input);

// The name of the unit's file as the open was given it; empty for an
// unconnected unit.
inline const std::string& unitFileName(UnitNumber unit) {
  return unitFor(unit).name();
}

// Writes out pending bytes and disconnects; the file stays. An unconnected
// unit number is ignored.
void closeUnit(UnitNumber unit);

// Writes out pending bytes and puts the unit at the start of its file; the
// next write cuts the file there. An unconnected unit number is ignored.
inline void rewindUnit(UnitNumber unit) {
  if (FileUnit* u = findUnit(unit)) [[likely]]
    u->rewind();
}

// STOP without a stop code: ends the open console line, writes
// "Stop - Program terminated." and ends the run with status 0.
[[noreturn]] void stopRun();

// The common end of every run: closes every file unit, ends the open console
// line and ends the run with the status.
[[noreturn]] void endRun(int status);

// Records that formatted reads have started on the unit: the number of the
// record (line) read last, counted from 1.
long unitRecordNumber(UnitNumber unit);

// A program's own complaint about its data: one line "<program>: <message>"
// on standard error. A note lets the run go on; a data error ends it with
// status 1.
void writeNote(std::string_view message);
[[noreturn]] void reportDataError(std::string_view message);

}  // namespace recio
