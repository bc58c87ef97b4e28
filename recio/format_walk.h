// Format control shared by reads and writes: walks a format program's steps
// to the next data edit descriptor, carrying out the control descriptors it
// passes and the skips before fields, with group passes and the reversion
// point.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recio/format_program.h"

namespace recio {

class FormatWalker {
 public:
  explicit FormatWalker(const FormatProgram& f) : f_(f) {}

  // Moves forward to the next data edit descriptor, carrying out every
  // control descriptor on the way through the handler (skip, slash,
  // literal). Returns false at the end of the program.
  template <class Handler>
  bool toData(Handler& h) {
    if (fieldLeft_ > 0) return true;
    // The common steps inline: the end of the program, or a data edit
    // descriptor right where the walk stands.
    if (pc_ == f_.stepCount()) return false;
    const FormatOp& o = f_.step(pc_);
    if (o.isData() && o.lead == 0) {
      fieldLeft_ = o.repeat;
      return true;
    }
    return advance(h);
  }

  // The data edit descriptor that serves the next element.
  const FormatOp& current() const { return f_.step(pc_); }

  // One element has been served by the current descriptor; the skip before
  // the next element it serves comes at once, as the walk would meet it.
  template <class Handler>
  void served(Handler& h) {
    if (--fieldLeft_ == 0) {
      ++pc_;
    } else if (const FormatOp& o = f_.step(pc_); o.gap != 0) {
      h.skip(o.gap);
    }
  }
  // Elements the current repeated field still serves, and n of them served
  // at once, for a field without gaps (n at most that many).
  std::uint32_t fieldLeft() const { return fieldLeft_; }
  void served(std::uint32_t n) {
    fieldLeft_ -= n;
    if (fieldLeft_ == 0) ++pc_;
  }

  // True while a repeated field still has elements to serve.
  bool insideField() const { return fieldLeft_ > 0; }

  // Starts again at the reversion point, its group with full passes.
  void revert() {
    pc_ = f_.stepReversion();
    depth_ = 0;
    fieldLeft_ = 0;
  }

 private:
  // The walk past control descriptors to the next data edit descriptor.
  // The position is kept in a local while the handler runs, so that its
  // work on the record does not make the walk reload it.
  template <class Handler>
  bool advance(Handler& h) {
    std::size_t pc = pc_;
    const std::size_t end = f_.stepCount();
    for (;;) {
      if (pc == end) {
        pc_ = pc;
        return false;
      }
      const FormatOp& o = f_.step(pc);
      switch (o.kind) {
        case FormatOp::Kind::Int:
        case FormatOp::Kind::Text:
          if (o.lead != 0) h.skip(o.lead);
          pc_ = pc;
          fieldLeft_ = o.repeat;
          return true;
        case FormatOp::Kind::Skip:
          h.skip(o.width);
          break;
        case FormatOp::Kind::Slash:
          h.slash();
          break;
        case FormatOp::Kind::Literal:
          h.literal(f_.literal(o));
          break;
        case FormatOp::Kind::Open:
          stack_[depth_++] = {pc, o.repeat};
          break;
        case FormatOp::Kind::Close: {
          Frame& fr = stack_[depth_ - 1];
          if (--fr.left > 0) {
            pc = fr.open + 1;
            continue;
          }
          --depth_;
          break;
        }
      }
      ++pc;
    }
  }

  struct Frame {
    std::size_t open;
    std::uint32_t left;
  };
  const FormatProgram& f_;
  std::size_t pc_ = 0;
  std::size_t depth_ = 0;
  std::uint32_t fieldLeft_ = 0;
  Frame stack_[FormatProgram::maxDepth];
};

}  // namespace recio
