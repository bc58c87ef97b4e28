// The frame of a program's run: the command line, the standard streams, and
// the run itself, which the end of the run (units.cpp) unwinds back to.
#include <string>

#include "recio/platform.h"
#include "recio/program.h"
#include "recio/run_state.h"
#include "recio/units.h"

namespace recio {

int runBody(const RunSetup& setup, RunBody body, void* context) {
  RunState& s = runState();
  s.setup = setup;
  s.console.reset(setup.out);
  dropUnits();
  s.ending = false;
  s.reported = false;
  try {
    body(context);
    endRun(0);
  } catch (const RunEnded& e) {
    return e.status;
  }
}

namespace {

// Writes an answer to --help or --version; a standard output that refuses it
// is one line on standard error and status 1, a reader that has gone just
// status 1.
int answer(const ProgramInfo& info, std::string_view what, std::string_view text) {
  int e = os::writeAll(os::standardOutput, text.data(), text.size());
  if (e == 0) return 0;
  if (!readerGone(e)) {
    std::string line;
    line += info.name;
    line += ": cannot write ";
    line += what;
    line += ": ";
    line += consoleErrorWords(e);
    line += '\n';
    os::writeAll(os::standardError, line.data(), line.size());
  }
  return 1;
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramInfo& info, void (*body)()) {
  // A console whose reader has gone, or a file that may not grow past the
  // process's size limit, is a failing write that ends the run through the
  // layer (quietly for the reader), rather than a death by signal that would
  // leave the scratch file unwritten.
  os::prepareProcess();
  RunState& s = runState();
  s.programName = info.name;
  if (argc > 1) {
    std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::string h(info.usage);
      h += "  2  an argument was given (usage error); no file is touched\n"
           "\n"
           "  --help     show this text\n"
           "  --version  show the version\n";
      return answer(info, "the help text", h);
    }
    if (argc == 2 && arg == "--version") {
      std::string v;
      v += info.name;
      v += ' ';
      v += info.version;
      v += "\nLicense MIT: free to use, copy, change and share, with no warranty.\n";
      return answer(info, "the version", v);
    }
    std::string e;
    e += info.name;
    e += ": unexpected argument '";
    e += arg;
    e += "'; it takes none (try '";
    e += info.name;
    e += " --help')\n";
    os::writeAll(os::standardError, e.data(), e.size());
    return 2;
  }
  s.endsProcess = true;
  return run(RunSetup{}, body);
}

}  // namespace recio
