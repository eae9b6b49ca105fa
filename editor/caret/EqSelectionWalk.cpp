/*
 * Turns the editor's selection into a SelectionShape and walks the nodes that shape covers.
 * ed_selection_shape does all the interpretation: it tests for a single part, then a whole
 * multibox, then one box, then two lines, and answers kNone when the ends do not fit. The walkers
 * only follow m_child and m_next from the nodes the shape names, so a shape holds good only until
 * those links change. For a whole box, ed_for_each_selected_node goes through the contents, while
 * ed_for_each_selected_top hands over the box itself.
 */
#include "editor/caret/EqSelectionWalk.h"

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqNodeRuns.h"

#include <utility>

namespace {

// An edge node is null or a child of its box.
bool fits(const CEq* box, const CEq* edge) { return edge == nullptr || edrun::is_child(box, edge); }

// An edge is the node a selection end stands after; null means before the first child. With
// children x, y, z and the edges z and x, the swap puts x first and the run is y to z. A null edge
// has to sort before every child, since the later edge becomes the last node of the run.
SelectionShape run_shape(CEq* box, CEq* a, CEq* b) {
  SelectionShape s;
  if (!fits(box, a) || !fits(box, b)) return s;
  if (a == nullptr && b == nullptr) {
    s.kind = SelectionShape::kWholeBox;
    s.box = box;
    return s;
  }
  // From after the earlier edge to the later one; equal edges hold nothing.
  if (edbasics::position(a) > edbasics::position(b)) std::swap(a, b);
  if (a == b) return s;
  s.kind = SelectionShape::kRun;
  s.box = box;
  s.first = a != nullptr ? a->m_next : box->m_child;
  s.last = b;
  return s;
}

// The ends may come in either order. When the upper edge is the last node of its line, first is
// null; when the lower edge is null, last is null. The shape is still kLines, as the range spans
// the break between the lines.
SelectionShape lines_shape(CEq* start, CEq* startNode, CEq* end, CEq* endNode) {
  SelectionShape s;
  CEq* const multibox = start->m_parent;
  if (!edbasics::is_multibox(multibox) || end->m_parent != multibox) return s;
  if (!fits(start, startNode) || !fits(end, endNode)) return s;
  const bool inOrder = edbasics::position(start) < edbasics::position(end);
  s.kind = SelectionShape::kLines;
  s.box = multibox;
  s.upper = inOrder ? start : end;
  s.lower = inOrder ? end : start;
  CEq* const upperEdge = inOrder ? startNode : endNode;
  s.first = upperEdge != nullptr ? upperEdge->m_next : s.upper->m_child;
  s.last = inOrder ? endNode : startNode;
  return s;
}

// The next link is read after visit returns, so visit must not unlink or free the node it gets. If
// last does not follow first, the walk goes on to the end of the chain.
void visit_from_to(CEq* first, CEq* last, const std::function<void(CEq*)>& visit) {
  if (first == nullptr || last == nullptr) return;
  for (CEq* n = first; n != nullptr; n = n->m_next) {
    visit(n);
    if (n == last) return;
  }
}

void visit_all(CEq* box, const std::function<void(CEq*)>& visit) {
  for (CEq* n = box->m_child; n != nullptr; n = n->m_next) visit(n);
}

}  // namespace

SelectionShape ed_selection_shape(const CEqEdit& edit) {
  SelectionShape s;
  if (edit.m_Selection.active == 0) return s;
  if (edit.ed_is_single_part_selected()) {
    s.kind = SelectionShape::kPart;
    s.box = edit.m_Caret.node->m_parent;
    s.first = s.last = edit.m_Caret.node;
    return s;
  }
  CEq* const start = edit.m_Selection.start.box;
  CEq* const end = edit.m_Selection.end.box;
  if (start == nullptr || end == nullptr) return s;
  // A whole multibox is named by either end: selecting and moving leave it
  // at one end or the other.
  if (edbasics::is_multibox(start) || edbasics::is_multibox(end)) {
    s.kind = SelectionShape::kWholeBox;
    s.box = edbasics::is_multibox(start) ? start : end;
    return s;
  }
  if (start == end) return run_shape(start, edit.m_Selection.start.node, edit.m_Selection.end.node);
  return lines_shape(start, edit.m_Selection.start.node, end, edit.m_Selection.end.node);
}

void ed_for_each_node_of(const SelectionShape& s, const std::function<void(CEq*)>& visit) {
  switch (s.kind) {
    case SelectionShape::kPart: visit(s.first); break;
    case SelectionShape::kWholeBox:
      if (edbasics::is_multibox(s.box)) {
        for (CEq* line = s.box->m_child; line != nullptr; line = line->m_next) visit_all(line, visit);
      } else {
        visit_all(s.box, visit);
      }
      break;
    case SelectionShape::kRun: visit_from_to(s.first, s.last, visit); break;
    case SelectionShape::kLines:
      // For the lines ab, cd, ef with edges after a and after e, this visits b, then c and d, then
      // e.
      visit_from_to(s.first, edrun::last_child(s.upper), visit);
      for (CEq* line = s.upper->m_next; line != nullptr && line != s.lower; line = line->m_next) visit_all(line, visit);
      visit_from_to(s.lower->m_child, s.last, visit);
      break;
    case SelectionShape::kNone: break;
  }
}

void ed_for_each_selected_node(const CEqEdit& edit, const std::function<void(CEq*)>& visit) {
  ed_for_each_node_of(ed_selection_shape(edit), visit);
}

// For a kLines shape only: upper and lower are dereferenced without a look at the kind.
void ed_for_each_line_piece(const SelectionShape& s, const std::function<void(CEq*)>& visit) {
  visit_from_to(s.first, edrun::last_child(s.upper), visit);
  for (CEq* line = s.upper->m_next; line != nullptr && line != s.lower; line = line->m_next) visit(line);
  visit_from_to(s.lower->m_child, s.last, visit);
}

void ed_for_each_selected_top(const CEqEdit& edit, const std::function<void(CEq*)>& visit) {
  const SelectionShape s = ed_selection_shape(edit);
  switch (s.kind) {
    case SelectionShape::kPart: visit(s.first); break;
    case SelectionShape::kWholeBox: visit(s.box); break;
    case SelectionShape::kRun: visit_from_to(s.first, s.last, visit); break;
    case SelectionShape::kLines: ed_for_each_line_piece(s, visit); break;
    case SelectionShape::kNone: break;
  }
}
