/*
 * Shows a grid of equal cells as a control whose value is the selected cell's index, counted along
 * the rows from 1, with 0 for none. Adding or removing lines turns that index into a cell and
 * back, so the selection stays with its cell. Clicks and arrow keys set the value. Scrolling moves
 * mTopRow and calls TopRowChanged, where the list box updates its scroll bar; the bar's own
 * messages lead back to ScrollCells.
 */
#include "platform/framework/controls/LTableView.h"

#include <algorithm>

#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/UDrawingState.h"

namespace look = UControlLook;

// ---- LTableView ----------------------------------------------------------------------------

LTableView::LTableView(const SPaneInfo& paneInfo, MessageT valueMessage, MessageT doubleClickMessage, SInt32 rows,
                       SInt32 cols, SInt16 cellWidth, SInt16 cellHeight)
    : LControl(paneInfo, SControlInfo{valueMessage, 0, 0, 0}),
      mCols(std::max<SInt32>(cols, 1)),
      mCellWidth(cellWidth),
      mCellHeight(std::max<SInt16>(cellHeight, 1)),
      mDoubleClickMessage(doubleClickMessage) {
  mRows = std::max<SInt32>(rows, 0);
  // During construction the virtual TopRowChanged reached from here is this class's version, not a
  // derived one.
  ShapeChanged({});
}

LTableView::LTableView(LStream* stream, SInt16 cellHeight) : LControl(stream), mCellHeight(cellHeight) {
  *stream >> mDoubleClickMessage;
  ShapeChanged({});
}

LTableView::LTableView(LStream* stream) : LTableView(stream, 18) {
  *stream >> mRows >> mCols >> mCellWidth >> mCellHeight;
  mRows = std::max<SInt32>(mRows, 0);
  mCols = std::max<SInt32>(mCols, 1);
  // The height is a divisor in VisibleRows and CellAt, so it must not be 0.
  mCellHeight = std::max<SInt16>(mCellHeight, 1);
  ShapeChanged({});
}

void LTableView::ShapeChanged(const STableCell& selected) {
  mMinValue = 0;
  mMaxValue = mRows * mCols;
  mTopRow = std::clamp<SInt32>(mTopRow, 1, std::max<SInt32>(1, mRows));
  // The cell gets a new index when the column count changes: row 2, column 1 is index 4 with 3
  // columns and 5 with 4.
  SetValue(CellToIndex(selected));
  Refresh();
  TopRowChanged();
}

void LTableView::InsertLines(SInt32 STableCell::*along, SInt32& lines, SInt32 count, SInt32 after) {
  if (count <= 0) return;
  // Read before the count changes, because the index stands for this cell only under the old
  // number of columns.
  STableCell selected = GetFirstSelectedCell();
  if (selected.*along > after) selected.*along += count;
  lines += count;
  ShapeChanged(selected);
}

void LTableView::RemoveLines(SInt32 STableCell::*along, SInt32& lines, SInt32 count, SInt32 from) {
  count = std::clamp<SInt32>(count, 0, std::max<SInt32>(0, lines - from + 1));
  if (count == 0 || from < 1) return;
  STableCell selected = GetFirstSelectedCell();
  SInt32& at = selected.*along;
  if (at >= from) at = at < from + count ? 0 : at - count;
  lines -= count;
  ShapeChanged(selected);
}

void LTableView::InsertRows(SInt32 count, SInt32 afterRow) { InsertLines(&STableCell::row, mRows, count, afterRow); }
void LTableView::RemoveRows(SInt32 count, SInt32 fromRow) { RemoveLines(&STableCell::row, mRows, count, fromRow); }
void LTableView::InsertCols(SInt32 count, SInt32 afterCol) { InsertLines(&STableCell::col, mCols, count, afterCol); }
void LTableView::RemoveCols(SInt32 count, SInt32 fromCol) { RemoveLines(&STableCell::col, mCols, count, fromCol); }

SInt32 LTableView::CellToIndex(const STableCell& cell) const {
  const bool inside = cell.row >= 1 && cell.row <= mRows && cell.col >= 1 && cell.col <= mCols;
  return inside ? (cell.row - 1) * mCols + cell.col : 0;
}

STableCell LTableView::IndexToCell(SInt32 index) const {
  if (index < 1 || index > mRows * mCols) return STableCell{};
  // Reverses CellToIndex: with 3 columns, index 6 gives row 5 / 3 + 1 = 2 and column 5 % 3 + 1 =
  // 3.
  return STableCell{(index - 1) / mCols + 1, (index - 1) % mCols + 1};
}

void LTableView::RefreshCell(const STableCell& cell) {
  if (CellToIndex(cell) == 0) return;
  const Rect r = CellRect(cell);
  RefreshRect(r);
}

// Counts whole rows, but at least one: a height of 100 with cells of 18 gives 5.
SInt32 LTableView::VisibleRows() const { return std::max<SInt32>(1, mFrameSize.height / mCellHeight); }

