/*
 * Takes the active selection out of the equation tree and can later put the very same nodes back.
 * Do sorts the selection's ends into document order and passes them to one of three removals: a
 * whole multibox, a run inside one box, or a range across lines. The kind and pointers recorded
 * there are what UnDo, ReDo, HoldsColor and the destructor go by. m_State tells which nodes are
 * out of the tree and so belong to the action. Do needs a new action, UnDo a done one and ReDo an
 * undone one; otherwise they return 0.
 */
#include "editor/typing/CAction_BlockDelete.h"

#include <utility>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqColorUse.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqNodeRuns.h"
#include "model/CEqDraw.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "platform/draw/Quickdraw.h"

CAction_BlockDelete::CAction_BlockDelete(CEqEdit* edit) : CAction(edit, ACTION_BLOCK_DELETE, 1) {}

CAction_BlockDelete::~CAction_BlockDelete() { free_held(); }

// What free_held would free, asked instead of freed.
bool CAction_BlockDelete::HoldsColor(UInt32 uid) const {
  // After an undo the removed nodes are back in the tree, so the box that had replaced a whole
  // multibox is the one thing still held.
  if (m_State == kUndone) return m_Kind == kMultibox && ed_color_held_by(uid, m_Box);
  if (m_State != kDone) return false;
  switch (m_Kind) {
    case kRun:
    case kContent: return ed_color_used_in(uid, m_RunFirst);
    case kMultibox: return ed_color_held_by(uid, m_Multibox);
    case kAcrossLines:
    case kLinesToOne:
      // m_RunLast names the end of the lower line's removed head, so chain_start walks back to the
      // node where that chain begins.
      return ed_color_used_in(uid, m_FirstLine) || ed_color_used_in(uid, m_RunFirst) ||
             ed_color_used_in(uid, edrun::chain_start(m_RunLast)) ||
             (m_Kind == kLinesToOne && ed_color_held_by(uid, m_Multibox));
    default: return false;
  }
}

// The branches here must match HoldsColor and the removals: freeing a chain that is linked into
// the tree would leave the tree pointing at dead nodes.
void CAction_BlockDelete::free_held() {
  if (m_State == kUndone) {
    if (m_Kind == kMultibox) eq_dispose_all(m_Box);
    return;
  }
  if (m_State != kDone) return;
  switch (m_Kind) {
    case kRun:
    case kContent:
      edrun::free_chain(m_RunFirst);
      break;
    case kMultibox:
      eq_dispose_all(m_Multibox);
      break;
    case kAcrossLines:
    case kLinesToOne:
      // Three separate chains: the lines taken out, the upper line's tail and the lower line's
      // head. What was left of the lower line now lives in the upper line, so freeing the lines
      // does not touch it.
      edrun::free_chain(m_FirstLine);
      edrun::free_chain(m_RunFirst);
      edrun::free_chain(edrun::chain_start(m_RunLast));
      // Emptied of its only line, which stands in its place.
      if (m_Kind == kLinesToOne) eq_dispose_all(m_Multibox);
      break;
    default:
      break;
  }
}

// ---- Do ----

UInt8 CAction_BlockDelete::Do() {
  CEqEdit& e = *m_Edit;
  if (e.m_Selection.active == 0 || m_State != kNew) return 0;
  if (e.ed_is_single_part_selected()) {
    SysBeep(1);
    return 0;
  }
  // A click must not find the deleted selection's area to drag from.
  if (e.m_draw != nullptr) e.m_draw->ForgetSelectionRegion();
  if (!take_selection()) return 0;
  // The highlight goes with the redraw of everything; a region kept would
  // be inverted back onto the new picture.
  if (e.m_draw != nullptr && e.m_OnScreen.blockRgn != nullptr) SetEmptyRgn(e.m_OnScreen.blockRgn);
  e.ed_place_caret(m_Box, m_Node);
  finish();
  m_State = kDone;
  return 1;
}

