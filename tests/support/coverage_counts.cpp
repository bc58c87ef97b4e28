/*
 * Collects coverage counts through a temporary folder, whose presence in folder_ switches the
 * other methods on. A forked child calls startInChild before its work and writeInChild after it;
 * the destructor, run in the parent once the child has ended, copies the files out before the
 * folder_ member is destroyed.
 */
#include "tests/support/coverage_counts.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tests/support/whole_program.h"

#ifdef MORV_COVERAGE
// The profile runtime that a coverage build links into every binary.
extern "C" {
int __llvm_profile_write_file(void);
void __llvm_profile_reset_counters(void);
void __llvm_profile_set_filename(const char* name);
}
#endif

namespace testing_support {

namespace fs = std::filesystem;

OrdinaryUserCounts::OrdinaryUserCounts(bool needed) {
#ifdef MORV_COVERAGE
  const char* tests = std::getenv("LLVM_PROFILE_FILE");
  // Leaves folder_ null, so the later calls and the destructor do nothing.
  if (!needed || tests == nullptr || *tests == '\0') return;
  folder_ = std::make_unique<TempDir>();
  // Only root has to hand the folder over; otherwise it already belongs to the user of this
  // process.
  if (::geteuid() == 0 && ::chown(folder_->path().c_str(), kNobody, kNobody) != 0) {
    throw std::runtime_error("cannot give " + folder_->path().string() + " to the ordinary user");
  }
  // The profile runtime replaces %p with the process id, so processes of one run write separate
  // files.
  profileFile_ = (folder_->path() / "%p.profraw").string();
#else
  (void)needed;
#endif
}

OrdinaryUserCounts::~OrdinaryUserCounts() {
  if (!folder_) return;
  // Each run's counts keep a name of their own beside the tests' counts.
  static unsigned runs = 0;
  const fs::path to = fs::path(std::getenv("LLVM_PROFILE_FILE")).parent_path();
  const std::string prefix =
      "ordinary-" + std::to_string(::getpid()) + "-" + std::to_string(runs++) + "-";
  // With an error_code a failed copy does not throw out of the destructor; that file's counts are
  // left out.
  std::error_code ec;
  fs::create_directories(to, ec);
  for (const auto& e : fs::directory_iterator(folder_->path(), ec)) {
    fs::copy_file(e.path(), to / (prefix + e.path().filename().string()), ec);
  }
}

void OrdinaryUserCounts::startInChild() const {
#ifdef MORV_COVERAGE
  if (folder_) __llvm_profile_reset_counters();
#endif
}

void OrdinaryUserCounts::writeInChild() const {
#ifdef MORV_COVERAGE
  if (!folder_) return;
  __llvm_profile_set_filename(profileFile_.c_str());
  __llvm_profile_write_file();
#endif
}

}  // namespace testing_support
