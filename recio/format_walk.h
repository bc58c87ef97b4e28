// The walk of one formatted transfer over a program's steps and the
// statement's items, shared by reads and writes. The walk decides what comes
// next: control steps up to each field, a run of an item's elements for each
// field, a new record at the reversion point when the program is used up
// with elements still waiting, and after the last element the control steps
// up to the next field or the end of the program. The editor does the record
// work; it is a template argument, so its calls are inlined into the loop.
// The walk is a constant expression over items that only describe their
// elements, which is how a statement's plan is made (format_plan.h).
//
// An editor has skip(columns), slash(), literal(text), recordEnd() when the
// program is used up, finish() after the last element, and for a field that
// serves n elements of an item one after another:
//   fields(field, item, k, n)  elements k .. k+n-1, the field's gap skipped
//                              before each one after the first;
//   texts(item, k, n)          the same for texts that a field holding
//                              texts' own characters (an A field) serves at
//                              their own width and no gap: their characters
//                              follow one another in the record;
//   misfit(field, kind)        instead, when the field does not serve the
//                              item's kind (fieldTakes): it does not return.
// The walk checks each field against its item so, for every editor: the
// plan's refuses the statement when it is compiled, the others end the run.
// An editor that stores characters takes what it needs of the step and the
// item into locals first (FieldView, ItemView): its stores into records and
// texts then do not make the compiler load them again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "recio/format_editors.h"
#include "recio/format_program.h"
#include "recio/types.h"

namespace recio {

// A field step as the editor needs it.
struct FieldView {
  char letter;
  std::uint32_t width;
  std::uint32_t gap;
  explicit FieldView(const FormatStep& s) : letter(s.letter), width(s.width), gap(s.gap) {}
};

// An item as the editor needs it.
struct ItemView {
  char* data;
  std::uint32_t textLen;
  Item::Kind kind;
  explicit ItemView(const Item& it)
      : data(static_cast<char*>(it.data)), textLen(it.textLen), kind(it.kind) {}
};

// The passes left of each open group.
struct WalkGroups {
  std::size_t depth = 0;
  std::uint16_t passes[maxGroupDepth]{};
};

// Carries out the control steps from pc up to the next field, whose lead
// skip comes with it; returns that field's step, or the End step.
template <class Editor>
[[gnu::always_inline]] constexpr const FormatStep* walkToField(const FormatSteps& program,
                                                               const FormatStep* pc, WalkGroups& g,
                                                               Editor& ed) {
  using Kind = FormatStep::Kind;
  for (;;) {
    const FormatStep& s = *pc;
    switch (s.kind) {
      case Kind::Field:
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

// One run of elements: as many of the item's elements from k on as the
// field at pc still serves (left); moves k, left and pc on past them.
template <class Editor, class ItemT>
constexpr void walkRun(const FormatStep*& pc, std::uint32_t& left, const ItemT& item,
                       std::uint32_t& k, Editor& ed) {
  const FormatStep& field = *pc;
  const std::uint32_t n = std::min(left, item.count - k);
  if (!fieldTakes(field.letter, item.kind)) [[unlikely]] {
    ed.misfit(field, item.kind);
  } else if (item.kind == Item::Kind::Text && field.width == item.textLen && field.gap == 0 &&
             fieldCopies(field.letter)) {
    ed.texts(item, k, n);
  } else {
    ed.fields(field, item, k, n);
  }
  k += n;
  left -= n;
  if (left == 0) {
    ++pc;
  } else if (field.gap != 0) {
    ed.skip(field.gap);  // before the field's next element, of the next item
  }
}

// The walk of any program.
template <class Editor, class ItemT>
constexpr void walkTransfer(const FormatSteps& program, std::span<const ItemT> items, Editor& ed) {
  using Kind = FormatStep::Kind;
  const FormatStep* pc = program.steps;
  std::uint32_t left = 0;  // elements the field at pc still serves
  WalkGroups groups;

  for (const ItemT& item : items) {
    const std::uint32_t count = item.count;
    for (std::uint32_t k = 0; k < count;) {
      if (left == 0) {
        // The next field: most often the step where the walk stands.
        if (!pc->isData() || pc->lead != 0) {
          pc = walkToField(program, pc, groups, ed);
          if (!pc->isData()) {
            // Elements are still waiting: a new record, from the reversion
            // point, its group with full passes.
            ed.recordEnd();
            groups.depth = 0;
            pc = walkToField(program, program.steps + pc->target, groups, ed);
            if (!pc->isData()) return;  // no field to go on with
          }
        }
        left = pc->repeat;
      }
      walkRun(pc, left, item, k, ed);
    }
  }
  if (left == 0 && pc->kind != Kind::End) walkToField(program, pc, groups, ed);
  ed.finish();
}

}  // namespace recio
