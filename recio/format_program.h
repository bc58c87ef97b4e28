// A format program: the written notation of a record layout, such as
// (/, /, 1X, I4, 2X, A72), parsed once into a flat list of descriptors with
// its groups matched and its reversion point found. Programs are constants:
// declared constexpr, a malformed one fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace recio {

[[noreturn]] inline void malformedFormatProgram(const char* why) {
  throw std::invalid_argument(why);
}

struct FormatOp {
  enum class Kind : std::uint8_t {
    Int,      // Iw, served `repeat` times
    Text,     // Aw, served `repeat` times
    Skip,     // nX: `width` columns
    Slash,    // record end
    Literal,  // characters at `width` in the program's text, `length` of them
    Open,     // group of `repeat` passes; `width` is the index of its Close
    Close,    // `width` is the index of its Open
  };
  Kind kind;
  std::uint16_t repeat;
  std::uint32_t width;
  std::uint32_t length;
  // In the walk's steps only: columns skipped before the first element a
  // data descriptor serves, and before each further one.
  std::uint16_t lead = 0;
  std::uint16_t gap = 0;

  constexpr bool isData() const { return kind == Kind::Int || kind == Kind::Text; }
};

class FormatProgram {
 public:
  static constexpr std::size_t maxOps = 200;
  static constexpr std::size_t maxDepth = 8;

  // Parses the notation; throws std::invalid_argument on a malformed program,
  // which in a constant expression is a compile-time error.
  constexpr explicit FormatProgram(const char* notation) : text_(notation) {
    std::size_t n = 0;
    while (notation[n] != '\0') ++n;
    Parser p{std::string_view(notation, n), *this};
    p.parseProgram();
    compile();
  }

  constexpr std::size_t size() const { return size_; }
  constexpr const FormatOp& op(std::size_t i) const { return ops_[i]; }
  constexpr std::size_t reversion() const { return reversion_; }
  constexpr bool hasData() const { return hasData_; }
  constexpr std::string_view literal(const FormatOp& o) const {
    return std::string_view(text_ + o.width, o.length);
  }

  // The steps that transfers walk: the descriptors above with a skip right
  // before a data edit descriptor made its lead, and a group holding only a
  // field of one element (after an optional skip) made the field repeated
  // once per pass, the skip its gap. They write and read exactly what the
  // descriptors do, in fewer steps.
  constexpr std::size_t stepCount() const { return stepCount_; }
  constexpr const FormatOp& step(std::size_t i) const { return steps_[i]; }
  constexpr std::size_t stepReversion() const { return stepReversion_; }

 private:
  struct Parser {
    std::string_view s;
    FormatProgram& out;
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
    constexpr std::uint32_t number() {
      std::uint32_t v = 0;
      while (digit()) {
        v = v * 10 + static_cast<std::uint32_t>(s[i++] - '0');
        if (v > 65535) fail("count or width too large");
      }
      return v;
    }
    constexpr std::size_t emit(FormatOp o) {
      if (out.size_ == maxOps) fail("format program too long");
      if (o.isData()) out.hasData_ = true;
      out.ops_[out.size_] = o;
      return out.size_++;
    }

    constexpr void parseProgram() {
      blanks();
      if (i >= s.size() || s[i] != '(') fail("a format program starts with (");
      ++i;
      parseList();
      blanks();
      if (i != s.size()) fail("characters after the closing parenthesis");
    }

    // Parses descriptors up to and including the closing parenthesis.
    constexpr void parseList() {
      ++depth;
      if (depth > maxDepth) fail("groups nested too deeply");
      bool needComma = false;  // after a descriptor, before the next one
      bool commaOk = false;    // after a descriptor or a record end
      bool lastWasComma = false;
      for (;;) {
        blanks();
        if (i >= s.size()) fail("missing closing parenthesis");
        char c = s[i];
        if (c == ')') {
          if (lastWasComma) {
            fail("comma before a closing parenthesis");
          }
          ++i;
          --depth;
          return;
        }
        if (c == ',') {
          if (!commaOk) fail("misplaced comma");
          ++i;
          needComma = false;
          commaOk = false;
          lastWasComma = true;
          continue;
        }
        lastWasComma = false;
        if (c == '/') {  // a record end needs no comma on either side
          ++i;
          emit({FormatOp::Kind::Slash, 1, 0, 0});
          needComma = false;
          commaOk = true;
          continue;
        }
        if (needComma) fail("missing comma between descriptors");
        parseDescriptor();
        needComma = true;
        commaOk = true;
      }
    }

