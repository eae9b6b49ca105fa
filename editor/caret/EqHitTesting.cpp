// What lies under a point of the equation: the deepest box and the caret
// position in it by the one-third rule, or a part (a template's symbol, an
// accent, a matrix rule line). Every search carries the place of the node
// it looks at as a rectangle of its own: the tree is never shifted, so an
// exception cannot leave it shifted.
#include "editor/caret/EqHitTesting.h"

#include <cstdlib>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "platform/base/LException.h"

namespace {

// The edge that stands for "unbounded": the root box, and the lines of a
// root multibox, reach that far right and down.
constexpr SInt32 kUnbounded = 0x7FFFFFFE;

bool is_box_like(const CEq* n) {
  return n->m_type == EQTYPE_BOX || n->m_type == EQTYPE_MULTIBOX || n->m_type == EQTYPE_ROWBOX;
}
bool is_line_holder(const CEq* n) {
  return n != nullptr && (n->m_type == EQTYPE_MULTIBOX || n->m_type == EQTYPE_ROWBOX);
}
// A leaf that may be selected by itself: no children, no box.
bool is_part(const CEq* n) { return n != nullptr && n->m_child == nullptr && !is_box_like(n); }
bool is_nudged(const CEq* n) { return n->m_nudge.h != 0 || n->m_nudge.v != 0; }

HRect moved(HRect r, SInt32 dx, SInt32 dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}
// Edges inclusive.
bool holds(const HRect& r, HPoint p) { return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom; }

// A line of the root multibox: its bounds, as the caller extended them, are
// its area.
bool is_root_line(const CEq* box) {
  const CEq* parent = box->m_parent;
  return parent != nullptr && parent->m_type == EQTYPE_MULTIBOX && parent->m_parent == nullptr;
}

// The caret node by the one-third rule: the caret stands after a child
// from a third of its width on, up to a third into the next child (the
// last child: up to the area's right edge); before the first child up to a
// third into it; nowhere in a gap.
CEq* caret_node_at(const CEq* box, SInt32 left, SInt32 right, SInt32 x) {
  auto third_in = [left](const CEq* c) { return left + c->m_bounds.left + std::abs(c->m_bounds.right - c->m_bounds.left) / 3; };
  if (x <= third_in(box->m_child)) return nullptr;
  for (CEq* c = box->m_child; c != nullptr; c = c->m_next) {
    const SInt32 limit = c->m_next != nullptr ? third_in(c->m_next) : right;
    if (x >= third_in(c) && x <= limit) return c;
  }
  return nullptr;
}

// The first part of a child of box under point: the accents of a character
// run, the rule lines of a matrix (its rows' entries, then its columns'),
// the symbols of any other template.
CEq* part_at(const CEq* box, SInt32 left, SInt32 top, HPoint point) {
  for (CEq* c = box->m_child; c != nullptr; c = c->m_next) {
    const SInt32 dx = left + c->m_bounds.left, dy = top + c->m_bounds.top;
    auto hit = [&](const CEq* candidate) {
      return is_part(candidate) && holds(moved(candidate->m_bounds, dx, dy), point);
    };
    if (c->m_type == EQTYPE_CHAR) {
      for (CEq* a = c->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next)
        if (hit(a)) return a;
    } else if (c->m_type == EQTYPE_TEMPLATE && c->m_subtype == EQTEMP_MATRIX) {
      const CEqMatrixRecord* record = c->FindMatrixInfo();
      if (record == nullptr) continue;
      for (SInt32 i = 0; i < record->m_rows; ++i)
        if (const CEqMatrixRule* rule = record->HRule(i); rule != nullptr && hit(rule->rule())) return rule->rule();
      for (SInt32 i = 0; i < record->m_columns; ++i)
        if (const CEqMatrixRule* rule = record->VRule(i); rule != nullptr && hit(rule->rule())) return rule->rule();
    } else if (c->m_type == EQTYPE_TEMPLATE) {
      for (CEq* symbol = c->m_child; symbol != nullptr; symbol = symbol->m_next)
        if (hit(symbol)) return symbol;
    }
  }
  return nullptr;
}

// Where a line of a multibox (or a cell of a column) is tried, its holder
// standing at place: the gap below it belongs to it, and the lines of the
// root reach right and down without end.
HRect line_place(const CEq* holder, const CEq* line, const HRect& place) {
  HRect at = moved(line->m_bounds, place.left, place.top);
  if (line->m_next != nullptr) at.bottom = place.top + line->m_next->m_bounds.top;
  if (holder->m_parent == nullptr) {
    at.right = kUnbounded;
    if (line->m_next == nullptr) at.bottom = kUnbounded;
  }
  return at;
}

// The search of one subtree for the deepest box under a point.
class FrameSearch {
 public:
  FrameSearch(CEqEdit& edit, HPoint point, unsigned char parts) : edit_(edit), point_(point), parts_(parts) {}

