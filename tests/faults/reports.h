// The run-time error report with a message of its own, for failures whose
// message line names the cause more exactly than the failure's number does.
#pragma once

#include <string>
#include <string_view>

#include "recio/failure.h"

namespace faults {

inline std::string reportSaying(std::string_view statement, std::string_view file,
                                recio::Failure failure, std::string_view message) {
  std::string r = "\r\nrun-time error F";
  r += std::to_string(static_cast<int>(failure));
  r += ": ";
  r += statement;
  r += "(";
  r += file;
  r += ")\r\n- ";
  r += message;
  r += "\r\n";
  return r;
}

}  // namespace faults
