/*
 * Hands the program's fixed texts and its run function to the shared frame, which reads the
 * command line first and calls the run only when no help, version or usage error has ended things.
 */
#include "frame/program.h"
#include "maplist/maplist.h"

namespace {

// The fields are filled by position, and adjacent literals join into one string, so the comma
// after the exit statuses is what splits the usage text from the --dot help. Without it the last
// field would be empty and --dot refused as an unknown option. The input name here does not choose
// the file opened: maplist::run passes its own literal to openInput, so a rename must change both.
constexpr frame::ProgramInfo info{
    "maplist",
    "1.0.0",
    "morvdat.asc",
    "usage: maplist [-f FILE] [-C DIR] [--json | --dot]\n"
    "       maplist --help | --version\n"
    "\n"
    "Lists the text database \"morvdat.asc\" of the current directory: for every\n"
    "travel row an exit line with the row's second number and up to nine words\n"
    "of the vocabulary, after a location header (two empty lines, the number and\n"
    "the location's description line) whenever the location changes. Lines end\n"
    "in CR LF, and the listing ends with \"Stop - Program terminated.\"\n"
    "\n"
    "The file holds a header line, then four sections, each after one section\n"
    "line: long descriptions (I4, A72) up to -1, of which the first of each run\n"
    "of lines with one number is kept; short descriptions (I4, A72) up to -1,\n"
    "which replace them; travel rows (I4, 10I7) up to the row that starts with\n"
    "-1; and the vocabulary (I4, A4) up to a number of 1000 or more. Lines after\n"
    "that are never read.\n"
    "\n"
    "It reads standard input only with -f -. The file is only read, except that a\n"
    "missing \"morvdat.asc\" is created, and left, empty (not with -f, --json or\n"
    "--dot).\n"
    "\n"
    "Exit status:\n"
    "  0  the locations were listed\n"
    "  1  the file is missing, short or malformed, or cannot be opened or read\n"
    "     (the run-time error report is on standard error), or it names a\n"
    "     location, travel row or word outside the tables (one line on standard\n"
    "     error with the line number); nothing on standard output\n",
    "      --dot             write the map as a DOT graph in place of the listing:\n"
    "                        a node for every location, an edge for every travel\n"
    "                        row; the input is only read and no file is written\n",
};

}  // namespace

int main(int argc, char** argv) {
  // Any -C folders are entered before the run starts, so a relative input name is looked up there.
  return frame::runProgram(argc, argv, info, maplist::run);
}
