// What template layouts share: finding a slot and moving a node within its
// template.
#pragma once

#include "model/CEq.h"

namespace template_slots {

// The n-th child (0-based); null past the last.
inline CEq* slot(CEq* t, int n) {
  CEq* c = t->m_child;
  while (c != nullptr && n-- > 0) c = c->m_next;
  return c;
}

inline void move_by(CEq* n, SInt32 dx, SInt32 dy) {
  n->m_bounds.left += dx;
  n->m_bounds.right += dx;
  n->m_bounds.top += dy;
  n->m_bounds.bottom += dy;
}

}  // namespace template_slots
