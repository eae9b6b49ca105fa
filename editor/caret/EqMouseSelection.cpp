// Clicks and drags turned into caret positions and selections: the click
// (with the part rules and the nudged nodes first), double and triple
// clicks, the shift-click, the drag with its auto-scroll, and the rebuilding
// of a selection from its anchor that the Shift-movement keys use too.
#include "editor/caret/EqMouseSelection.h"

#include <algorithm>
#include <cstdlib>

#include "editor/caret/EqHitTesting.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqNodeRuns.h"
#include "foundation/alerts.h"
#include "model/CEqDraw.h"
#include "platform/events/Events.h"

namespace {

// Two lines of one multibox.
bool lines_of_one_multibox(const CEq* a, const CEq* b) {
  return a != nullptr && b != nullptr && a != b && a->m_parent == b->m_parent && edbasics::is_multibox(a->m_parent);
}

// A press on a part selects it when the button comes up within a second,
// the pointer staying within 2 pixels; held longer, or moved, the press
// places the caret (and the drag that follows goes on from there).
constexpr UInt32 kPartHoldTicks = 60;
constexpr SInt16 kPartSlop = 2;
bool released_on_the_spot() {
  Point down;
  GetGlobalMouse(&down);
  const UInt32 start = TickCount();
  while (StillDown()) {
    Point now;
    GetGlobalMouse(&now);
    if (std::abs(now.h - down.h) > kPartSlop || std::abs(now.v - down.v) > kPartSlop) return false;
    if (TickCount() - start > kPartHoldTicks) return false;
  }
  return true;
}

// The auto-scroll step for a pointer beyond one edge of the view: further
// out, faster.
SInt32 scroll_step(SInt32 beyond) {
  if (beyond > 100) return 15;
  if (beyond > 50) return 10;
  return 5;
}
SInt32 auto_scroll(SInt32 at, SInt32 low, SInt32 high) {
  if (at < low) return -scroll_step(low - at);
  if (at > high) return scroll_step(at - high);
  return 0;
}

// After a click: the index fields, the attributes, the caret rectangle
// and the reference x.
void recompute_after_click(CEqEdit& e) {
  e.m_Status |= CEqEdit::kStatusStyleStale;
  e.ed_set_current_index();
  e.ed_set_current_style();
  e.ed_set_caret_pos();
  e.ed_set_ref_caret_pos();
}

// The double and triple clicks' selection: from after `after` to last in
// the caret's box, the anchor at the box's start.
void select_in_caret_box(CEqEdit& e, CEq* after, CEq* last) {
  e.ed_hide_caret();
  e.ed_select(e.m_Caret.box, after, e.m_Caret.box, last);
  e.m_Caret.node = nullptr;
  e.m_Selection.anchorBox = e.m_Caret.box;
  e.m_Selection.anchorNode = nullptr;
  recompute_after_click(e);
  e.ed_show_caret();
}

// The node of `from`'s ancestors (itself included) whose parent is box,
// or a line of the multibox box stands in; null when there is none.
CEq* lift_into(CEq* from, CEq* box) {
  CEq* const lines = box->m_parent != nullptr && edbasics::is_multibox(box->m_parent) ? box->m_parent : nullptr;
  for (CEq* e = from; e != nullptr; e = e->m_parent) {
    if (e->m_parent == box) return e;
    if (lines != nullptr && e->m_parent != nullptr && e->m_parent->m_parent == lines) return e;
  }
  return nullptr;
}

// The drag's step: the selection from the anchor to (box, node); a drag
// back onto the anchor puts the caret back where the click put it.
void drag_selection_to(CEqEdit& e, CEq* box, CEq* node, CEq* clickBox, CEq* clickNode) {
  auto no_selection = [&] {
    if (clickBox != nullptr) e.m_Caret.box = clickBox;
    e.m_Caret.node = clickNode;
    e.m_Selection.active = 0;
  };
  if (box == e.m_Selection.anchorBox &&
      (e.m_Selection.anchorBox->m_child == nullptr || node == e.m_Selection.anchorNode))
    return no_selection();
  CEq* startBox = e.m_Selection.anchorBox;
  CEq* startNode = e.m_Selection.anchorNode;
  if (!lines_of_one_multibox(e.m_Selection.anchorBox, box)) {
    CEq* const from = e.m_Selection.anchorNode != nullptr           ? e.m_Selection.anchorNode
                      : e.m_Selection.anchorBox->m_child != nullptr ? e.m_Selection.anchorBox->m_child
                                                                    : e.m_Selection.anchorBox->m_parent;
    CEq* const lifted = lift_into(from, box);
    if (lifted == nullptr) return;
    startBox = lifted->m_parent;
    startNode = startBox == e.m_Selection.anchorBox && e.m_Selection.anchorNode == nullptr ? nullptr : lifted;
    // A drag that began in the left half of a template takes it from its
    // left edge.
    if (startNode != nullptr) {
      HRect fromRect, liftedRect, frame;
      e.eq_get_rect(from, fromRect, frame);
      e.eq_get_rect(lifted, liftedRect, frame);
      if (fromRect.right < (liftedRect.left + liftedRect.right) / 2) startNode = lifted->m_prev;
    }
  }
  if (startBox == box && startNode == node) return no_selection();
  e.ed_select(startBox, startNode, box, node);
}

}  // namespace

