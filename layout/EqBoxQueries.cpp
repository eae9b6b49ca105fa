// Queries over the node tree shared by the template layouts, the editor and
// the view: where the caret lands entering a run, the ends of a run, the
// enclosing template, the lowest baseline of a size class and the size class
// of a fraction line.
#include <algorithm>

#include "layout/CEqnLayout.h"
#include "model/EqServices.h"

namespace {

bool is_box_like(const CEq* n) {
  return n->m_type == EQTYPE_BOX || n->m_type == EQTYPE_MULTIBOX || n->m_type == EQTYPE_ROWBOX;
}

// The templates whose second box comes first for the caret when the
// cursor-move option is on.
bool swaps_boxes(const CEq* box) {
  const CEq* t = box->m_parent;
  if (t == nullptr || t->m_type != EQTYPE_TEMPLATE) return false;
  switch (t->m_subtype) {
    case EQTEMP_VERTICAL_FRACTION:
    case EQTEMP_SCRIPT_VERTICAL_FRACTION:
    case EQTEMP_LONGARROW_UNDER_OVER:
    case EQTEMP_BUILDREL:
    case EQTEMP_RDIVISION_QUOTIENT: return true;
    default: return false;
  }
}

}  // namespace

CEq* CEqnLayout::eq_get_first_box(CEq* first) {
  CEq* n = first;
  while (n != nullptr && n->m_type != EQTYPE_BOX)
    n = (n->m_type == EQTYPE_MULTIBOX || n->m_type == EQTYPE_ROWBOX) ? n->m_child : n->m_next;
  if (n == nullptr || eq_settings().cursorMove != 1 || !swaps_boxes(n)) return n;
  return n->m_next != nullptr && n->m_next->m_type == EQTYPE_BOX ? n->m_next : n;
}

CEq* CEqnLayout::eq_get_end_box(CEq* first) {
  CEq* run = first;
  for (;;) {
    CEq* last = nullptr;
    for (CEq* n = run; n != nullptr; n = n->m_next)
      if (is_box_like(n)) last = n;
    if (last == nullptr) return nullptr;
    if (last->m_type != EQTYPE_BOX) {
      run = last->m_child;
      continue;
    }
    if (eq_settings().cursorMove != 1 || !swaps_boxes(last)) return last;
    return last->m_prev != nullptr && last->m_prev->m_type == EQTYPE_BOX ? last->m_prev : last;
  }
}

CEq* CEqnLayout::eq_get_begin_node(CEq* node) {
  if (node == nullptr) return nullptr;
  if (node->m_parent != nullptr) return node->m_parent->m_child;
  while (node->m_prev != nullptr) node = node->m_prev;
  return node;
}

CEq* CEqnLayout::eq_get_end_node(CEq* node) {
  if (node == nullptr) return nullptr;
  if (node->m_parent != nullptr) {
    const CEqArray& children = node->m_parent->m_array;
    return children.GetCount() == 0 ? nullptr : *children.Element(children.GetCount() - 1);
  }
  while (node->m_next != nullptr) node = node->m_next;
  return node;
}

CEq* CEqnLayout::eq_get_template(CEq* node) {
  for (CEq* n = node; n != nullptr; n = n->m_parent)
    if (n->m_type == EQTYPE_TEMPLATE) return n;
  return nullptr;
}

SInt32 CEqnLayout::eq_get_bottom_baseline(CEq* run, EQSIZE size) {
  SInt32 lowest = 0;
  for (CEq* n = run; n != nullptr; n = n->m_next) {
    if (n->m_type == EQTYPE_BOX && n->m_size == size) lowest = std::max(lowest, n->m_bounds.top + n->m_baseline);
    switch (n->m_type) {
      case EQTYPE_BOX:
      case EQTYPE_MULTIBOX:
      case EQTYPE_ROWBOX:
      case EQTYPE_TEMPLATE:
      case EQTYPE_LARGEOP:
        lowest = std::max(lowest, n->m_bounds.top + eq_get_bottom_baseline(n->m_child, size));
        break;
      default: break;
    }
  }
  return lowest;
}

