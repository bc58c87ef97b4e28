// Failure numbers of the record I/O layer and the statements they end.
#pragma once

#include <string_view>

namespace recio {

enum class Statement { Open, Read, Write, Rewind, Close };

enum class Failure : int {
  NumberOverflow = 6100,
  InvalidNumber = 6101,
  RadixSecondHash = 6302,
  RadixBase = 6303,
  OpenInvalid = 6412,
  OpenDenied = 6414,
  OpenAppeared = 6415,
  OpenNoPath = 6416,
  OpenTooMany = 6417,
  RecordStructure = 6419,
  WriteDenied = 6421,
  WriteDiskFull = 6422,
  ReadFailure = 6500,
  EndOfFile = 6501,
  RecordTooShort = 6508,
};

// The one-line message of the report for each failure number.
std::string_view failureMessage(Failure failure);

// The failure that an operating-system error number means for an open, a read
// or a write.
Failure openFailure(int osError);
Failure readFailure(int osError);
Failure writeFailure(int osError);

}  // namespace recio
