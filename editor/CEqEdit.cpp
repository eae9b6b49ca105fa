#include "editor/CEqEdit.h"

CEqEdit::~CEqEdit() {
  if (m_block_rgn != nullptr) DisposeRgn(m_block_rgn);
}

bool CEqEdit::ed_block_to_export(HString& out) {
  CKvfWriter writer(*this);
  return kvf_save_selection(writer, m_selection, out);
}
