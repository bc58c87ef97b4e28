// Runs with options: -f reads another file, -C works in another folder, and
// both together name paths as a run started there would. A file named on the
// command line, or any input of a --json run, is only read: one that does not
// exist is reported and not created. Reports name the file as it was given.
// -f - reads standard input, from a file or a pipe, as the file is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/faults/fault_support.h"

namespace {

using namespace faults;
using recio::Failure;
using testing_support::runIn;

namespace fs = std::filesystem;

// A run without options in a fresh folder holding only the input, and the
// files it leaves there.
struct Plain {
  RunResult result;
  Folder left;
};
Plain plainRun(const Program& p) {
  TempDir dir;
  dir.write(p.input, p.bytes);
  RunResult r = runIn(p.binary, dir);
  return {r, contents(dir)};
}

// The files a plain run leaves, with its input under another name.
Folder renamed(Folder left, const std::string& from, const std::string& to) {
  auto node = left.extract(from);
  node.key() = to;
  left.insert(std::move(node));
  return left;
}

void expectSameRun(const RunResult& expected, const RunResult& r) {
  EXPECT_EQ(r.status, expected.status);
  EXPECT_BYTES_EQ(expected.out, r.out);
  EXPECT_BYTES_EQ(expected.err, r.err);
}

TEST(Options, FileReadsAnotherFileAsTheFixedNameIsRead) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const Plain plain = plainRun(p);
    for (const char* form : {"-f", "-fin put.data", "--file", "--file=in put.data"}) {
      SCOPED_TRACE(form);
      TempDir dir;
      dir.write("in put.data", p.bytes);
      std::vector<std::string> args{form};
      if (std::string_view(form) == "-f" || std::string_view(form) == "--file") {
        args.push_back("in put.data");
      }
      RunResult r = runIn(p.binary, dir, withArguments(args));
      expectSameRun(plain.result, r);
      // The fixed name is not created; dbdump's "temp" is where the run works.
      EXPECT_EQ(contents(dir), renamed(plain.left, p.input, "in put.data"));
    }
  }
}

// Where a run's standard input comes from: a file of the run's folder that
// it is opened on, or a pipe.
enum class From { File, Pipe };

// Options that give the run the bytes on standard input; from a file, the
// file is written into the folder first.
RunOptions onStandardInput(const TempDir& dir, std::vector<std::string> args, From from,
                           const std::string& bytes) {
  RunOptions o = withArguments(std::move(args));
  if (from == From::Pipe) {
    o.stdinBytes = bytes;
  } else {
    dir.write("standard input", bytes);
    o.stdinPath = "standard input";
  }
  return o;
}

// The entries of a folder below a test's folder, as contents() gives them
// for plain files.
Folder filesIn(const fs::path& folder) {
  Folder inside;
  for (const auto& e : fs::directory_iterator(folder)) {
    inside[e.path().filename().string()] = testing_support::readFile(e.path());
  }
  return inside;
}

TEST(Options, ADashReadsStandardInputAsAFileNamedWithFIsRead) {
  // From a file or a pipe, the listing or the document is that of a run on
  // a file, and nothing in the folder is created or changed but dbdump's
  // "temp".
  struct Form {
    std::vector<std::string> dash;
    std::vector<std::string> named;
  };
  const Form forms[] = {
      {{"-f", "-"}, {"-f", "in.data"}},
      {{"--file=-"}, {"--file=in.data"}},
      {{"--json", "-f-"}, {"--json", "-fin.data"}},
      {{"--file", "-", "--json"}, {"--file", "in.data", "--json"}},
  };
  for (const Program& p : programs()) {
    for (const Form& f : forms) {
      TempDir named;
      named.write("in.data", p.bytes);
      const RunResult expected = runIn(p.binary, named, withArguments(f.named));
      ASSERT_EQ(expected.status, 0) << expected.err;
      Folder left = contents(named);
      left.erase("in.data");
      for (const From from : {From::File, From::Pipe}) {
        SCOPED_TRACE(p.name + " " + f.dash[0] + (from == From::Pipe ? " from a pipe" : ""));
        TempDir dir;
        RunResult r = runIn(p.binary, dir, onStandardInput(dir, f.dash, from, p.bytes));
        expectSameRun(expected, r);
        Folder after = left;
        if (from == From::File) after["standard input"] = p.bytes;
        EXPECT_EQ(contents(dir), after);
      }
    }
  }
}

