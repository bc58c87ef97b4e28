// Unformatted reads of arbitrary file bytes with the item lists of savedump's
// save record and of dbdump's four records, read on until the run fails.
// A plain decoder of the framing says what each read must deliver and which
// failure must end the run; the file itself must never change. Inputs may
// start with a block prefix (sandbox.h), so that records straddle the end of
// a read block.
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recio/unformatted.h"
#include "recio/units.h"
#include "tests/fuzz/record_lists.h"
#include "tests/fuzz/sandbox.h"

namespace {

struct Expected {
  std::vector<std::string> payloads;  // what each good read takes, in order
  int failure = 0;                    // the failure of the read after them
};

// Reads records one byte at a time: reads cycle through lists that take
// `wants` bytes each.
FUZZ_UNTRACED Expected decode(std::string_view f, const std::vector<std::size_t>& wants) {
  Expected e;
  std::size_t pos = 0;
  if (f.empty()) return {{}, 6501};
  if (static_cast<unsigned char>(f[pos++]) != 0x4B) return {{}, 6419};
  for (std::size_t r = 0;; ++r) {
    std::string payload;
    for (;;) {
      if (pos >= f.size()) return e.failure = 6501, e;
      unsigned lead = static_cast<unsigned char>(f[pos++]);
      if (lead == 0x82) return e.failure = 6501, e;
      if (lead == 0x83) return e.failure = 6419, e;
      std::size_t len = lead == 0x81 ? 128 : lead;
      if (f.size() - pos < len) return e.failure = 6501, e;
      payload.append(f.substr(pos, len));
      pos += len;
      if (pos >= f.size()) return e.failure = 6501, e;
      if (static_cast<unsigned char>(f[pos++]) != lead) return e.failure = 6419, e;
      if (lead != 0x81) break;
    }
    std::size_t want = wants[r % wants.size()];
    if (payload.size() < want) return e.failure = 6508, e;
    e.payloads.push_back(payload.substr(0, want));
  }
}

// Whether the items hold exactly these bytes, in order.
template <std::size_t N>
FUZZ_UNTRACED bool holdBytes(const std::array<recio::ReadItem, N>& items, std::string_view want) {
  std::size_t at = 0;
  for (const auto& it : items) {
    const std::size_t n = it.byteSize();
    if (want.size() - at < n || std::memcmp(it.data, want.data() + at, n) != 0) return false;
    at += n;
  }
  return at == want.size();
}

template <std::size_t N>
std::size_t sizeOf(const std::array<recio::ReadItem, N>& items) {
  return std::accumulate(
      items.begin(), items.end(), std::size_t{0},
      [](std::size_t a, const recio::ReadItem& it) { return a + it.byteSize(); });
}

// Reads into the items and checks them against the next record the decoder
// found: a good read past the decoder's last record is wrong too.
template <std::size_t N>
void readInto(std::array<recio::ReadItem, N> items, const Expected& want, std::size_t& good) {
  recio::unformattedRead(2, std::span<const recio::ReadItem>(items));
  FUZZ_CHECK(good < want.payloads.size(), "a good read after the records the decoder found");
  FUZZ_CHECK(holdBytes(items, want.payloads[good]), "the items differ from the record's bytes");
  ++good;
}

// Runs the reads and compares them with the decoder.
template <class Body>
void check(fuzz::Sandbox& box, std::string_view file, const std::vector<std::size_t>& wants,
           Body reads) {
  const Expected want = decode(file, wants);
  box.clear();
  box.put("in", file);
  std::size_t good = 0;
  fuzz::Outcome o = box.run([&] {
    recio::openUnit(2, "in", recio::Form::Unformatted);
    for (;;) reads(want, good);
  });
  FUZZ_CHECK(o.status == 1, o.err);
  FUZZ_CHECK(o.err.rfind("\r\nrun-time error F", 0) == 0, o.err);
  auto rep = fuzz::lastReport(o.err);
  FUZZ_CHECK(rep && rep->statement == "READ" && rep->file == "in", o.err);
  FUZZ_CHECK(rep->number == want.failure, o.err);
  FUZZ_CHECK(good == want.payloads.size(), "the reads stopped before the decoder's last record");
  FUZZ_CHECK(box.holds("in", file), "the input file changed");
  FUZZ_CHECK(box.count() == 1, "a file appeared");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Sandbox box;
  // Large enough for the text store; kept across inputs.
  static auto save = std::make_unique<fuzz::SaveLists>();
  static auto r1 = std::make_unique<fuzz::DatabaseRecord1>();
  static auto r2 = std::make_unique<fuzz::DatabaseRecord2>();
  static auto r3 = std::make_unique<fuzz::DatabaseRecord3>();
  static auto r4 = std::make_unique<fuzz::DatabaseRecord4>();
  const std::string bytes = fuzz::withBlockPrefix(std::span(data, size), fuzz::unformattedRecords);
  const std::string_view file = bytes;
  FUZZ_CHECK(sizeOf(save->items()) == 2726 && sizeOf(r1->items()) == 58 &&
                 sizeOf(r2->items()) == 100 && sizeOf(r3->items()) == 296 &&
                 sizeOf(r4->items()) == 51132,
             "the item lists have the records' sizes");

  check(box, file, {sizeOf(save->items())},
        [&](const Expected& want, std::size_t& good) { readInto(save->items(), want, good); });

  const std::vector<std::size_t> db = {sizeOf(r1->items()), sizeOf(r2->items()),
                                       sizeOf(r3->items()), sizeOf(r4->items())};
  std::size_t n = 0;
  check(box, file, db, [&](const Expected& want, std::size_t& good) {
    switch (n++ % 4) {
      case 0:
        return readInto(r1->items(), want, good);
      case 1:
        return readInto(r2->items(), want, good);
      case 2:
        return readInto(r3->items(), want, good);
      default:
        return readInto(r4->items(), want, good);
    }
  });
  return 0;
}
