// Runs a piece of code as one run of the record I/O layer inside the test
// process, in a temporary folder, capturing the console and the report.
#pragma once

#include <filesystem>
#include <string>

#include "recio/run.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

struct InProcessResult {
  std::string out;
  std::string err;
  int status = -1;
};

// Standard output and error go to temporary files read back afterwards.
template <class F>
InProcessResult runInProcess(const TempDir& dir, F&& body);

// The same in a child process that runs as an ordinary user (see
// RunOptions::ordinaryUser), with the folder given the mode (such as 0777);
// POSIX only, defined with the whole-program helpers.
template <class F>
InProcessResult runInProcessAsOrdinaryUser(const TempDir& dir, unsigned folderMode, F&& body);

InProcessResult runInProcessImpl(const TempDir& dir, recio::RunBody body, void* context);
// The run with its standard output and error in files of the folder streams,
// removed again when read back.
InProcessResult runInProcessWithStreams(const std::filesystem::path& streams, const TempDir& dir,
                                        recio::RunBody body, void* context);
InProcessResult runInProcessAsOrdinaryUserImpl(const TempDir& dir, unsigned folderMode,
                                               recio::RunBody body, void* context);

template <class F>
void callBody(void* f) {
  (*static_cast<std::remove_reference_t<F>*>(f))();
}

template <class F>
InProcessResult runInProcess(const TempDir& dir, F&& body) {
  return runInProcessImpl(dir, callBody<F>, const_cast<void*>(static_cast<const void*>(&body)));
}

template <class F>
InProcessResult runInProcessAsOrdinaryUser(const TempDir& dir, unsigned folderMode, F&& body) {
  return runInProcessAsOrdinaryUserImpl(dir, folderMode, callBody<F>,
                                        const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace testing_support