bool CAction_BlockDelete::take_selection() {
  CEqEdit& e = *m_Edit;
  CEq* startBox = e.m_Selection.start.box;
  CEq* endBox = e.m_Selection.end.box;
  CEq* startNode = e.m_Selection.start.node;
  CEq* endNode = e.m_Selection.end.node;
  if (startBox == nullptr || endBox == nullptr) return false;
  // A whole multibox is named by either end of the selection.
  if (edbasics::is_multibox(startBox) || edbasics::is_multibox(endBox))
    return remove_whole_multibox(edbasics::is_multibox(startBox) ? startBox : endBox);
  // A null node stands for the start of its box. A node that is not a direct child of its box
  // would make the position comparisons below meaningless.
  if ((startNode != nullptr && startNode->m_parent != startBox) || (endNode != nullptr && endNode->m_parent != endBox))
    return false;
  // A drag upwards or to the left gives the ends in reverse. Swapped boxes must take their nodes
  // along; within one box the nodes alone are compared, so ends at positions 5 and 2 become 2 and
  // 5.
  const bool boxesReversed = startBox != endBox && edbasics::position(endBox) < edbasics::position(startBox);
  if (boxesReversed) std::swap(startBox, endBox);
  if (boxesReversed || (startBox == endBox && edbasics::position(endNode) < edbasics::position(startNode)))
    std::swap(startNode, endNode);
  // The sorted ends are written back here, so the selection stays sorted even if the removal then
  // finds nothing to take.
  e.m_Selection.start.box = startBox;
  e.m_Selection.end.box = endBox;
  e.m_Selection.start.node = startNode;
  e.m_Selection.end.node = endNode;
  if (startBox == endBox) return remove_in_box(startBox, startNode, endNode);
  if (startBox->m_parent != endBox->m_parent || !edbasics::is_multibox(startBox->m_parent)) return false;
  return remove_across_lines(startBox, startNode, endBox, endNode);
}

// The new box copies its look from the multibox's first line. Both refusals come before the
// replacement, so a false result leaves the tree as it was.
bool CAction_BlockDelete::remove_whole_multibox(CEq* multibox) {
  CEqEdit& e = *m_Edit;
  CEq* line = multibox->m_child;
  if (line == nullptr || line->m_type != EQTYPE_BOX) return false;
  CEq* box = eq_create_node(EQBOX(line->m_subtype));
  if (box == nullptr) return false;
  box->m_size = line->m_size;
  box->m_style = line->m_style;
  box->m_flags = line->m_flags;
  box->CopyParamFrom(*line);
  box->m_color = line->m_color;
  box->m_back_color = line->m_back_color;
  edrun::replace(e, multibox, box);
  m_Kind = kMultibox;
  m_Box = box;
  m_Node = nullptr;
  m_Multibox = multibox;
  // These are the ends as the selection had them: this path is taken before they are sorted.
  m_SelStartBox = e.m_Selection.start.box;
  m_SelEndBox = e.m_Selection.end.box;
  m_SelStartNode = e.m_Selection.start.node;
  m_SelEndNode = e.m_Selection.end.node;
  return true;
}

// start and end in document order; both null: the whole content.
bool CAction_BlockDelete::remove_in_box(CEq* box, CEq* start, CEq* end) {
  if (box->m_child == nullptr) return false;
  // The start node lies before the run and the end node is its last member: in A B C D, start A
  // and end C remove B and C. With just one end set, the run goes from the first child to that
  // end. Equal ends put first behind last, or make it null, and are refused below.
  CEq* first = start != nullptr && end != nullptr ? start->m_next : box->m_child;
  CEq* last = end != nullptr ? end : start != nullptr ? start : edrun::last_child(box);
  if (first == nullptr || edbasics::position(first) > edbasics::position(last)) return false;
  m_Kind = start == nullptr && end == nullptr ? kContent : kRun;
  m_Box = box;
  // Read while the run is still linked; UnDo puts the run back after this node, or at the box's
  // start when it is null.
  m_Node = first->m_prev;
  m_RunFirst = first;
  m_RunLast = last;
  m_SelStartBox = m_SelEndBox = box;
  m_SelStartNode = start;
  m_SelEndNode = end;
  edrun::cut(first, last);
  return true;
}

bool CAction_BlockDelete::remove_across_lines(CEq* upper, CEq* upperEdge, CEq* lower, CEq* lowerEdge) {
  CEqEdit& e = *m_Edit;
  // A selection that starts at the end of a line begins with the next line;
  // one that ends at the start of a line ends with the line before.
  CEq* u = upper;
  CEq* ue = upperEdge;
  CEq* l = lower;
  CEq* le = lowerEdge;
  // With lines "ab" and "cd", a selection from after b to after c moves its start to the head of
  // the second line. Just c is then removed, and the line break stays.
  if (!m_ExactEdges && ue == edrun::last_child(u) && u->m_next != nullptr) {
    u = u->m_next;
    ue = nullptr;
  }
  if (!m_ExactEdges && le == nullptr && l->m_prev != nullptr) {
    l = l->m_prev;
    le = edrun::last_child(l);
  }
  // When that leaves nothing (the edges cross, or meet in one line), the
  // selection is line breaks alone: the lines are joined instead.
  if (edbasics::position(u) > edbasics::position(l) || (u == l && ue == le)) {
    u = upper;
    ue = upperEdge;
    l = lower;
    le = lowerEdge;
  }
  e.m_Selection.start.box = u;
  e.m_Selection.end.box = l;
  e.m_Selection.start.node = ue;
  e.m_Selection.end.node = le;
  if (u == l) return remove_in_box(u, ue, le);
  m_Multibox = u->m_parent;
  m_Box = u;
  m_Node = ue;
  m_RunFirst = ue != nullptr ? ue->m_next : u->m_child;
  m_FirstLine = u->m_next;
  m_LastLine = l;
  m_SelStartBox = u;
  m_SelEndBox = l;
  m_SelStartNode = ue;
  m_SelEndNode = le;
  join_lines(le);
  return true;
}

