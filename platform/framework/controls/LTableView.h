// Tables and lists: rows of cells, one row selected at a time. The value is
// the selected row (1 to the number of rows; 0 none), so choosing a row
// broadcasts the value message like any control. The Up and Down arrow keys
// move the selection while the table is the target; a double click on a row
// broadcasts the double-click message with the table.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/core/LCommander.h"
#include "platform/framework/controls/LControl.h"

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
  // Rows go in before `afterRow` + 1 (0: at the top); the selection stays on its row.
  virtual void InsertRows(SInt32 count, SInt32 afterRow);
  virtual void RemoveRows(SInt32 count, SInt32 fromRow);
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
  void BeTarget() override { Refresh(); }
  void DontBeTarget() override { Refresh(); }

  SInt32 mRows = 0;
  SInt32 mCols = 1;
  SInt16 mCellWidth = 0;
  SInt16 mCellHeight = 18;
  SInt32 mTopRow = 1;  // the first row seen
  MessageT mDoubleClickMessage = msg_Nothing;

 private:
  void RowsChanged();
  SInt32 VisibleRows() const;

  UInt32 mLastClickTicks = 0;
  SInt32 mLastClickRow = 0;
};

// A list of texts, one per row. Layout: the control's description, the
// double-click message (32-bit), the number of items (16-bit) and their
// texts (length-prefixed each).
class LListBox : public LTableView {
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

 protected:
  void DrawCell(const STableCell& cell, const Rect& frame) override;

 private:
  SInt32 WholeRowsSeen() const;

  std::vector<std::string> mItems;
};
