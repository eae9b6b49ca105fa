/*
 * Relinks runs of siblings in the equation tree by rewriting their parent, previous, next and
 * first-child pointers. A move is a cut followed by link_after: cut finds the old neighbours
 * through the run's own ends, which link_after then overwrites. Functions that change a box's
 * children also drop its layout records.
 */
#include "editor/core/EqNodeRuns.h"

#include "model/CEqn.h"
#include "model/EqTree.h"

namespace edrun {

CEq* chain_end(CEq* node) {
  while (node != nullptr && node->m_next != nullptr) node = node->m_next;
  return node;
}

CEq* chain_start(CEq* node) {
  while (node != nullptr && node->m_prev != nullptr) node = node->m_prev;
  return node;
}

CEq* last_child(const CEq* box) { return box != nullptr ? chain_end(box->m_child) : nullptr; }

bool is_child(const CEq* box, const CEq* node) {
  for (const CEq* c = box != nullptr ? box->m_child : nullptr; c != nullptr; c = c->m_next)
    if (c == node) return true;
  return false;
}

// Expects both ends non-null, with last reachable from first. Cutting B to C out of A, B, C, D
// leaves A linked to D.
void cut(CEq* first, CEq* last) {
  CEq* box = first->m_parent;
  CEq* before = first->m_prev;
  CEq* after = last->m_next;
  // A run without a previous sibling headed its box, so the box's first child moves on to what
  // followed the run.
  if (before != nullptr)
    before->m_next = after;
  else if (box != nullptr)
    box->m_child = after;
  if (after != nullptr) after->m_prev = before;
  first->m_prev = nullptr;
  last->m_next = nullptr;
  // The incremental layout's records may name a node that left.
  if (box != nullptr) box->ForgetChildRecords();
}

void link_after(CEq* box, CEq* after, CEq* first, CEq* last) {
  CEq* next = after != nullptr ? after->m_next : box->m_child;
  // Stops at last itself rather than at a null link, so last must be reachable from first.
  for (CEq* n = first;; n = n->m_next) {
    n->m_parent = box;
    if (n == last) break;
  }
  first->m_prev = after;
  last->m_next = next;
  if (after != nullptr)
    after->m_next = first;
  else
    box->m_child = first;
  if (next != nullptr) next->m_prev = last;
  box->m_relayout_start = nullptr;
  box->m_relayout_inside = nullptr;
}

void move_children_after(CEq* from, CEq* after, CEq* to) {
  CEq* first = after != nullptr ? after->m_next : from->m_child;
  if (first == nullptr) return;
  CEq* last = chain_end(first);
  cut(first, last);
  // The end of `to` is looked up after the cut, so when both boxes are the same the run goes back
  // behind `after`, not behind itself.
  link_after(to, last_child(to), first, last);
}

void replace(CEqn& doc, CEq* old, CEq* node) {
  node->m_parent = old->m_parent;
  node->m_prev = old->m_prev;
  node->m_next = old->m_next;
  if (old->m_prev != nullptr)
    old->m_prev->m_next = node;
  else if (old->m_parent != nullptr)
    old->m_parent->m_child = node;
  else if (doc.m_root == old)
    doc.m_root = node;
  if (old->m_next != nullptr) old->m_next->m_prev = node;
  if (old->m_parent != nullptr) old->m_parent->ForgetChildRecords();
  // Cleared last, because the steps above reach the neighbours through old's links.
  old->m_parent = old->m_prev = old->m_next = nullptr;
}

void free_chain(CEq* first) {
  while (first != nullptr) {
    // Read before the node is disposed of, as its link is gone afterwards.
    CEq* next = first->m_next;
    eq_dispose_all(first);
    first = next;
  }
}

}  // namespace edrun
