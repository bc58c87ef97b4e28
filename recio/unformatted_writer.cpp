/*
 * Builds an unformatted record file in memory. A Payload gathers one record's values, and
 * UnformattedFile frames them in segments between equal markers. Calls append in the order made,
 * so the header must precede the first record and the end mark follow the last.
 */
#include "recio/unformatted_writer.h"

#include <stdexcept>

namespace recio {

Payload& Payload::i16(std::int16_t v) {
  // Unsigned shifts give the same bytes on any host: -2 becomes FE FF.
  auto u = static_cast<std::uint16_t>(v);
  data_.push_back(static_cast<std::uint8_t>(u & 0xFF));
  data_.push_back(static_cast<std::uint8_t>(u >> 8));
  return *this;
}

Payload& Payload::i32(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
  return *this;
}

Payload& Payload::text(std::string_view t) {
  data_.insert(data_.end(), t.begin(), t.end());
  return *this;
}

Payload& Payload::bytes(std::span<const std::uint8_t> b) {
  data_.insert(data_.end(), b.begin(), b.end());
  return *this;
}

Payload& Payload::zeros(std::size_t n) {
  data_.insert(data_.end(), n, 0);
  return *this;
}

UnformattedFile& UnformattedFile::header() {
  bytes_.push_back(0x4B);
  return *this;
}

UnformattedFile& UnformattedFile::record(std::span<const std::uint8_t> payload) {
  std::size_t n = payload.size();
  // Taking 1 off and putting it back keeps a full final segment at 128, not 0: 256 bytes give 128,
  // 300 give 44.
  std::size_t last = n == 0 ? 0 : (n - 1) % 128 + 1;
  return recordSplit(payload, last);
}

UnformattedFile& UnformattedFile::recordSplit(std::span<const std::uint8_t> payload,
                                              std::size_t finalBytes) {
  std::size_t n = payload.size();
  // 129 to 131 would be markers 81, 82 and 83, which unformattedRead takes as continued, end and
  // undefined.
  bool validFinal = finalBytes <= 128 || (finalBytes >= 132 && finalBytes <= 255);
  // Testing finalBytes > n first keeps the unsigned subtraction from wrapping.
  if (!validFinal || finalBytes > n || (n - finalBytes) % 128 != 0) {
    throw std::invalid_argument("no such division of the payload");
  }
  std::size_t pos = 0;
  while (n - pos > finalBytes) {
    bytes_.push_back(0x81);
    bytes_.insert(bytes_.end(), payload.begin() + pos, payload.begin() + pos + 128);
    bytes_.push_back(0x81);
    pos += 128;
  }
  auto marker = static_cast<std::uint8_t>(finalBytes);
  bytes_.push_back(marker);
  bytes_.insert(bytes_.end(), payload.begin() + pos, payload.end());
  bytes_.push_back(marker);
  return *this;
}

UnformattedFile& UnformattedFile::end() {
  // Met where a leading marker is due, this makes unformattedRead fail with EndOfFile.
  bytes_.push_back(0x82);
  return *this;
}

UnformattedFile& UnformattedFile::raw(std::span<const std::uint8_t> b) {
  bytes_.insert(bytes_.end(), b.begin(), b.end());
  return *this;
}

}  // namespace recio
