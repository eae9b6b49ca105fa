/*
 * Carries a copied selection from Take to one PutInto; SetDefaultStyle ignores the copy and works
 * on the edit's current selection.
 */
#include "editor/typing/EqKeptSelection.h"

#include "editor/clipboard/EqBlockCopy.h"
#include "editor/core/CEqEdit.h"

CEqKeptSelection::~CEqKeptSelection() { ed_free_block_copy_side(m_Copy); }

bool CEqKeptSelection::Take(CEqEdit& edit) {
  m_Copy = ed_block_copy_t();
  return ed_block_copy(edit, &m_Copy);
}

bool CEqKeptSelection::PutInto(CEq* slot) {
  if (m_Copy.kind == kCopyNone || slot == nullptr) return false;
  set_box_block(slot, &m_Copy);
  // The nodes now belong to slot; a second PutInto returns false.
  m_Copy.kind = kCopyNone;
  return true;
}

void CEqKeptSelection::SetDefaultStyle(CEqEdit& edit) { edit.ed_block_set_default_style(); }
