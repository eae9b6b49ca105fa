/*
 * Finds the fence template nearest the caret and gives it another form, or replaces a side fence
 * by its content. Do checks the request and prepares the new form in the action's held fields; an
 * exchange routine then swaps the held form with the shown one, and undo and redo run that same
 * routine again. Removal uses a pair of opposite steps instead, which pass the content nodes
 * between the tree and m_ContentCopy. The actions keep plain node pointers, so undo and redo must
 * meet the tree as the step before left it. Each change ends with a new layout of the whole tree.
 */
#include "editor/templates/CAction_Fences.h"

#include <iterator>
#include <utility>

#include "editor/clipboard/EqBlockCopy.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqColorUse.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/core/EqEditorBasics.h"
#include "model/EqTree.h"

namespace {

bool given(SInt32 kind) { return kind >= 0; }
bool two_sided(SInt32 kind) { return kind == EQTEMP_LEFT_RIGHT; }
// A labelled fence has the children content, label box, symbol; an unlabelled one has content,
// symbol. The symbol is therefore child 2 or child 1.
bool labelled(SInt32 kind) { return kind == EQTEMP_UPPER_HORIZONTAL || kind == EQTEMP_LOWER_HORIZONTAL; }
bool is_symbol(const CEq* node) { return node != nullptr && node->m_type == EQTYPE_VARIABLE; }

CEq* child(CEq* node, int index) {
  CEq* c = node != nullptr ? node->m_child : nullptr;
  for (; c != nullptr && index > 0; --index) c = c->m_next;
  return c;
}

// Takes node out of its sibling list; its parent link stays.
void cut(CEq* node) {
  if (node->m_parent != nullptr) node->m_parent->m_row_prefix.reset();
  // The parent's first-child link moves only if node really is the first child, so a node that is
  // already out of the list leaves the parent's list alone.
  if (node->m_prev != nullptr)
    node->m_prev->m_next = node->m_next;
  else if (node->m_parent != nullptr && node->m_parent->m_child == node)
    node->m_parent->m_child = node->m_next;
  if (node->m_next != nullptr) node->m_next->m_prev = node->m_prev;
  node->m_prev = node->m_next = nullptr;
}

// Links node between prev and next, children of parent (prev null: first).
void link_between(CEq* parent, CEq* prev, CEq* next, CEq* node) {
  // prev and next must be neighbours when this is called: a node still standing between them would
  // drop out of the list.
  node->m_parent = parent;
  node->m_prev = prev;
  node->m_next = next;
  if (prev != nullptr)
    prev->m_next = node;
  else
    parent->m_child = node;
  if (next != nullptr) next->m_prev = node;
}

// Whether node is subtree or lies inside it.
bool lies_in(const CEq* node, const CEq* subtree) {
  for (; node != nullptr; node = node->m_parent)
    if (node == subtree) return true;
  return false;
}

// After a change of a fence: the caret's indexes, the whole tree laid out
// again (every node marked for the incremental redraw), the caret rectangle.
void relayout(CEqEdit& e) {
  e.ed_set_current_index();
  e.ed_relayout_all(kEqStateRecalc);
  e.ed_set_caret_pos();
}

}  // namespace

CEq* ed_find_side_fence(const CEqEdit& edit) { return edbasics::find_at_caret(edit, kSideFenceKinds); }
CEq* ed_find_horizontal_fence(const CEqEdit& edit) { return edbasics::find_at_caret(edit, kHorizontalFenceKinds); }

// ---- Side fences ----

CAction_Change_Fence_Type::CAction_Change_Fence_Type(CEqEdit* edit) : CAction(edit, ACTION_CHANGE_FENCE_TYPE, 1) {}

CAction_Change_Fence_Type::~CAction_Change_Fence_Type() {
  if (m_HoldsSecond) eq_dispose_all(m_SecondSymbol);
  // The copy's box is always the action's; its nodes only while the fence
  // stands.
  if (m_FenceRemoved) eq_dispose_all(m_Template);
  eq_dispose_all(m_ContentCopy);
}

bool CAction_Change_Fence_Type::HoldsColor(UInt32 uid) const {
  return (m_HoldsSecond && ed_color_held_by(uid, m_SecondSymbol)) || (m_FenceRemoved && ed_color_held_by(uid, m_Template)) ||
         ed_color_held_by(uid, m_ContentCopy);
}

