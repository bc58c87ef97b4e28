// The listing of the save record: every field as bare numbers, in the fixed
// listing order, each after two empty lines.
#pragma once

#include "savedump/save_record.h"

namespace savedump {

// 49 console writes, one field each: i16 fields ten values of 8 columns to a
// line, i32 fields five values of 16 columns.
void listSaveRecord(const SaveRecord& rec);

}  // namespace savedump
