/*
 * Passes the program's fixed texts and savedump::run, as the body of the run, to
 * frame::runProgram, and returns its result as the exit status.
 */
#include "frame/program.h"
#include "savedump/savedump.h"

namespace {

// The usage text repeats facts set elsewhere: the file name is also a literal in run(), and the
// counts of fields, lines and bytes follow from the field table and the two formats in run.cpp. A
// change to either must be carried into this text.
constexpr frame::ProgramInfo info{
    "savedump",
    "1.0.0",
    "morvaine.sv",
    "usage: savedump [-f FILE] [-C DIR] [--json]\n"
    "       savedump --help | --version\n"
    "\n"
    "Lists the saved game \"morvaine.sv\" of the current directory: the 49 fields\n"
    "of its first record, the save record, as bare numbers in a fixed order on\n"
    "standard output, each field after two empty lines; i16 fields ten values of\n"
    "8 columns to a line, i32 fields five values of 16 columns. Lines end in CR LF.\n"
    "Whatever the values, the listing is 265 lines and 11434 bytes.\n"
    "\n"
    "It reads standard input only with -f -. Records after the first and bytes\n"
    "after the end mark are never read, and the file is not changed, except that\n"
    "a missing \"morvaine.sv\" is created and left holding the two bytes 4B 82 of\n"
    "an empty unformatted file (not with -f or --json).\n"
    "\n"
    "Exit status:\n"
    "  0  the save record was listed\n"
    "  1  the file is missing, empty, short or malformed, or cannot be opened\n"
    "     or read: the run-time error report is on standard error, and nothing\n"
    "     on standard output\n",
};

}  // namespace

int main(int argc, char** argv) {
  return frame::runProgram(argc, argv, info, savedump::run);
}
