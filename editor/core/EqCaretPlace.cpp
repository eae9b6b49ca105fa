/*
 * Reads a caret place out of an editor and later sets it there again.
 */
#include "editor/core/EqCaretPlace.h"

#include "editor/core/CEqEdit.h"

EqCaretPlace EqCaretPlace::Of(const CEqEdit& edit) {
  const EqCaret& caret = edit.m_Caret;
  // Without a grandparent no box could hold the part's owner, so the caret's own fields are kept.
  if (edit.ed_is_single_part_selected() && caret.node->m_parent->m_parent != nullptr)
    return {caret.node->m_parent->m_parent, caret.node->m_parent};
  return {caret.box, caret.node};
}

void EqCaretPlace::Restore(CEqEdit& edit) const {
  edit.ed_place_caret(box != nullptr ? box : edit.m_Caret.box, node);
}
