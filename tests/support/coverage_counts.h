// Where the counts of a coverage build (preset coverage) go from a run as an
// ordinary user. The tests' profile folder (LLVM_PROFILE_FILE) belongs to the
// user that runs them, so such a run writes its counts into a folder that
// this process makes and gives to that user, and they join the others when
// the run is over. A child forked to run in process writes its counts there
// too, since it ends with _exit, which skips the profile runtime's write.
// Outside a coverage build nothing here does anything.
#pragma once

#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace testing_support {

class OrdinaryUserCounts {
 public:
  // A folder for the counts of one run when needed in a coverage build: for
  // a program that drops root, and for every forked child.
  explicit OrdinaryUserCounts(bool needed);
  // Moves the run's counts into the profile folder and removes the folder.
  ~OrdinaryUserCounts();
  OrdinaryUserCounts(const OrdinaryUserCounts&) = delete;
  OrdinaryUserCounts& operator=(const OrdinaryUserCounts&) = delete;

  // The profile file that the run names in LLVM_PROFILE_FILE ("<folder>/%p.profraw"),
  // or empty when the run keeps the tests' own.
  const std::string& profileFile() const { return profileFile_; }

  // In a child forked to run as the ordinary user: forgets the counts it has
  // from this process, so that it writes only its own.
  void startInChild() const;
  // In that child at its end, before _exit: writes its counts into the folder.
  void writeInChild() const;

 private:
  std::unique_ptr<TempDir> folder_;
  std::string profileFile_;
};

}  // namespace testing_support
