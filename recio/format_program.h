// A format program: the written notation of a record layout, such as
// (/, /, 1X, I4, 2X, A72), turned once into the steps that transfers walk.
//
// The parser reads the notation and hands each descriptor it finds to a
// handler; the step builder is that handler. A program constant,
//   constexpr recio::FormatProgram<"(I4, A72)"> descLine;
// is parsed by the compiler twice: once to count its steps, once to fill an
// array of exactly that many. A malformed constant fails the build; a
// notation parsed at run time throws std::invalid_argument.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace recio {

[[noreturn]] inline void malformedFormatProgram(const char* why) {
  throw std::invalid_argument(why);
}

// The letters of the field descriptors, such as I in I4: each names the
// editor of its fields (format_editors.h), which says what items it serves
// and how it shows and reads their elements.
inline constexpr std::string_view fieldLetters = "IA";

// One step of a program's walk.
struct FormatStep {
  enum class Kind : std::uint8_t {
    Field,    // a letter and a width, such as I4 or A72
    Skip,     // nX
    Slash,    // record end
    Literal,  // characters of the notation
    Open,     // a group
    Close,    // its end
    End,      // the end of the program
  };
  Kind kind = Kind::End;
  char letter = 0;           // a field's letter, one of fieldLetters
  std::uint16_t repeat = 1;  // elements a field serves; passes of a group
  std::uint16_t width = 0;   // columns of each element of a field
  std::uint16_t lead = 0;    // columns skipped before a field's first element; a Skip's columns
  std::uint16_t gap = 0;     // columns skipped before each further element of a field
  std::uint16_t target = 0;  // Close: the step of its Open; End: the reversion point
  std::uint16_t text = 0;    // Literal: offset of its characters in the notation
  std::uint16_t length = 0;  // Literal: how many

  // The steps that serve elements of the items.
  constexpr bool isData() const { return kind == Kind::Field; }
  friend constexpr bool operator==(const FormatStep&, const FormatStep&) = default;
};

// The steps of a program as transfers see them: an array ending with an End
// step, the notation its literals come from, the most columns that one
// record can take under the program (every field and skip of one walk, each
// group counted with all its passes) and the elements that one walk serves
// (its data slots, counted the same way).
struct FormatSteps {
  const FormatStep* steps;
  const char* notation;
  std::uint32_t count;  // steps, the End step included
  std::uint32_t reach;
  std::uint32_t slots;

  constexpr std::span<const FormatStep> all() const { return {steps, count}; }
  constexpr std::string_view literal(const FormatStep& s) const {
    return {notation + s.text, s.length};
  }
};

inline constexpr std::size_t maxGroupDepth = 8;  // the program's list counts as one

