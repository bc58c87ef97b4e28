// The command line of the three programs: what it asks for, or the one line
// that says what is wrong with it, and the lines it answers with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"

namespace frame {

struct CommandLine {
  bool help = false;
  bool version = false;
  Options options;
  // Each -C DIR in the order given: entered in turn, as make -C does, so a
  // relative one is taken from the folder before it.
  std::vector<std::string_view> dirs;
  std::string wrong;  // the usage error, empty when the line is right
};

// Reads the arguments after the program's name; the options' values point
// into argv. --dot is an option only where takesDot says so, and an unknown
// one elsewhere; given with --json it is wrong.
CommandLine readCommandLine(int argc, char** argv, bool takesDot = false);

// What --help and --version print. These texts and the lines below end
// each line as the system's plain text does: CR LF on Windows, LF elsewhere
// (recio::os::textLineEnd).
std::string helpText(const ProgramInfo& info);
std::string versionText(const ProgramInfo& info);

// The lines a program's command line gets, each the whole line with its
// line end: a usage error (with a hint at --help when the line is wrong),
// and an answer to --help or --version that standard output refused. A
// usage error shows what it says as recio::shownName does.
std::string usageErrorLine(std::string_view program, std::string_view what, bool hint);
std::string answerRefusedLine(std::string_view program, std::string_view what, int osError);

// What is wrong with an argument of the command line: "<kind> '<arg>'" and
// the reason; valueName names what an option's value is ("file").
enum class ArgumentFault {
  Unexpected,
  UnknownOption,
  ValueMissing,
  ValueEmpty,
  ValueTwice,
  ValueUnwanted,
};
std::string argumentFault(ArgumentFault fault, std::string_view arg,
                          std::string_view valueName = {});

// The usage error of a folder that -C cannot enter, from the error of the
// attempt; isFile tells that the name is a plain file.
std::string folderRefused(std::string_view dir, int osError, bool isFile);

}  // namespace frame