Rect LTableView::CellRect(const STableCell& cell) const {
  Rect frame;
  CalcLocalFrameRect(frame);
  // Without a positive cell width the columns share the frame's width equally. CellAt uses the
  // same rule, so hits match what is drawn.
  const SInt16 width = mCellWidth > 0 ? mCellWidth : SInt16((frame.right - frame.left) / std::max<SInt32>(mCols, 1));
  const SInt32 top = frame.top + (cell.row - mTopRow) * mCellHeight;
  const SInt32 left = frame.left + (cell.col - 1) * width;
  // Rectangles hold 16-bit numbers. A row far from the frame is clamped, since a plain cast could
  // wrap it round into view.
  return Rect{SInt16(std::clamp<SInt32>(top, -32000, 32000)), SInt16(left),
              SInt16(std::clamp<SInt32>(top + mCellHeight, -32000, 32000)), SInt16(left + width)};
}

STableCell LTableView::CellAt(Point local) const {
  Rect frame;
  CalcLocalFrameRect(frame);
  if (!PtInRect(local, &frame)) return STableCell{};
  const SInt16 width = mCellWidth > 0 ? mCellWidth : SInt16((frame.right - frame.left) / std::max<SInt32>(mCols, 1));
  const SInt32 row = mTopRow + (local.v - frame.top) / mCellHeight;
  const SInt32 col = 1 + (local.h - frame.left) / std::max<SInt16>(width, 1);
  if (row > mRows || col > mCols) return STableCell{};
  return STableCell{row, col};
}

void LTableView::ScrollRowIntoView(SInt32 row) {
  if (row < 1 || row > mRows) return;
  // Scrolls no further than needed: with 5 visible rows and top row 1, row 8 gives 8 - 5 + 1 = 4,
  // which puts it last in view.
  const SInt32 top = row < mTopRow ? row : row >= mTopRow + VisibleRows() ? row - VisibleRows() + 1 : mTopRow;
  if (top == mTopRow) return;
  mTopRow = top;
  Refresh();
  TopRowChanged();
}

bool LTableView::HandleKeyPress(const EventRecord& event) {
  const UInt8 key = UInt8((event.message & keyCodeMask) >> 8);
  if (!IsEnabled() || mRows == 0 || (key != kVK_UpArrow && key != kVK_DownArrow))
    return LCommander::HandleKeyPress(event);
  const STableCell now = GetFirstSelectedCell();
  // With no selection the start is row 0, so either arrow selects row 1.
  const STableCell from = now.row != 0 ? now : STableCell{0, 1};
  const SInt32 row = key == kVK_UpArrow ? std::max<SInt32>(1, from.row - 1) : std::min(mRows, from.row + 1);
  SelectCell(STableCell{row, from.col});
  ScrollRowIntoView(row);
  return true;
}

void LTableView::ClickSelf(const SMouseDownEvent& event) {
  if (!IsTarget()) SwitchTarget(this);
  FocusDraw();
  const SInt32 index = CellToIndex(CellAt(event.whereLocal));
  // Both presses must land on the same cell; a press outside the cells has index 0 and does not
  // count.
  const bool doubleClick =
      index != 0 && index == mLastClickCell && event.macEvent.when - mLastClickTicks <= GetDblTime();
  mLastClickTicks = event.macEvent.when;
  mLastClickCell = index;
  if (index != 0) SetValue(index);
  // The selection follows the pointer while the button is down.
  while (WaitMouseUp()) {
    Point at;
    FocusDraw();
    GetMouse(&at);
    // A pointer outside the cells leaves the last selection as it is.
    if (const SInt32 over = CellToIndex(CellAt(at)); over != 0) SetValue(over);
  }
  if (doubleClick && mDoubleClickMessage != msg_Nothing) {
    mLastClickCell = 0;  // a third click starts again
    BroadcastMessage(mDoubleClickMessage, this);
  }
}

void LTableView::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  const look::State state{IsEnabled(), false, IsTarget()};
  look::DrawBox(frame, state);
  Rect inside = frame;
  InsetRect(&inside, 1, 1);
  {
    // Keeps the cells inside the border. The block ends before the focus ring, which lies outside
    // this area.
    StClipRgnState clip(inside);
    // Goes one row past the whole ones, for the row partly seen at the bottom.
    for (SInt32 row = mTopRow; row <= mRows && row < mTopRow + VisibleRows() + 1; ++row)
      for (SInt32 col = 1; col <= mCols; ++col) {
        const STableCell cell{row, col};
        const Rect r = CellRect(cell);
        if (CellToIndex(cell) == mValue)
          DrawSelectedCell(cell, r);
        else
          DrawCell(cell, r);
      }
  }
  if (state.focused) look::DrawFocusRing(frame, 1);
}

void LTableView::DrawSelectedCell(const STableCell& cell, const Rect& frame) {
  look::Colour(IsEnabled() ? (IsTarget() ? look::kAccent : look::kSelectionBack) : look::kFacePressed);
  PaintRect(&frame);
  DrawCell(cell, frame);
}

// ---- LListBox ---------------------------------------------------------------------------------