// Reads the notation and hands what it finds to the handler, in order:
// field(letter, repeat, width), skip(columns), slash(), literal(offset, length),
// open(passes, topLevel), close(), and end() after the last descriptor.
template <class Handler>
constexpr void parseFormat(std::string_view s, Handler& h) {
  struct Parser {
    std::string_view s;
    Handler& h;
    std::size_t i = 0;
    std::size_t depth = 0;

    // A malformed program: during constant evaluation the call of a
    // non-constexpr function stops the build with the reason in view.
    static constexpr void fail(const char* why) {
      if (why != nullptr) malformedFormatProgram(why);
    }
    constexpr void blanks() {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    constexpr bool digit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
    constexpr std::uint16_t number() {
      std::uint32_t v = 0;
      while (digit()) {
        v = v * 10 + static_cast<std::uint32_t>(s[i++] - '0');
        if (v > 65535) fail("count or width too large");
      }
      return static_cast<std::uint16_t>(v);
    }

    constexpr void program() {
      if (s.size() > 65535) fail("format program too long");
      blanks();
      if (i >= s.size() || s[i] != '(') fail("a format program starts with (");
      ++i;
      list();
      blanks();
      if (i != s.size()) fail("characters after the closing parenthesis");
      h.end();
    }

    // Descriptors up to and including the closing parenthesis.
    constexpr void list() {
      if (++depth > maxGroupDepth) fail("groups nested too deeply");
      bool needComma = false;  // after a descriptor, before the next one
      bool commaOk = false;    // after a descriptor or a record end
      bool lastWasComma = false;
      for (;;) {
        blanks();
        if (i >= s.size()) fail("missing closing parenthesis");
        const char c = s[i];
        if (c == ')') {
          if (lastWasComma) fail("comma before a closing parenthesis");
          ++i;
          --depth;
          return;
        }
        if (c == ',') {
          if (!commaOk) fail("misplaced comma");
          ++i;
          needComma = commaOk = false;
          lastWasComma = true;
          continue;
        }
        lastWasComma = false;
        if (c == '/') {  // a record end needs no comma on either side
          ++i;
          h.slash();
          needComma = false;
          commaOk = true;
          continue;
        }
        if (needComma) fail("missing comma between descriptors");
        descriptor();
        needComma = commaOk = true;
      }
    }

    constexpr void descriptor() {
      if (s[i] == '"') {
        const std::size_t start = ++i;
        while (i < s.size() && s[i] != '"') ++i;
        if (i >= s.size()) fail("unterminated literal");
        h.literal(static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(i - start));
        ++i;
        return;
      }
      const bool counted = digit();
      const std::uint16_t r = counted ? number() : 1;
      if (counted && r == 0) fail("a count must be at least 1");
      blanks();
      if (i >= s.size()) fail("descriptor expected");
      const char c = s[i];
      if (c == '(') {
        ++i;
        h.open(r, depth == 1);
        list();
        h.close();
        return;
      }
      if (c == 'X' || c == 'x') {
        ++i;
        h.skip(r);
        return;
      }
      if (const char letter = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
          fieldLetters.find(letter) != std::string_view::npos) {
        ++i;
        blanks();
        if (!digit()) fail("a field needs a width");
        const std::uint16_t w = number();
        if (w == 0) fail("a field width must be at least 1");
        h.field(letter, r, w);
        return;
      }
      fail("unknown edit descriptor");
    }
  };
  Parser{s, h}.program();
}

// The handler that turns descriptors into steps, written to Out (push(step)
// and size()). It folds two patterns into single steps that transfer exactly
// as the descriptors would: a skip right before a field becomes the field's
// lead, and a group holding only a field of one element (after an optional
// skip) becomes that field repeated once per pass, the skip its lead and its
// gap. Such a group is held back until its end shows what it holds.
template <class Out>
class StepBuilder {
 public:
  using Kind = FormatStep::Kind;

  constexpr explicit StepBuilder(Out& out) : out_(out) {}

  constexpr void field(char letter, std::uint16_t repeat, std::uint16_t width) {
    if (held_ != Held::None && held_ != Held::Field && repeat == 1) {
      held_ = Held::Field;
      heldLetter_ = letter;
      heldWidth_ = width;
      return;
    }
    releaseGroup();
    putField(letter, repeat, width, takeSkip(), 0);
  }
  constexpr void skip(std::uint16_t columns) {
    if (held_ == Held::Open) {
      held_ = Held::Skip;
      heldSkip_ = columns;
      return;
    }
    releaseGroup();
    releaseSkip();
    skip_ = columns;
  }
  constexpr void slash() { put(Kind::Slash); }
  constexpr void literal(std::uint16_t offset, std::uint16_t length) {
    FormatStep s{.kind = Kind::Literal};
    s.text = offset;
    s.length = length;
    releaseGroup();
    releaseSkip();
    out_.push(s);
  }
  constexpr void open(std::uint16_t passes, bool topLevel) {
    releaseGroup();
    releaseSkip();
    held_ = Held::Open;
    heldPasses_ = passes;
    heldSkip_ = 0;
    heldTop_ = topLevel;
  }
  constexpr void close() {
    if (held_ == Held::Field) {
      held_ = Held::None;
      if (heldTop_) reversion_ = out_.size();
      putField(heldLetter_, heldPasses_, heldWidth_, heldSkip_, heldSkip_);
      return;
    }
    releaseGroup();
    releaseSkip();
    --depth_;
    FormatStep s{.kind = Kind::Close};
    s.target = static_cast<std::uint16_t>(opens_[depth_]);
    out_.push(s);
    columns_[depth_] = add(columns_[depth_], columns_[depth_ + 1] * passes_[depth_]);
    slots_[depth_] = add(slots_[depth_], slots_[depth_ + 1] * passes_[depth_]);
  }
  constexpr void end() {
    releaseSkip();
    FormatStep s{.kind = Kind::End};
    s.target = static_cast<std::uint16_t>(reversion_);
    out_.push(s);
  }

  // The most columns one record can take, and the data slots (see
  // FormatSteps).
  constexpr std::uint32_t reach() const { return capped(columns_[0]); }
  constexpr std::uint32_t slots() const { return capped(slots_[0]); }

 private:
  enum class Held : std::uint8_t { None, Open, Skip, Field };

  static constexpr std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t cap = std::uint64_t{1} << 40;  // far beyond any record
    return a + b > cap ? cap : a + b;
  }
  static constexpr std::uint32_t capped(std::uint64_t v) {
    return v > 0xffffffffu ? 0xffffffffu : static_cast<std::uint32_t>(v);
  }
  constexpr void put(Kind k) {
    releaseGroup();
    releaseSkip();
    out_.push(FormatStep{.kind = k});
  }
  constexpr void putField(char letter, std::uint16_t repeat, std::uint16_t width,
                          std::uint16_t lead, std::uint16_t gap) {
    FormatStep s{.kind = Kind::Field, .letter = letter, .repeat = repeat, .width = width};
    s.lead = lead;
    s.gap = gap;
    out_.push(s);
    columns_[depth_] = add(columns_[depth_], lead + std::uint64_t{repeat} * width +
                                                 static_cast<std::uint64_t>(repeat - 1) * gap);
    slots_[depth_] = add(slots_[depth_], repeat);
  }
  constexpr std::uint16_t takeSkip() {
    std::uint16_t n = skip_;
    skip_ = 0;
    return n;
  }
  // A skip that no field follows is a step of its own.
  constexpr void releaseSkip() {
    if (skip_ == 0) return;
    FormatStep s{.kind = Kind::Skip};
    s.lead = takeSkip();
    out_.push(s);
    columns_[depth_] = add(columns_[depth_], s.lead);
  }
  // A held group turns out to hold more: its Open, then what it held so far.
  constexpr void releaseGroup() {
    if (held_ == Held::None) return;
    const Held h = held_;
    held_ = Held::None;
    if (heldTop_) reversion_ = out_.size();
    opens_[depth_] = out_.size();
    passes_[depth_] = heldPasses_;
    FormatStep s{.kind = Kind::Open, .repeat = heldPasses_};
    out_.push(s);
    columns_[++depth_] = 0;
    slots_[depth_] = 0;
    if (h == Held::Skip) skip_ = heldSkip_;
    if (h == Held::Field) putField(heldLetter_, 1, heldWidth_, heldSkip_, 0);
  }

  Out& out_;
  std::uint16_t skip_ = 0;  // a skip not yet known to be a lead
  Held held_ = Held::None;
  char heldLetter_ = 0;
  std::uint16_t heldPasses_ = 0;
  std::uint16_t heldSkip_ = 0;
  std::uint16_t heldWidth_ = 0;
  bool heldTop_ = false;
  std::size_t reversion_ = 0;
  std::size_t depth_ = 0;  // open groups
  std::size_t opens_[maxGroupDepth]{};
  std::uint64_t passes_[maxGroupDepth]{};
  std::uint64_t columns_[maxGroupDepth + 1]{};  // per open group, then its parent's
  std::uint64_t slots_[maxGroupDepth + 1]{};    // the same for elements
};

