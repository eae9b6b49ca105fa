/*
 * Shows one palette grid in a floating window and turns presses on its cells into insertions,
 * registrations or drags. SetPopType has to run first: it places the window, lays out the cells,
 * renders the picture offscreen and shows the result. ClickSelf then follows a press to its end
 * and hands it to DragCell or UseItem, the latter acting through the front document's palette
 * strip. The cell index found by GetSelectedButton serves as the item number throughout. Closing
 * by the close box or by command ends in GoAway, which drops the window's record before the window
 * itself.
 */
#include "toolwindows/CTearOffWindow.h"

#include <cstdlib>
#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/palette/EqPaletteTable.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/framework/core/URegistrar.h"
#include "toolwindows/ControlDrawing.h"
#include "toolwindows/PaletteArt.h"
#include "toolwindows/PaletteServices.h"
#include "toolwindows/PaletteStrips.h"
#include "toolwindows/TearOffLists.h"
#include "view/CEqView.h"
#include "view/CRealDragTask.h"
#include "view/EqDragAndDrop.h"

namespace {

constexpr SInt16 kCellPitch = 30;
constexpr SInt16 kSymbolRowOffset = 18;
// A press that moves further than this becomes a drag.
constexpr SInt16 kClickSlop = 2;

// Among the keys 32 to 63 (the modifiers), Option alone is down.
bool IsOptionAloneDown() {
  // Each key in the range must match its expected state, so Command or Shift held along with
  // Option gives false, as does Option being up.
  for (UInt8 code = 32; code < 64; ++code)
    if (IsKeyDown(code) != (code == kVK_Option)) return false;
  return true;
}

}  // namespace

CTearOffWindow::CTearOffWindow(LStream* stream) : LWindow(stream) {}

CTearOffWindow::~CTearOffWindow() {
  // Deleted with the application's windows at Quit: its record is saved after.
  tearoffs::Release(this);
  // The offscreen world belongs to the window; the picture does not and is left alone.
  if (mWorld != nullptr) DisposeGWorld(mWorld);
}

void CTearOffWindow::SetPopType(UInt8 kind, SInt16 row, PicHandle picture, const Rect& bounds, UInt32 slot) {
  // Returns before anything is changed or shown, so the window stays hidden and without cells.
  if (picture == nullptr) return;
  DoSetBounds(bounds);
  mPicture = picture;
  mRow = row;
  mKind = kind;
  mSlot = slot;
  QDGetPictureBounds(picture, &mPictureFrame);
  // Moved to 0,0 so that the window, the offscreen world and the cells share one set of
  // coordinates. The two calls below read this frame, and the cells also need mKind and mRow, so
  // all of them are set first.
  OffsetRect(&mPictureFrame, SInt16(-mPictureFrame.left), SInt16(-mPictureFrame.top));
  calcButtonPallets();
  MakeGWorld();
  Show();
}

SInt16 CTearOffWindow::TopButton() const {
  // A symbol row may arrive in either form: 20 becomes 2, while 2 stays 2. Template rows pass
  // unchanged.
  return mKind == tearoffs::kTemplateKind || mRow < kSymbolRowOffset ? mRow : SInt16(mRow - kSymbolRowOffset);
}

// Cells 30 apart after a 1-pixel margin, row by row, as many as the row has
// items: the grid's spare cells are none.
void CTearOffWindow::calcButtonPallets() {
  mCells.clear();
  const SInt16 width = SInt16(mPictureFrame.right - mPictureFrame.left);
  const SInt16 height = SInt16(mPictureFrame.bottom - mPictureFrame.top);
  // A grid of n cells is 30n + 2 pixels across: for a width of 152, 150 / 31 is 4, plus 1 gives 5
  // columns.
  const SInt16 columns = SInt16((width - 2) / 31 + 1), rows = SInt16((height - 2) / 31 + 1);
  // Back to the table's numbering, where symbol rows start at 18. A row the table does not have
  // leaves the window without cells.
  const SInt16 row = SInt16(mKind == tearoffs::kTemplateKind ? TopButton() : TopButton() + kSymbolRowOffset);
  const PaletteRow* items = palette_row(row);
  const SInt32 count = items != nullptr ? SInt32(items->items.size()) : 0;
  for (SInt16 j = 0; j < rows; ++j)
    for (SInt16 k = 0; k < columns && SInt32(mCells.size()) < count; ++k) {
      const SInt16 left = SInt16(1 + kCellPitch * k), top = SInt16(1 + kCellPitch * j);
      mCells.push_back(Rect{top, left, SInt16(top + kCellPitch), SInt16(left + kCellPitch)});
    }
}