LListBox::LListBox(const SPaneInfo& paneInfo, MessageT valueMessage, MessageT doubleClickMessage,
                   const std::vector<std::string>& items)
    : LTableView(paneInfo, valueMessage, doubleClickMessage, 0, 1, 0, 18) {
  for (const std::string& item : items) AddItem(item);
}

LListBox::LListBox(LStream* stream) : LTableView(stream, 18) {
  SInt16 count = 0;
  *stream >> count;
  for (SInt16 i = 0; i < count; ++i) {
    AddItem(ReadPStringText(stream));
  }
}

void LListBox::AddItem(const std::string& text) {
  mItems.push_back(text);
  // mItems and mRows must grow together, as row r shows mItems[r - 1]. The text is stored first so
  // that it is there when the row appears.
  InsertRows(1, mRows);
}

void LListBox::RemoveAllItems() {
  mItems.clear();
  RemoveRows(mRows, 1);
}

const std::string& LListBox::GetItem(SInt32 row) const {
  // Gives rows out of range an empty string that outlives the call, since a reference is returned.
  static const std::string kNone;
  return row >= 1 && row <= SInt32(mItems.size()) ? mItems[size_t(row - 1)] : kNone;
}

StringPtr LListBox::GetDescriptor(Str255 outText) const { return ToPString(GetItem(mValue), outText); }

SInt32 LListBox::WholeRowsSeen() const { return std::max<SInt32>(1, mFrameSize.height / mCellHeight); }

Rect LListBox::VisibleCells() const {
  // Cell numbers are 16-bit, as the list's points are.
  auto cellNumber = [](SInt32 n) { return SInt16(std::min<SInt32>(n, 32767)); };
  const SInt32 lastSeen = std::min(mRows, mTopRow + WholeRowsSeen() - 1);
  // Bottom and right are one past the last cell: 10 rows with top row 3 and 4 whole rows seen give
  // rows 3 to 7. An empty list gives 1 to 1, which holds no rows.
  return Rect{cellNumber(mTopRow), 1, cellNumber(std::max(mTopRow, lastSeen + 1)), cellNumber(mCols + 1)};
}

void LListBox::ScrollCells(SInt32 /*dh*/, SInt32 dv) {
  // The last top row still fills the frame: 10 rows with 4 seen stop at 7.
  const SInt32 lastTop = std::max<SInt32>(1, mRows - WholeRowsSeen() + 1);
  // The sum is made in 64 bits so that a huge step is clamped and does not overflow.
  const SInt32 top = std::clamp<SInt64>(SInt64(mTopRow) + dv, 1, lastTop);
  if (top == mTopRow) return;
  mTopRow = top;
  Refresh();
  TopRowChanged();
}

// A page is one row less than fits, to keep a row in common: with 4 seen, top row 1 leads to 4.
void LListBox::ScrollPages(SInt32 pages) { ScrollCells(0, pages * (WholeRowsSeen() - 1)); }

LScrollBar* LListBox::ScrollBar() const {
  // The bar is used only while this list still listens to it, so a pointer whose link is gone is
  // not followed.
  return mScrollBar != nullptr && HasBroadcaster(mScrollBar) ? mScrollBar : nullptr;
}

void LListBox::AttachScrollBar(LScrollBar* bar) {
  if (LScrollBar* old = ScrollBar()) old->RemoveListener(this);
  mScrollBar = bar;
  if (bar != nullptr) bar->AddListener(this);
  TopRowChanged();
}

void LListBox::TopRowChanged() {
  LScrollBar* bar = ScrollBar();
  if (bar == nullptr) return;
  const SInt32 hidden = std::max<SInt32>(0, mRows - WholeRowsSeen());
  bar->SetPageSize(std::max<SInt32>(1, WholeRowsSeen() - 1));
  bar->SetMinValue(0);
  bar->SetMaxValue(hidden);
  // The bar counts from 0 and the rows from 1: with 10 rows and 4 seen it runs from 0 to 6, and
  // top row 7 is its end.
  bar->SetValue(std::min(mTopRow - 1, hidden));
  bar->Refresh();
}

// The bar moved (an arrow, a page area or the thumb): the rows follow it.
void LListBox::ListenToMessage(MessageT message, void* ioParam) {
  if (message != msg_ScrollAction || ioParam == nullptr) return;
  const auto& scroll = *static_cast<const SScrollMessage*>(ioParam);
  // Turns the bar's position into a step: value 6 with top row 3 gives 6 + 1 - 3 = 4, which leads
  // to row 7.
  if (scroll.scrollBar == ScrollBar()) ScrollCells(0, scroll.value + 1 - mTopRow);
}

void LListBox::DrawCell(const STableCell& cell, const Rect& frame) {
  Rect text = frame;
  text.left = SInt16(text.left + 6);
  const bool selectedOnAccent = cell.row == mValue && IsTarget() && IsEnabled();  // one column: the row
  look::DrawLine(GetItem(cell.row), text, look::teJustLeft, IsEnabled(),
                 selectedOnAccent ? look::kFace : look::kText);
}
