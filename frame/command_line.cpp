#include "frame/command_line.h"

#include "recio/failure.h"
#include "recio/platform.h"

namespace frame {

namespace {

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

// The text with each of its lines ending as the system's plain text does
// (os::textLineEnd): the frame's texts are written with LF alone.
std::string withLineEnds(std::string_view text) {
  std::string ended;
  ended.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') {
      ended += recio::os::textLineEnd;
    } else {
      ended += c;
    }
  }
  return ended;
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv, bool takesDot) {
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
    } else if (takesDot && arg == "--dot") {
      c.options.dot = true;
    } else if (isValueOption(arg, 'f', "--file")) {
      takeValue(c, argc, argv, i, "--file", "file", c.options.file);
    } else if (isValueOption(arg, 'C', "--directory")) {
      std::string_view dir;
      takeValue(c, argc, argv, i, "--directory", "folder", dir);
      if (!dir.empty()) c.dirs.push_back(dir);
    } else if (arg.starts_with("--help=") || arg.starts_with("--version=") ||
               arg.starts_with("--json=") || (takesDot && arg.starts_with("--dot="))) {
      complain(c, ArgumentFault::ValueUnwanted, arg);
    } else {
      complain(c, ArgumentFault::UnknownOption, arg);
    }
  }
  // Each of the two is the whole of standard output.
  if (c.wrong.empty() && c.options.json && c.options.dot) {
    c.wrong = "options '--json' and '--dot' cannot be given together";
  }
  return c;
}

// The program's own help, then the frame's status 2 and options.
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
       "  -C, --directory=DIR   work in DIR as if started there; given again, each\n"
       "                        DIR is taken from the one before\n"
       "      --json            write one JSON document holding every value exactly,\n"
       "                        in place of the listing; the input is only read and\n"
       "                        no file is written\n";
  h += info.dotHelp;
  h += "  -h, --help            show this text\n"
       "      --version         show the version\n"
       "  --                    end the options\n";
  return withLineEnds(h);
}

std::string versionText(const ProgramInfo& info) {
  std::string v;
  v += info.name;
  v += ' ';
  v += info.version;
  v += "\nLicense MIT: free to use, copy, change and share, with no warranty.\n";
  return withLineEnds(v);
}

std::string usageErrorLine(std::string_view program, std::string_view what, bool hint) {
  std::string line(program);
  line += ": ";
  line += recio::shownName(what);
  if (hint) {
    line += " (try '";
    line += program;
    line += " --help')";
  }
  return line + recio::os::textLineEnd;
}

std::string answerRefusedLine(std::string_view program, std::string_view what, int osError) {
  std::string line(program);
  line += ": cannot write ";
  line += what;
  line += ": ";
  line += recio::consoleErrorWords(osError);
  return line + recio::os::textLineEnd;
}

std::string argumentFault(ArgumentFault fault, std::string_view arg, std::string_view valueName) {
  const std::string a(arg);
  const std::string v(valueName);
  switch (fault) {
    case ArgumentFault::Unexpected:
      return "unexpected argument '" + a + "'";
    case ArgumentFault::UnknownOption:
      return "unknown option '" + a + "'";
    case ArgumentFault::ValueMissing:
      return "option '" + a + "' needs a " + v + " name";
    case ArgumentFault::ValueEmpty:
      return "option '" + a + "' needs a " + v + " name, not an empty one";
    case ArgumentFault::ValueTwice:
      return "option '" + a + "': a " + v + " is given twice";
    case ArgumentFault::ValueUnwanted:
      return "option '" + a + "' takes no value";
  }
  return {};
}

std::string folderRefused(std::string_view dir, int osError, bool isFile) {
  std::string_view why;
  if (recio::os::errorKind(osError) == recio::os::ErrorKind::NotFound) {
    why = "it does not exist";
  } else if (isFile) {
    why = "it is a file, not a folder";
  } else {
    why = recio::osErrorWords(osError);
    if (why.empty()) why = "the system refuses it";
  }
  std::string line = "cannot work in '";
  line += dir;
  line += "' (option -C): ";
  line += why;
  return line;
}

}  // namespace frame