TEST(Options, ADashReadsStandardInputWhereverDirectoryWorks) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const Plain plain = plainRun(p);
    TempDir top;
    fs::create_directory(top.path() / "the run");
    RunResult r = runIn(p.binary, top,
                        onStandardInput(top, {"-C", "the run", "-f", "-"}, From::Pipe, p.bytes));
    expectSameRun(plain.result, r);
    EXPECT_EQ(contents(top), (Folder{{"the run", "<folder>"}}));
    Folder left = plain.left;
    left.erase(p.input);
    EXPECT_EQ(filesIn(top.path() / "the run"), left);
  }
}

TEST(Options, ADashOnAnEmptyStandardInputFailsAtTheFirstReadOfDash) {
  // Standard input at its end from the start (/dev/null, an empty file, a
  // pipe closed at once) is the end of the file named "-"; a file of that
  // name, even a well-formed one, is not read.
  for (const Program& p : programs()) {
    const std::vector<std::string> forms[] = {
        {"-f", "-"}, {"--json", "--file=-"}, {"-C", ".", "-f", "-"}};
    for (const auto& args : forms) {
      for (const char* from : {"/dev/null", "an empty file", "a pipe", "a file named -"}) {
        SCOPED_TRACE(p.name + " " + args[0] + ", " + from);
        const std::string_view f = from;
        TempDir dir;
        RunOptions o = withArguments(args);
        Folder before;
        if (f == "an empty file") {
          dir.write("standard input", "");
          o.stdinPath = "standard input";
          before = {{"standard input", ""}};
        } else if (f == "a pipe") {
          o.stdinBytes = "";
        } else if (f == "a file named -") {
          dir.write("-", p.bytes);
          before = {{"-", p.bytes}};
        }
        RunResult r = runIn(p.binary, dir, o);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_BYTES_EQ(report("READ", "-", Failure::EndOfFile), r.err);
        EXPECT_EQ(contents(dir), before);
      }
    }
  }
}

TEST(Options, AFileNamedDashIsReadThroughItsFolder) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const Plain plain = plainRun(p);
    TempDir dir;
    dir.write("-", p.bytes);
    RunResult r = runIn(p.binary, dir, withArguments({"-f", "./-"}));
    expectSameRun(plain.result, r);
    EXPECT_EQ(contents(dir), renamed(plain.left, p.input, "-"));
  }
}

TEST(Options, DirectoryWorksThereAndLeavesTheStartingFolderAlone) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const Plain plain = plainRun(p);
    TempDir top;
    fs::create_directory(top.path() / "the data");
    std::ofstream(top.path() / "the data" / p.input, std::ios::binary) << p.bytes;
    RunResult r = runIn(p.binary, top, withArguments({"--directory=the data"}));
    expectSameRun(plain.result, r);
    EXPECT_EQ(contents(top), (Folder{{"the data", "<folder>"}}));
    EXPECT_EQ(filesIn(top.path() / "the data"), plain.left);
  }
}

TEST(Options, DirectoryGivenAgainIsEnteredFromTheOneBefore) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const Plain plain = plainRun(p);
    TempDir top;
    fs::create_directories(top.path() / "game" / "saves");
    fs::create_directories(top.path() / "other");
    std::ofstream(top.path() / "game" / "saves" / p.input, std::ios::binary) << p.bytes;
    // Relative to the one before, an absolute one from itself, and "." is
    // the folder that the one before entered.
    const std::vector<std::string> runs[] = {
        {"-C", "game", "-C", "saves"},
        {"-Cother", "--directory", (top.path() / "game").string(), "-C", "saves", "-C", "."},
    };
    for (const auto& args : runs) {
      RunResult r = runIn(p.binary, top, withArguments(args));
      expectSameRun(plain.result, r);
      EXPECT_EQ(filesIn(top.path() / "game" / "saves"), plain.left);
      EXPECT_TRUE(fs::is_empty(top.path() / "other"));
    }
    // A folder that cannot be entered from the one before is named as given.
    RunResult r = runIn(p.binary, top, withArguments({"-C", "game", "-C", "other", "--json"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_BYTES_EQ(p.name + ": cannot work in 'other' (option -C): it does not exist\n", r.err);
    EXPECT_EQ(filesIn(top.path() / "game" / "saves"), plain.left);
  }
}

TEST(Options, AFileIsNamedAsGivenAndFoundFromTheFolderOfTheRun) {
  // An empty file fails at its first read, which names the file.
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const std::vector<std::string> orders[] = {
        {"-C", "run", "-f", "../data/x"},
        {"--file=../data/x", "--json", "-Crun"},
    };
    for (const auto& args : orders) {
      TempDir top;
      fs::create_directory(top.path() / "run");
      fs::create_directory(top.path() / "data");
      std::ofstream(top.path() / "data" / "x", std::ios::binary);
      RunResult r = runIn(p.binary, top, withArguments(args));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_BYTES_EQ(report("READ", "../data/x", Failure::EndOfFile), r.err);
      EXPECT_TRUE(fs::is_empty(top.path() / "run"));
      EXPECT_EQ(fs::file_size(top.path() / "data" / "x"), 0u);
    }
  }
}

