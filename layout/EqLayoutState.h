// The layout state a node's flags record, as the driver and rows read it.
#pragma once

#include "model/CEq.h"

namespace layout_state {

// Laid out and valid, whether or not its row has seen it yet.
inline bool settled(const CEq* n) { return (n->m_flags & (EQFLAG_CALCED | EQFLAG_RECALC)) == EQFLAG_CALCED; }
// Laid out, valid and seen by its row.
inline bool clean(const CEq* n) { return (n->m_flags & kEqStateMask) == EQFLAG_CALCED; }

}  // namespace layout_state