// Runs once, while m_State is kNew. Each return of 0 comes before the first change to the tree.
UInt8 CAction_Change_Fence_Type::Do(EQVARIABLE left, EQVARIABLE right) {
  if (m_Edit == nullptr || m_State != kNew) return 0;
  CEqEdit& e = *m_Edit;
  // The selection ends once the change is sure to be made: a change that
  // fails leaves it as it was.
  m_Saved = EqCaretPlace::Of(e);
  CEq* temp = ed_find_side_fence(e);
  if (temp == nullptr || temp->m_parent == nullptr) return 0;

  if (!given(left) && !given(right)) {
    CEq* content = temp->m_child;
    m_Template = temp;
    // With no content to stand in its place the fence stays. The action still counts as done, and
    // its undo and redo only put the caret back and lay out again.
    if (content == nullptr) {
      m_Change = Change::kNothing;
      m_Saved.Restore(e);
      return Finish(kDone);
    }
    // Copied before anything is unlinked: without memory the fence stays.
    m_ContentCopy = ed_copy_node(e, content);
    if (m_ContentCopy == nullptr) return 0;
    m_Change = Change::kRemoval;
    m_Saved.Restore(e);
    RemoveFence();
    return Finish(kDone);
  }

  // Child 0 is the content, child 1 the left symbol or the only one, child 2 the right symbol of a
  // two-sided fence.
  CEq* first = child(temp, 1);
  CEq* second = two_sided(temp->m_subtype) ? child(temp, 2) : nullptr;
  if (!is_symbol(first) || (two_sided(temp->m_subtype) && !is_symbol(second))) return 0;
  // The form to show goes into the held fields; the exchange shows it.
  if (given(left) && given(right)) {
    m_OtherKind = EQTEMP_LEFT_RIGHT;
    m_OtherSymbolKind = left;
    m_OtherSecondKind = right;
    if (second == nullptr) {
      // Created before anything is changed, and marked as held so that the destructor frees it
      // until ExchangeKinds links it in.
      second = eq_create_node(EQVARIABLE(right), 0);
      if (second == nullptr) return 0;
      second->m_size = first->m_size;
      second->m_color = first->m_color;
      m_HoldsSecond = true;
    }
  } else {
    m_OtherKind = given(left) ? EQTEMP_LEFT : EQTEMP_RIGHT;
    // A one-sided fence keeps its symbol in child 1 whichever side it shows, so the first symbol
    // node is reused for a right fence too.
    m_OtherSymbolKind = given(left) ? left : right;
    m_OtherSecondKind = -1;
  }
  m_Template = temp;
  m_Symbol = first;
  m_SecondSymbol = second;
  m_Saved.Restore(e);
  ExchangeKinds();
  return Finish(kDone);
}

bool CAction_Change_Fence_Type::KindsExchangeable() const {
  const bool shownTwo = two_sided(m_Template->m_subtype);
  // When just one of the two forms is two-sided, a second symbol must exist, either to be cut out
  // or to be linked in.
  return child(m_Template, 1) == m_Symbol && (!shownTwo || child(m_Template, 2) == m_SecondSymbol) &&
         (shownTwo == two_sided(m_OtherKind) || m_SecondSymbol != nullptr);
}

// Its own inverse. Example: a two-sided fence with kinds 5 and 6 becomes right only with kind 9.
// The first symbol turns to 9, the second is cut and held, and the held fields now read two-sided,
// 5 and 6. The next call links the second symbol back and restores both kinds.
void CAction_Change_Fence_Type::ExchangeKinds() {
  CEq* temp = m_Template;
  const bool shownTwo = two_sided(temp->m_subtype);
  const bool heldTwo = two_sided(m_OtherKind);
  SInt32 secondKind = -1;
  if (shownTwo) {
    secondKind = m_SecondSymbol->m_subtype;
    if (heldTwo) {
      m_SecondSymbol->m_subtype = m_OtherSecondKind;
    } else {
      cut(m_SecondSymbol);
      m_SecondSymbol->m_parent = nullptr;
      m_HoldsSecond = true;
    }
  } else if (heldTwo) {
    m_SecondSymbol->m_subtype = m_OtherSecondKind;
    eq_set_append(m_Symbol, m_SecondSymbol);
    m_HoldsSecond = false;
  }
  // Stored only now because the branches above still read the old value; -1 records that the form
  // just hidden had no second symbol.
  m_OtherSecondKind = secondKind;
  std::swap(m_Symbol->m_subtype, m_OtherSymbolKind);
  std::swap(temp->m_subtype, m_OtherKind);
  m_Edit->eq_reset_array(temp);
}

