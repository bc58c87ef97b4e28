// The command line of the three programs: --help and --version answer on
// standard output with status 0; an answer that cannot be written is status
// 1 and one line on standard error; any other argument is a usage error,
// status 2. None of them opens, creates or changes a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/faults/fault_support.h"

namespace {

using namespace faults;
using testing_support::runIn;

namespace fs = std::filesystem;

// A name with bytes that a terminal acts on (ESC starting a title and a
// colour, BEL, a line feed) and a byte that is not UTF-8, and how standard
// error shows it.
const std::string wildName = "\x1b]0;X\a\x1b[31mRED\nline\xff";
const std::string wildShown = "\\e]0;X\\a\\e[31mRED\\nline\\xff";

// The files each program's help text tells about.
std::vector<std::string> filesNamedInHelp(const Program& p) {
  // Help for dbdump must name its scratch file as well as its input, since a run leaves both in
  // the folder.
  if (p.name == "dbdump") return {p.input, "temp"};
  return {p.input};
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndTouchNoFile) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    auto help = runIn(p.binary, dir, withArguments({"--help"}));
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Only maplist draws its file, with --dot.
    const bool draws = p.name == "maplist";
    const std::string choices = draws ? "[--json | --dot]" : "[--json]";
    EXPECT_EQ(help.out.rfind("usage: " + p.name + " [-f FILE] [-C DIR] " + choices + "\n", 0), 0u)
        << help.out;
    EXPECT_EQ(help.out.find("\n      --dot ") != std::string::npos, draws);
    for (const std::string& file : filesNamedInHelp(p)) {
      EXPECT_NE(help.out.find(file), std::string::npos) << file;
    }
    EXPECT_NE(help.out.find("\nExit status:\n"), std::string::npos);
    for (const char* option :
         {"\n  -f, --file=FILE ", "\n  -C, --directory=DIR ", "\n      --json ", "\n  -h, --help ",
          "\n      --version ", "\n  -- "}) {
      EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Every line of the help fits a terminal of 80 columns.
    for (std::size_t at = 0, end; (end = help.out.find('\n', at)) != std::string::npos;
         at = end + 1) {
      EXPECT_LE(end - at, 80u) << help.out.substr(at, end - at);
    }
    auto shortHelp = runIn(p.binary, dir, withArguments({"-h"}));
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_BYTES_EQ(help.out, shortHelp.out);

    auto version = runIn(p.binary, dir, withArguments({"--version"}));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_BYTES_EQ(
        p.name + " 1.0.0\nLicense MIT: free to use, copy, change and share, with no warranty.\n",
        version.out);
    EXPECT_EQ(contents(dir), Folder{});
  }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsOneLineOnStandardErrorAndStatusOne) {
  // /dev/full can be opened, but each write to it fails for lack of space, while a closed stream
  // has no descriptor to write to; the two must be told apart in the message.
  RunOptions full;
  full.stdoutPath = "/dev/full";
  RunOptions closed;
  closed.closeStdout = true;
  struct Output {
    const char* name;
    RunOptions options;
    const char* cause;
  };
  const Output outputs[] = {
      {"stdout on a full device", full, "disk full"},
      {"stdout closed", closed, "standard output is closed"},
  };
  struct Answer {
    const char* option;
    const char* what;
  };
  const Answer answers[] = {{"--help", "the help text"}, {"--version", "the version"}};
  for (const Output& o : outputs) {
    for (const Answer& a : answers) {
      for (const Program& p : programs()) {
        SCOPED_TRACE(std::string(o.name) + ", " + a.option + ", " + p.name);
        TempDir dir;
        // A copy, because the arguments change with each answer while the stream setup is shared
        // by the whole table.
        RunOptions options = o.options;
        options.args = {a.option};
        auto r = runIn(p.binary, dir, options);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // For example "maplist: cannot write the help text: disk full", ended by a bare newline,
        // unlike the run-time error reports, which use carriage returns too.
        EXPECT_BYTES_EQ(p.name + ": cannot write " + a.what + ": " + o.cause + "\n", r.err);
        EXPECT_EQ(contents(dir), Folder{});
      }
    }
  }
}