namespace detail {

template <std::size_t N>
struct StepArray {
  std::array<FormatStep, N> steps{};
  std::size_t n = 0;
  std::uint32_t reach = 0;
  std::uint32_t slots = 0;
  constexpr void push(const FormatStep& s) { steps[n++] = s; }
  constexpr std::size_t size() const { return n; }
};

struct StepCounter {
  std::size_t n = 0;
  constexpr void push(const FormatStep&) { ++n; }
  constexpr std::size_t size() const { return n; }
};

}  // namespace detail

// The notation of a program constant, as a template argument.
template <std::size_t N>
struct FormatText {
  char chars[N]{};
  constexpr FormatText(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// A program constant: its steps are built by the compiler and live once per
// notation; the object itself holds nothing and hands out those steps.
template <FormatText Notation>
class FormatProgram {
 public:
  constexpr FormatProgram() = default;
  constexpr operator const FormatSteps&() const { return head_; }
  static constexpr const FormatSteps& steps() { return head_; }

 private:
  static constexpr std::size_t count_ = [] {
    detail::StepCounter c;
    StepBuilder<detail::StepCounter> b(c);
    parseFormat(Notation.view(), b);
    return c.n;
  }();
  static constexpr detail::StepArray<count_> built_ = [] {
    detail::StepArray<count_> a;
    StepBuilder<detail::StepArray<count_>> b(a);
    parseFormat(Notation.view(), b);
    a.reach = b.reach();
    a.slots = b.slots();
    return a;
  }();
  static constexpr FormatSteps head_{built_.steps.data(), Notation.chars,
                                     static_cast<std::uint32_t>(count_), built_.reach,
                                     built_.slots};
};

}  // namespace recio
