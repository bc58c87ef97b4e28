// A program whose run is the whole process, for the tests of how such a run
// ends. The file "case" in its folder names what the run does (I4):
//   1 writes a console record, then STOP;
//   2 writes a console record and "temp", then returns;
//   3 writes a console record, then reads past the end of "case".
#include "recio/format.h"
#include "recio/platform.h"
#include "recio/run.h"
#include "recio/units.h"

namespace {

using namespace recio;

constexpr FormatProgram<"(I4)"> kNumber;
constexpr FormatProgram<"(1X, I4)"> kLine;

void body() {
  i32 c = 0;
  openUnit(1, "case");
  formattedRead(1, kNumber, c);
  formattedWrite(console, kLine, c);
  if (c == 1) stopRun();
  if (c == 2) {
    openUnit(3, "temp");
    formattedWrite(3, kNumber, c);
    return;
  }
  formattedRead(1, kNumber, c);
}

}  // namespace

int main() {
  const os::StreamFacts streams = os::prepareProcess();
  runProcess(RunSetup{}, streams, body);
}
