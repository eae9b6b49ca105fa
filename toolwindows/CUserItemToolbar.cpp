// The toolbar's geometry, drawing, number labels, hover, drops and drags;
// what a button does is UserToolbarButtons.cpp.
#include "toolwindows/CUserItemToolbar.h"

#include <algorithm>
#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/palette/EqPaletteTable.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/core/UDrawingState.h"
#include "preferences/CEqPref.h"
#include "toolwindows/ButtonNumbers.h"
#include "toolwindows/ControlDrawing.h"
#include "view/CRealDragTask.h"
#include "view/EqDragAndDrop.h"

namespace {

constexpr RGBColor kShadowGray{0x9D00, 0x9D00, 0x9D00};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr char kCentred = 1;
// Numbers go on the first buttons only: the keys name 36.
constexpr UInt32 kNumberedButtons = NumberLabels::kCount;
// The Shift mark's box, just left of a number.
constexpr SInt16 kShiftMarkWidth = 11, kShiftMarkHeight = 8;

// Lines one pixel inside r: top and left in one colour, bottom and right in another.
void DrawInnerEdges(const Rect& r, const RGBColor& topLeft, const RGBColor& bottomRight) {
  // One pen path from the bottom left: up, right, then in the second colour down and back left.
  // Each LineTo starts where the last ended, so the order matters. For a button from 4 to 36 the
  // upright lines fall at 5 and 34, just inside the outline at 4 and 35.
  StColorPenState pen;
  StColorPenState::Normalize();
  RGBForeColor(&topLeft);
  MoveTo(SInt16(r.left + 1), SInt16(r.bottom - 2));
  LineTo(SInt16(r.left + 1), SInt16(r.top + 1));
  LineTo(SInt16(r.right - 2), SInt16(r.top + 1));
  RGBForeColor(&bottomRight);
  LineTo(SInt16(r.right - 2), SInt16(r.bottom - 2));
  LineTo(SInt16(r.left + 1), SInt16(r.bottom - 2));
}

void FrameInGray(const Rect& r) {
  StColorPenState pen;
  StColorPenState::Normalize();
  RGBForeColor(&kShadowGray);
  FrameRect(&r);
}

// Where the number of a button goes: its bottom-right corner, inside the outline.
Rect NumberBox(const Rect& button) {
  // The 1 taken off on the right and at the bottom keeps the number clear of the outline.
  return Rect{SInt16(button.bottom - 1 - NumberLabels::kSize), SInt16(button.right - 1 - NumberLabels::kSize),
              SInt16(button.bottom - 1), SInt16(button.right - 1)};
}

}  // namespace

// ---- Geometry ----

namespace user_toolbar {

Rect ButtonRect(UInt32 i) {
  const SInt16 left = SInt16(4 + kPitch * SInt32(i));
  return Rect{2, left, 34, SInt16(left + 32)};
}

Rect SlotRect(UInt32 i) {
  // Starts at the same left edge as button i, but is 2 pixels narrower and reaches 2 lower: for i
  // = 0, 4 to 34 across and down to 36, against 36 and 34 for the button.
  const SInt16 left = SInt16(4 + kPitch * SInt32(i));
  return Rect{2, left, 36, SInt16(left + 30)};
}

SInt16 PaneWidth(UInt32 buttons) { return SInt16(kPitch * SInt32(buttons) + 3); }

}  // namespace user_toolbar

CUserItemToolbarBase::CUserItemToolbarBase(LStream* stream) : LView(stream), CDragAndDrop(this) {
  // Idling from the start: the numbers follow the Control key.
  StartIdling();
}

// No picture list counts as no buttons. The drawing code reaches into mPictures just for buttons
// that have rectangles, so it needs no null check of its own.
UInt32 CUserItemToolbarBase::ButtonCount() const { return mPictures != nullptr ? mPictures->GetCount() : 0; }

void CUserItemToolbarBase::MakeButtonRects() {
  const UInt32 n = ButtonCount();
  mButtonRects.clear();
  mSlotRects.clear();
  for (UInt32 i = 0; i < n; ++i) mButtonRects.push_back(user_toolbar::ButtonRect(i));
  // One slot more than there are buttons, for the place after the last one.
  for (UInt32 i = 0; i <= n; ++i) mSlotRects.push_back(user_toolbar::SlotRect(i));
}

SInt32 CUserItemToolbarBase::ButtonAt(Point local) const {
  for (size_t i = 0; i < mButtonRects.size(); ++i)
    if (PtInRect(local, &mButtonRects[i])) return SInt32(i);
  return -1;
}

// ---- Drawing ----

void CUserItemToolbarBase::DrawSelf() {
  // Rebuilt at each draw, since the list may have grown or shrunk; ButtonAt tests against these
  // rectangles. The numbers are painted over the pictures and so have to come after them.
  MakeButtonRects();
  Button_Draw();
  if (mNumbersShown) DrawToolTips(true);
  BroadcastMessage(msg_UserToolbarDrawn);
}

