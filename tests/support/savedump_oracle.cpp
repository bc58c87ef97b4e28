/*
 * Models the expected listing without running the program under test. Records are built with put
 * or numberedRecord, listingLines turns their values into padded text, and listingBytes adds the
 * line ends. Both directions find a field through the one table of offsets, and firstValueLine
 * repeats the line arithmetic of listingLines, so the two must change together.
 */
#include "tests/support/savedump_oracle.h"

#include <stdexcept>

namespace savedump_oracle {
namespace {

std::int32_t get(const Bytes& record, const Field& f, std::size_t element) {
  std::size_t at = f.offset + (element - 1) * f.size;
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < f.size; ++i) u |= std::uint32_t{record.at(at + i)} << (8 * i);
  // Narrowing to 16 bits first restores the sign: bytes 9A FF give -102, not 65434.
  if (f.size == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(u));
  return static_cast<std::int32_t>(u);
}

// Ten columns of 8 or five of 16: a full line is 80 characters either way.
std::size_t perLine(const Field& f) {
  return f.size == 2 ? 10 : 5;
}
std::size_t width(const Field& f) {
  return f.size == 2 ? 8 : 16;
}

}  // namespace

const Field& field(std::string_view name) {
  for (const Field& f : fields) {
    if (f.name == name) return f;
  }
  throw std::invalid_argument("no such field");
}

void put(Bytes& record, std::string_view name, std::size_t element, std::int32_t value) {
  const Field& f = field(name);
  if (element < 1 || element > f.count) throw std::invalid_argument("no such element");
  std::size_t at = f.offset + (element - 1) * f.size;
  // Shifting an unsigned copy gives the two's complement bytes; a 2-byte field keeps only the low
  // 16 bits.
  auto u = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < f.size; ++i)
    record.at(at + i) = static_cast<std::uint8_t>(u >> (8 * i));
}

Bytes numberedRecord() {
  Bytes record(recordBytes);
  for (std::size_t k = 1; k <= fields.size(); ++k) {
    const Field& f = fields[k - 1];
    for (std::size_t j = 1; j <= f.count; ++j) {
      auto v = static_cast<std::int32_t>(f.size == 2 ? k * 100 + j : k * 10000000 + j);
      put(record, f.name, j, j % 2 == 0 ? -v : v);
    }
  }
  return record;
}

std::vector<std::string> listingLines(
    const std::function<std::int32_t(const Field& f, std::size_t element)>& value) {
  std::vector<std::string> lines;
  for (int number : listingOrder) {
    const Field& f = fields[static_cast<std::size_t>(number - 1)];
    lines.emplace_back();
    lines.emplace_back();
    for (std::size_t j = 1; j <= f.count; ++j) {
      // True at j = 1 too, so values never land on the empty separator lines.
      if ((j - 1) % perLine(f) == 0) lines.emplace_back();
      std::string v = std::to_string(value(f, j));
      // The value must be no longer than the width, as the subtraction is unsigned; -32768 takes 6
      // of 8 columns.
      lines.back() += std::string(width(f) - v.size(), ' ') + v;
    }
  }
  return lines;
}

std::vector<std::string> listingLines(const Bytes& record) {
  return listingLines([&record](const Field& f, std::size_t j) { return get(record, f, j); });
}

std::string listingBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string listingBytes(const Bytes& record) {
  return listingBytes(listingLines(record));
}

std::size_t firstValueLine(std::string_view name) {
  std::size_t line = 0;
  for (int number : listingOrder) {
    const Field& f = fields[static_cast<std::size_t>(number - 1)];
    line += 2;
    if (f.name == name) return line;
    line += (f.count + perLine(f) - 1) / perLine(f);
  }
  throw std::invalid_argument("no such field");
}

}  // namespace savedump_oracle
