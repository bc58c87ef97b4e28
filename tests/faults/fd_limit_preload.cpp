// Preloaded into a program by the fault tests: lowers the limit on open
// descriptors to MORV_FD_LIMIT once the shared libraries are loaded, so that
// the program's own opens meet the limit. Only the soft limit: a coverage
// build's program lifts it again to write its counts.
#include <sys/resource.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void lowerFileLimit() {
  const char* v = std::getenv("MORV_FD_LIMIT");
  if (v == nullptr) return;
  rlimit r{};
  getrlimit(RLIMIT_NOFILE, &r);
  r.rlim_cur = static_cast<rlim_t>(std::atoi(v));
  setrlimit(RLIMIT_NOFILE, &r);
}

}  // namespace
