// Unformatted reads of arbitrary file bytes, read on until the run fails,
// with the item list of savedump's save record or, in turn, those of
// dbdump's four records: the input's first byte chooses. A plain decoder of
// the framing says what each read must deliver and which failure must end
// the run; the file itself must never change. After the first byte, an
// input may start with a block prefix (sandbox.h), so that records straddle
// the end of a read block.
#include <algorithm>
#include <cstdint>
#include <cstring>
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

// A run of the file's bytes.
struct Piece {
  std::size_t at = 0, size = 0;
};

struct Expected {
  std::vector<Piece> pieces;      // the bytes the good reads take, in order
  std::vector<std::size_t> ends;  // where each read's pieces end
  int failure = 0;                // the failure of the read after them

  std::size_t reads() const { return ends.size(); }
  std::span<const Piece> read(std::size_t r) const {
    const std::size_t from = r == 0 ? 0 : ends[r - 1];
    return std::span(pieces).subspan(from, ends[r] - from);
  }
};

// Reads records one byte at a time: reads cycle through lists that take
// `wants` bytes each, the first bytes of their record. The result names the
// file's bytes rather than copying them, and is kept across inputs, so that
// its storage is not made again for each.
FUZZ_UNTRACED const Expected& decode(std::string_view f, const std::vector<std::size_t>& wants) {
  static Expected e;
  e.pieces.clear();
  e.ends.clear();
  auto fail = [&](int failure) -> const Expected& { return e.failure = failure, e; };
  std::size_t pos = 0;
  if (f.empty()) return fail(6501);
  if (static_cast<unsigned char>(f[pos++]) != 0x4B) return fail(6419);
  for (std::size_t r = 0;; ++r) {
    const std::size_t want = wants[r % wants.size()];
    std::size_t have = 0;
    for (;;) {
      if (pos >= f.size()) return fail(6501);
      unsigned lead = static_cast<unsigned char>(f[pos++]);
      if (lead == 0x82) return fail(6501);
      if (lead == 0x83) return fail(6419);
      std::size_t len = lead == 0x81 ? 128 : lead;
      if (f.size() - pos < len) return fail(6501);
      const std::size_t taken = std::min(len, want - have);
      if (taken > 0) e.pieces.push_back({pos, taken});
      have += taken;
      pos += len;
      if (pos >= f.size()) return fail(6501);
      if (static_cast<unsigned char>(f[pos++]) != lead) return fail(6419);
      if (lead != 0x81) break;
    }
    if (have < want) return fail(6508);
    e.ends.push_back(e.pieces.size());
  }
}

// Whether the items hold exactly the bytes of these pieces of the file, in
// order.
FUZZ_UNTRACED bool holdBytes(std::span<const recio::ReadItem> items, std::string_view file,
                             std::span<const Piece> want) {
  std::size_t piece = 0, done = 0;  // the piece being compared, and how much of it
  for (const auto& it : items) {
    const auto* at = static_cast<const char*>(it.data);
    for (std::size_t n = it.byteSize(); n > 0;) {
      if (piece == want.size()) return false;
      const std::size_t k = std::min(n, want[piece].size - done);
      if (std::memcmp(at, file.data() + want[piece].at + done, k) != 0) return false;
      at += k;
      n -= k;
      done += k;
      if (done == want[piece].size) ++piece, done = 0;
    }
  }
  return piece == want.size();
}

std::size_t sizeOf(const fuzz::RecordList& list) {
  const std::span<const recio::ReadItem> items = list.items();
  return std::accumulate(
      items.begin(), items.end(), std::size_t{0},
      [](std::size_t a, const recio::ReadItem& it) { return a + it.byteSize(); });
}

// Reads into the items and checks them against the next record the decoder
// found: a good read past the decoder's last record is wrong too.
void readInto(const fuzz::RecordList& list, std::string_view file, const Expected& want,
              std::size_t& good) {
  const std::span<const recio::ReadItem> items = list.items();
  recio::unformattedRead(2, items);
  FUZZ_CHECK(good < want.reads(), "a good read after the records the decoder found");
  FUZZ_CHECK(holdBytes(items, file, want.read(good)), "the items differ from the record's bytes");
  ++good;
}

// Runs the reads and compares them with the decoder.
template <class Body>
void check(fuzz::Sandbox& box, std::string_view file, const std::vector<std::size_t>& wants,
           Body reads) {
  const Expected& want = decode(file, wants);
  std::size_t good = 0;
  fuzz::Outcome o = box.runOn("in", file, [&] {
    recio::openUnit(2, "in", recio::Form::Unformatted);
    for (;;) reads(want, good);
  });
  FUZZ_CHECK(o.status == 1, o.err);
  FUZZ_CHECK(o.err.rfind("\r\nrun-time error F", 0) == 0, o.err);
  auto rep = fuzz::lastReport(o.err);
  FUZZ_CHECK(rep && rep->statement == "READ" && rep->file == "in", o.err);
  FUZZ_CHECK(rep->number == want.failure, o.err);
  FUZZ_CHECK(good == want.reads(), "the reads stopped before the decoder's last record");
  FUZZ_CHECK(box.holds("in", file), "the input file changed");
  FUZZ_CHECK(box.count() == 1, "a file appeared");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static fuzz::Sandbox box;
  // Large enough for the text store; kept across inputs.
  static auto save = fuzz::RecordList::saveRecord();
  static auto r1 = fuzz::RecordList::databaseRecord(1);
  static auto r2 = fuzz::RecordList::databaseRecord(2);
  static auto r3 = fuzz::RecordList::databaseRecord(3);
  static auto r4 = fuzz::RecordList::databaseRecord(4);
  const std::string bytes =
      fuzz::withBlockPrefix(std::span(data + 1, size - 1), fuzz::unformattedRecords);
  const std::string_view file = bytes;
  FUZZ_CHECK(sizeOf(save) == 2726 && sizeOf(r1) == 58 && sizeOf(r2) == 100 && sizeOf(r3) == 296 &&
                 sizeOf(r4) == 51132,
             "the item lists have the records' sizes");

  if (data[0] % 2 == 0) {
    check(box, file, {sizeOf(save)},
          [&](const Expected& want, std::size_t& good) { readInto(save, file, want, good); });
    return 0;
  }

  const std::vector<std::size_t> db = {sizeOf(r1), sizeOf(r2), sizeOf(r3), sizeOf(r4)};
  std::size_t n = 0;
  check(box, file, db, [&](const Expected& want, std::size_t& good) {
    switch (n++ % 4) {
      case 0:
        return readInto(r1, file, want, good);
      case 1:
        return readInto(r2, file, want, good);
      case 2:
        return readInto(r3, file, want, good);
      default:
        return readInto(r4, file, want, good);
    }
  });
  return 0;
}
