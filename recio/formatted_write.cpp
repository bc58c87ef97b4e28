// Output editing: I and A fields, pending blanks, literals and record ends,
// for the console (carriage control) and for file units (CR LF).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "recio/bytes.h"
#include "recio/format.h"
#include "recio/format_walk.h"
#include "recio/run_state.h"

namespace recio {
namespace {

// The console turns the first character of each record into line spacing
// and writes the rest; the line stays open until the next record comes.
class ConsoleSink {
 public:
  explicit ConsoleSink(Console& c) : c_(c) {}

  // Characters of the current record, in order; a long record comes in pieces.
  void chars(const char* p, std::size_t n) {
    if (n == 0) return;
    if (!started_) {
      control(*p);
      ++p;
      --n;
    }
    c_.put(p, n);
  }
  void end() {
    if (!started_) control(' ');  // an empty record is one blank
    started_ = false;
  }
  void record(const char* p, std::size_t n) {
    chars(p, n);
    end();
  }

 private:
  void control(char c) {
    started_ = true;
    switch (c) {
      case '1':
        c_.put("\r\n\f\b \r", 6);
        break;
      case '0':
        if (c_.lineOpen) {
          c_.put("\r\n\r\n", 4);
        } else {
          c_.put("\r\n", 2);
        }
        break;
      case '+':
        c_.put('\r');
        break;
      default:
        if (c_.lineOpen) c_.put("\r\n", 2);
        break;
    }
    c_.lineOpen = true;
  }

  Console& c_;
  bool started_ = false;
};

// A file record is its characters as they are, then CR LF.
class FileSink {
 public:
  explicit FileSink(FileUnit& u) : u_(u) {}
  void chars(const char* p, std::size_t n) { u_.append(p, n); }
  void record(const char* p, std::size_t n) { u_.appendRecord(p, n); }

 private:
  FileUnit& u_;
};

// Two decimal digits for each value below 100.
constexpr std::array<char, 200> digitPairs = [] {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The decimal digits of u, written so that they end just before `end`.
inline void decimalDigits(std::uint32_t u, char* end) {
  while (u >= 100) {
    const std::uint32_t r = u % 100;
    u /= 100;
    end -= 2;
    std::memcpy(end, &digitPairs[2 * r], 2);
  }
  if (u >= 10) {
    std::memcpy(end - 2, &digitPairs[2 * u], 2);
  } else {
    end[-1] = static_cast<char>('0' + u);
  }
}

// How many decimal digits u has: from its bit width, then one comparison.
inline std::size_t digitCount(std::uint32_t u) {
  static constexpr std::uint32_t powers[10] = {1,      10,      100,      1000,      10000,
                                               100000, 1000000, 10000000, 100000000, 1000000000};
  const unsigned t = static_cast<unsigned>(std::bit_width(u | 1u)) * 1233 >> 12;
  return t + 1 - (u < powers[t]);
}

// The editor of a write: assembles each record in a line and hands it to
// the sink whole, or in pieces when it is longer than the line.
template <class Sink>
class Writer {
 public:
  explicit Writer(Sink& sink) : sink_(sink) {}

  void skip(std::size_t n) { pending_ += n; }
  void slash() { endRecord(); }
  void literal(std::string_view text) {
    if (text.empty()) return;
    flushPending();
    put(text.data(), text.size());
  }
  void texts(const Item& item, std::uint32_t k, std::uint32_t n) {
    flushPending();
    put(static_cast<const char*>(item.data) + std::size_t{k} * item.textLen,
        std::size_t{n} * item.textLen);
  }
  void element(const FormatStep& s, const Item& item, std::uint32_t k) {
    const std::size_t w = s.width;
    if (item.kind == Item::Kind::Text) {
      const char* t = static_cast<const char*>(item.data) + std::size_t{k} * item.textLen;
      const std::size_t len = item.textLen;
      if (w > len) pending_ += w - len;
      flushPending();
      put(t, std::min(w, len));
      return;
    }
    const i32 v = item.kind == Item::Kind::I16 ? static_cast<const i16*>(item.data)[k]
                                               : static_cast<const i32*>(item.data)[k];
    const std::uint32_t u =
        v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    const std::size_t len = digitCount(u) + (v < 0);
    if (len > w) {
      flushPending();
      writeAsterisks(w);
      return;
    }
    pending_ += w - len;
    if (pending_ + len > lineSize - len_) flushPending();
    if (pending_ + len > lineSize - len_) spill();
    // Blanks and the number go straight into the line.
    fillBlanks(line_ + len_, pending_);
    len_ += pending_;
    pending_ = 0;
    if (v < 0) line_[len_] = '-';
    len_ += len;
    decimalDigits(u, line_ + len_);
  }
  void recordEnd() { endRecord(); }
  void finish() { endRecord(); }

 private:
  // The record is assembled here and handed to the sink whole; one longer
  // than the line goes to the sink in pieces.
  static constexpr std::size_t lineSize = 256;

  void put(const char* p, std::size_t n) {
    if (n > lineSize - len_) {
      spill();
      if (n > lineSize) {
        sink_.chars(p, n);
        return;
      }
    }
    copyBytes(line_ + len_, p, n);
    len_ += n;
  }
  // The same for at most 16 characters: digits and asterisks.
  void putShort(const char* p, std::size_t n) {
    if (n > lineSize - len_) spill();
    copyShort(line_ + len_, p, n);
    len_ += n;
  }
  void spill() {
    sink_.chars(line_, len_);
    len_ = 0;
  }
  // Pending blanks are written only when characters follow them.
  void flushPending() {
    while (pending_ != 0) {
      if (len_ == lineSize) spill();
      const std::size_t k = std::min(pending_, lineSize - len_);
      fillBlanks(line_ + len_, k);
      len_ += k;
      pending_ -= k;
    }
  }
  void endRecord() {
    pending_ = 0;
    sink_.record(line_, len_);
    len_ = 0;
  }
  void writeAsterisks(std::size_t w) {
    static constexpr char stars[16] = {'*', '*', '*', '*', '*', '*', '*', '*',
                                       '*', '*', '*', '*', '*', '*', '*', '*'};
    while (w > 0) {
      const std::size_t k = std::min(w, sizeof stars);
      putShort(stars, k);
      w -= k;
    }
  }

  Sink& sink_;
  std::size_t pending_ = 0;
  std::size_t len_ = 0;
  char line_[lineSize];
};

}  // namespace

void formattedWrite(UnitNumber unit, const FormatSteps& program, std::span<const Item> items) {
  if (unit == console) {
    ConsoleSink sink(runState().console);
    Writer<ConsoleSink> w(sink);
    walkTransfer(program, items, w);
    return;
  }
  FileUnit& u = requireUnit(unit);
  u.beginWrite();
  FileSink sink(u);
  Writer<FileSink> w(sink);
  walkTransfer(program, items, w);
}

}  // namespace recio