void CTearOffWindow::MakeGWorld() {
  if (mWorld != nullptr) DisposeGWorld(mWorld);
  mWorld = nullptr;
  // Without the offscreen world the window still works in part: DrawSelf uses the picture itself,
  // DrawCell changes just the border, and DragCell refuses to drag.
  if (NewGWorld(&mWorld, 32, &mPictureFrame, nullptr, nullptr, 0) != noErr) {
    mWorld = nullptr;
    return;
  }
  StGrafPortSaver saver(reinterpret_cast<GrafPtr>(mWorld));
  StColorPenState::Normalize();
  // A new world's pixels are not defined, and the picture need not paint all of them.
  EraseRect(&mPictureFrame);
  DrawPicture(mPicture, &mPictureFrame);
}

SInt16 CTearOffWindow::GetSelectedButton(Point local) const {
  for (size_t c = 0; c < mCells.size(); ++c)
    if (PtInRect(local, &mCells[c])) return SInt16(c);
  return -1;
}

void CTearOffWindow::DrawSelf() {
  if (mPicture == nullptr) return;
  StColorPenState pen;
  StColorPenState::Normalize();
  DrawPicture(mPicture, &mPictureFrame);
}

void CTearOffWindow::DrawBorder(const Rect& r, bool pushed, bool raised) {
  CPopButtonList::DrawBorder(r, pushed ? CPopButtonList::kLightGray : CPopButtonList::kWhite,
                             raised ? CPopButtonList::kLightGray : CPopButtonList::kWhite);
}

// Pushed: the cell's image one pixel right and down, with the pushed
// border; else as the picture has it.
void CTearOffWindow::DrawCell(SInt16 cell, bool pushed) {
  // A cell of -1 is allowed, since ClickSelf passes on whatever it hit.
  if (!FocusDraw() || cell < 0) return;
  const Rect& r = mCells[size_t(cell)];
  if (mWorld != nullptr) {
    Rect to = r;
    if (pushed) OffsetRect(&to, 1, 1);
    CGrafPtr port = nullptr;
    GetPort(&port);
    // CopyBits tints its result with the port's fore and back colours, so they are made normal for
    // the copy.
    StColorState colours;
    StColorState::Normalize();
    CopyBits(GetPortBitMapForCopyBits(mWorld), GetPortBitMapForCopyBits(port), &r, &to, srcCopy, nullptr);
  }
  DrawBorder(r, pushed, false);
}

void CTearOffWindow::ClickSelf(const SMouseDownEvent& event) {
  // The cell is fixed at the press; releasing over another cell does not change the choice.
  const SInt16 cell = GetSelectedButton(event.whereLocal);
  DrawCell(cell, true);
  bool dragged = false;
  // A move of 3 pixels either way starts the drag. If DragCell fails, the loop goes on and the
  // release counts as a click.
  while (!dragged && StillDown()) {
    Point now;
    GetGlobalMouse(&now);
    // Only an item can be dragged: a press outside the cells drags nothing.
    if (cell >= 0 && (std::abs(now.h - event.macEvent.where.h) > kClickSlop ||
                      std::abs(now.v - event.macEvent.where.v) > kClickSlop))
      dragged = DragCell(cell, event.macEvent);
  }
  if (cell < 0) return;
  DrawCell(cell, false);
  if (!dragged) UseItem(cell, event.macEvent.modifiers);
}

// The item as a 'kvbt' drag, its cell's pixels as the image; a drop on the
// trash takes nothing away from a palette, so it only beeps.
bool CTearOffWindow::DragCell(SInt16 cell, const EventRecord& press) {
  if (mWorld == nullptr) return false;
  const Rect& r = mCells[size_t(cell)];
  // A new picture made for this drag, so it is killed below, once DoDrag is done with it.
  PicHandle image = palette_art::PictureOfWorld(mWorld, r);
  if (image == nullptr) return false;
  const SInt16 row = SInt16(mKind == tearoffs::kTemplateKind ? TopButton() : TopButton() + kSymbolRowOffset);
  const std::string item = PaletteButtonDrag{row, cell, PaletteButtonDrag::kFromPalette, mKind}.Encode();
  CRealDragTask task(press, GlobalRectOf(*this, r), 1, PaletteButtonDrag::kFlavor, item.data(), long(item.size()), 0, image, nullptr);
  task.TakeTrash();
  task.DoDrag();
  if (task.DroppedOnTrash()) SysBeep(1);
  KillPicture(image);
  // True wherever the drop ended, so that ClickSelf does not insert the item as well.
  return true;
}