TEST(Options, AFileThatIsNotThereIsReportedAndNotCreated) {
  for (const Program& p : programs()) {
    struct Case {
      std::vector<std::string> args;
      std::string name;
    };
    const Case cases[] = {
        {{"-f", "missing.file"}, "missing.file"},
        {{"--json"}, p.input},
        {{"-f", p.input}, p.input},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(p.name + " " + c.args[0]);
      TempDir dir;
      RunResult r = runIn(p.binary, dir, withArguments(c.args));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_BYTES_EQ(reportSaying("OPEN", c.name, Failure::OpenNoPath, c.name + " does not exist"),
                      r.err);
      EXPECT_EQ(contents(dir), Folder{});
    }
    SCOPED_TRACE(p.name + " through a link that leads nowhere");
    TempDir dir;
    fs::create_symlink("gone", dir.path() / "link");
    RunResult r = runIn(p.binary, dir, withArguments({"-f", "link"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(reportSaying("OPEN", "link", Failure::OpenAppeared,
                                 "link is a symbolic link to a file that does not exist"),
                    r.err);
    EXPECT_EQ(contents(dir), (Folder{{"link", "<other>"}}));
  }
}

TEST(Options, AFileNamedWithControlBytesIsShownEscapedInTheReport) {
  // ESC starting a title and a colour, BEL, a line feed, a C1 control and a
  // byte that is not UTF-8; the UTF-8 of "café" is shown as it is.
  const std::string name = "\x1b]0;X\a\x1b[31mRED\ncaf\xc3\xa9\xc2\x9b\xff";
  const std::string shown = "\\e]0;X\\a\\e[31mRED\\ncaf\xc3\xa9\\xc2\\x9b\\xff";
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    RunResult missing = runIn(p.binary, dir, withArguments({"-f", name}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_BYTES_EQ(reportSaying("OPEN", shown, Failure::OpenNoPath, shown + " does not exist"),
                    missing.err);
    EXPECT_EQ(contents(dir), Folder{});
    // An empty file fails at its first read, which names it too.
    dir.write(name, "");
    RunResult empty = runIn(p.binary, dir, withArguments({"--json", "--file=" + name}));
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_BYTES_EQ(report("READ", shown, Failure::EndOfFile), empty.err);
    EXPECT_EQ(contents(dir), (Folder{{name, ""}}));
  }
}

}  // namespace

namespace {

TEST(Options, DbdumpGivenItsScratchFileAsItsInputSaysSo) {
  // dbdump -f temp: the input is read whole, and the scratch file's open
  // refuses the same file, saying that the input cannot be the scratch file.
  // Read as standard input (dbdump -f - <temp), it is the same file as "-".
  const Program& db = program("dbdump");
  const RunResult normal = normalRun(db);
  ASSERT_EQ(normal.status, 0) << normal.err;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"-f", "temp"}, "temp is the input; the input cannot be the scratch file"},
      {{"-f", "-"}, "temp is the same file as -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    TempDir dir;
    dir.write("temp", db.bytes);
    RunOptions o = withArguments(c.args);
    o.stdinPath = "temp";
    RunResult r = runIn(db.binary, dir, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_BYTES_EQ(normal.out.substr(0, normal.out.find("\r\n\f\b \rlines")) + "\r\n", r.out);
    EXPECT_BYTES_EQ(reportSaying("OPEN", "temp", Failure::OpenDenied, c.message), r.err);
    EXPECT_TRUE(contents(dir) == (Folder{{"temp", db.bytes}}));
  }
}

}  // namespace
