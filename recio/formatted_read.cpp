// Input editing: records are taken up to their line feed; a carriage return
// or line feed ends what the fields can see, and a short record is completed
// with blanks.
//
// Fields see a record through one view, [vp_, ve_): in place in the unit's
// window when the record's columns lie there, otherwise gathered into the
// unit's line buffer. Either way the view holds at most the columns that the
// program can reach in one record; the rest of a longer line is skipped
// through its line feed without being kept.
#include <algorithm>
#include <bit>
#include <cstring>

#include "recio/bytes.h"
#include "recio/format.h"
#include "recio/format_walk.h"
#include "recio/run_state.h"

namespace recio {
namespace {

// The first carriage return or line feed among the n bytes at p, or p + n;
// the bytes from p to p + avail (avail >= n) may be read.
inline const char* lineEnd(const char* p, std::size_t n, std::size_t avail) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    // The high bit of each byte of the eight at q that is a CR or LF; the
    // lowest one set is always a true one.
    auto hits = [](const char* q) {
      std::uint64_t x;
      std::memcpy(&x, q, 8);
      const std::uint64_t lf = x ^ (ones * '\n');
      const std::uint64_t cr = x ^ (ones * '\r');
      return (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & (ones * 0x80);
    };
    const char* const e = p + n;
    if (n >= 8) {
      // Eight bytes at a time; the last eight end at e, overlapping bytes
      // already seen to hold neither.
      for (;;) {
        if (e - p < 8) p = e - 8;
        if (const std::uint64_t h = hits(p); h != 0) return p + std::countr_zero(h) / 8;
        p += 8;
        if (p == e) return e;
      }
    }
    if (avail >= 8) {
      const std::uint64_t h = hits(p) & ((std::uint64_t{1} << (8 * n)) - 1);
      return h != 0 ? p + std::countr_zero(h) / 8 : e;
    }
  }
  for (const char* e = p + n; p != e; ++p) {
    if (*p == '\n' || *p == '\r') return p;
  }
  return p;
}

// The value of a digit in a radix form, 0-9 then A-Z (a-z); 99 for others.
inline unsigned digitValue(unsigned c) {
  if (c - '0' < 10) return c - '0';
  if (c - 'A' < 26) return c - 'A' + 10;
  if (c - 'a' < 26) return c - 'a' + 10;
  return 99;
}

// The editor of a read.
class Reader {
 public:
  Reader(FileUnit& u, std::uint32_t reach) : u_(u), reach_(reach) {}

  void start() {
    u_.beginRead();
    startRecord();
  }

  void skip(std::size_t n) { vp_ += std::min(n, static_cast<std::size_t>(ve_ - vp_)); }
  void slash() { nextRecord(); }
  void literal(std::string_view) {}  // read programs hold no literals
  void texts(const ReadItem& item, std::uint32_t k, std::uint32_t n) {
    takeText(static_cast<char*>(item.data) + std::size_t{k} * item.textLen,
             std::size_t{n} * item.textLen);
  }
  void element(const FormatStep& s, const ReadItem& item, std::uint32_t k) {
    if (item.kind == Item::Kind::Text) return readText(s.width, item, k);
    if (s.kind == FormatStep::Kind::Text) return skip(s.width);
    const i32 v = readInt(s.width);
    if (item.kind == Item::Kind::I16) {
      if (v < -32768 || v > 32767) fail(Failure::NumberOverflow);
      static_cast<i16*>(item.data)[k] = static_cast<i16>(v);
    } else {
      static_cast<i32*>(item.data)[k] = v;
    }
  }
  void recordEnd() { nextRecord(); }
  void finish() { skipRest(); }

 private:
  [[noreturn]] void fail(Failure f) { u_.fail(Statement::Read, f); }

  void startRecord() {
    if (u_.peek() < 0) fail(Failure::EndOfFile);
    u_.countRecord();
    const std::span<const char> w = u_.window();
    const std::size_t n = std::min<std::size_t>(w.size(), reach_);
    const char* end = lineEnd(w.data(), n, w.size());
    if (end != w.data() + n || n == reach_) {
      // What the program can see lies in the window: read it in place.
      inPlace_ = true;
      vp_ = w.data();
      ve_ = end;
      return;
    }
    gather();
  }