bool ed_do_click(CEqEdit& e, HPoint point) {
  auto fail = [&e] {
    e.m_Selection.anchorBox = e.m_Selection.anchorNode = nullptr;
    e.ed_show_caret();
    return false;
  };
  if (e.m_root == nullptr) return fail();
  e.ed_hide_caret();
  const bool option = edbasics::option_key_down();
  CEq* box = nullptr;
  CEq* node = nullptr;
  // A part is selected by itself; a hit on no part with Option selects
  // the whole box.
  auto select_part_or_box = [&] {
    e.ed_select(box, node, box, node);
    if (node == nullptr) e.m_Selection.start.node = nullptr;
  };
  if (ed_hit_nudged_node(e, point, option ? 1 : 0, box, node)) {
    if (option)
      select_part_or_box();
    else
      e.m_Selection.active = 0;
  } else {
    const HRect& origin = e.m_root->m_bounds;
    const bool found = ed_get_node_in_frame(e, box, node, e.m_root, origin, point, 1);
    const bool onPart = found && node != nullptr;
    if (onPart && released_on_the_spot()) {
      select_part_or_box();
    } else if (option) {
      if (!found) return fail();
      select_part_or_box();
    } else {
      if (!ed_get_node_in_frame(e, box, node, e.m_root, origin, point, 0)) return fail();
      e.m_Selection.active = 0;
    }
  }
  if (box != nullptr) e.m_Caret.box = box;
  e.m_Caret.node = node;
  e.m_Selection.anchorBox = box;
  e.m_Selection.anchorNode = node;
  recompute_after_click(e);
  e.ed_show_caret();
  return true;
}

bool ed_do_dbl_click(CEqEdit& e) {
  if (e.m_Caret.box == nullptr) return false;
  if (e.m_Caret.node == nullptr && e.m_Caret.box->m_child == nullptr) return false;
  // After a click that selected a part the caret node is no child of the
  // caret box: the part stays selected.
  if (e.m_Caret.node != nullptr && e.m_Caret.node->m_parent != e.m_Caret.box) return false;
  CEq* const around = e.m_Caret.node != nullptr ? e.m_Caret.node : e.m_Caret.box->m_child;
  CEq* first = around;
  CEq* last = around;
  while (first->m_prev != nullptr && first->m_prev->m_type == around->m_type) first = first->m_prev;
  while (last->m_next != nullptr && last->m_next->m_type == around->m_type) last = last->m_next;
  select_in_caret_box(e, first->m_prev, last);
  return true;
}

bool ed_do_triple_click(CEqEdit& e) {
  if (e.m_Caret.box == nullptr) return false;
  select_in_caret_box(e, nullptr, edrun::last_child(e.m_Caret.box));
  return true;
}

bool ed_do_shift_click(CEqEdit& e) {
  struct Extending {
    explicit Extending(CEqEdit& e) : e(e) { e.m_Selection.extending = 1; }
    ~Extending() { e.m_Selection.extending = 0; }
    CEqEdit& e;
  } extending(e);
  if (e.m_Selection.active == 0) {
    e.m_Selection.anchorBox = e.m_Caret.box;
    e.m_Selection.anchorNode = e.m_Caret.node;
  }
  ed_do_drag(e);
  return true;
}

