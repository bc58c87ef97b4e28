// Input editing: records are taken up to their line feed; a carriage return
// or line feed ends what the fields can see, and a short record is completed
// with blanks.
#include <algorithm>
#include <cstring>

#include "recio/bytes.h"
#include "recio/format.h"
#include "recio/format_walk.h"
#include "recio/run_state.h"

namespace recio {
namespace {

int digitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

class Reader {
 public:
  Reader(const FormatProgram& f, FileUnit& u) : walk_(f), u_(u) {}

  // Control descriptors met by the walk.
  void skip(std::size_t n) {
    if (whole_) {
      vp_ += std::min(n, static_cast<std::size_t>(ve_ - vp_));
      return;
    }
    while (n-- > 0 && next() >= 0) {
    }
  }
  void slash() { nextRecord(); }
  void literal(std::string_view) {}  // read programs hold no literals

  void run(std::span<const ReadItem> items) {
    u_.beginRead();
    startRecord();
    for (const ReadItem& item : items) {
      for (std::uint32_t k = 0; k < item.count;) {
        if (!walk_.toData(*this)) {
          nextRecord();
          walk_.revert();
          if (!walk_.toData(*this)) return;
        }
        const FormatOp& op = walk_.current();
        if (whole_ && op.kind == FormatOp::Kind::Text && item.kind == Item::Kind::Text &&
            op.width == item.textLen && op.gap == 0) {
          // A repeated A field over consecutive texts of its own width takes
          // the next characters in one piece.
          std::uint32_t m = std::min(walk_.fieldLeft(), item.count - k);
          takeText(static_cast<char*>(item.data) + std::size_t{k} * item.textLen,
                   std::size_t{m} * item.textLen);
          walk_.served(m);
          k += m;
          continue;
        }
        edit(op, item, k);
        walk_.served(*this);
        ++k;
      }
    }
    if (!walk_.insideField()) walk_.toData(*this);
    skipRest();
  }

 private:
  [[noreturn]] void fail(Failure f) { u_.fail(Statement::Read, f); }

  void startRecord() {
    if (u_.peek() < 0) fail(Failure::EndOfFile);
    u_.countRecord();
    // A record that lies whole in the unit's window is read in place: its
    // visible characters end at its first carriage return or line feed.
    const std::span<const char> w = u_.window();
    const char* nl = static_cast<const char*>(std::memchr(w.data(), '\n', w.size()));
    if (nl != nullptr) {
      const char* cr = static_cast<const char*>(
          std::memchr(w.data(), '\r', static_cast<std::size_t>(nl - w.data())));
      whole_ = true;
      vp_ = w.data();
      ve_ = cr != nullptr ? cr : nl;
      end_ = nl + 1;
      return;
    }
    whole_ = false;
    visible_ = true;
  }

  // Skips the rest of the record through its line feed.
  void skipRest() {
    if (whole_) {
      u_.advance(static_cast<std::size_t>(end_ - u_.window().data()));
      whole_ = false;
      return;
    }
    for (;;) {
      if (u_.window().empty() && !u_.refill()) return;
      const std::span<const char> w = u_.window();
      const void* nl = std::memchr(w.data(), '\n', w.size());
      if (nl != nullptr) {
        u_.advance(static_cast<std::size_t>(static_cast<const char*>(nl) - w.data()) + 1);
        return;
      }
      u_.advance(w.size());
    }
  }

  void nextRecord() {
    skipRest();
    startRecord();
  }

  // The next character that fields can see, or -1 where they see no more.
  int next() {
    if (whole_) return vp_ != ve_ ? static_cast<unsigned char>(*vp_++) : -1;
    if (!visible_) return -1;
    int c = u_.peek();
    if (c < 0 || c == '\r' || c == '\n') {
      visible_ = false;
      return -1;
    }
    u_.advance(1);
    return c;
  }

