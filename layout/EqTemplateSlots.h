// What template layouts share: finding a slot, moving a node within its
// template and reading its measures and baseline there.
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

inline SInt32 width_of(const CEq* n) { return std::abs(n->m_bounds.right - n->m_bounds.left); }
inline SInt32 height_of(const CEq* n) { return std::abs(n->m_bounds.bottom - n->m_bounds.top); }
inline SInt32 frame_width(const CEq* n) { return std::abs(n->m_frame.right - n->m_frame.left); }

// The top and bottom of a node's ink in its template's coordinates.
inline SInt32 ink_top(const CEq* n) { return n->m_bounds.top + n->m_frame.top; }
inline SInt32 ink_bottom(const CEq* n) { return n->m_bounds.top + n->m_frame.bottom; }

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

// Lines two nodes' baselines up: the one whose baseline is higher moves down.
inline void align_baselines(CEq* a, CEq* b) {
  const SInt32 d = baseline_in_parent(a) - baseline_in_parent(b);
  move_by(d > 0 ? b : a, 0, std::abs(d));
}

}  // namespace template_slots