void CUserItemToolbarBase::Button_Draw() {
  for (size_t i = 0; i < mButtonRects.size(); ++i) {
    const Rect& r = mButtonRects[i];
    // An entry without a picture still gets its outline.
    if (char** picture = *mPictures->Element(UInt32(i)))
      draw_picture_center(reinterpret_cast<PicHandle>(picture), &r, kCentred, false);
    FrameInGray(r);
  }
}

void CUserItemToolbarBase::Redraw() {
  if (!FocusDraw()) return;
  Rect frame;
  CalcLocalFrameRect(frame);
  frame.bottom = SInt16(frame.bottom + 2);
  ApplyForeAndBackColors();
  EraseRect(&frame);
  DrawSelf();
}

void CUserItemToolbarBase::DrawToolTips(bool show) {
  // Set before Redraw, because DrawSelf looks at it: were it still true while hiding, the numbers
  // would be painted right back. Hiding means repainting the whole strip, as nothing saves the
  // pixels under the numbers.
  mNumbersShown = show;
  if (!show) {
    Redraw();
    return;
  }
  MakeButtonRects();
  for (UInt32 i = 0; i < std::min<UInt32>(UInt32(mButtonRects.size()), kNumberedButtons); ++i) DrawOneToolTips(long(i));
}

void CUserItemToolbarBase::DrawOneToolTips(long index) {
  // Repeats the limit of DrawToolTips, so a single call with an index past the numbered buttons
  // draws nothing.
  if (index < 0 || UInt32(index) >= std::min<UInt32>(UInt32(mButtonRects.size()), kNumberedButtons) || !FocusDraw())
    return;
  const Rect box = NumberBox(mButtonRects[size_t(index)]);
  mLabels.Draw(SInt16(index), box);
  NumberLabels::DrawShiftMark(
      Rect{SInt16(box.top + 1), SInt16(box.left - kShiftMarkWidth), SInt16(box.top + 1 + kShiftMarkHeight), box.left});
}

void CUserItemToolbarBase::SpendTime(const EventRecord&) {
  if (!CEqPref::sMagicShortcutKeyON) return;
  // Shift may join: Control-Shift with a number inserts a button.
  const bool held = PaletteHintKeysHeld(GetCurrentKeyModifiers() & ~UInt32(shiftKey));
  if (held && !mNumbersShown)
    DrawToolTips(true);
  else if (!held && mNumbersShown)
    DrawToolTips(false);
}

// ---- Hover and press ----

void CUserItemToolbarBase::DrawHover(SInt32 index, bool raised) {
  // An index of -1, or one past a list that has since shrunk, is ignored, so callers can pass
  // mHovered as it is.
  if (index < 0 || size_t(index) >= mButtonRects.size() || !FocusDraw()) return;
  const Rect& r = mButtonRects[size_t(index)];
  if (raised) {
    DrawInnerEdges(r, kWhite, kShadowGray);
  } else {
    // White lines wipe out the raised edges; the gray outline is then drawn again.
    DrawInnerEdges(r, kWhite, kWhite);
    FrameInGray(r);
  }
}

void CUserItemToolbarBase::MouseWithin(Point portPoint, const EventRecord&) {
  // The button rectangles are local, so the point has to be converted before the test.
  PortToLocalPoint(portPoint);
  const SInt32 over = ButtonAt(portPoint);
  if (over == mHovered) return;
  // The old button is restored while mHovered still names it, and then the new one is raised.
  DrawHover(mHovered, false);
  mHovered = over;
  DrawHover(over, true);
}

void CUserItemToolbarBase::MouseLeave() {
  DrawHover(mHovered, false);
  mHovered = -1;
}

// The picture one pixel down and right, gray on the inner top and left
// edges and on the outer right and bottom ones.
void CUserItemToolbarBase::DrawPressed(SInt32 index) {
  if (index < 0 || size_t(index) >= mButtonRects.size() || !FocusDraw()) return;
  const Rect& r = mButtonRects[size_t(index)];
  ApplyForeAndBackColors();
  Rect inside = r;
  // Inset by 1 to clear the old picture but leave the outline standing.
  InsetRect(&inside, 1, 1);
  EraseRect(&inside);
  Rect shifted = r;
  OffsetRect(&shifted, 1, 1);
  if (char** picture = *mPictures->Element(UInt32(index)))
    draw_picture_center(reinterpret_cast<PicHandle>(picture), &shifted, kCentred, false);
  // The edges follow the picture, because the shifted rectangle reaches over the right and bottom
  // sides of the outline and would otherwise cover them.
  DrawInnerEdges(r, kShadowGray, kWhite);
  StColorPenState pen;
  StColorPenState::Normalize();
  RGBForeColor(&kShadowGray);
  MoveTo(SInt16(r.right - 1), r.top);
  LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
  LineTo(r.left, SInt16(r.bottom - 1));
}

// ---- Drops ----

