/*
 * Carries out a press of a delete key, forward or backward, as an undoable action. Do chooses by
 * the node target finds at the caret: with none it joins two lines, with accents it takes one off,
 * a template is selected or released, and other nodes are cut into a run that later calls of Do
 * extend. An active selection goes to m_BlockDelete instead, and undo, redo and ownership then
 * follow that object. m_Box, m_Node and m_Aux change meaning with the kind, so a change to one
 * kind must be carried through restore, ReDo, HoldsColor and the destructor.
 */
#include "editor/typing/CAction_Delete.h"

#include <new>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqColorUse.h"
#include "editor/core/EqNodeRuns.h"
#include "model/EqTree.h"

namespace {

// The type test comes first, so accent info is asked of character nodes alone.
bool has_accents(const CEq* node) { return node->m_type == EQTYPE_CHAR && node->GetAccentInfo()->first != nullptr; }

// This range test relies on the accent subtypes being numbered in one block between these two
// values.
bool is_accent_template(const CEq* node) {
  return node->m_type == EQTYPE_TEMPLATE && node->m_subtype >= EQTEMP_LEFT_ACCENT &&
         node->m_subtype <= EQTEMP_RIGHT_ACCENT;
}

// An accent template with nodes under its accent, which Backspace
// releases; one over an empty box (or over lines) is selected like any
// other template.
bool is_releasable(const CEq* node) {
  const CEq* accented = node->m_child;
  return is_accent_template(node) && accented != nullptr && accented->m_type == EQTYPE_BOX &&
         accented->m_child != nullptr;
}

bool is_line(const CEq* box) {
  return box != nullptr && box->m_type == EQTYPE_BOX && box->m_parent != nullptr &&
         box->m_parent->m_type == EQTYPE_MULTIBOX;
}

// Attaches an accent again at its own position, as the newest.
void attach_accent(CEq* character, CEq* accent) {
  // Indexed by the accent's subtype, so the order is fixed: 0 left, 1 right, 2 upper, 3 lower, 4
  // through. Other subtypes attach nothing.
  static void (*const kAttach[])(CEq*, CEq*) = {eq_set_left_accent, eq_set_right_accent, eq_set_upper_accent,
                                               eq_set_lower_accent, eq_set_through_accent};
  const SInt32 position = accent->m_subtype;
  if (position >= 0 && position < SInt32(sizeof kAttach / sizeof kAttach[0])) kAttach[position](character, accent);
}

}  // namespace

CAction_KeyDelete::CAction_KeyDelete(CEqEdit* edit, ACTION_TYPE type, bool forward)
    : CAction(edit, type, 1), m_Forward(forward) {}

CAction_KeyDelete::~CAction_KeyDelete() {
  // The block delete owns what it removed and frees it in its own destructor.
  if (m_BlockDelete != nullptr) return;
  if (m_State == kUndone) {
    if (m_Kind == kCollapseLines) eq_dispose_all(m_Node);  // the new box, emptied
    return;
  }
  if (m_State != kDone) return;
  // In a join or release the nodes themselves moved elsewhere in the tree, so just the emptied
  // shells are freed here.
  switch (m_Kind) {
    case kRun: edrun::free_chain(m_RunFirst); break;
    case kJoinLines: eq_dispose_all(m_Aux); break;       // the emptied line
    case kCollapseLines: eq_dispose_all(m_Box); break;   // the multibox with its emptied lines
    case kAccent: eq_dispose_all(m_Node); break;
    case kRelease: eq_dispose_all(m_Box); break;         // the template, its accented box emptied
    default: break;
  }
}

// What the destructor would free, asked instead of freed.
bool CAction_KeyDelete::HoldsColor(UInt32 uid) const {
  if (m_BlockDelete != nullptr) return m_BlockDelete->HoldsColor(uid);
  if (m_State == kUndone) return m_Kind == kCollapseLines && ed_color_held_by(uid, m_Node);
  if (m_State != kDone) return false;
  switch (m_Kind) {
    case kRun: return ed_color_used_in(uid, m_RunFirst);
    case kJoinLines: return ed_color_held_by(uid, m_Aux);
    case kCollapseLines:
    case kRelease: return ed_color_held_by(uid, m_Box);
    case kAccent: return ed_color_held_by(uid, m_Node);
    default: return false;
  }
}

