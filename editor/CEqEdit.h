// The editor: a document with a selection. The editing commands keep the
// selection's description up to date; copying, dragging and exporting read
// it to write the selected part of the equation.
#pragma once

#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/kvf/SelectionWriter.h"
#include "platform/draw/Quickdraw.h"

class CEqEdit : public CEqn {
 public:
  CEqEdit() = default;
  ~CEqEdit() override;

  // Appends the KVF text of the selection; false when nothing is selected
  // that can stand alone.
  bool ed_block_to_export(HString& out);

  KvfSelection m_selection;
  // What is highlighted on screen of the selection, in the view's
  // coordinates; owned, null until the view first shows a selection.
  RgnHandle m_block_rgn = nullptr;
  // The caret is to be shown (the view sets it when it is activated).
  UInt8 m_caret_shown = 0;
};
