// A run that is the whole process ends the process itself: STOP, a normal end
// and a failure each leave the same bytes, files and status as a run inside
// a test, with the file units closed and the console line ended.
#include <gtest/gtest.h>

#include "tests/support/whole_program.h"

namespace {

using testing_support::runIn;
using testing_support::TempDir;

struct Case {
  const char* name;
  const char* input;
  const char* out;
  const char* err;
  int status;
  const char* temp;  // what "temp" holds afterwards, or nullptr when absent
};

TEST(ProcessEnd, StopNormalEndAndFailureEndTheProcess) {
  const Case cases[] = {
      {"stop", "   1\r\n", "   1\r\nStop - Program terminated.\r\n\r\n", "", 0, nullptr},
      {"normal end", "   2\r\n", "   2\r\n", "", 0, "   2\r\n"},
      {"failure", "   3\r\n", "   3\r\n",
       "\r\nrun-time error F6501: READ(case)\r\n- end of file\r\n", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("case", std::string(c.input));
    auto r = runIn(PROCESS_PROBE_BIN, dir);
    EXPECT_EQ(r.status, c.status);
    EXPECT_BYTES_EQ(c.out, r.out);
    EXPECT_BYTES_EQ(c.err, r.err);
    auto temp = dir.read("temp");
    EXPECT_EQ(temp.has_value(), c.temp != nullptr);
    if (temp && c.temp) EXPECT_BYTES_EQ(c.temp, *temp);
  }
}

}  // namespace
