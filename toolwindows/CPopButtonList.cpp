// The strip's geometry, its drawing (top buttons, grids, borders, number
// hints) and the picture of one item; the press itself is PopButtonPress.cpp.
#include "toolwindows/CPopButtonList.h"

#include <algorithm>

#include "editor/palette/EqPaletteTable.h"
#include "foundation/alerts.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/UControlLook.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"
#include "toolwindows/PaletteArt.h"

namespace {

constexpr SInt16 kLabelSize = NumberLabels::kSize;
// A grid kept this far inside the window's right edge.
constexpr SInt16 kWindowMargin = 15;

PicHandle PictureResource(ResID id) { return reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), id)); }

// A null picture gives an all-zero frame, so callers need no test of their own before measuring.
Rect FrameOf(PicHandle picture) {
  Rect frame{};
  if (picture != nullptr) get_picture_rect(picture, &frame);
  return frame;
}

}  // namespace

CPopButtonList::CPopButtonList(LStream* stream) : LView(stream) {}

CPopButtonList::~CPopButtonList() = default;

bool CPopButtonList::Do(short, short) { return true; }
bool CPopButtonList::Do_Register(short, short) { return true; }
bool CPopButtonList::DoPopButtonKey(const SMouseDownEvent&) { return true; }

// Only the pointers are kept, so the icons and grids must outlive their use here. `icons` must not
// be null, as its count is read at once to lay out the buttons.
void CPopButtonList::SetArt(const HCIconMgr* icons, const HHandleMgr* grids, bool templates) {
  mIcons = icons;
  mGrids = grids;
  mTemplates = templates;
  Pop_Initial(icons->GetCount());
}

// ---- Geometry ----

void CPopButtonList::Pop_Initial(UInt32 count) {
  mButtonCount = count;
  mTopRects.clear();
  // Centres the row of buttons in the height of the image.
  const SInt16 top = SInt16((mImageSize.height - kTopSize) / 2);
  for (UInt32 i = 0; i < count; ++i) {
    // The rectangles run from left to right in index order, which the search in Pop_Select depends
    // on.
    const SInt16 left = SInt16(kTopLeft + kTopPitch * SInt32(i));
    mTopRects.push_back(Rect{top, left, SInt16(top + kTopSize), SInt16(left + kTopSize)});
  }
}

SInt16 CPopButtonList::Pop_Select(Point local) const {
  size_t lo = 0, hi = mTopRects.size();
  while (lo < hi) {
    // A binary search on the horizontal position: with 5 buttons it tries button 2 first. A point
    // in a gap, or above or below the row, matches no rectangle and ends as -1.
    const size_t mid = (lo + hi - 1) / 2;
    const Rect& r = mTopRects[mid];
    if (PtInRect(local, &r)) return SInt16(mid);
    if (local.h < r.left)
      hi = mid;
    else
      lo = mid + 1;
  }
  return -1;
}

SInt16 CPopButtonList::ItemCount(SInt16 top) const {
  const PaletteRow* row = palette_row(RowOf(top));
  return row != nullptr ? SInt16(row->items.size()) : 0;
}

// Null without grids, for a negative index or when the set has no such grid, so an index of -1
// from Pop_Select is harmless here.
PicHandle CPopButtonList::GridPicture(SInt16 top) const {
  Handle picture = nullptr;
  if (mGrids == nullptr || top < 0 || !mGrids->Get(UInt32(top), &picture)) return nullptr;
  return reinterpret_cast<PicHandle>(picture);
}

Rect CPopButtonList::PortRect(SInt16 top) const {
  Rect r = TopRect(top);
  // Converting the one corner is enough: the whole rectangle is then shifted by the same distance
  // and keeps its size.
  Point topLeft{r.top, r.left};
  LocalToPortPoint(topLeft);
  OffsetRect(&r, SInt16(topLeft.h - r.left), SInt16(topLeft.v - r.top));
  return r;
}

SInt16 CPopButtonList::KeepInsideWindow(Rect& r) {
  LWindow* front = UDesktop::FetchTopRegular();
  if (front == nullptr) LException::Throw(kNilPointerError);
  Rect frame;
  front->CalcPortFrameRect(frame);
  // With a right edge at 600 and a window edge at 610, 600 + 15 - 610 moves the grid 5 to the
  // left. A grid that already fits gives 0 and stays.
  const SInt16 shift = SInt16(std::max(0, r.right + kWindowMargin - frame.right));
  OffsetRect(&r, SInt16(-shift), 0);
  return shift;
}

