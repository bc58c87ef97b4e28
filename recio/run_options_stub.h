// Throw-away stand-in for the command line's options until they land.
#pragma once
#include <cstdlib>
#include <string_view>
namespace recio {
struct RunOptions {
  bool json = false;
  std::string_view file;
};
inline const RunOptions& runOptions() {
  static RunOptions o{std::getenv("MORV_STUB_JSON") != nullptr, {}};
  return o;
}
}  // namespace recio
