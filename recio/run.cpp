// The frame of a program's run: the command line, the standard streams, and
// the run itself, which the end of the run (units.cpp) unwinds back to.
#include <string>

#include "recio/platform.h"
#include "recio/program.h"
#include "recio/run_state.h"
#include "recio/units.h"

namespace recio {

const os::StreamFacts& streamFacts(RunState& s) {
  if (!s.streamsLooked) {
    s.streams = os::StreamFacts{os::factsOf(s.setup.out), os::factsOf(s.setup.err)};
    s.streamsLooked = true;
  }
  return s.streams;
}

std::string undoDocument(RunState& s) {
  Console& c = s.console;
  const std::int64_t length = s.cutOutputTo;
  if (length < 0 || (c.empty() && !c.handedOver())) return {};
  s.cutOutputTo = -1;
  c.discard();
  if (c.handedOver()) {
    if (const int e = os::cutAt(s.setup.out, length); e != 0) {
      return "; " + message::outputNotCutBack(e);
    }
    // Standard output's position goes back to the cut too, so that the
    // report lands right after the bytes kept when standard error shares
    // the open file (2>&1) rather than past a hole; a plain file that is cut
    // can be positioned, and one that cannot is no worse off.
    os::seek(s.setup.out, length);
  }
  return "; " + std::string(message::outputCutBack);
}

int runBody(const RunSetup& setup, RunBody body, void* context) {
  RunState& s = runState();
  s.setup = setup;
  s.console.reset(setup.out);
  dropUnits();
  s.ending = false;
  s.reported = false;
  // A run of a process that runs others (tests, fuzzing) may be given other
  // streams each time: it looks at them itself.
  if (!s.endsProcess) s.streamsLooked = false;
  // A document run learns the length of standard output before it writes a
  // byte; a program's run has looked at it when the process was prepared.
  s.cutOutputTo = -1;
  if (setup.options.json) {
    const os::Facts& out = streamFacts(s).out;
    if (out.kind == os::Kind::Plain) s.cutOutputTo = out.size;
  }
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
    const std::string line = answerRefusedLine(info.name, what, e);
    os::writeAll(os::standardError, line.data(), line.size());
  }
  return 1;
}

}  // namespace

