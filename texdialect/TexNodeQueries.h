// What the reader and the writer of the dialect ask of a node.
#pragma once

#include "model/CEq.h"

class CEqn;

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

// The style a face switch stands for on a one-byte character: a style in
// the math style's font family with that face, the one the math style gives
// the character when it is such a style, else the first in the table; -1
// when none is (TexStyles.cpp).
SInt32 style_of_face(const CEqn& document, const CEq* character, SInt16 face);

}  // namespace texnode