// The upper line loses its tail and the lower line its head; what is left
// of the lower line follows the upper line's edge, and the lines after the
// upper one down to the lower one leave the multibox.
void CAction_BlockDelete::join_lines(CEq* lowerEdge) {
  CEqEdit& e = *m_Edit;
  CEq* upper = m_Box;
  CEq* lower = m_LastLine;
  // The tail must go before the lower line's rest arrives, or last_child would find a node of the
  // lower line. Joining "ab|cd" and "ef|gh" gives "abgh", with c to d and e to f held apart.
  if (m_RunFirst != nullptr) edrun::cut(m_RunFirst, edrun::last_child(upper));
  m_RunLast = lowerEdge;
  if (lowerEdge != nullptr) edrun::cut(lower->m_child, lowerEdge);
  edrun::move_children_after(lower, nullptr, upper);
  edrun::cut(m_FirstLine, m_LastLine);
  // The upper line is now alone, so it leaves the multibox and takes its place in the tree.
  if (upper->m_prev == nullptr && upper->m_next == nullptr) {
    edrun::cut(upper, upper);
    edrun::replace(e, m_Multibox, upper);
    m_Kind = kLinesToOne;
  } else {
    m_Kind = kAcrossLines;
  }
}

void CAction_BlockDelete::split_lines() {
  CEqEdit& e = *m_Edit;
  CEq* upper = m_Box;
  CEq* lower = m_LastLine;
  if (m_Kind == kLinesToOne) {
    // The multibox returns while the upper line still marks the place; only then does that line
    // become its child again.
    edrun::replace(e, upper, m_Multibox);
    edrun::link_after(m_Multibox, nullptr, upper, upper);
  }
  // What follows m_Node is now the lower line's rest. It has to move out before the upper tail is
  // linked in at the same spot, or the tail would go with it.
  edrun::move_children_after(upper, m_Node, lower);
  if (m_RunLast != nullptr) edrun::link_after(lower, nullptr, edrun::chain_start(m_RunLast), m_RunLast);
  if (m_RunFirst != nullptr) edrun::link_after(upper, m_Node, m_RunFirst, edrun::chain_end(m_RunFirst));
  edrun::link_after(m_Multibox, upper, m_FirstLine, m_LastLine);
}

// ---- UnDo, ReDo ----

UInt8 CAction_BlockDelete::UnDo() {
  if (m_State != kDone) return 0;
  CEqEdit& e = *m_Edit;
  switch (m_Kind) {
    case kRun:
    case kContent:
      edrun::link_after(m_Box, m_Node, m_RunFirst, m_RunLast);
      break;
    case kMultibox:
      edrun::replace(e, m_Box, m_Multibox);
      break;
    case kAcrossLines:
    case kLinesToOne:
      split_lines();
      break;
    default:
      return 0;
  }
  e.ed_select(m_SelStartBox, m_SelStartNode, m_SelEndBox, m_SelEndNode);
  e.m_Caret.box = m_SelStartBox;
  e.m_Caret.node = m_SelStartNode;
  finish();
  m_State = kUndone;
  return 1;
}

UInt8 CAction_BlockDelete::ReDo() {
  if (m_State != kUndone) return 0;
  CEqEdit& e = *m_Edit;
  switch (m_Kind) {
    case kRun:
    case kContent:
      edrun::cut(m_RunFirst, m_RunLast);
      break;
    case kMultibox:
      edrun::replace(e, m_Multibox, m_Box);
      break;
    case kAcrossLines:
    case kLinesToOne:
      // join_lines stored its edge in m_RunLast, so passing that back repeats the same cut and
      // sets the same kind again.
      join_lines(m_RunLast);
      break;
    default:
      return 0;
  }
  e.ed_place_caret(m_Box, m_Node);
  finish();
  m_State = kDone;
  return 1;
}

void CAction_BlockDelete::finish() {
  // For a run inside one box m_LastLine and m_Multibox are still null, so the list can hold null
  // entries.
  m_Edit->ed_finish_change(
      {m_Box, m_Box->m_parent, m_LastLine, m_Multibox, m_Multibox != nullptr ? m_Multibox->m_parent : nullptr});
}
