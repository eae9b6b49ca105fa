// What template layouts share: finding a slot, moving a node within its
// template and reading its width and baseline there.
#pragma once

#include <cstdlib>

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

inline SInt32 width(const CEq* n) { return std::abs(n->m_bounds.right - n->m_bounds.left); }

// Moves every child of t down so that none starts above t's top: the
// template's bounds, which start at 0, then hold all of their ink.
inline void move_below_top(CEq* t) {
  SInt32 top = 0;
  for (const CEq* c = t->m_child; c != nullptr; c = c->m_next) top = c->m_bounds.top < top ? c->m_bounds.top : top;
  if (top < 0)
    for (CEq* c = t->m_child; c != nullptr; c = c->m_next) move_by(c, 0, -top);
}

// A node's baseline in its template's coordinates.
inline SInt32 baseline_in_parent(const CEq* n) { return n->m_bounds.top + n->m_baseline; }

}  // namespace template_slots
