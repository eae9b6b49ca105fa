// The editor: a document with a selection. The editing commands keep the
// selection's description up to date; copying, dragging and exporting read
// it to write the selected part of the equation.
#pragma once

#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/kvf/SelectionWriter.h"

class CEqEdit : public CEqn {
 public:
  // Appends the KVF text of the selection; false when nothing is selected
  // that can stand alone.
  bool ed_block_to_export(HString& out);

  KvfSelection m_selection;
};