TEST(CommandLine, AWrongCommandLineIsOneLineNamingTheWrongArgumentAndTouchesNoFile) {
  // Run where the input is missing (an open would create it) and where it is
  // there (an open or a run would read it, and dbdump would create "temp").
  for (const Program& p : programs()) {
    struct Case {
      std::vector<std::string> args;
      std::string said;  // the line, without the program's name and the hint
    };
    const Case cases[] = {
        {{p.input}, "unexpected argument '" + p.input + "'"},
        {{""}, "unexpected argument ''"},
        {{"--help", "x"}, "unexpected argument 'x'"},
        {{"--", "--json"}, "unexpected argument '--json'"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x", "--json"}, "unknown option '-x'"},
        {{"--bogus", "-x", "y"}, "unknown option '--bogus'"},  // the first thing wrong
        {{"--filename=x"}, "unknown option '--filename=x'"},
        {{"--json=yes"}, "option '--json=yes' takes no value"},
        {{"--version=2"}, "option '--version=2' takes no value"},
        {{"--help="}, "option '--help=' takes no value"},
        {{"-f"}, "option '-f' needs a file name"},
        {{"--json", "--file"}, "option '--file' needs a file name"},
        {{"--file="}, "option '--file=' needs a file name, not an empty one"},
        {{"-f", p.input, "--file=b"}, "option '--file=b': a file is given twice"},
        {{"-C"}, "option '-C' needs a folder name"},
        {{"--directory="}, "option '--directory=' needs a folder name, not an empty one"},
        // An argument is shown with its control bytes escaped, on the one line.
        {{wildName}, "unexpected argument '" + wildShown + "'"},
        {{"--", "caf\xc3\xa9\tx"}, "unexpected argument 'caf\xc3\xa9\\tx'"},
        {{"--" + wildName}, "unknown option '--" + wildShown + "'"},
        {{"-f", "x", "--file=" + wildName},
         "option '--file=" + wildShown + "': a file is given twice"},
    };
    // --dot: with --json it is wrong in maplist, and any --dot an unknown
    // option in the programs that do not draw.
    const bool draws = p.name == "maplist";
    const auto notDrawn = [&](const std::string& arg, const std::string& said) {
      return draws ? said : "unknown option '" + arg + "'";
    };
    const std::string together = "options '--json' and '--dot' cannot be given together";
    const Case dotCases[] = {
        {{"--dot"}, "unknown option '--dot'"},
        {{"--json", "--dot"}, notDrawn("--dot", together)},
        {{"--dot", "-f", p.input, "--json"}, notDrawn("--dot", together)},
        {{"--dot", "--json", "-x"}, notDrawn("--dot", "unknown option '-x'")},
        {{"--dot=yes"}, notDrawn("--dot=yes", "option '--dot=yes' takes no value")},
        {{"--", "--dot"}, "unexpected argument '--dot'"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const Case& c : dotCases) {
      if (draws && c.args == std::vector<std::string>{"--dot"}) continue;  // a run, not an error
      all.push_back(c);
    }
    for (bool inputThere : {false, true}) {
      for (const Case& c : all) {
        SCOPED_TRACE(p.name + ": " + c.said + (inputThere ? ", input there" : ""));
        TempDir dir;
        if (inputThere) dir.write(p.input, p.bytes);
        auto r = runIn(p.binary, dir, withArguments(c.args));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_BYTES_EQ(p.name + ": " + c.said + " (try '" + p.name + " --help')\n", r.err);
        const Folder before = inputThere ? Folder{{p.input, p.bytes}} : Folder{};
        EXPECT_EQ(contents(dir), before);
      }
    }
  }
}

TEST(CommandLine, AFolderThatCannotBeEnteredIsAUsageErrorThatSaysWhy) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    dir.write(p.input, p.bytes);
    fs::create_directory_symlink("loop", dir.path() / "loop");
    struct Case {
      std::string folder;
      std::string why;
      std::string shown = {};  // how the line shows the folder, when not as given
    };
    const Case cases[] = {
        {"missing", "it does not exist"},
        {p.input, "it is a file, not a folder"},
        {p.input + "/data", "a part of the path is not a folder"},
        {"loop", "too many levels of symbolic links"},
        {std::string(5000, 'd'), "the name is too long"},
        {wildName, "it does not exist", wildShown},
        {p.input + "/" + wildName, "a part of the path is not a folder", p.input + "/" + wildShown},
    };
    for (const Case& c : cases) {
      auto r = runIn(p.binary, dir, withArguments({"-C", c.folder, "--json"}));
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      const std::string& shown = c.shown.empty() ? c.folder : c.shown;
      EXPECT_BYTES_EQ(p.name + ": cannot work in '" + shown + "' (option -C): " + c.why + "\n",
                      r.err);
      EXPECT_EQ(contents(dir), (Folder{{p.input, p.bytes}, {"loop", "<other>"}}));
    }
  }
}

}  // namespace
