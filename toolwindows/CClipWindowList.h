// The macro clip window's table: every macro of the macro list as a cell of
// 110 x 100 pixels, as many columns as fit, in row order (cell index n shows
// macro n - 1). A cell shows the cell picture, the macro's picture fitted
// inside it, its name (cut with "..." when too wide) and its shortcut. One
// cell at a time is selected, framed by an inverted band. A double click
// asks for the macro to be inserted; a drag takes it out as 'kvcp' (its
// index) with a picture; a selection dragged out of a document and dropped
// here becomes a new macro.
#pragma once

#include <string>

#include "platform/framework/controls/LTableView.h"
#include "platform/framework/core/LDropArea.h"

class LEditText;
class CCaption;

class CClipWindowList : public LTableView, public LDropArea {
 public:
  static constexpr ClassIDT class_ID = FourCC("NumT");
  static constexpr SInt16 kCellWidth = 110;
  static constexpr SInt16 kCellHeight = 100;
  static constexpr ResIDT kCellPictureID = 23100;
  // What the table tells its listeners.
  enum : MessageT {
    msg_SelectionEmptied = 68000,
    msg_CellSelected = 68001,
    msg_MacroAdded = 68002,
    msg_DoubleClicked = FourCC("dbLC"),
  };

  // Layout: the control's description and the double-click message (not
  // used: the table's is msg_DoubleClicked).
  explicit CClipWindowList(LStream* stream);
  explicit CClipWindowList(const SPaneInfo& paneInfo);

  // The fields the selection fills.
  void SetNameAndShortcutField(LEditText* name, CCaption* shortcut);
  // Columns as many as fit in the frame's width (at least one), rows for
  // every macro; the selected macro stays selected, or the first is.
  void Rebuild();
  // A cell holds a macro; else selecting it empties the selection.
  void SelectCell(const STableCell& cell) override;
  // The selected macro's index from 0; -1 when none is.
  SInt32 SelectedMacro() const;
  // The cell of macro index (from 0), whether or not it holds one.
  STableCell CellOfMacro(UInt32 macro) const { return IndexToCell(SInt32(macro) + 1); }
  // The name and shortcut fields show the cell's macro (both emptied for
  // none).
  void SetHotKeyInfo(const STableCell& cell);
  // The name cut so that it is narrower than width in the port's font, its
  // end replaced by "..." when it does not fit; two-byte characters stay
  // whole.
  static std::string CalcEnvNameWidthAndCut(const std::string& name, SInt16 width);

  void ClickSelf(const SMouseDownEvent& event) override;

  // ---- Drops ----
  bool ItemIsAcceptable(DragRef drag, DragItemRef item) override;
  bool ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect& itemBounds) override;

  // ---- Drawing ----
  // A cell as the drag shows it; a macro without a picture gets none here.
  void DrawDragCell(const STableCell& cell, const Rect& frame);

 protected:
  void DrawCell(const STableCell& cell, const Rect& frame) override;
  void DrawSelectedCell(const STableCell& cell, const Rect& frame) override;
  void BroadcastValueMessage() override;
  // The table is no target: the front document keeps the keys.
  void BeTarget() override {}

 private:
  bool HoldsMacro(const STableCell& cell) const;
  bool IsDoubleClick(const EventRecord& click) const;
  void DrawMacroCell(const STableCell& cell, const Rect& frame, bool makeMissingPicture, SInt16 nameInset);
  // Drags the selected macro out.
  void CreateDragEvent(const EventRecord& mouseDown);

  LEditText* mNameField = nullptr;
  CCaption* mShortcutField = nullptr;
  EventRecord mLastClick{};
};
