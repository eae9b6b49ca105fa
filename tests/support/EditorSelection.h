// Tests select by describing the selection: the editor's fields are set from
// the description the view and the KVF selection writer read back from them.
#pragma once

#include "editor/core/CEqEdit.h"

namespace eqtest {

inline void SetSelection(CEqEdit& edit, const KvfSelection& s) {
  edit.m_Selection.active = s.active;
  edit.m_Caret.node = s.current;
  edit.m_Selection.start.box = s.first_box;
  edit.m_Selection.end.box = s.last_box;
  edit.m_Selection.start.node = s.first_anchor;
  edit.m_Selection.end.node = s.last_anchor;
  edit.m_Selection.start.boxIndex = s.first_order;
  edit.m_Selection.end.boxIndex = s.last_order;
  edit.m_Selection.start.nodeIndex = s.first_position;
  edit.m_Selection.end.nodeIndex = s.last_position;
}

}  // namespace eqtest
