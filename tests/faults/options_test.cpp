// Runs with options: -f reads another file, -C works in another folder, and
// both together name paths as a run started there would. A file named on the
// command line, or any input of a --json run, is only read: one that does not
// exist is reported and not created. Reports name the file as it was given.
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
    Folder inside;
    for (const auto& e : fs::directory_iterator(top.path() / "the data")) {
      inside[e.path().filename().string()] = testing_support::readFile(e.path());
    }
    EXPECT_EQ(inside, plain.left);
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
  const Program& db = program("dbdump");
  const RunResult normal = normalRun(db);
  ASSERT_EQ(normal.status, 0) << normal.err;
  TempDir dir;
  dir.write("temp", db.bytes);
  RunResult r = runIn(db.binary, dir, withArguments({"-f", "temp"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_BYTES_EQ(normal.out.substr(0, normal.out.find("\r\n\f\b \rlines")) + "\r\n", r.out);
  EXPECT_BYTES_EQ(reportSaying("OPEN", "temp", Failure::OpenDenied,
                               "temp is the input; the input cannot be the scratch file"),
                  r.err);
  EXPECT_TRUE(contents(dir) == (Folder{{"temp", db.bytes}}));
}

}  // namespace
