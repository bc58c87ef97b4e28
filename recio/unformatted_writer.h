// Builds the bytes of unformatted record files, for tests and the sample-file
// tool; the programs themselves never write unformatted records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace recio {

// The payload of one record: values appended as their memory images,
// little-endian, with no padding.
class Payload {
 public:
  Payload& i16(std::int16_t v);
  Payload& i32(std::int32_t v);
  Payload& text(std::string_view t);
  Payload& bytes(std::span<const std::uint8_t> b);
  Payload& zeros(std::size_t n);
  const std::vector<std::uint8_t>& data() const { return data_; }
  std::size_t size() const { return data_.size(); }

 private:
  std::vector<std::uint8_t> data_;
};

class UnformattedFile {
 public:
  // The header byte 4B.
  UnformattedFile& header();
  // A record in the fewest segments: continued segments of 128 bytes, then a
  // final segment of the remaining 1 to 128 bytes (0 for an empty payload).
  UnformattedFile& record(std::span<const std::uint8_t> payload);
  UnformattedFile& record(const Payload& p) { return record(std::span(p.data())); }
  // A record whose final segment holds finalBytes data bytes (0 to 128, or
  // 132 to 255) after continued segments of 128; the rest of the payload must
  // be a multiple of 128.
  UnformattedFile& recordSplit(std::span<const std::uint8_t> payload, std::size_t finalBytes);
  // The end mark 82.
  UnformattedFile& end();
  // Any bytes at all, for malformed files.
  UnformattedFile& raw(std::span<const std::uint8_t> b);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace recio
