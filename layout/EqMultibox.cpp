// Multi-line boxes: the lines, aligned by the box's alignment, stack a
// baseline step apart (further apart for line spacing, never closer than a
// gap between ink), and the box takes a baseline from its lines.
#include <algorithm>
#include <vector>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateRules.h"
#include "layout/EqTemplateSlots.h"

namespace {

bool script_sized(SInt32 size) {
  return size == EQSIZE_SUBSCRIPT || size == EQSIZE_SUBSUBSCRIPT || size == EQSIZE_SUBSYMBOL ||
         size == EQSIZE_SUBINTEGRAL || size == EQSIZE_SUBSUBSUBSCRIPT;
}

// A box's baseline in the middle of its lines: the middle line's, or for an
// even count the box's font line centred on its height.
SInt32 middle_baseline(const CEq* box, const std::vector<CEq*>& lines) {
  if (lines.size() % 2 == 1) return template_slots::baseline_in_parent(lines[lines.size() / 2]);
  const SInt32 ascent = box->m_char_info.m_ascent, descent = box->m_char_info.m_descent;
  return (box->m_bounds.top + box->m_bounds.bottom) / 2 + ascent - (ascent + descent) / 2;
}

// The baseline of a box that stands alone, by the document's choice.
SInt32 top_level_baseline(const CEqn& doc, const CEq* box, const std::vector<CEq*>& lines) {
  const HRect& f = box->m_frame;
  const SInt32 top = box->m_bounds.top;
  switch (SInt32(doc.spacing(Sp::kRootMultiboxBaselineMode).value())) {
    case 1: return template_slots::baseline_in_parent(lines.front());
    case 3: return template_slots::baseline_in_parent(lines.back());
    case 4: return top + f.bottom;
    case 5: return top + f.top;
    case 6: {
      const float below = doc.spacing(Sp::kEmDescentShare).value();
      return stretchy::round_px(top + (100.0f - below) / 100.0f * float(std::abs(f.bottom - f.top)));
    }
    default: return middle_baseline(box, lines);
  }
}

bool underlined(const CEq* line) { return (line->m_flags & (EQFLAG_UNDERLINE4 | EQFLAG_UNDERLINE8)) != 0; }

}  // namespace

void CEqnLayout::eq_fix_multibox(CEq* box) {
  if (box == nullptr || box->m_child == nullptr) return;
  const template_rules::Lengths len(doc, box);
  StGlyphMetrics::font_info(doc, box);
  const bool script = script_sized(box->m_size);
  const float step = len.exact(script ? Sp::kScriptLineSpacing : Sp::kLineSpacing);
  const float gap = len.exact(script ? Sp::kScriptMinLineGap : Sp::kMinLineGap);
  const float wide = len.exact(Sp::kLineRuleOverhang);
  // A line spacing in whole view units.
  const auto spacing = [&](float points) { return stretchy::round_px(doc.eq_get_view_size(points)); };
  const auto points = [&](const CEq* line, SInt32 which) {
    return doc.eq_get_value(line->GetLineSpacing(which), len.size());
  };

  eq_fix_align(box, EQALIGN_H(box->GetAlignH()));

  std::vector<CEq*> lines;
  for (CEq* c = box->m_child; c != nullptr; c = c->m_next) lines.push_back(c);
  float y = float(lines.front()->m_baseline);
  const CEq* previous = nullptr;
  for (CEq* line : lines) {
    const float before = previous == nullptr ? std::max(points(line, 1), 0.0f) : points(line, 1);
    const float after_previous = previous == nullptr ? 0.0f : points(previous, 2);
    const SInt32 extra = spacing(before + after_previous);
    template_slots::move_by(line, 0, stretchy::round_px(y) + extra - template_slots::baseline_in_parent(line));
    if (gap > 0 && previous != nullptr && float(previous->m_bounds.bottom) > float(line->m_bounds.top) - gap) {
      const SInt32 push = stretchy::round_px(float(previous->m_bounds.bottom) + gap - float(line->m_bounds.top));
      template_slots::move_by(line, 0, push);
      y += float(push);
    }
    y += float(extra) + step;
    previous = line;
  }

  fix_frame(box);
  // The frame before the baseline: the choices of a box standing alone read
  // it (a multi-line box's frame does not depend on its baseline).
  fix_rect(box);
  box->m_baseline = box->m_parent != nullptr ? middle_baseline(box, lines) : top_level_baseline(doc, box, lines);

  if (wide > 0 && std::any_of(lines.begin(), lines.end(), underlined)) {
    box->m_frame.left -= stretchy::round_px(wide);
    box->m_frame.right += stretchy::round_px(wide);
  }
  if (const float first = points(lines.front(), 1); first > 0) box->m_frame.top -= spacing(first);
  if (const float last = points(lines.back(), 2); last > 0) box->m_frame.bottom += spacing(last);
  // Laid out, but still marked: the row that holds the box places it and
  // what follows it (see eq_fix_box).
  box->m_flags = (box->m_flags & ~EQFLAG_ADDED) | EQFLAG_CALCED;
}