CEqPaletteStrip& CTearOffWindow::Strip() const { return FrontPaletteStrip(mKind == tearoffs::kTemplateKind); }

void CTearOffWindow::UseItem(SInt16 cell, EventModifiers modifiers) {
  CEqPaletteStrip& strip = Strip();
  const SInt16 top = TopButton();
  // Without the Command key alone the item is inserted. With it, an item already on the list
  // brings an alert instead of a second entry, and the toolbar is told only after a successful
  // registration. The search wants the table row, so RowOf converts the top button.
  if (!CPopButtonList::Is_Register_Key(modifiers)) {
    strip.Do(top, cell);
  } else if (CEqEdit::m_EqButtonHotKey.searchWithTopAndSubIndex(strip.RowOf(top), cell)) {
    NoteAlertToUser(kMessageStrings, msg::kItemRegisteredAlready);
  } else if (strip.Do_Register(top, cell) && palette_services().user_toolbar_item_added) {
    palette_services().user_toolbar_item_added();
  }
}

void CTearOffWindow::MouseWithin(Point portPoint, const EventRecord&) {
  const SInt16 over = GetSelectedButton(portPoint);
  // If the focus fails, mHovered stays as it was and the next mouse move tries again.
  if (over == mHovered || !FocusDraw()) return;
  if (mHovered >= 0) DrawBorder(mCells[size_t(mHovered)], false, false);
  mHovered = over;
  if (over >= 0) DrawBorder(mCells[size_t(over)], false, true);
}

void CTearOffWindow::MouseLeave() {
  // The size is checked because GoAway empties the cells without resetting mHovered.
  if (mHovered >= 0 && size_t(mHovered) < mCells.size() && FocusDraw())
    DrawBorder(mCells[size_t(mHovered)], false, false);
  mHovered = -1;
}

void CTearOffWindow::RecordBounds() {
  if (tearoffwindow* record = tearoffs::Find(this)) GetGlobalBounds(record->frame);
}

void CTearOffWindow::WindowDragged() { RecordBounds(); }

// With Option alone, the other torn-off windows close first, this one last:
// nothing runs on a window once it is gone.
void CTearOffWindow::ClickInGoAway(const EventRecord& event) {
  if (!TrackGoAway(GetMacWindow(), event.where)) return;
  if (IsOptionAloneDown()) {
    for (auto* list : {&tearoffs::Templates(), &tearoffs::Symbols()}) {
      // Walks a copy, because each GoAway takes a record out of the list itself.
      const std::vector<tearoffwindow> open = *list;
      for (const tearoffwindow& t : open)
        if (auto* other = dynamic_cast<CTearOffWindow*>(t.window); other != nullptr && other != this) other->GoAway();
    }
  }
  GoAway();
}

// The record is forgotten while the window still exists. DoClose stays last, since the window may
// be gone once it returns and no member may be touched after it.
void CTearOffWindow::GoAway() {
  Hide();
  mCells.clear();
  tearoffs::Forget(this);
  LCommander::SetUpdateCommandStatus(true);
  DoClose();
}

void CTearOffWindow::BeTarget() {
  LWindow* front = UDesktop::FetchTopRegular();
  auto* view = front != nullptr ? dynamic_cast<CEqView*>(front->FindPaneByID(FourCC("EQVW"))) : nullptr;
  // Hands the target on to the front document's equation view. Without one this window stays the
  // target, and HandleKeyPress swallows the keys.
  if (view != nullptr && view->GetEditor() != nullptr) LCommander::SwitchTarget(view);
}

bool CTearOffWindow::HandleKeyPress(const EventRecord&) { return true; }

LWindow* MakeTearOffPaletteWindow(LCommander* super, SInt16 kind, SInt16 row, Handle picture, const Rect& frame,
                                  UInt32 slot) {
  // Checked before the window is created, so that no empty one is left behind.
  if (picture == nullptr) return nullptr;
  auto* window = UReanimator::CreateObject<CTearOffWindow>(CTearOffWindow::kLayoutID, super);
  if (window == nullptr) return nullptr;
  window->SetPopType(UInt8(kind), row, reinterpret_cast<PicHandle>(picture), frame, slot);
  return window;
}
