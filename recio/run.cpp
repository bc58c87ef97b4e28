// A run over the layer: its standard streams, the document that a failing
// run takes back, and the run itself, which the end of the run (units.cpp)
// unwinds back to.
#include "recio/run.h"

#include <cstdlib>
#include <string>

#include "recio/platform.h"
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
  Console& c = theConsole;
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
  theConsole.reset(setup.out);
  dropUnits();
  s.ending = false;
  s.reported = false;
  // A run of a process that runs others (tests, fuzzing) may be given other
  // streams each time: it looks at them itself.
  if (!s.endsProcess) s.streamsLooked = false;
  // A document run learns the length of standard output before it writes a
  // byte; a program's run has looked at it when the process was prepared.
  s.cutOutputTo = -1;
  if (setup.wholeOutput) {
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

void runProcess(const RunSetup& setup, const os::StreamFacts& streams, void (*body)()) {
  RunState& s = runState();
  s.endsProcess = true;
  s.streams = streams;
  s.streamsLooked = true;
  run(setup, body);
  // The end of a run that is the whole process exits.
  std::_Exit(1);
}

}  // namespace recio
