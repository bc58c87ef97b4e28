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
#include "recio/format_editors.h"
#include "recio/format_walk.h"
#include "recio/run_state.h"

namespace recio {
namespace {

// The value of a letter in a radix form, A-Z (a-z) from 10; 99 for others.
// The decimal digits are told apart before it is asked.
inline unsigned digitValue(unsigned c) {
  if (c - 'A' < 26) return c - 'A' + 10;
  if (c - 'a' < 26) return c - 'a' + 10;
  return 99;
}

// I editing: blanks and tabs are ignored and a comma ends the field; then
// an optional sign and decimal digits, or digits # digits in that base
// (16 when the base is left out). Reads [start, e) and leaves start after
// the field.
inline i32 readIntRule(FileUnit& u, const char*& start, const char* const e) {
  const char* p = start;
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
        if (v > 2147483647u) u.fail(Statement::Read, Failure::NumberOverflow);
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
        if (hash) u.fail(Statement::Read, Failure::RadixSecondHash);
        const std::uint64_t b = digits ? v : 16;
        if (b < 2 || b > 36) u.fail(Statement::Read, Failure::RadixBase);
        base = static_cast<unsigned>(b);
        hash = true;
        digits = false;
        v = 0;
        continue;
      }
      d = digitValue(c);
    }
    if (d >= base) u.fail(Statement::Read, Failure::InvalidNumber);
    v = v * base + d;
    digits = true;
    if (v > 2147483647u) u.fail(Statement::Read, Failure::NumberOverflow);
  }
  start = p;
  const i32 m = static_cast<i32>(v);
  return negative ? -m : m;
}

}  // namespace

i32 detail::readIntField(FileUnit& u, const char*& p, const char* e) {
  return readIntRule(u, p, e);
}

// Copies the record's visible characters, as far as the program reaches,
// into the unit's line buffer, taking them from the unit. The window holds
// the record's first characters and no line end among them, so at least one
// is copied.
RecordView detail::gatherRecord(FileUnit& u, std::size_t reach) {
  std::size_t have = 0;
  for (;;) {
    std::span<const char> w = u.window();
    if (w.empty()) {
      if (!u.refill()) break;  // a last line without a line feed
      w = u.window();
    }
    const std::size_t n = std::min<std::size_t>(w.size(), reach - have);
    const char* end = lineEnd(w.data(), n, w.size());
    const std::size_t k = static_cast<std::size_t>(end - w.data());
    if (k > 0) std::memcpy(u.lineBuffer(have + k).data() + have, w.data(), k);
    have += k;
    u.advance(k);
    if (k < n || have == reach) break;
  }
  const char* p = u.lineBuffer(have).data();
  return {p, p + have, false, nullptr};
}

// Skips what is left of the line, through its line feed, refilling as it
// goes.
void detail::skipLine(FileUnit& u) {
  for (;;) {
    std::span<const char> w = u.window();
    if (w.empty()) {
      if (!u.refill()) return;
      w = u.window();
    }
    if (const void* nl = std::memchr(w.data(), '\n', w.size()); nl != nullptr) {
      return u.advance(static_cast<std::size_t>(static_cast<const char*>(nl) - w.data()) + 1);
    }
    u.advance(w.size());
  }
}

namespace {

// The editor of a read. Its state is the record's view; the rare steps
// (a new record, a gathered one) hand it back by value, so that the editor
// stays a local whose state the compiler keeps in registers while the
// fields store into the items.
class Reader {
 public:
  Reader(FileUnit& u, std::size_t reach) : u_(u), reach_(reach) {}

  void start() {
    u_.beginRead();
    v_ = startRecord(u_, reach_);
  }

  void skip(std::size_t n) { skipColumns(v_.p, v_.e, n); }
  void slash() { nextRecord(); }
  void literal(std::string_view) {}  // read programs hold no literals
  void texts(const ReadItem& it, std::uint32_t k, std::uint32_t n) {
    const std::size_t bytes = std::size_t{n} * it.textLen;
    FieldEditor<'A'>::get(u_, v_.p, v_.e, bytes,
                          TextIn{static_cast<char*>(it.data) + std::size_t{k} * it.textLen, bytes});
  }
  // The elements of a run, with the view in locals for the length of the
  // run: the compiler need not reload it after each store into an item.
  [[gnu::noinline]] void fields(const FormatStep& step, const ReadItem& it, std::uint32_t k,
                                std::uint32_t n) {
    const FieldView f(step);
    const ItemView item(it);
    Cursor c{v_.p, v_.e};
    fieldsIn(c, f, item, k, n);
    v_.p = c.p;
  }
  void recordEnd() { nextRecord(); }
  void finish() { endRecord(u_, v_); }
  [[noreturn]] void misfit(const FormatStep& field, Item::Kind kind) { fieldMisfit(field, kind); }

 private:
  struct Cursor {
    const char* p;
    const char* e;
  };

  void fieldsIn(Cursor& c, const FieldView& f, const ItemView& item, std::uint32_t k,
                std::uint32_t n) {
    withFieldEditor(f.letter, [&]<class E>() {
      switch (item.kind) {
        case Item::Kind::Text:
          if constexpr (E::takes(Item::Kind::Text)) {
            const std::size_t len = item.textLen;
            char* t = item.data + std::size_t{k} * len;
            for (std::uint32_t i = 0;; t += len) {
              E::get(u_, c.p, c.e, f.width, TextIn{t, len});
              if (++i == n) break;
              skipColumns(c.p, c.e, f.gap);
            }
          }
          break;
        case Item::Kind::I16:
          if constexpr (E::takes(Item::Kind::I16)) {
            numbers<E>(c, f, reinterpret_cast<i16*>(item.data) + k, n);
          }
          break;
        case Item::Kind::I32:
          if constexpr (E::takes(Item::Kind::I32)) {
            numbers<E>(c, f, reinterpret_cast<i32*>(item.data) + k, n);
          }
          break;
      }
    });
  }
  template <class E, class Int>
  void numbers(Cursor& c, const FieldView& f, Int* d, std::uint32_t n) {
    const std::size_t w = f.width;
    const std::size_t gap = f.gap;
    for (std::uint32_t i = 0;; ++d) {
      E::get(u_, c.p, c.e, w, *d);
      if (++i == n) break;
      skipColumns(c.p, c.e, gap);
    }
  }

  void nextRecord() {
    endRecord(u_, v_);
    v_ = startRecord(u_, reach_);
  }

  FileUnit& u_;
  const std::size_t reach_;  // the most columns of one record the program takes
  RecordView v_{};
};

}  // namespace

void formattedRead(UnitNumber unit, const FormatSteps& program, std::span<const ReadItem> items) {
  FileUnit& u = unitFor(unit);
  Reader r(u, program.reach);
  r.start();
  walkTransfer(program, items, r);
}

}  // namespace recio
