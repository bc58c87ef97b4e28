/*
 * Joins the database listing to the shared program frame: main hands over the arguments, a
 * constant description of the program and the function that does the work, and the frame's result
 * becomes the exit status.
 */
#include "dbdump/dbdump.h"
#include "frame/program.h"

namespace {

// helpText appends the status 2 line and the options directly to the usage text, so that text must
// end with a newline inside the exit status table. run() names "mv.dat" in a literal of its own,
// so the two must change together. The store's figures also depend on each other: 846 rows of 25
// words make 21150.
constexpr frame::ProgramInfo info{
    "dbdump",
    "1.0.0",
    "mv.dat",
    "usage: dbdump [-f FILE] [-C DIR] [--json]\n"
    "       dbdump --help | --version\n"
    "\n"
    "Lists the compiled database \"mv.dat\" of the current directory on standard\n"
    "output: the travel table five entries to a row, the text store 25 words to a\n"
    "row with its chain of link words drawn over the text (\"## \" or \"// \" for a\n"
    "negative or positive link word, its value on the line below), every other\n"
    "variable under a label that spells its name, and a closing banner. The first\n"
    "character of each record is carriage control: \"1\" starts a new page (form\n"
    "feed). Lines end in CR LF.\n"
    "\n"
    "It reads standard input only with -f -. Files, in the current directory (DIR\n"
    "with -C):\n"
    "  mv.dat  read (or FILE with -f): four unformatted records; records after the\n"
    "          fourth are never read and the file is not changed, except that a\n"
    "          missing \"mv.dat\" is created and left holding the two bytes 4B 82\n"
    "          of an empty file (not with -f or --json)\n"
    "  temp    written: each link value is turned into text by a write and a read\n"
    "          back on this scratch file; an existing one is emptied, a missing\n"
    "          one created, and it is left holding the last value converted; a\n"
    "          --json run neither opens nor writes it\n"
    "\n"
    "A chain of link words that names no word of the store (0, or beyond 21150)\n"
    "or comes back to a word already visited is drawn up to that word; the rest\n"
    "of the store's 846 rows follow without it, and one line on standard error\n"
    "says where the chain broke.\n"
    "\n"
    "Exit status:\n"
    "  0  the database was listed, a broken chain included\n"
    "  1  \"mv.dat\" is missing, short or malformed, or a file cannot be opened,\n"
    "     read or written: the run-time error report is on standard error; when\n"
    "     \"mv.dat\" fails, nothing is on standard output\n",
};

}  // namespace

int main(int argc, char** argv) {
  // run takes no arguments and returns nothing: it gets its options from frame::options(), and the
  // status comes from runProgram alone.
  return frame::runProgram(argc, argv, info, dbdump::run);
}
