// Reading one unformatted record: segments of at most 128 data bytes between
// a leading and a trailing marker, moved straight from the unit's buffer into
// the items in pieces that end at an item's end, a segment's end or the
// buffer's end.
#include <algorithm>
#include <bit>
#include <cstring>

#include "recio/run_state.h"
#include "recio/unformatted.h"

namespace recio {
namespace {

constexpr int headerByte = 0x4B;
constexpr int continued = 0x81;
constexpr int endMark = 0x82;
constexpr int undefinedMarker = 0x83;

void toHostOrder(std::span<const ReadItem> items) {
  if constexpr (std::endian::native == std::endian::big) {
    for (const ReadItem& it : items) {
      if (it.kind == Item::Kind::Text) continue;
      auto* b = static_cast<unsigned char*>(it.data);
      std::size_t w = it.elementSize();
      for (std::size_t i = 0; i < it.count; ++i, b += w) std::reverse(b, b + w);
    }
  }
}

}  // namespace

void unformattedRead(UnitNumber unit, std::span<const ReadItem> items) {
  FileUnit& u = unitFor(unit);
  u.beginRead();
  auto fail = [&u](Failure f) { u.fail(Statement::Read, f); };
  auto byte = [&u, &fail]() -> int {
    int c = u.peek();
    if (c < 0) fail(Failure::EndOfFile);
    u.advance(1);
    return c;
  };

  if (u.headerPending()) {
    u.headerTaken();
    if (byte() != headerByte) fail(Failure::RecordStructure);
  }

  std::size_t next = 0;   // index of the next item to take bytes
  char* dst = nullptr;    // where the current item's bytes go
  std::size_t want = 0;   // bytes the current item still wants
  bool skipping = false;  // every item is filled; the rest is skipped
  int lead = -1;          // the open segment's leading marker, or none
  std::size_t left = 0;   // data bytes left in the open segment

  for (;;) {
    if (!skipping && want == 0) {
      while (next < items.size() && items[next].byteSize() == 0) ++next;
      if (next == items.size()) {
        skipping = true;
      } else {
        dst = static_cast<char*>(items[next].data);
        want = items[next].byteSize();
        ++next;
      }
    }
    if (lead >= 0 && left > 0) {
      if (u.window().empty() && !u.refill()) fail(Failure::EndOfFile);
      const std::span<const char> w = u.window();
      std::size_t m = std::min(left, w.size());
      if (!skipping) {
        m = std::min(m, want);
        std::memcpy(dst, w.data(), m);
        dst += m;
        want -= m;
      }
      u.advance(m);
      left -= m;
      continue;
    }
    if (lead >= 0) {
      if (byte() != lead) fail(Failure::RecordStructure);
      if (lead == continued) {
        lead = -1;
        continue;
      }
      if (!skipping) fail(Failure::RecordTooShort);
      break;
    }
    int m = byte();
    if (m == endMark) fail(Failure::EndOfFile);
    if (m == undefinedMarker) fail(Failure::RecordStructure);
    lead = m;
    left = m == continued ? 128 : static_cast<std::size_t>(m);
  }
  toHostOrder(items);
}

}  // namespace recio
