/*
 * Takes a snapshot of how characters look (style, function index, hand-set style bit) before an
 * edit step, compares it with their looks after the step and keeps the differences for undo and
 * redo. Before and After must be called as a pair over the same scope: the first fills the
 * snapshot, the second turns it into changes and empties it. The changes gather over several
 * steps, and restoring leaves them in place, so undo and redo can alternate.
 */
#include "editor/typing/EqSeamStyles.h"

#include "model/EqKinds.h"

namespace {

// Calls visit on every character of the tree, without recursion: trees may
// nest thousands of levels deep.
template <typename Visit>
void for_each_character(CEq* root, Visit visit) {
  std::vector<CEq*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    CEq* node = pending.back();
    pending.pop_back();
    if (node->m_type == EQTYPE_CHAR) visit(node);
    if (node->m_next != nullptr) pending.push_back(node->m_next);
    if (node->m_child != nullptr) pending.push_back(node->m_child);
    if (node->m_phantom_box != nullptr) pending.push_back(node->m_phantom_box);
  }
}

// Calls visit on every character standing in the row of box itself.
template <typename Visit>
void for_each_row_character(CEq* box, Visit visit) {
  for (CEq* node = box != nullptr ? box->m_child : nullptr; node != nullptr; node = node->m_next)
    if (node->m_type == EQTYPE_CHAR) visit(node);
}

}  // namespace

CSeamStyles::Look CSeamStyles::look_of(const CEq* node) {
  return {node->m_style, node->GetFunctionIndex(), node->m_flags & EQFLAG_STYLE};
}

void CSeamStyles::set_look(CEq* node, const Look& look) {
  node->m_style = look.style;
  node->SetFunctionIndex(look.function);
  // byHand holds nothing but the EQFLAG_STYLE bit, so the node's other flags survive.
  node->m_flags = (node->m_flags & ~UInt32(EQFLAG_STYLE)) | look.byHand;
  node->m_flags |= kEqStateRecalc;
}

void CSeamStyles::note(CEq* node) { m_Noted.emplace(node, look_of(node)); }

void CSeamStyles::keep_change(CEq* node) {
  const auto noted = m_Noted.find(node);
  if (noted == m_Noted.end()) return;  // new in this step
  const Look now = look_of(node);
  if (now == noted->second) return;
  // A node already recorded keeps its first look and takes the newest one: A to B in one step,
  // then B to C in the next, leaves one record, A to C.
  for (Change& change : m_Changes) {
    if (change.node == node) {
      change.after = now;
      return;
    }
  }
  m_Changes.push_back({node, noted->second, now});
}

void CSeamStyles::Before(CEq* root) {
  // A snapshot left without its After must go, because emplace would keep a node's stale look.
  m_Noted.clear();
  for_each_character(root, [&](CEq* node) { note(node); });
}

void CSeamStyles::After(CEq* root) {
  for_each_character(root, [&](CEq* node) { keep_change(node); });
  m_Noted.clear();
}

void CSeamStyles::BeforeInRow(CEq* box) {
  m_Noted.clear();
  for_each_row_character(box, [&](CEq* node) { note(node); });
}

void CSeamStyles::AfterInRow(CEq* box) {
  for_each_row_character(box, [&](CEq* node) { keep_change(node); });
  m_Noted.clear();
}

// The member pointer picks the side of each change to write. The records hold bare node pointers,
// so the nodes must still exist here.
bool CSeamStyles::restore(const std::vector<Change>& changes, Look Change::*which) {
  for (const Change& change : changes) set_look(change.node, change.*which);
  return !changes.empty();
}

bool CSeamStyles::RestoreBefore() const { return restore(m_Changes, &Change::before); }
bool CSeamStyles::RestoreAfter() const { return restore(m_Changes, &Change::after); }