Rect CPopButtonList::GridRect(SInt16 top, SInt16* shift) const {
  const Rect frame = FrameOf(GridPicture(top));
  const Rect button = PortRect(top);
  // The grid hangs from the button's bottom left corner, one pixel wider and higher than its
  // picture, before it is pushed inside the window.
  Rect grid{button.bottom, button.left, SInt16(button.bottom + frame.bottom - frame.top + 1),
            SInt16(button.left + frame.right - frame.left + 1)};
  const SInt16 moved = KeepInsideWindow(grid);
  if (shift != nullptr) *shift = moved;
  return grid;
}

void CPopButtonList::SetSubButtonCells(SInt16 top) {
  mCells.clear();
  const Rect grid = GridRect(top);
  Rect frame = FrameOf(GridPicture(top));
  // The height of picture 130 comes off before the rows are counted, so that part of the grid
  // yields no cells.
  frame.bottom = SInt16(frame.bottom - FrameOf(PictureResource(130)).bottom);
  const SInt16 columns = palette_art::GridColumns(frame);
  const SInt16 rows = std::max<SInt16>(1, palette_art::GridRows(frame));
  // A cell is made only where there is both an item and room in the grid.
  const SInt16 count = std::min<SInt16>(ItemCount(top), SInt16(columns * rows));
  for (SInt16 c = 0; c < count; ++c) {
    // Cells fill row by row: with 5 columns, cell 7 stands in column 2 of row 1.
    const SInt16 left = SInt16(grid.left + 1 + kCellPitch * (c % columns));
    const SInt16 cellTop = SInt16(grid.top + kGridGap + 1 + kCellPitch * (c / columns));
    mCells.push_back(Rect{cellTop, left, SInt16(cellTop + kCellPitch), SInt16(left + kCellPitch)});
  }
}

// ---- Drawing ----

void CPopButtonList::DrawSelf() {
  StColorPenState pen;
  StColorPenState::Normalize();
  Pop_Update();
}

void CPopButtonList::Pop_Update() {
  for (SInt16 i = 0; i < SInt16(mTopRects.size()); ++i) Pop_Draw_Top(false, i);
}

void CPopButtonList::DrawBorder(const Rect& r, const RGBColor& topLeft, const RGBColor& bottomRight) {
  StColorPenState pen;
  StColorPenState::Normalize();
  RGBForeColor(&topLeft);
  // Right and bottom edges lie outside a rectangle, hence the -1 for the last pixel drawn.
  MoveTo(r.left, SInt16(r.bottom - 1));
  LineTo(r.left, r.top);
  LineTo(SInt16(r.right - 1), r.top);
  RGBForeColor(&bottomRight);
  LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
  // Stops one pixel short of the left edge, so the bottom left corner keeps the first colour.
  LineTo(SInt16(r.left + 1), SInt16(r.bottom - 1));
}

// The button's icon at (left, top + 1): pressed, shifted one pixel with the
// pushed border; else with the border cleared.
void CPopButtonList::Pop_Draw_Top(bool pressed, SInt16 top) {
  if (mIcons == nullptr || top < 0 || UInt32(top) >= mIcons->GetCount()) return;
  Rect r = TopRect(top);
  OffsetRect(&r, 0, 1);
  const Point at{SInt16(r.top + (pressed ? 1 : 0)), SInt16(r.left + (pressed ? 1 : 0))};
  StColorPenState pen;
  StColorPenState::Normalize();
  // The icon may have been drawn one pixel further down and right, so the old one is erased first.
  EraseRect(&r);
  UControlLook::DrawIcon(mIcons->Icon(UInt32(top)), at);
  if (pressed)
    DrawBorder(r, kLightGray, kWhite);
  else
    DrawBorder(r, kWhite, kWhite);
}

// In port coordinates, the window focused: the open button outlined in
// black and the grid picture under it, framed in gray.
void CPopButtonList::Pop_Draw_Sub(SInt16 top) {
  PicHandle picture = GridPicture(top);
  if (picture == nullptr) return;
  StColorPenState pen;
  StColorPenState::Normalize();
  Rect button = PortRect(top);
  OffsetRect(&button, 0, 1);
  RGBForeColor(&kBlack);
  MoveTo(SInt16(button.left - 1), button.bottom);
  LineTo(button.right, button.bottom);
  LineTo(button.right, SInt16(button.top - 1));
  LineTo(SInt16(button.left - 1), SInt16(button.top - 1));
  LineTo(SInt16(button.left - 1), button.bottom);
  Rect grid = GridRect(top);
  Rect frame = FrameOf(picture);
  // The same gap below the button is used in SetSubButtonCells; the two must agree or clicks would
  // miss the cells drawn.
  OffsetRect(&frame, SInt16(grid.left - frame.left), SInt16(grid.top + kGridGap - frame.top));
  DrawPicture(picture, &frame);
  RGBForeColor(&kFrameGray);
  FrameRect(&frame);
}