  void edit(const FormatOp& op, const ReadItem& item, std::uint32_t k) {
    if (op.kind == FormatOp::Kind::Int) {
      if (item.kind == Item::Kind::Text) return readText(op.width, item, k);
      i32 v = readInt(op.width);
      if (item.kind == Item::Kind::I16) {
        if (v < -32768 || v > 32767) fail(Failure::NumberOverflow);
        static_cast<i16*>(item.data)[k] = static_cast<i16>(v);
      } else {
        static_cast<i32*>(item.data)[k] = v;
      }
      return;
    }
    if (item.kind == Item::Kind::Text) return readText(op.width, item, k);
    skip(op.width);
  }

  // I editing: blanks and tabs are ignored, a comma ends the field, then an
  // optional sign and digits, or digits # digits in that base.
  i32 readInt(std::size_t w) {
    if (whole_) {
      // A plain decimal field of a record read in place, in one pass; a
      // field with anything else (a radix form, a character that I editing
      // refuses) is read again from its start the general way below.
      const char* p = vp_;
      const char* e = p + std::min(w, static_cast<std::size_t>(ve_ - vp_));
      std::uint64_t v = 0;
      bool negative = false;
      bool sign = false;
      bool digits = false;
      bool plain = true;
      for (; p != e; ++p) {
        unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (d < 10) {
          v = v * 10 + d;
          digits = true;
          if (v > 2147483647u) fail(Failure::NumberOverflow);
          continue;
        }
        char c = *p;
        if (c == ' ' || c == '\t') continue;
        if ((c == '+' || c == '-') && !sign && !digits) {
          sign = true;
          negative = c == '-';
          continue;
        }
        if (c == ',') ++p;
        plain = c == ',';
        break;
      }
      if (plain) {
        vp_ = p;
        i32 m = static_cast<i32>(v);
        return negative ? -m : m;
      }
    }
    bool negative = false;
    bool sign = false;
    bool digits = false;
    bool hash = false;
    unsigned base = 10;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < w; ++i) {
      int c = next();
      if (c < 0 || c == ',') break;
      if (c == ' ' || c == '\t') continue;
      if ((c == '+' || c == '-') && !sign && !digits && !hash) {
        sign = true;
        negative = c == '-';
        continue;
      }
      if (c == '#') {
        if (hash) fail(Failure::RadixSecondHash);
        std::uint64_t b = digits ? v : 16;
        if (b < 2 || b > 36) fail(Failure::RadixBase);
        base = static_cast<unsigned>(b);
        hash = true;
        digits = false;
        v = 0;
        continue;
      }
      int d = digitValue(c);
      if (d < 0 || static_cast<unsigned>(d) >= base) fail(Failure::InvalidNumber);
      v = v * base + static_cast<unsigned>(d);
      digits = true;
      if (v > 2147483647u) fail(Failure::NumberOverflow);
    }
    i32 m = static_cast<i32>(v);
    return negative ? -m : m;
  }

  // A editing: w characters into a text of length L, blanks where the record
  // ended first.
  void readText(std::size_t w, const ReadItem& item, std::uint32_t k) {
    char* t = static_cast<char*>(item.data) + std::size_t{k} * item.textLen;
    std::size_t len = item.textLen;
    if (w > len) {
      skip(w - len);
      w = len;
    }
    if (whole_) {
      takeText(t, w);
      fillBlanks(t + w, len - w);
      return;
    }
    std::size_t i = 0;
    for (; i < w; ++i) {
      int c = next();
      if (c < 0) break;
      t[i] = static_cast<char>(c);
    }
    fillBlanks(t + i, len - i);
  }

  // The next n characters of a record read in place, blanks where it ends.
  void takeText(char* t, std::size_t n) {
    std::size_t i = std::min(n, static_cast<std::size_t>(ve_ - vp_));
    copyBytes(t, vp_, i);
    vp_ += i;
    fillBlanks(t + i, n - i);
  }

  FormatWalker walk_;
  FileUnit& u_;
  bool visible_ = false;  // a record read byte by byte still shows characters
  bool whole_ = false;    // the record lies whole in the window: [vp_, ve_) visible
  const char* vp_ = nullptr;
  const char* ve_ = nullptr;
  const char* end_ = nullptr;  // just after the record's line feed
};

}  // namespace

void formattedRead(UnitNumber unit, const FormatProgram& program, std::span<const ReadItem> items) {
  FileUnit& u = requireUnit(unit);
  Reader(program, u).run(items);
}

}  // namespace recio
