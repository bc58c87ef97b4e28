#include "frame/program.h"

#include <string>

#include "frame/command_line.h"
#include "recio/failure.h"
#include "recio/platform.h"
#include "recio/units.h"

namespace frame {

namespace os = recio::os;

namespace {

// The options of the run in progress.
Options current;

// Writes an answer to --help or --version; a standard output that refuses it
// is one line on standard error and status 1, a reader that has gone just
// status 1.
int answer(const ProgramInfo& info, std::string_view what, std::string_view text) {
  const int e = os::writeAll(os::standardOutput, text.data(), text.size());
  if (e == 0) return 0;
  if (!recio::readerGone(e)) {
    const std::string line = answerRefusedLine(info.name, what, e);
    os::writeAll(os::standardError, line.data(), line.size());
  }
  return 1;
}

void writeUsageError(const ProgramInfo& info, std::string_view what, bool hint) {
  const std::string e = usageErrorLine(info.name, what, hint);
  os::writeAll(os::standardError, e.data(), e.size());
}

}  // namespace

const Options& options() {
  return current;
}

void openInput(recio::UnitNumber unit, std::string_view fixedName, recio::Form form) {
  using recio::Role;
  if (current.file.empty() && !current.document()) {
    recio::openUnit(unit, fixedName, form);
    return;
  }
  recio::openUnit(unit, current.file.empty() ? fixedName : current.file, form, "UNKNOWN",
                  current.file == "-" ? Role::StandardInput : Role::ReadOnlyInput);
}

int runWithOptions(const recio::RunSetup& setup, const Options& options, recio::RunBody body,
                   void* context) {
  current = options;
  recio::RunSetup s = setup;
  s.wholeOutput = options.document();
  return recio::runBody(s, body, context);
}

int runProgram(int argc, char** argv, const ProgramInfo& info, void (*body)()) {
  // A console whose reader has gone, or a file that may not grow past the
  // process's size limit, is a failing write that ends the run through the
  // layer (quietly for the reader), rather than a death by signal that would
  // leave the scratch file unwritten.
  const os::StreamFacts streams = os::prepareProcess();
  recio::RunSetup setup;
  setup.program = info.name;
  if (argc > 1) {
    argv = os::programArguments(argc, argv);
    const CommandLine c = readCommandLine(argc, argv, !info.dotHelp.empty());
    if (!c.wrong.empty()) {
      writeUsageError(info, c.wrong, true);
      return 2;
    }
    if (c.help) return answer(info, "the help text", helpText(info));
    if (c.version) return answer(info, "the version", versionText(info));
    for (const std::string_view dir : c.dirs) {
      if (int e = os::enterFolder(std::string(dir)); e != 0) {
        const bool isFile =
            os::errorKind(e) != os::ErrorKind::NotFound &&
            os::kindAt(os::currentFolder, std::string(dir), true) == os::Kind::Plain;
        writeUsageError(info, folderRefused(dir, e, isFile), false);
        return 2;
      }
    }
    current = c.options;
    setup.wholeOutput = current.document();
  }
  recio::runProcess(setup, streams, body);
}

}  // namespace frame
