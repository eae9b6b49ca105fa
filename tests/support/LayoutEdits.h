// Edits as the editor makes them, for the tests and benchmarks of the layout
// passes: the tree changes, the child arrays follow, and the change is marked
// for the next pass. And the geometry of a laid-out tree, node by node, to
// compare one pass with another. Header-only: included by targets that link
// the layout library.
#pragma once

#include <vector>

#include "layout/CEqnLayout.h"
#include "model/CEqn.h"
#include "model/EqTree.h"

namespace eqtest {

// Every node of a tree, root first, children before their next sibling.
inline void AppendSubtree(CEq* n, std::vector<CEq*>& out) {
  for (; n != nullptr; n = n->m_next) {
    out.push_back(n);
    AppendSubtree(n->m_child, out);
  }
}
inline std::vector<CEq*> Nodes(CEq* root) {
  std::vector<CEq*> out{root};
  AppendSubtree(root->m_child, out);
  return out;
}

// What a pass leaves on one node.
struct Placement {
  HRect bounds, frame;
  SInt32 baseline;
  bool operator==(const Placement&) const = default;
};
inline std::vector<Placement> Geometry(CEq* root) {
  const std::vector<CEq*> nodes = Nodes(root);
  std::vector<Placement> out;
  out.reserve(nodes.size());
  for (CEq* n : nodes) out.push_back({n->m_bounds, n->m_frame, n->m_baseline});
  return out;
}

// Hangs n in box after `after`, or first when after is null, and marks it.
inline void InsertNode(CEqn& doc, CEq* box, CEq* after, CEq* n) {
  if (after != nullptr)
    eq_set_insert_next(after, n);
  else if (box->m_child != nullptr)
    eq_set_insert_prev(box->m_child, n);
  else
    eq_set_leaf(box, n);
  doc.eq_set_all_flag(n, kEqStateNew, 1);
  doc.eq_reset_all_array(n);
  doc.eq_reset_array(box);
  CEqnLayout(doc).set_recalc_flag(n);
}

// Takes c out of its box (the caller keeps it, unlinked) and marks its
// neighbour, or its box when it was the only child.
inline void UnlinkNode(CEqn& doc, CEq* c) {
  CEq* box = c->m_parent;
  CEq* neighbour = c->m_next != nullptr ? c->m_next : c->m_prev;
  if (box->m_relayout_start == c) box->m_relayout_start = nullptr;
  if (box->m_relayout_inside == c) box->m_relayout_inside = nullptr;
  if (c->m_prev != nullptr)
    c->m_prev->m_next = c->m_next;
  else
    box->m_child = c->m_next;
  if (c->m_next != nullptr) c->m_next->m_prev = c->m_prev;
  c->m_prev = c->m_next = c->m_parent = nullptr;
  doc.eq_reset_array(box);
  CEqnLayout(doc).set_recalc_flag(neighbour != nullptr ? neighbour : box);
}

// Deletes c with all it holds and marks its neighbour, or its box when it
// was the only child.
inline void DeleteNode(CEqn& doc, CEq* c) {
  UnlinkNode(doc, c);
  eq_dispose_all(c);
}

}  // namespace eqtest