bool CUserItemToolbarBase::ItemIsAcceptable(DragRef drag, DragItemRef item) {
  Size size = 0;
  // The flavour must be there with exactly the expected size; anything else is turned down before
  // its data is read.
  return GetFlavorDataSize(drag, item, PaletteButtonDrag::kFlavor, &size) == noErr &&
         size == Size(PaletteButtonDrag::kSize);
}

bool CUserItemToolbarBase::ReceiveDragItem(DragRef drag, DragAttributes, DragItemRef item, Rect&) {
  std::string bytes(PaletteButtonDrag::kSize, '\0');
  Size size = Size(bytes.size());
  PaletteButtonDrag button;
  // On return, size holds the number of bytes delivered, and just those are decoded. Data that
  // cannot be read or decoded is refused without touching the list.
  if (GetFlavorData(drag, item, PaletteButtonDrag::kFlavor, bytes.data(), &size, 0) != noErr ||
      !PaletteButtonDrag::Decode(bytes.substr(0, size_t(size)), &button))
    return false;
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  bool taken = false;
  if (button.source == PaletteButtonDrag::kFromPalette) {
    if (button.row < 0 || button.row >= kPaletteRowCount) return false;
    const SInt32 at = DropIndex();
    // The start mark gives 0, any other negative index appends at the end, and the rest is the
    // position itself.
    const UInt32 position = at == kDropAtStart ? 0 : at < 0 ? items.GetCount() : UInt32(at);
    if (items.searchWithTopAndSubIndex(button.row, button.item))
      NoteAlertToUser(kMessageStrings, msg::kItemRegisteredAlready);
    else
      taken = RegisterButton(SInt16(button.row), SInt16(button.item), position);
  } else if (button.source == PaletteButtonDrag::kFromUserToolbar && DragSenderWindow(drag) == GetMacWindow()) {
    // Only a drop index of 0 to 999 moves a button; no move is kDropNoMove.
    const SInt32 at = DropIndex();
    if (at >= 0 && at < 1000 && button.item >= 0) taken = MoveUserItem(items, UInt32(button.item), UInt32(at));
  }
  // Reset to the end of the list whether or not the item was taken, using the count after the
  // change. The early returns above skip this and the redraw.
  SetDropIndex(SInt32(items.GetCount()));
  Redraw();
  return taken;
}

// ---- Drags ----

bool CUserItemToolbarBase::ClickToDrag(const EventRecord& press, SInt32 index) {
  // A bad index falls back to the first button; the next line stops the case where there is not
  // even that one.
  if (index < 0 || size_t(index) >= mButtonRects.size()) index = 0;
  if (mButtonRects.empty()) return false;
  mDraggedIndex = index;
  // The row is -1, as a button dragged from here is identified by its place in the list and not by
  // a palette row.
  const std::string bytes = PaletteButtonDrag{-1, index, PaletteButtonDrag::kFromUserToolbar, 0}.Encode();
  // This is the list's own picture, not a copy, so it is not killed afterwards, and the button may
  // be deleted only when the drag is over.
  auto* image = reinterpret_cast<PicHandle>(*mPictures->Element(UInt32(index)));
  CRealDragTask task(press, GlobalRectOf(*this, mButtonRects[size_t(index)]), 1, PaletteButtonDrag::kFlavor,
                     bytes.data(), long(bytes.size()), 0, image, nullptr);
  task.TakeTrash();
  task.DoDrag();
  // The redraw and the message follow only a deletion that worked; a refused one leaves the strip
  // as it is.
  if (task.DroppedOnTrash() && Button_Do_Delete(index)) {
    Redraw();
    BroadcastMessage(msg_UserItemTrashed);
  }
  return true;
}

// ---- The list ----

bool MoveUserItem(CHotKey& items, UInt32 from, UInt32 to) {
  const UInt32 n = items.GetCount();
  // The three lists run in parallel and have to be of one length. The destination is a gap between
  // buttons, so it may equal n, the place after the last.
  if (!items.InStep() || from >= n || to > n) return false;
  // Taking the item out closes its gap, so a later destination moves down by one: in A B C D E,
  // from 1 to 4 gives target 3 and the order A C D B E. Dropping at from or from + 1 changes
  // nothing and returns false.
  const UInt32 target = to > from ? to - 1 : to;
  if (target == from) return false;
  // The work is done on a copy, so a failure on the way leaves the caller's list as it was.
  CHotKey moved;
  if (!moved.Copy(items)) return false;
  const auto swap = [&moved](UInt32 i, UInt32 j) {
    moved.m_keys.Swap(i, j);
    moved.m_pictures.Swap(i, j);
    moved.m_items.Swap(i, j);
  };
  // Swapping neighbours moves the item step by step and keeps the others in order. At most one of
  // the two loops runs.
  for (UInt32 i = from; i < target; ++i) swap(i, i + 1);
  for (UInt32 i = from; i > target; --i) swap(i, i - 1);
  // The result is written back only if the three lists still agree and no item was gained or lost.
  return moved.InStep() && moved.GetCount() == n && items.Copy(moved);
}
