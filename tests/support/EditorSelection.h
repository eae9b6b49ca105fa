// Tests select by describing the selection: the editor's fields are set from
// the description the view and the KVF selection writer read back from them.
#pragma once

#include "editor/core/CEqEdit.h"

namespace eqtest {

inline void SetSelection(CEqEdit& edit, const KvfSelection& s) {
  edit.m_Block = s.active;
  edit.m_Caret.node = s.current;
  edit.m_BlockStartBox = s.first_box;
  edit.m_BlockEndBox = s.last_box;
  edit.m_BlockStartNode = s.first_anchor;
  edit.m_BlockEndNode = s.last_anchor;
  edit.m_BlockStartBoxIndex = s.first_order;
  edit.m_BlockEndBoxIndex = s.last_order;
  edit.m_BlockStartNodeIndex = s.first_position;
  edit.m_BlockEndNodeIndex = s.last_position;
}

}  // namespace eqtest
