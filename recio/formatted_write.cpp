// Output editing: I and A fields, pending blanks, literals and record ends,
// for the console (carriage control) and for file units (CR LF).
#include <algorithm>
#include <charconv>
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
  void end() { u_.append("\r\n", 2); }
  void record(const char* p, std::size_t n) { u_.appendRecord(p, n); }

 private:
  FileUnit& u_;
};

template <class Sink>
class Writer {
 public:
  Writer(const FormatProgram& f, Sink& sink) : walk_(f), sink_(sink) {}

  // Control descriptors met by the walk.
  void skip(std::size_t n) { pending_ += n; }
  void slash() { endRecord(); }
  void literal(std::string_view text) {
    if (text.empty()) return;
    flushPending();
    put(text.data(), text.size());
  }

  void run(std::span<const Item> items) {
    for (const Item& item : items) {
      for (std::uint32_t k = 0; k < item.count;) {
        if (!walk_.toData(*this)) {
          // The program is used up with elements still waiting: end the
          // record and go on at the reversion point.
          endRecord();
          walk_.revert();
          if (!walk_.toData(*this)) return;  // no data descriptor to revert to
        }
        const FormatOp& op = walk_.current();
        if (op.kind == FormatOp::Kind::Text && item.kind == Item::Kind::Text &&
            op.width == item.textLen && op.gap == 0) {
          // A repeated A field over consecutive texts of its own width: their
          // characters follow one another, so they go in one piece.
          std::uint32_t m = std::min(walk_.fieldLeft(), item.count - k);
          flushPending();
          put(static_cast<const char*>(item.data) + std::size_t{k} * item.textLen,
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
    // After the last element: control descriptors up to the next data
    // descriptor or the end of the program, then the record ends once more.
    if (!walk_.insideField()) walk_.toData(*this);
    endRecord();
  }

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
      std::size_t k = std::min(pending_, lineSize - len_);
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

  void edit(const FormatOp& op, const Item& item, std::uint32_t k) {
    const std::size_t w = op.width;
    if (item.kind == Item::Kind::Text) {
      const char* t = static_cast<const char*>(item.data) + std::size_t{k} * item.textLen;
      std::size_t len = item.textLen;
      if (w > len) pending_ += w - len;
      flushPending();
      put(t, std::min(w, len));
      return;
    }
    i32 v = item.kind == Item::Kind::I16 ? static_cast<const i16*>(item.data)[k]
                                         : static_cast<const i32*>(item.data)[k];
    char digits[12];
    auto res = std::to_chars(digits, digits + sizeof digits, v);
    std::size_t len = static_cast<std::size_t>(res.ptr - digits);
    if (len > w) {
      flushPending();
      writeAsterisks(w);
      return;
    }
    pending_ += w - len;
    if (pending_ + len <= lineSize - len_) {
      // The usual case: blanks and digits fit the line.
      fillBlanks(line_ + len_, pending_);
      copyShort(line_ + len_ + pending_, digits, len);
      len_ += pending_ + len;
      pending_ = 0;
      return;
    }
    flushPending();
    putShort(digits, len);
  }

  void writeAsterisks(std::size_t w) {
    static constexpr char stars[16] = {'*', '*', '*', '*', '*', '*', '*', '*',
                                       '*', '*', '*', '*', '*', '*', '*', '*'};
    while (w > 0) {
      std::size_t k = w < sizeof stars ? w : sizeof stars;
      putShort(stars, k);
      w -= k;
    }
  }

  FormatWalker walk_;
  Sink& sink_;
  std::size_t pending_ = 0;
  std::size_t len_ = 0;
  char line_[lineSize];
};

}  // namespace

void formattedWrite(UnitNumber unit, const FormatProgram& program, std::span<const Item> items) {
  if (unit == console) {
    ConsoleSink sink(runState().console);
    Writer<ConsoleSink>(program, sink).run(items);
    return;
  }
  FileUnit& u = requireUnit(unit);
  u.beginWrite();
  FileSink sink(u);
  Writer<FileSink>(program, sink).run(items);
}

}  // namespace recio
