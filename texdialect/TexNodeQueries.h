// What the reader and the writer of the dialect ask of a node.
#pragma once

#include "model/CEq.h"

namespace texnode {

// Whether any of the bits is set in the node's flags.
inline bool has(const CEq* node, UInt32 bits) { return (node->m_flags & bits) != 0; }

inline bool has_accents(const CEq* node) { return node->GetAccentInfo()->first != nullptr; }

}  // namespace texnode