void CAction_Change_Fence_Type::RemoveFence() {
  CEq* temp = m_Template;
  CEq* parent = temp->m_parent;
  m_FormerPrev = temp->m_prev;
  m_FormerNext = temp->m_next;
  cut(temp);
  m_FenceRemoved = true;
  if (CEq* content = m_ContentCopy->m_child) {
    // The copy gives up its nodes before they are linked into the parent; otherwise the destructor
    // would free nodes that stand in the tree.
    m_ContentCopy->m_child = nullptr;
    if (m_FormerPrev != nullptr)
      eq_set_insert_next(m_FormerPrev, content);
    else if (m_FormerNext != nullptr)
      eq_set_insert_prev(m_FormerNext, content);
    else
      eq_set_leaf(parent, content);
  }
  // The caret goes after the spliced content when something followed the
  // fence, and before it when the fence ended its box.
  CEqEdit& e = *m_Edit;
  // The caret may have stood inside the fence that has just left the tree, so it moves before the
  // layout. Example: A, fence, B with content x, y becomes A, x, y, B with y as caret node;
  // without B the caret node is A, or null when the fence stood alone.
  e.m_Caret.box = parent;
  e.m_Caret.node = m_FormerNext != nullptr && m_FormerNext->m_prev != nullptr ? m_FormerNext->m_prev : m_FormerPrev;
  m_Edit->eq_reset_array(parent);
}

void CAction_Change_Fence_Type::RestoreFence() {
  CEq* temp = m_Template;
  // cut leaves the parent link on the removed template, and that link tells where it returns.
  CEq* parent = temp->m_parent;
  CEq* first = m_FormerPrev != nullptr ? m_FormerPrev->m_next : parent->m_child;
  // The nodes between the former neighbours are the spliced content. If the first of them is
  // already m_FormerNext, or null, the content was empty and there is nothing to take back.
  if (first != nullptr && first != m_FormerNext) {
    CEq* last = first;
    while (last->m_next != nullptr && last->m_next != m_FormerNext) last = last->m_next;
    first->m_prev = nullptr;
    last->m_next = nullptr;
    if (m_FormerPrev == nullptr) parent->m_child = nullptr;
    // The nodes go back into the copy, so a redo splices in the same nodes again.
    eq_set_leaf(m_ContentCopy, first);
  }
  link_between(parent, m_FormerPrev, m_FormerNext, temp);
  m_FenceRemoved = false;
  m_Edit->eq_reset_array(parent);
}

UInt8 CAction_Change_Fence_Type::Again(SInt32 to) {
  if (m_Template == nullptr || m_Edit == nullptr) return 0;
  // Checked before the caret is touched, so a refused undo or redo changes nothing.
  if (m_Change == Change::kKinds && !KindsExchangeable()) return 0;
  // The saved place may lie inside the removed template, which RestoreFence links back below; the
  // layout therefore waits for Finish.
  m_Saved.Restore(*m_Edit);
  switch (m_Change) {
    case Change::kNothing: break;
    case Change::kRemoval:
      if (to == kUndone)
        RestoreFence();
      else
        RemoveFence();
      break;
    case Change::kKinds: ExchangeKinds(); break;
  }
  return Finish(to);
}

bool CAction_Change_Fence_Type::Finish(SInt32 to) {
  relayout(*m_Edit);
  m_State = to;
  return true;
}

// ---- Fences above and below ----

CAction_Change_Horizontal_Fence::CAction_Change_Horizontal_Fence(CEqEdit* edit)
    : CAction(edit, ACTION_CHANGE_HORIZONTAL_FENCE, 1) {}

CAction_Change_Horizontal_Fence::~CAction_Change_Horizontal_Fence() {
  // m_LabelBox keeps its value while the box stands in the tree, so the flag and not the pointer
  // tells whether the action owns it.
  if (m_HoldsLabel) eq_dispose_all(m_LabelBox);
}

bool CAction_Change_Horizontal_Fence::HoldsColor(UInt32 uid) const {
  return m_HoldsLabel && ed_color_held_by(uid, m_LabelBox);
}

