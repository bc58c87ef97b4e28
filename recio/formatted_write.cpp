// Output editing: I and A fields, pending blanks, literals and record ends,
// for the console (carriage control) and for file units (CR LF).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "recio/bytes.h"
#include "recio/format.h"
#include "recio/format_editors.h"
#include "recio/format_walk.h"
#include "recio/run_state.h"
#include "recio/units.h"

namespace recio {
namespace {

// The console turns the first character of each record into line spacing
// and writes the rest; the line stays open until the next record comes.
// Records are assembled in a line of the writer's.
class ConsoleSink {
 public:
  // Console records hold many fields: their runs go through a function of
  // their own, which keeps the walk's registers few.
  static constexpr bool inlineFields = false;
  explicit ConsoleSink(Console& c, char* line) : c_(c), line_(line) {}

  char* line() const { return line_; }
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
  // The line's first n characters, a piece of a record; the next piece goes
  // to the line returned.
  char* piece(std::size_t n) {
    chars(line_, n);
    return line_;
  }
  // The line's first n characters end the record.
  char* record(std::size_t n) {
    lastRecord(n);
    return line_;
  }
  // The same for the statement's last record.
  void lastRecord(std::size_t n) { lastRecord(line_, n); }
  // The statement's last record, n characters at p.
  void lastRecord(const char* p, std::size_t n) {
    chars(p, n);
    if (!started_) control(' ');  // an empty record is one blank
    started_ = false;
  }

 private:
  void control(char c) {
    started_ = true;
    c_.startRecord(c);
  }

  Console& c_;
  char* const line_;
  bool started_ = false;
};

// A file record is its characters as they are, then CR LF. The line is the
// room at the end of the unit's tail, so records are assembled in place.
class FileSink {
 public:
  // File records are mostly short: a run costs less in the walk than a call.
  static constexpr bool inlineFields = true;
  static constexpr std::size_t room = 256 + 16;  // the writer's line storage

  explicit FileSink(FileUnit& u) : u_(u) {}
  char* line() const { return u_.recordSpace(room); }
  void chars(const char* p, std::size_t n) { u_.append(p, n); }
  char* piece(std::size_t n) {
    u_.commitChars(n);
    return u_.recordSpace(room);
  }
  char* record(std::size_t n) {
    u_.commitRecord(n);
    return u_.recordSpace(room);
  }
  void lastRecord(std::size_t n) { u_.commitRecord(n); }

 private:
  FileUnit& u_;
};

// The editor of a write: assembles each record in a line and hands it to
// the sink whole, or in pieces when it is longer than the line. Its state is
// the cursor in the line and the blanks pending there; the line itself is the
// caller's, so that the editor stays a local whose state the compiler keeps
// in registers while it stores characters.
template <class Sink>
class Writer {
 public:
  // The line holds lineSize characters and, after them, room for the 16
  // blanks that one short field stores in a piece.
  static constexpr std::size_t lineSize = 256;
  static constexpr std::size_t lineStorage = lineSize + 16;
  static_assert(FileSink::room == lineStorage);

  explicit Writer(Sink& sink) : sink_(sink), line_(sink.line()), q_(line_) {}

  void skip(std::size_t n) { pending_ += n; }
  void slash() { endRecord(); }
  void literal(std::string_view text) {
    if (text.empty()) return;
    flushPending();
    put(text.data(), text.size());
  }
  void texts(const Item& it, std::uint32_t k, std::uint32_t n) {
    const std::size_t len = it.textLen;
    flushPending();
    put(static_cast<const char*>(it.data) + k * len, n * len);
  }
  // The elements of a run, with the cursor and the pending blanks in locals
  // for the length of the run: the compiler need not reload them after each
  // character it stores. A field that does not fit the fast case goes
  // through the editor's members.
  void fields(const FormatStep& step, const Item& it, std::uint32_t k, std::uint32_t n) {
    if constexpr (Sink::inlineFields) {
      fieldsHere(step, it, k, n);
    } else {
      fieldsApart(step, it, k, n);
    }
  }
  void recordEnd() { endRecord(); }
  void finish() { sink_.lastRecord(static_cast<std::size_t>(q_ - line_)); }
  [[noreturn]] void misfit(const FormatStep& field, Item::Kind kind) { fieldMisfit(field, kind); }

 private:
  [[gnu::noinline]] void fieldsApart(const FormatStep& step, const Item& it, std::uint32_t k,
                                     std::uint32_t n) {
    fieldsHere(step, it, k, n);
  }
  void fieldsHere(const FormatStep& step, const Item& it, std::uint32_t k, std::uint32_t n) {
    const FieldView f(step);
    const ItemView item(it);
    Cursor c{q_, pending_, line_ + lineSize};
    withFieldEditor(f.letter, [&]<class E>() {
      switch (item.kind) {
        case Item::Kind::Text:
          if constexpr (E::takes(Item::Kind::Text)) {
            const std::size_t len = item.textLen;
            texts<E>(c, f, item.data + std::size_t{k} * len, len, n);
          }
          break;
        case Item::Kind::I16:
          if constexpr (E::takes(Item::Kind::I16)) {
            numbers<E>(c, f, reinterpret_cast<const i16*>(item.data) + k, n);
          }
          break;
        case Item::Kind::I32:
          if constexpr (E::takes(Item::Kind::I32)) {
            numbers<E>(c, f, reinterpret_cast<const i32*>(item.data) + k, n);
          }
          break;
      }
    });
    q_ = c.q;
    pending_ = c.pending;
  }