namespace {

// What a command line asks for, or the one line that says what is wrong
// with it.
struct CommandLine {
  bool help = false;
  bool version = false;
  RunOptions options;
  std::string_view dir;  // -C DIR; empty when not given
  std::string wrong;     // the usage error, empty when the line is right
};

// The value of an option given as "--name=VALUE" or "-xVALUE" (the first
// `prefix` characters are the option's own), or else as the next argument;
// false when there is none.
bool optionValue(int argc, char** argv, int& i, std::size_t prefix, std::string_view& value) {
  std::string_view arg = argv[i];
  if (arg.size() >= prefix && (arg.size() > prefix || arg.back() == '=')) {
    value = arg.substr(prefix);
    return true;
  }
  if (i + 1 >= argc) return false;
  value = argv[++i];
  return true;
}

void complain(CommandLine& c, ArgumentFault fault, std::string_view arg,
              std::string_view valueName = {}) {
  if (!c.wrong.empty()) return;  // the first thing wrong is said
  c.wrong = argumentFault(fault, arg, valueName);
}

// Whether the option (two characters or more, the first '-') is the one
// with a value, in its short form ("-f", "-fVALUE") or its long one
// ("--file", "--file=VALUE").
bool isValueOption(std::string_view arg, char letter, std::string_view name) {
  if (arg[1] == letter) return true;
  return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

// Takes the value of the option at argv[i] into `value`, which must be
// empty: each option with a value is given once, and never empty.
void takeValue(CommandLine& c, int argc, char** argv, int& i, std::string_view name,
               std::string_view what, std::string_view& value) {
  const std::string_view arg = argv[i];
  const std::size_t prefix = arg.starts_with("--") ? name.size() + 1 : 2;
  std::string_view given;
  ArgumentFault fault;
  if (!optionValue(argc, argv, i, prefix, given)) {
    fault = ArgumentFault::ValueMissing;
  } else if (given.empty()) {
    fault = ArgumentFault::ValueEmpty;
  } else if (!value.empty()) {
    fault = ArgumentFault::ValueTwice;
  } else {
    value = given;
    return;
  }
  complain(c, fault, arg, what);
}

CommandLine readCommandLine(int argc, char** argv) {
  CommandLine c;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      complain(c, ArgumentFault::Unexpected, arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      c.help = true;
    } else if (arg == "--version") {
      c.version = true;
    } else if (arg == "--json") {
      c.options.json = true;
    } else if (isValueOption(arg, 'f', "--file")) {
      takeValue(c, argc, argv, i, "--file", "file", c.options.file);
    } else if (isValueOption(arg, 'C', "--directory")) {
      takeValue(c, argc, argv, i, "--directory", "folder", c.dir);
    } else if (arg.starts_with("--help=") || arg.starts_with("--version=") ||
               arg.starts_with("--json=")) {
      complain(c, ArgumentFault::ValueUnwanted, arg);
    } else {
      complain(c, ArgumentFault::UnknownOption, arg);
    }
  }
  return c;
}

// The help text: the program's own, then the layer's status 2 and options.
std::string helpText(const ProgramInfo& info) {
  std::string h(info.usage);
  h += "  2  the command line is wrong, or the folder of -C cannot be entered (one\n"
       "     line on standard error); no file is touched\n"
       "\n"
       "Options:\n"
       "  -f, --file=FILE       read FILE in place of \"";
  h += info.input;
  h += "\"; it is only read,\n"
       "                        and one that does not exist is reported, not created;\n"
       "                        '-' reads standard input\n"
       "  -C, --directory=DIR   work in DIR as if started there\n"
       "      --json            write one JSON document holding every value exactly,\n"
       "                        in place of the listing; the input is only read and\n"
       "                        no file is written\n"
       "  -h, --help            show this text\n"
       "      --version         show the version\n"
       "  --                    end the options\n";
  return h;
}

void writeUsageError(const ProgramInfo& info, std::string_view what, bool hint) {
  const std::string e = usageErrorLine(info.name, what, hint);
  os::writeAll(os::standardError, e.data(), e.size());
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramInfo& info, void (*body)()) {
  // A console whose reader has gone, or a file that may not grow past the
  // process's size limit, is a failing write that ends the run through the
  // layer (quietly for the reader), rather than a death by signal that would
  // leave the scratch file unwritten.
  const os::StreamFacts streams = os::prepareProcess();
  RunState& s = runState();
  s.programName = info.name;
  RunSetup setup;
  if (argc > 1) {
    argv = os::programArguments(argc, argv);
    const CommandLine c = readCommandLine(argc, argv);
    if (!c.wrong.empty()) {
      writeUsageError(info, c.wrong, true);
      return 2;
    }
    if (c.help) return answer(info, "the help text", helpText(info));
    if (c.version) {
      std::string v;
      v += info.name;
      v += ' ';
      v += info.version;
      v += "\nLicense MIT: free to use, copy, change and share, with no warranty.\n";
      return answer(info, "the version", v);
    }
    if (!c.dir.empty()) {
      if (int e = os::enterFolder(std::string(c.dir)); e != 0) {
        const bool isFile =
            os::errorKind(e) != os::ErrorKind::NotFound &&
            os::kindAt(os::currentFolder, std::string(c.dir), true) == os::Kind::Plain;
        writeUsageError(info, folderRefused(c.dir, e, isFile), false);
        return 2;
      }
    }
    setup.options = c.options;
  }
  s.endsProcess = true;
  s.streams = streams;
  s.streamsLooked = true;
  return run(setup, body);
}

}  // namespace recio
