// The walk of one formatted transfer over a program's steps and the
// statement's items, shared by reads and writes. The walk decides what comes
// next: control steps up to each field, an element of an item for each field
// element, a new record at the reversion point when the program is used up
// with elements still waiting, and after the last element the control steps
// up to the next field or the end of the program. The editor does the record
// work; it is a template argument, so its calls are inlined into the loop.
//
// An editor has skip(columns), slash(), literal(text), element(step, item, k)
// for element k of an item, texts(item, k, n) for n texts that a repeated A
// field of their own width serves one after another (their characters follow
// one another in the record), recordEnd() when the program is used up, and
// finish() after the last element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "recio/format_program.h"
#include "recio/types.h"

namespace recio {

// The passes left of each open group.
struct WalkGroups {
  std::size_t depth = 0;
  std::uint16_t passes[maxGroupDepth];
};

// Carries out the control steps from pc up to the next field, whose lead
// skip comes with it; returns that field's step, or the End step.
template <class Editor>
const FormatStep* walkToField(const FormatSteps& program, const FormatStep* pc, WalkGroups& g,
                              Editor& ed) {
  using Kind = FormatStep::Kind;
  for (;;) {
    const FormatStep& s = *pc;
    switch (s.kind) {
      case Kind::Int:
      case Kind::Text:
        if (s.lead != 0) ed.skip(s.lead);
        return pc;
      case Kind::Skip:
        ed.skip(s.lead);
        break;
      case Kind::Slash:
        ed.slash();
        break;
      case Kind::Literal:
        ed.literal(program.literal(s));
        break;
      case Kind::Open:
        g.passes[g.depth++] = s.repeat;
        break;
      case Kind::Close:
        if (--g.passes[g.depth - 1] > 0) {
          pc = program.steps + s.target + 1;
          continue;
        }
        --g.depth;
        break;
      case Kind::End:
        return pc;
    }
    ++pc;
  }
}

template <class Editor, class ItemT>
inline void walkTransfer(const FormatSteps& program, std::span<const ItemT> items, Editor& ed) {
  using Kind = FormatStep::Kind;
  const FormatStep* pc = program.steps;
  std::uint32_t left = 0;  // elements the field at pc still serves
  WalkGroups groups;
  // The next field, most often the step where the walk stands; false at
  // the end of the program.
  auto toField = [&] {
    if (!pc->isData() || pc->lead != 0) {
      pc = walkToField(program, pc, groups, ed);
      if (!pc->isData()) return false;
    }
    left = pc->repeat;
    return true;
  };

  for (const ItemT& item : items) {
    for (std::uint32_t k = 0; k < item.count;) {
      if (left == 0 && !toField()) {
        // Elements are still waiting: a new record, from the reversion
        // point, its group with full passes.
        ed.recordEnd();
        pc = program.steps + pc->target;
        groups.depth = 0;
        if (!toField()) return;  // no field to go on with
      }
      const FormatStep& s = *pc;
      if (s.kind == Kind::Text && item.kind == Item::Kind::Text && s.width == item.textLen &&
          s.gap == 0) {
        const std::uint32_t n = std::min(left, item.count - k);
        ed.texts(item, k, n);
        k += n;
        left -= n;
        if (left == 0) ++pc;
        continue;
      }
      ed.element(s, item, k);
      ++k;
      if (--left == 0) {
        ++pc;
      } else if (s.gap != 0) {
        ed.skip(s.gap);
      }
    }
  }
  if (left == 0 && pc->kind != Kind::End) walkToField(program, pc, groups, ed);
  ed.finish();
}

}  // namespace recio
