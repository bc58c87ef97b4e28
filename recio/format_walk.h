// Format control shared by reads and writes: walks a format program to its
// next data edit descriptor, carrying out the control descriptors it passes,
// with group passes and the reversion point.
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
    for (;;) {
      if (pc_ == f_.size()) return false;
      const FormatOp& o = f_.op(pc_);
      switch (o.kind) {
        case FormatOp::Kind::Int:
        case FormatOp::Kind::Text:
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
          stack_[depth_++] = {pc_, o.repeat};
          break;
        case FormatOp::Kind::Close: {
          Frame& fr = stack_[depth_ - 1];
          if (--fr.left > 0) {
            pc_ = fr.open + 1;
            continue;
          }
          --depth_;
          break;
        }
      }
      ++pc_;
    }
  }

  // The data edit descriptor that serves the next element.
  const FormatOp& current() const { return f_.op(pc_); }

  // One element has been served by the current descriptor.
  void served() {
    if (--fieldLeft_ == 0) ++pc_;
  }

  // True while a repeated field still has elements to serve.
  bool insideField() const { return fieldLeft_ > 0; }

  // Starts again at the reversion point, its group with full passes.
  void revert() {
    pc_ = f_.reversion();
    depth_ = 0;
    fieldLeft_ = 0;
  }

 private:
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
