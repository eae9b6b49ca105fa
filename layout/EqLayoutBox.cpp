// Rows: a box places its children side by side on one baseline, each one
// its advance after the one before it, and the equation template wraps one
// box.
#include <algorithm>
#include <cmath>

#include "layout/CEqnLayout.h"
#include "layout/EqLayoutState.h"

namespace {

// The nearest child at or before n that takes width; the first child when
// none does.
CEq* with_width_at_or_before(CEq* n) {
  while (n->m_prev != nullptr && eq_is_zero_width_type(n->m_type)) n = n->m_prev;
  return n;
}

void move_to(CEq* n, SInt32 left, SInt32 top) {
  HRect& b = n->m_bounds;
  b = HRect{left, top, left + (b.right - b.left), top + (b.bottom - b.top)};
}

}  // namespace

void CEqnLayout::eq_fix_box(CEq* box) {
  if (box != nullptr) fix_row(box, !(box->m_flags & EQFLAG_CALCED));
}

void CEqnLayout::eq_place_row_again(CEq* box) {
  if (box != nullptr && box->m_type == EQTYPE_BOX) fix_row(box, true);
}

void CEqnLayout::fix_row(CEq* box, bool full) {
  if (box->m_child == nullptr) return;
  // The default baseline: the share of the font size above it.
  const float fs = doc.eq_get_font_size(box);
  const float base = (100.0f - doc.spacing(Sp::kEmDescentShare).value()) / 100.0f * doc.eq_get_view_size(fs);
  StGlyphMetrics::font_info(doc, box);
  const bool bearings = doc.spacing(Sp::kUseGlyphBearings).value() == 1.0f;

  CEq* first = box->m_child;
  // A row laid out from its start begins at the first letter's left bearing.
  auto row_start = [&]() -> SInt32 {
    if (bearings && first->m_type == EQTYPE_CHAR && first->m_char_info.m_lsb > 0) return first->m_char_info.m_lsb;
    return 0;
  };

  CEq* f = first;
  if (!full) {
    CEq* s = relayout_from(box);
    // The children before f keep their places: f is the last one before the
    // change whose advance cannot depend on it. An advance depends on the
    // next child with width and on whether that one ends the row (a sign at
    // the end of a script row is spaced as an ordinary character), so f
    // stands two children with width before the change.
    f = s->m_prev != nullptr ? s->m_prev : s;
    while (f->m_next != nullptr && layout_state::settled(f) && layout_state::settled(f->m_next)) f = f->m_next;
    f = with_width_at_or_before(f);
    if (f->m_prev != nullptr) f = with_width_at_or_before(f->m_prev);
  }
  SInt32 x = f == first ? row_start() : f->m_bounds.left;
  for (CEq* c = f; c != nullptr; c = c->m_next) {
    move_to(c, x, c->m_bounds.top);
    x += eq_fix_auto_space(c);
  }

  // The baseline: the default one, or lower for a child that reaches higher.
  SInt32 m = SInt32(base);
  for (CEq* c = first; c != nullptr; c = c->m_next) m = std::max(m, c->m_baseline);
  SInt32 h = 0;
  for (CEq* c = first; c != nullptr; c = c->m_next) {
    move_to(c, c->m_bounds.left, m - c->m_baseline);
    h = std::max(h, c->m_bounds.bottom);
  }

  // Everything the pass laid out in this row is now settled.
  for (CEq* c = first; c != nullptr; c = c->m_next) {
    if (!layout_state::clean(c)) settle(c);
  }
  // Laid out, but still marked when it was: the row that holds the box has
  // yet to place it, and takes a child without the mark for one it need not
  // move. That row's clean-up (or the end of the pass) clears the mark.
  box->m_flags = (box->m_flags & ~EQFLAG_ADDED) | EQFLAG_CALCED;
  box->m_relayout_start = nullptr;
  box->m_bounds = HRect{0, 0, std::max<SInt32>(0, x), h};
  box->m_baseline = m;
  fix_rect(box);
}

void CEqnLayout::eq_fix_equation(CEq* node) {
  if (node == nullptr || node->m_child == nullptr) return;
  eq_refresh_line_metrics(node);
  fix_frame(node);
  node->m_baseline = node->m_child->m_baseline + node->m_bounds.top;
  fix_rect(node);
}
