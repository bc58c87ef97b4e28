// Inputs that are not plain files: a FIFO (named directly or through a
// symbolic link) is read as the stream it is, so a whole stream lists exactly
// as the file would and one whose writer stops early ends with the report of
// the end of the file instead of waiting for ever; a symbolic link that leads
// to no file is refused at the open, and nothing is created.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/faults/fault_support.h"

namespace {

using namespace faults;
using recio::Failure;
using testing_support::runIn;

namespace fs = std::filesystem;

// Writes the bytes into the FIFO once a reader has opened it, then closes it,
// which is the end of the stream. Gives up after ten seconds without one.
void feed(const fs::path& fifo, std::string bytes) {
  int fd = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (fd < 0) return;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k <= 0) break;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  ::close(fd);
}

TEST(StreamInputs, AFifoIsReadToTheEndItsWriterGives) {
  struct Case {
    const char* name;
    bool whole;    // the writer gives the whole input, or its first half
    bool viaLink;  // the input's name is a symbolic link to the FIFO
  };
  const Case cases[] = {
      {"whole stream", true, false},
      {"stream ends early", false, false},
      {"whole stream through a link", true, true},
  };
  for (const Case& c : cases) {
    for (const Program& p : programs()) {
      SCOPED_TRACE(std::string(c.name) + ", " + p.name);
      const RunResult normal = normalRun(p);
      ASSERT_EQ(normal.status, 0) << normal.err;
      TempDir dir;
      const std::string fifoName = c.viaLink ? "feed" : p.input;
      ASSERT_EQ(::mkfifo((dir.path() / fifoName).c_str(), 0644), 0);
      if (c.viaLink) fs::create_symlink(fifoName, dir.path() / p.input);
      std::thread writer(feed, dir.path() / fifoName,
                         c.whole ? p.bytes : p.bytes.substr(0, p.bytes.size() / 2));
      auto r = runIn(p.binary, dir);
      writer.join();
      if (c.whole) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_BYTES_EQ(normal.out, r.out);
        EXPECT_EQ(r.err, "");
      } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_BYTES_EQ(report("READ", p.input, Failure::EndOfFile), r.err);
      }
      // Nothing was written or created beside the FIFO (and dbdump's scratch file).
      Folder want{{fifoName, "<other>"}};
      if (c.viaLink) want[p.input] = "<other>";
      if (c.whole && p.name == "dbdump") want["temp"] = "    -1\r\n";
      EXPECT_EQ(contents(dir), want);
    }
  }
}

TEST(StreamInputs, ALinkToNoFileIsRefusedAndCreatesNothing) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    fs::create_symlink("nowhere", dir.path() / p.input);
    auto r = runIn(p.binary, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_BYTES_EQ(reportSaying("OPEN", p.input, Failure::OpenAppeared,
                                 p.input + " is a symbolic link to a file that does not exist"),
                    r.err);
    EXPECT_EQ(contents(dir), (Folder{{p.input, "<other>"}}));
    EXPECT_EQ(fs::read_symlink(dir.path() / p.input), "nowhere");
  }
}

}  // namespace