  // Searches n standing at place (equation coordinates). A nudged start
  // node is searched at its nudged place when its nudge is already in place.
  bool Search(CEq* n, const HRect& place, bool nudgeApplied = false) {
    if (n == nullptr || (is_nudged(n) && !nudgeApplied)) return false;
    if (!edbasics::is_box(n) && n->m_child == nullptr) return false;
    if (n->m_parent != nullptr && !holds(place, point_)) return false;
    if (is_line_holder(n)) return SearchLines(n, place);
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next)
      if (Search(c, moved(c->m_bounds, place.left, place.top))) return true;
    if (!edbasics::is_box(n)) return false;
    HRect area = place;
    if (n->m_parent == nullptr) area.right = area.bottom = kUnbounded;
    CEq* node = nullptr;
    if (!ed_get_node_in_box(edit_, node, n, area, point_, parts_)) return false;
    box = n;
    this->node = node;
    return true;
  }

  CEq* box = nullptr;
  CEq* node = nullptr;

 private:
  bool SearchLines(CEq* n, const HRect& place) {
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next)
      if (Search(c, line_place(n, c, place))) return true;
    return false;
  }

  CEqEdit& edit_;
  HPoint point_;
  unsigned char parts_;
};

}  // namespace

bool ed_get_node_in_box(CEqEdit& e, CEq*& node, CEq* box, const HRect& bounds, HPoint point, unsigned char parts) {
  node = nullptr;
  if (!edbasics::is_box(box)) return false;
  HRect area = bounds;
  if (box->m_parent == nullptr)
    area.right = kUnbounded;
  else if (!is_root_line(box))
    area = moved(box->m_frame, bounds.left, bounds.top);
  if (!holds(area, point)) return false;
  if (box->m_child == nullptr) return true;
  node = parts == 0 ? caret_node_at(box, area.left, area.right, point.h) : part_at(box, area.left, area.top, point);
  return true;
}

bool ed_get_node_in_frame(CEqEdit& e, CEq*& box, CEq*& node, CEq* start, HRect origin, HPoint point,
                          unsigned char parts) {
  box = node = nullptr;
  if (start == nullptr) return false;
  FrameSearch search(e, point, parts);
  if (!search.Search(start, moved(start->m_bounds, origin.left, origin.top))) return false;
  box = search.box;
  node = search.node;
  return true;
}

bool ed_get_ascend_node(CEqEdit& e, CEq*& box, CEq*& node, CEq* start, HPoint point) {
  box = node = nullptr;
  auto try_box = [&](CEq* b, const HRect& place) {
    if (!ed_get_node_in_box(e, node, b, place, point, 0)) return false;
    box = b;
    return true;
  };
  for (CEq* n = start; n != nullptr; n = n->m_parent) {
    if (!edbasics::is_box(n)) continue;
    HRect place, frame;
    if (n->m_parent == nullptr) {
      place = n->m_bounds;
      place.right = place.bottom = kUnbounded;
      if (try_box(n, place)) return true;
    } else if (n->m_parent->m_type == EQTYPE_MULTIBOX) {
      CEq* lines = n->m_parent;
      e.eq_get_frame_nudge(lines, place, frame);
      for (CEq* line = lines->m_child; line != nullptr; line = line->m_next)
        if (try_box(line, line_place(lines, line, place))) return true;
    } else {
      e.eq_get_frame_nudge(n, place, frame);
      if (try_box(n, place)) return true;
    }
  }
  node = nullptr;
  return false;
}

bool ed_hit_nudged_node(CEqEdit& e, HPoint point, unsigned char parts, CEq*& box, CEq*& node) {
  box = node = nullptr;
  bool found = false;
  e.m_nudge_list.ForEach([&](CEq* nudged) {
    if (found) return;
    if (nudged == nullptr) throw InternalAssertError("an empty entry in the nudge list");
    // The node at its nudged place, in its parent's nudged place.
    HRect origin, frame;
    if (nudged->m_parent != nullptr) e.eq_get_frame_nudge(nudged->m_parent, origin, frame);
    const SInt32 dx = eq_nudge_to_view(nudged->m_nudge.h, e.m_view_rate);
    const SInt32 dy = eq_nudge_to_view(nudged->m_nudge.v, e.m_view_rate);
    FrameSearch search(e, point, parts);
    if (!search.Search(nudged, moved(nudged->m_bounds, origin.left + dx, origin.top + dy), true)) return;
    box = search.box;
    node = search.node;
    found = true;
  });
  return found;
}
