// Fence templates: a pair of fences around a box, a single left or right
// fence, and a middle bar between two boxes. Each fence is stretched to the
// box by the sizer of its kind; the box keeps a least width between fences;
// baselines are lined up and the parts set side by side with a gap that is
// wider beside line fences.
#include <algorithm>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateRules.h"
#include "layout/EqTemplateSlots.h"

namespace {

SInt32 frame_height(const CEq* n) { return stretchy::height_of(n->m_frame); }

bool is_line_fence(SInt32 kind) {
  return kind == EQVARIABLE_LINE || kind == EQVARIABLE_VERTICAL_DOUBLE_LINE || kind == EQVARIABLE_VERTICAL_TRIPLE_LINE;
}

// The gap beside a fence: wider for a line fence.
SInt32 fence_gap(const CEq* fence, const template_rules::Lengths& len) {
  return len(is_line_fence(fence->m_subtype) ? Sp::kLineFenceGap : Sp::kFenceGap);
}

SInt32 fence_pen(const CEqn& doc, CEq* fence, const template_rules::Lengths& len) {
  return template_rules::rule_thickness(doc, fence, Sp::kFenceLineThickness, len.size());
}

// A box narrower than the least width: an empty one is widened to it, one
// with content is centred in it. Returns the room left beside the content.
SInt32 keep_least_width(CEq* box, SInt32 least) {
  const SInt32 w = template_slots::width_of(box);
  if (w >= least) return 0;
  if (box->m_child == nullptr) {
    box->m_frame.right = box->m_frame.left + least;
    box->m_bounds.right = box->m_bounds.left + least;
    return 0;
  }
  template_slots::move_by(box, (least - w) / 2, 0);
  return least - w;
}

struct Fence {
  CEq* node;
  FenceSide side;
};

}  // namespace

void CEqnLayout::eq_fix_fences(CEq* t, CEq* box, CEq* left, CEq* right) {
  const template_rules::Lengths len(doc, t);
  t->m_flags &= ~UInt32(EQFLAG_FACE_SUPPRESSED);
  for (CEq* c = t->m_child; c != nullptr; c = c->m_next) c->m_size = t->m_size;
  const Fence fences[] = {{left, FenceSide::kLeft}, {right, FenceSide::kRight}};
  SInt32 pens[2] = {};
  for (int i = 0; i < 2; ++i)
    if (fences[i].node != nullptr) pens[i] = fence_pen(doc, fences[i].node, len);
  StGlyphMetrics::font_info(doc, t);

  const SInt32 room = keep_least_width(box, stretchy::trunc_px(len.exact(Sp::kFenceMinContentWidth)));
  for (int i = 0; i < 2; ++i) {
    if (fences[i].node == nullptr) continue;
    eq_size_fence(fences[i].node, box, fences[i].side);
    fences[i].node->m_value = pens[i];
  }
  // Between two fences the content keeps the whole least width: the right
  // fence takes the larger half of the room.
  if (left != nullptr && right != nullptr) template_slots::move_by(right, room - room / 2, 0);

  // Baselines: a fence reaching no higher above its baseline than the box
  // moves down onto the box's baseline, each by its own; else the box moves
  // down to the (first) fence's.
  CEq* first = left != nullptr ? left : right;
  const SInt32 B = box->m_baseline, F = first->m_baseline;
  if (F - B < 1) {
    for (const Fence& f : fences) {
      if (f.node == nullptr) continue;
      template_slots::move_by(f.node, 0, B - f.node->m_baseline);
      f.node->m_baseline = B;
    }
  } else {
    template_slots::move_by(box, 0, F - B);
  }

  if (left != nullptr) template_slots::move_by(box, left->m_bounds.right + fence_gap(left, len), 0);
  if (right != nullptr) template_slots::move_by(right, box->m_bounds.right + fence_gap(right, len), 0);

  fix_frame(t);
  t->m_baseline = first->m_baseline;
  fix_rect(t);
}

void CEqnLayout::eq_fix_left_right(CEq* t) {
  if (t == nullptr) return;
  CEq* box = template_slots::slot(t, 0);
  CEq* left = template_slots::slot(t, 1);
  CEq* right = template_slots::slot(t, 2);
  if (box != nullptr && left != nullptr && right != nullptr) eq_fix_fences(t, box, left, right);
}

void CEqnLayout::eq_fix_left(CEq* t) {
  if (t == nullptr) return;
  CEq* box = template_slots::slot(t, 0);
  CEq* fence = template_slots::slot(t, 1);
  if (box != nullptr && fence != nullptr) eq_fix_fences(t, box, fence, nullptr);
}

void CEqnLayout::eq_fix_right(CEq* t) {
  if (t == nullptr) return;
  CEq* box = template_slots::slot(t, 0);
  CEq* fence = template_slots::slot(t, 1);
  if (box != nullptr && fence != nullptr) eq_fix_fences(t, box, nullptr, fence);
}

void CEqnLayout::eq_fix_mid(CEq* t) {
  if (t == nullptr) return;
  CEq* left = template_slots::slot(t, 0);
  CEq* right = template_slots::slot(t, 1);
  CEq* bar = template_slots::slot(t, 2);
  if (left == nullptr || right == nullptr || bar == nullptr) return;

  const template_rules::Lengths len(doc, t);
  for (CEq* c = t->m_child; c != nullptr; c = c->m_next) c->m_size = t->m_size;
  const SInt32 gap = len(Sp::kLineFenceGap);
  const SInt32 pen = fence_pen(doc, bar, len);

  // The bar is as tall as the taller box (by ink); the right one on a tie.
  // The sizer may re-centre that box's baseline for some alignments; the
  // box keeps its own, which a later pass that leaves the box alone could
  // not restore.
  CEq* taller = frame_height(left) > frame_height(right) ? left : right;
  const SInt32 own_baseline = taller->m_baseline;
  switch (bar->m_subtype) {
    case EQVARIABLE_VERTICAL_TRIPLE_LINE: eq_size_vertical_triple_line(bar, taller, Sp::kFenceLineThickness); break;
    case EQVARIABLE_VERTICAL_DOUBLE_LINE: eq_size_vertical_double_line(bar, taller, Sp::kFenceLineThickness); break;
    case EQVARIABLE_LINE: eq_size_vertical_line(bar, taller, Sp::kFenceLineThickness); break;
    default: break;
  }
  taller->m_baseline = own_baseline;
  bar->m_frame = bar->m_bounds;
  bar->m_value = pen;

  template_slots::move_by(bar, left->m_bounds.right + gap, 0);
  template_slots::move_by(right, bar->m_bounds.right + gap, 0);

  // The boxes share the lower baseline; the bar follows them down when its
  // own baseline is higher.
  const SInt32 x = std::max(left->m_baseline, right->m_baseline), D = bar->m_baseline;
  SInt32 common = D;
  if (x - D >= 1) {
    template_slots::move_by(bar, 0, x - D);
    bar->m_baseline = x;
    common = x;
  }
  for (CEq* box : {left, right}) template_slots::move_by(box, 0, common - (box->m_bounds.top + box->m_baseline));

  fix_frame(t);
  t->m_baseline = bar->m_baseline;
  fix_rect(t);
}
