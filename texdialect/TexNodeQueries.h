// What the reader and the writer of the dialect ask of a node.
#pragma once

#include "model/CEq.h"

namespace texnode {

// The see-through line of a fraction, which has no name among the kinds.
inline constexpr SInt32 kTransparentLine = 59;

// Whether any of the bits is set in the node's flags.
inline bool has(const CEq* node, UInt32 bits) { return (node->m_flags & bits) != 0; }

inline bool has_accents(const CEq* node) { return node->GetAccentInfo()->first != nullptr; }

// The alignment mode a \left...\right fence takes: the editor's for its
// first delimiter (that of the left side, or the right one alone), 0 for
// vertical lines and 3 for every other kind.
inline SInt32 left_right_mode(SInt32 firstDelimiterKind) {
  switch (firstDelimiterKind) {
    case EQVARIABLE_LINE:
    case EQVARIABLE_VERTICAL_DOUBLE_LINE:
    case EQVARIABLE_VERTICAL_TRIPLE_LINE: return 0;
    default: return 3;
  }
}

}  // namespace texnode
