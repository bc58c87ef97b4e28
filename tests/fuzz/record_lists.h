// The item lists of the unformatted reads that savedump and dbdump make,
// field by field of the types and counts that the oracles give the records
// (tests/support/savedump_oracle.h, tests/support/dbdump_oracle.h), each
// field with storage of its own.
#pragma once

#include <deque>
#include <span>
#include <vector>

#include "recio/types.h"
#include "tests/support/dbdump_oracle.h"
#include "tests/support/savedump_oracle.h"

namespace fuzz {

class RecordList {
 public:
  RecordList() = default;
  RecordList(const RecordList&) = delete;
  RecordList(RecordList&&) = default;

  // The save record: 49 fields, 2726 bytes.
  static RecordList saveRecord() {
    RecordList l;
    for (const savedump_oracle::Field& f : savedump_oracle::fields) {
      if (f.size == 2) {
        l.add(l.i16s_.emplace_back(f.count));
      } else {
        l.add(l.i32s_.emplace_back(f.count));
      }
    }
    return l;
  }
  // Record 1 of the compiled database, its block, or record 2, 3 or 4.
  static RecordList databaseRecord(int record) {
    RecordList l;
    if (record == 1) {
      l.add(l.texts_.emplace_back(dbdump_oracle::blockBytes));
      return l;
    }
    for (const dbdump_oracle::Field& f : dbdump_oracle::recordFields(record)) {
      const auto n = static_cast<std::size_t>(f.count);
      switch (f.type) {
        case dbdump_oracle::Type::I16:
          l.add(l.i16s_.emplace_back(n));
          break;
        case dbdump_oracle::Type::I32:
          l.add(l.i32s_.emplace_back(n));
          break;
        case dbdump_oracle::Type::Text4:
          l.add(l.texts_.emplace_back(4 * n));
          break;
      }
    }
    return l;
  }

  std::span<const recio::ReadItem> items() const { return items_; }

 private:
  template <class T>
  void add(std::vector<T>& values) {
    items_.push_back(recio::ReadItem(std::span<T>(values)));
  }
  void add(std::vector<recio::Text<1>>& bytes) {
    items_.push_back(recio::ReadItem(std::span(bytes)));
  }

  // Deques, so that the storage of a field stays where its item points.
  std::deque<std::vector<recio::i16>> i16s_;
  std::deque<std::vector<recio::i32>> i32s_;
  std::deque<std::vector<recio::Text<1>>> texts_;  // characters, as texts of one
  std::vector<recio::ReadItem> items_;
};

}  // namespace fuzz
