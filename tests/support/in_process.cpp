#include "tests/support/in_process.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "recio/platform.h"

namespace testing_support {

namespace {

// A file of the run's own folder for a standard stream, created empty.
recio::os::File createStream(const std::filesystem::path& path) {
  recio::os::File f = recio::os::noFile;
  recio::os::OpenOptions create{recio::os::Access::ReadWrite, true, false};
  if (recio::os::openAt(recio::os::currentFolder, path.string(), create, f) != 0) {
    throw std::runtime_error("cannot create " + path.string());
  }
  return f;
}

}  // namespace

InProcessResult runInProcessImpl(const TempDir& dir, recio::RunBody body, void* context) {
  // Standard output and error go to files of a folder of their own, so the
  // run's folder holds only what the run leaves there.
  static TempDir streams;
  return runInProcessWithStreams(streams.path(), dir, body, context);
}

InProcessResult runInProcessWithStreams(const std::filesystem::path& streams, const TempDir& dir,
                                        recio::RunBody body, void* context) {
  static std::atomic<unsigned> runs{0};
  const std::string n = std::to_string(runs++);
  const std::filesystem::path outPath = streams / ("out" + n);
  const std::filesystem::path errPath = streams / ("err" + n);
  recio::RunSetup setup;
  setup.out = createStream(outPath);
  setup.err = createStream(errPath);
  setup.dir = recio::os::openFolder(dir.path().string());
  if (setup.dir == recio::os::noFolder) throw std::runtime_error("cannot open the folder");
  InProcessResult r;
  r.status = recio::runBody(setup, body, context);
  recio::os::close(setup.out);
  recio::os::close(setup.err);
  recio::os::closeFolder(setup.dir);
  r.out = readFile(outPath);
  r.err = readFile(errPath);
  std::error_code ec;
  std::filesystem::remove(outPath, ec);
  std::filesystem::remove(errPath, ec);
  return r;
}

}  // namespace testing_support
