// The editor: a document with a caret and a block selection. Its own fields
// are the selection; the description that the view and the KVF selection
// writer read is computed from them (ed_selection), never kept beside them.
#pragma once

#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "model/CEqn.h"
#include "model/kvf/SelectionWriter.h"
#include "platform/draw/Quickdraw.h"

class CEqEdit : public CEqn {
 public:
  CEqEdit();
  ~CEqEdit() override;
  CEqEdit(const CEqEdit&) = delete;
  CEqEdit& operator=(const CEqEdit&) = delete;

  // Replaces the equation by a new tree; the caret goes to the start of its
  // first line, the selection goes. False for a null node.
  UInt8 SetContent(CEq* root, UInt8 calc) override;

  // Takes the caret away through the drawing interface (with a selection,
  // only its drawn mark: the highlight stays until the view redraws).
  void ed_hide_caret();
  // Draws the caret, or the selection's highlight, through the drawing
  // interface; an earlier highlight is inverted away first.
  void ed_show_caret();

  // The selection as the KVF selection writer and the view read it.
  KvfSelection ed_selection() const;
  // Appends the KVF text of the selection; false when nothing is selected
  // that can stand alone.
  bool ed_block_to_export(HString& out);

  // ---- The caret: the place just after m_CurNode in m_CurBox (null: the
  // box's start) ----
  CEq* m_CurBox = nullptr;
  CEq* m_CurNode = nullptr;
  // ---- The block selection, from its start (where it began) to its end
  // (where it was extended to); not necessarily in document order ----
  CEq* m_AnchorBox = nullptr;  // the fixed end of a mouse or Shift selection
  CEq* m_AnchorNode = nullptr;
  CEq* m_BlockStartBox = nullptr;
  CEq* m_BlockEndBox = nullptr;
  CEq* m_BlockStartNode = nullptr;  // null: the start of its box
  CEq* m_BlockEndNode = nullptr;
  // Places in document order: of m_CurNode in m_CurBox, of each block box
  // among its parent's children, of each block node in its box; -1 for none.
  SInt32 m_CurNodeIndex = -1;
  SInt32 m_BlockStartBoxIndex = -1;
  SInt32 m_BlockEndBoxIndex = -1;
  SInt32 m_BlockStartNodeIndex = -1;
  SInt32 m_BlockEndNodeIndex = -1;
  // Where the caret is drawn: the absolute bounds and the frame of m_CurBox,
  // and its offset from the box's left edge.
  HRect m_CaretBounds;
  HRect m_CaretFrame;
  SInt32 m_CaretOffset = 0;
  UInt8 m_CaretOn = 0;     // the caret is meant to be visible
  UInt8 m_CaretDrawn = 0;  // the caret is drawn (inverted) now
  UInt8 m_Block = 0;       // a block selection is active
  UInt8 m_BlockDrawn = 0;  // its highlight is drawn
  // What is highlighted of the selection, in the view's coordinates; owned,
  // null when no region could be made.
  RgnHandle m_BlockRgn = nullptr;

 private:
  // The caret at the start of the first line, no selection.
  void ed_caret_at_start();
};