Sp CEqnLayout::eq_size_line(CEq* node) {
  constexpr Sp kThin = Sp::kNestedFractionLineThickness, kNormal = Sp::kFractionLineThickness;
  if (node == nullptr || node->m_parent == nullptr) return kNormal;
  if (node->m_type == EQTYPE_TEMPLATE &&
      (node->m_subtype == EQTEMP_SCRIPT_VERTICAL_FRACTION || node->m_subtype == EQTEMP_SCRIPT_DIAGONAL_FRACTION))
    return kThin;
  const CEq* grand = node->m_parent->m_parent;
  if (grand != nullptr && grand->m_type == EQTYPE_TEMPLATE &&
      (grand->m_subtype == EQTEMP_VERTICAL_FRACTION || grand->m_subtype == EQTEMP_DIAGONAL_FRACTION ||
       grand->m_subtype == EQTEMP_SLASH_FRACTION))
    return kThin;
  if (node->m_array.GetCount() > 0) {
    const CEq* slot = *node->m_array.Element(0);
    if ((slot->m_type == EQTYPE_BOX || slot->m_type == EQTYPE_MULTIBOX) &&
        (slot->m_size == EQSIZE_SUBSCRIPT || slot->m_size == EQSIZE_SUBSUBSCRIPT ||
         slot->m_size == EQSIZE_SUBSUBSUBSCRIPT))
      return kThin;
  }
  return kNormal;
}

namespace {

enum class Edge : UInt8 { kTop, kBottom };

// The bar or arrow templates that stack on a box from one edge, and how to
// compare lines on that edge: `outer(a, b)` is true when a lies further out.
struct StackingEdge {
  Edge edge;
  SInt32 kinds[2];
  bool outer(SInt32 a, SInt32 b) const { return edge == Edge::kTop ? a < b : a > b; }
  SInt32 ink(const CEq* n) const {
    return n->m_bounds.top + (edge == Edge::kTop ? n->m_frame.top : n->m_frame.bottom);
  }
  bool stacks(const CEq* n) const {
    return n->m_type == EQTYPE_TEMPLATE && (n->m_subtype == kinds[0] || n->m_subtype == kinds[1]);
  }
};

constexpr StackingEdge kOverEdge{Edge::kTop, {EQTEMP_OVERARROW, EQTEMP_OVER}};
constexpr StackingEdge kUnderEdge{Edge::kBottom, {EQTEMP_UNDERARROW, EQTEMP_UNDER}};

// True when the box's outermost ink on the edge belongs to a stacking
// template; y is the outermost stacking line (the decoration's baseline).
bool bar_or_arrow_inside(const CEq* box, const StackingEdge& e, SInt32& y) {
  if (box == nullptr || box->m_type != EQTYPE_BOX || box->m_child == nullptr) return false;
  const SInt32 none = e.edge == Edge::kTop ? 99999 : -99999;
  SInt32 stacked_ink = none, other_ink = none, line = none;
  for (const CEq* c = box->m_child; c != nullptr; c = c->m_next) {
    const CEq* decoration = e.stacks(c) && c->m_child != nullptr ? c->m_child->m_next : nullptr;
    if (decoration == nullptr) {
      if (e.outer(e.ink(c), other_ink)) other_ink = e.ink(c);
      continue;
    }
    if (e.outer(e.ink(c), stacked_ink)) stacked_ink = e.ink(c);
    const SInt32 l = c->m_bounds.top + decoration->m_bounds.top + decoration->m_baseline;
    if (e.outer(l, line)) line = l;
  }
  if (stacked_ink == none || e.outer(other_ink, stacked_ink)) return false;
  y = line;
  return true;
}

}  // namespace

bool CEqnLayout::is_over_bar_or_arrow_inside(CEq* box, SInt32& y) { return bar_or_arrow_inside(box, kOverEdge, y); }

bool CEqnLayout::is_under_bar_or_arrow_inside(CEq* box, SInt32& y) {
  return bar_or_arrow_inside(box, kUnderEdge, y);
}
