// A format program parsed at run time, for tests that build programs from
// notations in tables: the same steps as a program constant of the notation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "recio/format_program.h"

namespace recio {

// A notation parsed at run time: throws std::invalid_argument when malformed.
class ParsedFormat {
 public:
  explicit ParsedFormat(std::string_view notation) : text_(notation) {
    Out out{steps_};
    StepBuilder<Out> b(out);
    parseFormat(text_, b);
    head_ = {steps_.data(), text_.data(), static_cast<std::uint32_t>(steps_.size()), b.reach(),
             b.slots()};
  }
  ParsedFormat(const ParsedFormat&) = delete;
  ParsedFormat& operator=(const ParsedFormat&) = delete;

  operator const FormatSteps&() const { return head_; }
  const FormatSteps& steps() const { return head_; }

 private:
  struct Out {
    std::vector<FormatStep>& v;
    void push(const FormatStep& s) { v.push_back(s); }
    std::size_t size() const { return v.size(); }
  };
  std::string text_;
  std::vector<FormatStep> steps_;
  FormatSteps head_{};
};

}  // namespace recio