// The caret node is the one before the caret, null at the start of the box. In A B with the caret
// after A, Backspace gets A and Delete gets B; at the start, Backspace gets null and Delete gets
// A.
CEq* CAction_KeyDelete::target() const {
  const CEqEdit& e = *m_Edit;
  if (e.m_Caret.box == nullptr) return nullptr;
  if (!m_Forward) return e.m_Caret.node;
  return e.m_Caret.node != nullptr ? e.m_Caret.node->m_next : e.m_Caret.box->m_child;
}

bool CAction_KeyDelete::CanGrowRun() const {
  if (m_Edit->m_Selection.active != 0) return false;
  const CEq* node = target();
  return node != nullptr && node->m_type != EQTYPE_TEMPLATE && !has_accents(node);
}

// ---- Do ----

UInt8 CAction_KeyDelete::Do() {
  CEqEdit& e = *m_Edit;
  if (m_State == kDone) {
    // The next key of a run: the run must still be where the caret is.
    if (m_Kind != kRun || !CanGrowRun() || e.m_Caret.box != m_Box) return 0;
    // m_Node is the node before the gap, and in both directions the caret must still stand right
    // after it. If it has moved, the run cannot grow and Do returns 0 with nothing changed.
    if (m_Forward ? e.m_Caret.node != m_Node : target() != m_Node) return 0;
    return remove_node(target()) ? 1 : 0;
  }
  if (m_State != kNew) return 0;
  if (e.m_Selection.active != 0) {
    try {
      m_BlockDelete = std::make_unique<CAction_BlockDelete>(&e);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (m_BlockDelete->Do() == 0) {
      // Dropped so that the action stays new and the destructor and HoldsColor do not defer to an
      // empty block delete.
      m_BlockDelete.reset();
      return 0;
    }
    m_Kind = kBlock;
    m_State = kDone;
    return 1;
  }
  if (e.m_Caret.box == nullptr) return 0;
  CEq* node = target();
  bool done = false;
  if (node == nullptr) {
    done = join_with_neighbour_line();
  } else if (has_accents(node)) {
    done = remove_accent(node);
  } else if (node->m_type == EQTYPE_TEMPLATE) {
    // Only the selection changes here, so the action stays new and reports 0. The next key then
    // finds an active selection and takes the block path.
    if (m_Forward || !is_releasable(node)) {
      select_template(node);
      return 0;
    }
    done = release_template(node);
  } else {
    done = remove_node(node);
  }
  if (done) m_State = kDone;
  return done ? 1 : 0;
}

// Takes node out; a first removal starts the run, a later one grows it at
// its end (forward) or its start (Backspace).
bool CAction_KeyDelete::remove_node(CEq* node) {
  CEqEdit& e = *m_Edit;
  CEq* before = node->m_prev;
  edrun::cut(node, node);
  // Do sets kDone after this returns, so kNew marks the first node of the run.
  if (m_State == kNew) {
    m_Kind = kRun;
    m_Box = e.m_Caret.box;
    m_Node = before;
    m_RunFirst = m_RunLast = node;
  } else if (m_Forward) {
    // Deleting forward in A|BCD takes B, then C: the chain grows at its end and m_Node stays A.
    node->m_prev = m_RunLast;
    m_RunLast->m_next = node;
    m_RunLast = node;
  } else {
    // Backspace in ABC| takes C, then B: the chain grows at its front, and m_Node moves from B
    // back to A so that undo links the run in after A.
    node->m_next = m_RunFirst;
    m_RunFirst->m_prev = node;
    m_RunFirst = node;
    m_Node = before;
  }
  m_Aux = node;
  e.m_Caret.node = m_Node;
  finish();
  return true;
}

// For this kind m_Box is the character itself, m_Node the accent taken off, and m_Holder the box
// around the character.
bool CAction_KeyDelete::remove_accent(CEq* character) {
  CEq* accent = eq_remove_accent(character);
  if (accent == nullptr) return false;
  m_Kind = kAccent;
  m_Box = character;
  m_Node = accent;
  m_Holder = m_Edit->m_Caret.box;
  finish();
  return true;
}

// The content of the accented box goes before the template, which leaves.
bool CAction_KeyDelete::release_template(CEq* node) {
  // With x before a template over "ab", the result is x a b with the caret after b. The template
  // becomes m_Box, and m_Node to m_Aux span the released nodes. is_releasable has made sure that
  // there is at least one.
  CEq* box = m_Edit->m_Caret.box;
  CEq* accented = node->m_child;
  CEq* first = accented->m_child;
  CEq* last = edrun::last_child(accented);
  edrun::cut(first, last);
  edrun::link_after(box, node->m_prev, first, last);
  edrun::cut(node, node);
  m_Kind = kRelease;
  m_Box = node;
  m_Node = first;
  m_Aux = last;
  m_Holder = box;
  caret(box, last);
  finish();
  return true;
}

void CAction_KeyDelete::select_template(CEq* node) {
  CEqEdit& e = *m_Edit;
  // A selection starts after its start node, so the node before the template and the template
  // itself enclose exactly the template.
  e.ed_select(e.m_Caret.box, node->m_prev, e.m_Caret.box, node);
  e.m_Caret.node = nullptr;
}

bool CAction_KeyDelete::join_with_neighbour_line() {
  CEq* box = m_Edit->m_Caret.box;
  if (!is_line(box)) return false;
  // Delete pulls the next line up and Backspace pushes this one up; both come down to an upper and
  // a lower line. At the first or last line one of them is null and nothing happens.
  CEq* upper = m_Forward ? box : box->m_prev;
  CEq* lower = m_Forward ? box->m_next : box;
  if (upper == nullptr || lower == nullptr || upper->m_type != EQTYPE_BOX || lower->m_type != EQTYPE_BOX) return false;
  CEq* multibox = box->m_parent;
  // Upper is the first line and lower the last, so these two are all the multibox has, and joining
  // them leaves no need for it.
  if (multibox->m_child == upper && lower->m_next == nullptr) return collapse_lines(multibox);
  return join_lines(upper, lower);
}

bool CAction_KeyDelete::join_lines(CEq* upper, CEq* lower) {
  m_Kind = kJoinLines;
  m_Box = upper;
  // The last node before the join marks the seam: undo sends what follows it back to the lower
  // line. Null means the upper line was empty.
  m_Node = edrun::last_child(upper);
  m_Aux = lower;
  m_Holder = upper->m_parent;
  rejoin();
  return true;
}

// The joined nodes go into a new box that takes the multibox's place, while the multibox and its
// two lines are kept whole for undo.
bool CAction_KeyDelete::collapse_lines(CEq* multibox) {
  CEq* upper = multibox->m_child;
  CEq* box = eq_create_node(EQBOX(0));
  if (box == nullptr) return false;
  box->m_style = upper->m_style;
  box->m_size = upper->m_size;
  box->m_color = upper->m_color;
  box->m_back_color = upper->m_back_color;
  box->m_flags = upper->m_flags;
  box->m_nudge = upper->m_nudge;
  box->m_bounds = upper->m_bounds;
  box->m_frame = upper->m_frame;
  box->m_baseline = upper->m_baseline;
  box->m_frame2 = multibox->m_frame2;
  m_Kind = kCollapseLines;
  m_Box = multibox;
  m_Node = box;
  m_Aux = edrun::last_child(upper);
  rejoin();
  return true;
}

// The join of kinds 2 and 3, as Do made it and ReDo makes it again.
void CAction_KeyDelete::rejoin() {
  CEqEdit& e = *m_Edit;
  if (m_Kind == kJoinLines) {
    edrun::move_children_after(m_Aux, nullptr, m_Box);
    edrun::cut(m_Aux, m_Aux);
    caret(m_Box, m_Node);
  } else {
    CEq* upper = m_Box->m_child;
    // The upper line's nodes go first and the lower line's after them: "ab" and "cd" become
    // "abcd", with the caret at the seam after b.
    edrun::move_children_after(upper, nullptr, m_Node);
    edrun::move_children_after(upper->m_next, nullptr, m_Node);
    edrun::replace(e, m_Box, m_Node);
    caret(m_Node, m_Aux);
  }
  finish();
}

// ---- UnDo, ReDo ----

UInt8 CAction_KeyDelete::UnDo() {
  if (m_State != kDone) return 0;
  if (m_BlockDelete != nullptr) {
    if (m_BlockDelete->UnDo() == 0) return 0;
    m_State = kUndone;
    return 1;
  }
  restore();
  m_State = kUndone;
  return 1;
}

void CAction_KeyDelete::restore() {
  CEqEdit& e = *m_Edit;
  switch (m_Kind) {
    case kRun:
      edrun::link_after(m_Box, m_Node, m_RunFirst, m_RunLast);
      caret(m_Box, nullptr);
      e.ed_select(m_Box, m_Node, m_Box, m_RunLast);
      break;
    case kJoinLines:
      // The lower line is linked back in after the upper one, then gets the nodes after the seam.
      edrun::link_after(m_Holder, m_Box, m_Aux, m_Aux);
      edrun::move_children_after(m_Box, m_Node, m_Aux);
      caret(m_Box, m_Node);
      break;
    case kCollapseLines: {
      edrun::replace(e, m_Node, m_Box);
      CEq* upper = m_Box->m_child;
      // The nodes up to the seam return to the upper line first, so that what remains in the new
      // box is the lower line's. If the upper line was empty, everything goes to the second line.
      if (m_Aux != nullptr) {
        CEq* first = m_Node->m_child;
        edrun::cut(first, m_Aux);
        edrun::link_after(upper, nullptr, first, m_Aux);
      }
      edrun::move_children_after(m_Node, nullptr, upper->m_next);
      caret(upper, m_Aux);
      break;
    }
    case kAccent:
      attach_accent(m_Box, m_Node);
      // Backspace had the caret after the character and Delete had it before, so each returns to
      // its own side.
      caret(m_Holder, m_Forward ? m_Box->m_prev : m_Box);
      break;
    case kRelease: {
      // Read before the released nodes are cut, because the template goes back in after this node.
      CEq* before = m_Node->m_prev;
      edrun::cut(m_Node, m_Aux);
      edrun::link_after(m_Holder, before, m_Box, m_Box);
      edrun::link_after(m_Box->m_child, nullptr, m_Node, m_Aux);
      caret(m_Holder, m_Box);
      break;
    }
    default:
      break;
  }
  finish();
}

UInt8 CAction_KeyDelete::ReDo() {
  if (m_State != kUndone) return 0;
  CEqEdit& e = *m_Edit;
  if (m_BlockDelete != nullptr) {
    if (m_BlockDelete->ReDo() == 0) return 0;
    m_State = kDone;
    return 1;
  }
  switch (m_Kind) {
    case kRun:
      edrun::cut(m_RunFirst, m_RunLast);
      caret(m_Box, m_Node);
      finish();
      break;
    case kJoinLines:
    case kCollapseLines:
      rejoin();
      break;
    case kAccent:
      // Undo attached the accent as the newest, so the one that comes off is m_Node again and the
      // result need not be stored.
      eq_remove_accent(m_Box);
      caret(m_Holder, m_Forward ? m_Box->m_prev : m_Box);
      finish();
      break;
    case kRelease:
      // release_template takes its box from the caret, so the caret must be in the holder first.
      e.m_Caret.box = m_Holder;
      release_template(m_Box);
      break;
    default:
      return 0;
  }
  m_State = kDone;
  return 1;
}

void CAction_KeyDelete::caret(CEq* box, CEq* node) { m_Edit->ed_place_caret(box, node); }

void CAction_KeyDelete::finish() {
  CEqEdit& e = *m_Edit;
  auto parent = [](const CEq* node) { return node != nullptr ? node->m_parent : nullptr; };
  // Since the fields differ by kind, they are passed with their parents whatever the kind; the
  // lambda lets unset ones through as null.
  e.ed_finish_change({e.m_Caret.box, parent(e.m_Caret.box), m_Box, parent(m_Box), m_Holder, parent(m_Holder), m_Aux,
                      parent(m_Aux), m_Node, parent(m_Node)});
}