// ---- Number hints ----

void CPopButtonList::DrawLabel(SInt16 label, const Rect& box, bool shifted, bool chosen) {
  mLabels.Draw(label, box);
  if (shifted) NumberLabels::DrawShiftMark(Rect{SInt16(box.top + 1), SInt16(box.left - 12), SInt16(box.top + 10), SInt16(box.left - 1)});
  if (chosen) {
    Rect around = box;
    InsetRect(&around, -1, -1);
    DrawBorder(around, kLightGray, kWhite);
  }
}

void CPopButtonList::DrawTopHint(SInt16 top) {
  const Rect& r = TopRect(top);
  // The box ends one pixel below the button's rectangle because the icon is drawn one pixel lower.
  const Rect box{SInt16(r.bottom - 9), SInt16(r.right - kLabelSize), SInt16(r.bottom + 1), r.right};
  DrawLabel(RowOf(top), box, false, false);
}

void CPopButtonList::DrawCellHints() {
  for (SInt16 c = 0; c < SInt16(mCells.size()); ++c) {
    const Rect& cell = mCells[size_t(c)];
    const Rect box{SInt16(cell.top + 19), SInt16(cell.left + 18), SInt16(cell.top + 29), SInt16(cell.left + 28)};
    // Labels start again from 0 at cell kLabelsPerShift, and the shift mark tells the second run
    // from the first.
    DrawLabel(SInt16(c % kLabelsPerShift), box, c >= kLabelsPerShift, c == mChosenCell);
  }
}

void CPopButtonList::PopUpdateForToolTips(bool show, bool cells) {
  // While this is set, MouseWithin draws no hover border.
  mHintsShown = show;
  if (cells) {
    // Hiding cell hints draws nothing here; only the flag changes.
    if (show) DrawCellHints();
    return;
  }
  for (SInt16 i = 0; i < SInt16(mTopRects.size()); ++i) {
    // Hiding redraws each button over its hint, keeping the pressed one pressed; showing skips the
    // pressed one.
    if (!show)
      Pop_Draw_Top(i == mPressedTop, i);
    else if (i != mPressedTop)
      DrawTopHint(i);
  }
}

// ---- Hover ----

void CPopButtonList::MouseWithin(Point portPoint, const EventRecord&) {
  if (mHintsShown || !FocusDraw()) return;
  Point local = portPoint;
  PortToLocalPoint(local);
  const SInt16 over = Pop_Select(local);
  // Nothing is redrawn while the pointer stays over the same button or stays off them all.
  if (over == mHoveredTop) return;
  // Has to come before the new index is stored, since it redraws the old button and resets the
  // index to -1.
  MouseLeave();
  mHoveredTop = over;
  if (over < 0) return;
  Rect r = TopRect(over);
  OffsetRect(&r, 0, 1);
  const Rect raised{SInt16(r.top + 1), SInt16(r.left + 1), SInt16(r.bottom + 1), SInt16(r.right + 1)};
  DrawBorder(raised, kWhite, kLightGray);
}

void CPopButtonList::MouseLeave() {
  if (mHoveredTop >= 0 && FocusDraw()) Pop_Draw_Top(false, mHoveredTop);
  mHoveredTop = -1;
}

// ---- One item as a picture ----

PicHandle CPopButtonList::Make_Button(short top, short item) const {
  PicHandle picture = GridPicture(top);
  if (picture == nullptr || item < 0) return nullptr;
  const Rect frame = FrameOf(picture);
  // A grid 150 wide gives 148 / 31 + 1 = 5 columns, so item 7 is taken from row 1, column 2.
  const SInt16 columns = SInt16((frame.right - frame.left - 2) / 31 + 1);
  const Rect cell = palette_art::GridCell(SInt16(item / columns), SInt16(item % columns));
  GWorldPtr world = palette_art::WorldOfPicture(picture);
  if (world == nullptr) return nullptr;
  PicHandle button = palette_art::PictureOfWorld(world, cell);
  // The world is needed only while the cell is copied out of it, and is released on the one path
  // that made it.
  DisposeGWorld(world);
  return button;
}

// True for Command alone: Shift, Option or Control with it gives false, while other modifier bits,
// such as Caps Lock, are masked out.
bool CPopButtonList::Is_Register_Key(EventModifiers modifiers) {
  return (modifiers & (cmdKey | shiftKey | optionKey | controlKey)) == cmdKey;
}