UInt8 CAction_Change_Horizontal_Fence::Do(EQVARIABLE top, EQVARIABLE bottom, bool label) {
  if (m_Edit == nullptr || m_State != kNew || (!given(top) && !given(bottom))) return 0;
  CEqEdit& e = *m_Edit;
  m_Saved = EqCaretPlace::Of(e);
  CEq* temp = ed_find_horizontal_fence(e);
  if (temp == nullptr) return 0;
  CEq* content = temp->m_child;
  if (content == nullptr) return 0;
  if (label) {
    m_OtherKind = given(top) ? EQTEMP_UPPER_HORIZONTAL : EQTEMP_LOWER_HORIZONTAL;
  } else {
    m_OtherKind = given(top) ? EQTEMP_OVER : EQTEMP_UNDER;
  }
  m_OtherSymbolKind = given(top) ? top : bottom;
  m_Template = temp;
  if (label && !labelled(temp->m_subtype)) {
    m_LabelBox = eq_create_node(EQBOX_SCRIPT1);
    if (m_LabelBox == nullptr) return 0;
    m_LabelBox->m_size = CEqn::eq_size_script(content->m_size);
    m_LabelBox->m_color = content->m_color;
    // Set before the check below: if that refuses, the destructor frees the new box.
    m_HoldsLabel = true;
  }
  if (!Exchangeable()) return 0;
  m_Saved.Restore(e);
  Exchange();
  // The subtype read here is already the new one, so the index fits the children as they stand
  // after the exchange.
  m_Symbol = child(temp, labelled(temp->m_subtype) ? 2 : 1);
  relayout(e);
  m_State = kDone;
  return 1;
}

bool CAction_Change_Horizontal_Fence::Exchangeable() const {
  const bool shownLabel = labelled(m_Template->m_subtype);
  return m_Template->m_child != nullptr && is_symbol(child(m_Template, shownLabel ? 2 : 1)) &&
         (shownLabel || !labelled(m_OtherKind) || m_LabelBox != nullptr);
}

void CAction_Change_Horizontal_Fence::Exchange() {
  CEq* temp = m_Template;
  CEq* content = temp->m_child;
  const bool shownLabel = labelled(temp->m_subtype);
  const bool heldLabel = labelled(m_OtherKind);
  // Looked up before the label box comes or goes, since the index depends on the form still shown.
  CEq* symbol = child(temp, shownLabel ? 2 : 1);
  if (!shownLabel && heldLabel) {
    eq_set_insert_next(content, m_LabelBox);
    m_HoldsLabel = false;
  } else if (shownLabel && !heldLabel) {
    // Set before LeaveLabel, which compares the caret and selection with it. When a label is first
    // removed, this is also where the action learns of the box.
    m_LabelBox = content->m_next;
    LeaveLabel(content);
    cut(m_LabelBox);
    m_LabelBox->m_parent = nullptr;
    m_HoldsLabel = true;
  }
  std::swap(symbol->m_subtype, m_OtherSymbolKind);
  std::swap(temp->m_subtype, m_OtherKind);
  m_Edit->eq_reset_array(temp);
}

void CAction_Change_Horizontal_Fence::LeaveLabel(CEq* content) {
  const CEqEdit& e = *m_Edit;
  const bool inLabel = lies_in(e.m_Caret.box, m_LabelBox) || lies_in(e.m_Selection.start.box, m_LabelBox) ||
                       lies_in(e.m_Selection.end.box, m_LabelBox);
  if (!inLabel) return;
  CEq* last = content->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  // With empty content last is null, and the caret is placed in the content box without a node
  // before it.
  m_Edit->ed_place_caret(content, last);
}

UInt8 CAction_Change_Horizontal_Fence::Again(SInt32 to) {
  if (m_Template == nullptr || m_Edit == nullptr || !Exchangeable()) return 0;
  // Comes before Exchange: on the way to an unlabelled form the saved caret may lie in the label
  // box, and LeaveLabel must see it there to move it out.
  m_Saved.Restore(*m_Edit);
  Exchange();
  relayout(*m_Edit);
  m_State = to;
  return 1;
}

// ---- The commands ----

UInt8 CEqEdit::EChange_Fence_Type(EQVARIABLE left, EQVARIABLE right) {
  // The lambda calls the Do that takes the kinds; the one without arguments only reports failure.
  return edcmd::kept<CAction_Change_Fence_Type>(*this,
                                                [&](CAction_Change_Fence_Type& a) { return a.Do(left, right); });
}

UInt8 CEqEdit::EChange_Horizontal_Fence(EQVARIABLE top, EQVARIABLE bottom, bool label) {
  return edcmd::kept<CAction_Change_Horizontal_Fence>(
      *this, [&](CAction_Change_Horizontal_Fence& a) { return a.Do(top, bottom, label); });
}
