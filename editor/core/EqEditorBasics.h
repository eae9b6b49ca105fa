// What many editing files ask again and again: the kind of a node, its place
// among its siblings, the template of a kind at the caret, whether an Option
// key is held and the error raised on a tree the editor cannot work on; and,
// through the alerts, the string list of the program's messages.
#pragma once

#include <cstddef>

#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "model/CEq.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"

namespace edbasics {

[[noreturn]] inline void fail(const char* what) { throw InternalAssertError(what); }

inline bool is_box(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_BOX; }
inline bool is_multibox(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_MULTIBOX; }
// A matrix template, whether or not it has its matrix record.
inline bool is_matrix(const CEq* n) { return n->m_type == EQTYPE_TEMPLATE && n->m_subtype == EQTEMP_MATRIX; }

// A node's index among its siblings, read from the sibling chain itself (the
// child arrays may lag behind an edit); -1 for null, before the first.
inline SInt32 position(const CEq* node) {
  SInt32 index = -1;
  for (; node != nullptr; node = node->m_prev) ++index;
  return index;
}

// The nearest template of one of the kinds around the caret's node (or its
// box when it has none).
template <size_t N>
CEq* find_at_caret(const CEqEdit& e, const EQTEMP (&kinds)[N]) {
  return CEqn::eq_find_template(e.m_Caret.node != nullptr ? e.m_Caret.node : e.m_Caret.box, kinds, SInt32(N));
}

inline bool option_key_down() { return is_pressed(kVK_Option) != 0 || is_pressed(kVK_RightOption) != 0; }

}  // namespace edbasics
