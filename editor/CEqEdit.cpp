#include "editor/CEqEdit.h"

bool CEqEdit::ed_block_to_export(HString& out) {
  CKvfWriter writer(*this);
  return kvf_save_selection(writer, m_selection, out);
}