    constexpr void parseDescriptor() {
      if (s[i] == '"') {
        std::size_t start = ++i;
        while (i < s.size() && s[i] != '"') ++i;
        if (i >= s.size()) fail("unterminated literal");
        emit({FormatOp::Kind::Literal, 1, static_cast<std::uint32_t>(start),
              static_cast<std::uint32_t>(i - start)});
        ++i;
        return;
      }
      bool counted = digit();
      std::uint32_t r = counted ? number() : 1;
      if (counted && r == 0) fail("a count must be at least 1");
      blanks();
      if (i >= s.size()) fail("descriptor expected");
      char c = s[i];
      if (c == '(') {
        ++i;
        bool top = depth == 1;
        std::size_t open = emit({FormatOp::Kind::Open, static_cast<std::uint16_t>(r), 0, 0});
        parseList();
        std::size_t close = emit({FormatOp::Kind::Close, 1, static_cast<std::uint32_t>(open), 0});
        out.ops_[open].width = static_cast<std::uint32_t>(close);
        if (top) out.reversion_ = open;
        return;
      }
      if (c == 'X' || c == 'x') {
        ++i;
        emit({FormatOp::Kind::Skip, 1, r, 0});
        return;
      }
      if (c == 'I' || c == 'i' || c == 'A' || c == 'a') {
        ++i;
        blanks();
        if (!digit()) fail("a field needs a width");
        std::uint32_t w = number();
        if (w == 0) fail("a field width must be at least 1");
        bool isInt = c == 'I' || c == 'i';
        emit({isInt ? FormatOp::Kind::Int : FormatOp::Kind::Text, static_cast<std::uint16_t>(r), w,
              0});
        return;
      }
      fail("unknown edit descriptor");
    }
  };

  constexpr void compile() {
    using Kind = FormatOp::Kind;
    std::size_t openAt[maxDepth]{};
    std::size_t depth = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const FormatOp& o = ops_[i];
      if (i == reversion_) stepReversion_ = stepCount_;
      if (o.kind == Kind::Open) {
        const std::size_t close = o.width;
        std::size_t b = i + 1;
        std::uint16_t gap = 0;
        if (ops_[b].kind == Kind::Skip) gap = static_cast<std::uint16_t>(ops_[b++].width);
        if (b + 1 == close && ops_[b].isData() && ops_[b].repeat == 1) {
          FormatOp d = ops_[b];
          d.repeat = o.repeat;
          d.lead = gap;
          d.gap = gap;
          steps_[stepCount_++] = d;
          i = close;
          continue;
        }
        openAt[depth++] = stepCount_;
        steps_[stepCount_++] = o;
        continue;
      }
      if (o.kind == Kind::Close) {
        const std::size_t open = openAt[--depth];
        FormatOp c = o;
        c.width = static_cast<std::uint32_t>(open);
        steps_[open].width = static_cast<std::uint32_t>(stepCount_);
        steps_[stepCount_++] = c;
        continue;
      }
      if (o.kind == Kind::Skip && i + 1 < size_ && ops_[i + 1].isData()) {
        FormatOp d = ops_[++i];
        d.lead = static_cast<std::uint16_t>(o.width);
        steps_[stepCount_++] = d;
        continue;
      }
      steps_[stepCount_++] = o;
    }
  }

  std::array<FormatOp, maxOps> steps_{};
  std::size_t stepCount_ = 0;
  std::size_t stepReversion_ = 0;
  const char* text_;
  std::array<FormatOp, maxOps> ops_{};
  std::size_t size_ = 0;
  std::size_t reversion_ = 0;
  bool hasData_ = false;
};

}  // namespace recio