// ---- Dragging ----

bool ed_do_drag(CEqEdit& e) {
  if (e.m_draw == nullptr || e.ed_is_single_part_selected()) return false;
  CEq* const clickBox = e.m_Caret.box;
  CEq* const clickNode = e.m_Caret.node;
  Point last{SInt16(-32768), SInt16(-32768)};
  while (WaitMouseUp()) {
    Point at;
    e.m_draw->eq_get_view_mouse(at);
    const HPoint scrolledFrom = e.m_draw->eq_get_scroll_origin();
    const HRect& work = e.m_rect1;
    const SInt32 dx = auto_scroll(at.h, work.left, work.right);
    const SInt32 dy = auto_scroll(at.v, work.top, work.bottom);
    if (dx != 0 || dy != 0) e.m_draw->eq_offset_scroll(dx, dy);
    const HPoint scroll = e.m_draw->eq_get_scroll_origin();
    const bool scrolled = !(scroll == scrolledFrom);
    if (scrolled) e.m_draw->eq_draw_equation(1);
    e.ed_caret();
    const bool moved = at.h != last.h || at.v != last.v;
    last = at;
    if (!moved && !scrolled) continue;
    const HPoint point{std::max<SInt32>(at.h + scroll.h, 0), std::max<SInt32>(at.v + scroll.v, 0)};
    e.ed_hide_caret();
    CEq* box = nullptr;
    CEq* node = nullptr;
    if (ed_get_ascend_node(e, box, node, e.m_Selection.anchorBox, point))
      drag_selection_to(e, box, node, clickBox, clickNode);
    e.ed_set_current_index();
    e.ed_set_current_style();
    e.ed_set_caret_pos();
    e.ed_set_ref_caret_pos();
    e.ed_show_caret();
  }
  if (e.m_Selection.active == 1 && !e.ed_is_single_part_selected()) {
    CEq* endBox = e.m_Selection.end.box;
    if (edbasics::is_multibox(endBox)) endBox = edrun::last_child(endBox);
    if (endBox != nullptr) e.m_Caret.box = endBox;
    e.m_Caret.node =
        edbasics::is_multibox(e.m_Selection.end.box) ? edrun::last_child(e.m_Caret.box) : e.m_Selection.end.node;
  }
  recompute_after_click(e);
  // The colour new nodes take is the editor's; the box keeps its own.
  e.m_current_color = e.m_Style.color;
  return true;
}

// ---- The selection from the anchor ----

void ed_set_blocking(CEqEdit& e) {
  CEq* const anchor = e.m_Selection.anchorBox;
  CEq* const box = e.m_Caret.box;
  auto no_selection = [&e] {
    e.leave_selected_part();
    e.m_Selection.anchorBox = e.m_Selection.anchorNode = nullptr;
    e.m_Selection.extending = 0;
    e.m_Selection.active = 0;
  };
  if (anchor != nullptr && anchor == box && box->m_child == nullptr) return no_selection();
  if (anchor == nullptr || box == nullptr) return;
  CEq* startBox = anchor;
  CEq* startNode = e.m_Selection.anchorNode;
  if (!lines_of_one_multibox(anchor, box)) {
    CEq* const from = e.m_Selection.anchorNode != nullptr ? e.m_Selection.anchorNode
                      : anchor->m_child != nullptr        ? anchor->m_child
                                                          : anchor->m_parent;
    CEq* const lifted = lift_into(from, box);
    if (lifted == nullptr) return;  // the anchor lies outside: the selection stays
    startBox = lifted->m_parent;
    startNode = startBox == anchor ? e.m_Selection.anchorNode : lifted;
  }
  if (startBox == box && startNode == e.m_Caret.node) return no_selection();
  e.ed_select(startBox, startNode, box, e.m_Caret.node);
  // A whole multibox is one shape whichever end names it: both do.
  for (CEq* whole : {e.m_Selection.start.box, e.m_Selection.end.box}) {
    if (!edbasics::is_multibox(whole)) continue;
    e.ed_select(whole, nullptr, whole, nullptr);
    break;
  }
}