  // Copies the record's visible characters, as far as the program reaches,
  // into the unit's line buffer, taking them from the unit.
  void gather() {
    inPlace_ = false;
    std::size_t have = 0;
    for (;;) {
      std::span<const char> w = u_.window();
      if (w.empty()) {
        if (!u_.refill()) break;  // a last line without a line feed
        w = u_.window();
      }
      const std::size_t n = std::min<std::size_t>(w.size(), reach_ - have);
      const char* end = lineEnd(w.data(), n, w.size());
      const std::size_t k = static_cast<std::size_t>(end - w.data());
      if (k > 0) std::memcpy(u_.lineBuffer(have + k).data() + have, w.data(), k);
      have += k;
      u_.advance(k);
      if (k < n || have == reach_) break;
    }
    vp_ = have > 0 ? u_.lineBuffer(have).data() : nullptr;
    ve_ = vp_ + have;
  }

  // Skips the rest of the record through its line feed.
  void skipRest() {
    if (inPlace_) {
      u_.advance(static_cast<std::size_t>(ve_ - u_.window().data()));
      inPlace_ = false;
    }
    for (;;) {
      std::span<const char> w = u_.window();
      if (w.empty()) {
        if (!u_.refill()) return;
        w = u_.window();
      }
      // Most records end right here, with LF or CR LF.
      if (w[0] == '\n') return u_.advance(1);
      if (w[0] == '\r' && w.size() > 1 && w[1] == '\n') return u_.advance(2);
      if (const void* nl = std::memchr(w.data(), '\n', w.size()); nl != nullptr) {
        return u_.advance(static_cast<std::size_t>(static_cast<const char*>(nl) - w.data()) + 1);
      }
      u_.advance(w.size());
    }
  }

  void nextRecord() {
    skipRest();
    startRecord();
  }

  // I editing: blanks and tabs are ignored and a comma ends the field; then
  // an optional sign and decimal digits, or digits # digits in that base
  // (16 when the base is left out).
  i32 readInt(std::size_t w) {
    const char* p = vp_;
    const char* const e = p + std::min(w, static_cast<std::size_t>(ve_ - vp_));
    std::uint64_t v = 0;
    unsigned base = 10;
    bool negative = false;
    bool sign = false;
    bool digits = false;
    bool hash = false;
    for (;; ++p) {
      // Runs of blanks, and of digits in base 10, in tight loops; the rest
      // one character at a time below.
      while (p != e && *p == ' ') ++p;
      if (base == 10) {
        const char* const from = p;
        for (unsigned d; p != e && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) {
          v = v * 10 + d;
          if (v > 2147483647u) fail(Failure::NumberOverflow);
        }
        if (p != from) digits = true;
      }
      if (p == e) break;
      const unsigned c = static_cast<unsigned char>(*p);
      unsigned d = c - '0';
      if (d >= 10) {
        if (c == ' ' || c == '\t') continue;
        if (c == ',') {
          ++p;
          break;
        }
        if ((c == '+' || c == '-') && !sign && !digits && !hash) {
          sign = true;
          negative = c == '-';
          continue;
        }
        if (c == '#') {
          if (hash) fail(Failure::RadixSecondHash);
          const std::uint64_t b = digits ? v : 16;
          if (b < 2 || b > 36) fail(Failure::RadixBase);
          base = static_cast<unsigned>(b);
          hash = true;
          digits = false;
          v = 0;
          continue;
        }
        d = digitValue(c);
      }
      if (d >= base) fail(Failure::InvalidNumber);
      v = v * base + d;
      digits = true;
      if (v > 2147483647u) fail(Failure::NumberOverflow);
    }
    vp_ = p;
    const i32 m = static_cast<i32>(v);
    return negative ? -m : m;
  }

  // A editing: w characters into a text of length L, blanks where the record
  // ended first; of a wider field, the last L characters.
  void readText(std::size_t w, const ReadItem& item, std::uint32_t k) {
    char* t = static_cast<char*>(item.data) + std::size_t{k} * item.textLen;
    const std::size_t len = item.textLen;
    if (w > len) {
      skip(w - len);
      w = len;
    }
    takeText(t, w);
    fillBlanks(t + w, len - w);
  }

  // The next n characters of the record, blanks where it ends.
  void takeText(char* t, std::size_t n) {
    const std::size_t i = std::min(n, static_cast<std::size_t>(ve_ - vp_));
    copyBytes(t, vp_, i);
    vp_ += i;
    fillBlanks(t + i, n - i);
  }

  FileUnit& u_;
  const std::uint32_t reach_;  // the most columns of one record the program takes
  bool inPlace_ = false;       // the view lies in the unit's window, which starts the record
  const char* vp_ = nullptr;
  const char* ve_ = nullptr;
};

}  // namespace

void formattedRead(UnitNumber unit, const FormatSteps& program, std::span<const ReadItem> items) {
  FileUnit& u = requireUnit(unit);
  Reader r(u, program.reach);
  r.start();
  walkTransfer(program, items, r);
}

}  // namespace recio
