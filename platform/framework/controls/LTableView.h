// Tables and lists: a grid of cells, one cell selected at a time. The value
// is the selected cell's index, counted from 1 along the rows (row by row,
// left to right; 0 none), so a list of one column has the selected row as
// its value, and choosing a cell broadcasts the value message like any
// control. The Up and Down arrow keys move the selection a row while the
// table is the target; a double click on a cell broadcasts the double-click
// message with the table.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/controls/LControl.h"

class LScrollBar;

struct STableCell {
  SInt32 row = 0;  // from 1
  SInt32 col = 0;  // from 1
  friend bool operator==(const STableCell&, const STableCell&) = default;
};

// Layout: the control's description (value: the row selected), the
// double-click message (32-bit), the number of rows and of columns (32-bit
// each), the width and height of a cell (16-bit each).
class LTableView : public LControl, public LCommander {
 public:
  LTableView(const SPaneInfo& paneInfo, MessageT valueMessage, MessageT doubleClickMessage, SInt32 rows,
             SInt32 cols, SInt16 cellWidth, SInt16 cellHeight);
  explicit LTableView(LStream* stream);

  SInt32 CountRows() const { return mRows; }
  SInt32 CountCols() const { return mCols; }
  // Rows go in before `afterRow` + 1 (0: at the top), columns before
  // `afterCol` + 1; the selection stays on its cell, and is emptied when its
  // cell is removed.
  virtual void InsertRows(SInt32 count, SInt32 afterRow);
  virtual void RemoveRows(SInt32 count, SInt32 fromRow);
  void InsertCols(SInt32 count, SInt32 afterCol);
  void RemoveCols(SInt32 count, SInt32 fromCol);

  // ---- The selected cell ----
  // A cell's index (0 for a cell outside the table) and the cell of an
  // index (row 0 outside).
  SInt32 CellToIndex(const STableCell& cell) const;
  STableCell IndexToCell(SInt32 index) const;
  // The selected cell; row 0 when none is.
  STableCell GetFirstSelectedCell() const { return IndexToCell(mValue); }
  // Selects the cell; one outside the table empties the selection.
  virtual void SelectCell(const STableCell& cell) { SetValue(CellToIndex(cell)); }
  void UnselectAllCells() { SetValue(0); }
  void RefreshCell(const STableCell& cell);
  MessageT GetDoubleClickMessage() const { return mDoubleClickMessage; }
  void SetDoubleClickMessage(MessageT message) { mDoubleClickMessage = message; }

  // The cell at a local point (row 0 when none) and a cell's place.
  STableCell CellAt(Point local) const;
  Rect CellRect(const STableCell& cell) const;
  // Scrolls the rows so that this one is seen.
  void ScrollRowIntoView(SInt32 row);

  bool HandleKeyPress(const EventRecord& event) override;
  void ClickSelf(const SMouseDownEvent& event) override;
  void DrawSelf() override;

 protected:
  // Reads the control's description and the double-click message only:
  // rows come from the derived class.
  LTableView(LStream* stream, SInt16 cellHeight);
  // Draws one cell's contents; the selection's colour is already there.
  virtual void DrawCell(const STableCell& cell, const Rect& frame) {}
  // The selected cell: the selection's colour, then the contents.
  virtual void DrawSelectedCell(const STableCell& cell, const Rect& frame);
  void BeTarget() override { Refresh(); }
  void DontBeTarget() override { Refresh(); }
  // Told after the first row seen or the number of rows changed.
  virtual void TopRowChanged() {}

  SInt32 mRows = 0;
  SInt32 mCols = 1;
  SInt16 mCellWidth = 0;
  SInt16 mCellHeight = 18;
  SInt32 mTopRow = 1;  // the first row seen
  MessageT mDoubleClickMessage = msg_Nothing;

 private:
  // After a change of shape: the value's range, the top row; the selected
  // cell (given as it was) selected again where it is now.
  void ShapeChanged(const STableCell& selected);
  // Rows or columns (`lines`, the selected cell's coordinate `along` them)
  // put in or taken out.
  void InsertLines(SInt32 STableCell::*along, SInt32& lines, SInt32 count, SInt32 after);
  void RemoveLines(SInt32 STableCell::*along, SInt32& lines, SInt32 count, SInt32 from);
  SInt32 VisibleRows() const;

  UInt32 mLastClickTicks = 0;
  SInt32 mLastClickCell = 0;  // its index
};

// A list of texts, one per row. Layout: the control's description, the
// double-click message (32-bit), the number of items (16-bit) and their
// texts (length-prefixed each).
//
// A scroll bar attached to the list shows and moves its rows: its value is
// the number of rows scrolled past, its maximum the rows that do not fit,
// its page the rows seen less one.
class LListBox : public LTableView, public LListener {
 public:
  LListBox(const SPaneInfo& paneInfo, MessageT valueMessage, MessageT doubleClickMessage,
           const std::vector<std::string>& items);
  explicit LListBox(LStream* stream);

  void AddItem(const std::string& text);
  void RemoveAllItems();
  const std::string& GetItem(SInt32 row) const;
  // The selected item's text.
  StringPtr GetDescriptor(Str255 outText) const override;

  // The whole cells seen, by number from 1: top and left the first row and
  // column seen, bottom and right one past the last.
  Rect VisibleCells() const;
  // Scrolls by whole cells, rows down for a positive dv, stopping with the
  // first row at the top or the last row at the bottom. Every column is
  // always seen, so dh changes nothing.
  void ScrollCells(SInt32 dh, SInt32 dv);
  // Scrolls by pages of the rows seen less one (so one row stays in view),
  // down for positive pages.
  void ScrollPages(SInt32 pages);
  // The bar that shows and moves the rows from now on (null: none).
  void AttachScrollBar(LScrollBar* bar);

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void DrawCell(const STableCell& cell, const Rect& frame) override;
  void TopRowChanged() override;

 private:
  SInt32 WholeRowsSeen() const;
  // The attached bar while it exists.
  LScrollBar* ScrollBar() const;

  LScrollBar* mScrollBar = nullptr;

  std::vector<std::string> mItems;
};