  struct Cursor {
    char* q;
    std::size_t pending;
    char* end;  // the end of the line
  };

  std::size_t room() const { return static_cast<std::size_t>(line_ + lineSize - q_); }

  template <class E, class Int>
  void numbers(Cursor& c, const FieldView& f, const Int* v, std::uint32_t n) {
    constexpr std::size_t most = E::widest(numberKind<Int>, 0);
    static_assert(most <= 16, "a number takes at most 16 columns");
    for (std::uint32_t i = 0;; ++v) {
      element<E>(c, f.width, most, *v);
      if (++i == n) break;
      c.pending += f.gap;
    }
  }
  template <class E>
  void texts(Cursor& c, const FieldView& f, const char* t, std::size_t len, std::uint32_t n) {
    const std::size_t most = E::widest(Item::Kind::Text, len);
    for (std::uint32_t i = 0;; t += len) {
      element<E>(c, f.width, most, TextOut{t, len});
      if (++i == n) break;
      c.pending += f.gap;
    }
  }

  // Makes room for a field of w <= 16 columns after the pending blanks; the
  // common field finds them and its columns within 16 of the cursor, and in
  // the line. The pending blanks and the field's are then blank. Always in
  // the loop of its run, which keeps the cursor in registers.
  [[gnu::always_inline]] void fieldRoom(Cursor& c, std::size_t w) {
    if (c.pending + w > 16 || c.pending + w > static_cast<std::size_t>(c.end - c.q)) {
      q_ = c.q;
      pending_ = c.pending;
      flushPending();
      if (w > room()) spill();
      c = {q_, 0, line_ + lineSize};
    }
    fillBlanks16(c.q);
    c.q += c.pending;
    c.pending = 0;
  }

  // One element under its editor: the field's columns beyond the widest
  // value are pending blanks, and a value of more than 16 columns, a long
  // text that its editor copies, goes through the line's pieces.
  template <class E, class Element>
  void element(Cursor& c, std::size_t w, std::size_t most, Element e) {
    if (w > most) {
      c.pending += w - most;
      w = most;
    }
    if (w <= 16) {
      fieldRoom(c, w);
      E::put(c.q, w, e);
      c.q += w;
      return;
    }
    if constexpr (E::copies) {
      q_ = c.q;
      pending_ = c.pending;
      flushPending();
      put(e.chars, w);
      c = {q_, 0, line_ + lineSize};
    }
  }

  static void fillBlanks16(char* d) {
    constexpr std::uint64_t blanks = 0x2020202020202020u;
    std::memcpy(d, &blanks, 8);
    std::memcpy(d + 8, &blanks, 8);
  }
  void put(const char* p, std::size_t n) {
    if (n > room()) {
      spill();
      if (n > lineSize) {
        sink_.chars(p, n);
        q_ = line_ = sink_.line();
        return;
      }
    }
    copyBytes(q_, p, n);
    q_ += n;
  }
  void spill() { q_ = line_ = sink_.piece(static_cast<std::size_t>(q_ - line_)); }
  // Pending blanks are written only when characters follow them.
  void flushPending() {
    while (pending_ != 0) {
      if (q_ == line_ + lineSize) spill();
      const std::size_t k = std::min(pending_, room());
      fillBlanks(q_, k);
      q_ += k;
      pending_ -= k;
    }
  }
  void endRecord() {
    pending_ = 0;
    q_ = line_ = sink_.record(static_cast<std::size_t>(q_ - line_));
  }
  Sink& sink_;
  char* line_;
  char* q_;  // the next column of the line
  std::size_t pending_ = 0;
};

// The two kinds of write, each a function of its own, so that one does not
// pay for the registers of the other.
[[gnu::noinline]] void writeConsole(const FormatSteps& program, std::span<const Item> items) {
  char line[Writer<ConsoleSink>::lineStorage];
  ConsoleSink sink(theConsole, line);
  Writer<ConsoleSink> w(sink);
  walkTransfer(program, items, w);
}

[[gnu::noinline]] void writeFile(FileUnit& u, const FormatSteps& program,
                                 std::span<const Item> items) {
  u.beginWrite();
  FileSink sink(u);
  Writer<FileSink> w(sink);
  walkTransfer(program, items, w);
}

}  // namespace

void fieldMisfit(const FormatStep& field, Item::Kind kind) {
  std::string note = "internal error: the field ";
  note += field.letter;
  note += std::to_string(field.width);
  note += kind == Item::Kind::Text ? " serves a text" : " serves a number";
  reportDataError(note);
}

void consoleRecord(const char* line, std::size_t n) {
  ConsoleSink sink(theConsole, nullptr);
  sink.lastRecord(line, n);
}

void formattedWrite(UnitNumber unit, const FormatSteps& program, std::span<const Item> items) {
  if (unit == console) return writeConsole(program, items);
  writeFile(unitFor(unit), program, items);
}

}  // namespace recio
