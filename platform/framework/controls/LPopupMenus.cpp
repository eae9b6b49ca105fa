/*
 * Keeps a list of items beside a control value that is the number of the current item, and draws,
 * tracks and edits both. Items come from a resource or are appended, after which ItemsChanged fits
 * the value's range to the list. A press runs TrackHotSpot, which stores the item picked in
 * mChosen, and HotSpotResult makes that the value. The drawn menu takes its geometry from
 * ItemRect, for painting, for finding the item under the pointer and for the area redrawn on
 * closing.
 */
#include "platform/framework/controls/LPopupMenus.h"

#include <algorithm>

#include "platform/framework/core/LStream.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/memory/MacMemory.h"
#include "platform/resources/Resources.h"

namespace look = UControlLook;

namespace {

constexpr SInt16 kItemHeight = 18;
constexpr SInt16 kArrowWidth = 20;
constexpr SInt16 kMarkWidth = 18;  // the column of the open menu's marks

}  // namespace

bool ReadMenuItems(const UInt8* data, size_t size, std::vector<SPopupItem>& outItems) {
  constexpr size_t kHeader = 14;  // id, width, height, definition id, filler, enable flags
  if (!data || size < kHeader + 1) return false;
  const UInt32 enableFlags = (UInt32(data[10]) << 24) | (UInt32(data[11]) << 16) | (UInt32(data[12]) << 8) | data[13];
  // The title's length byte is at offset 14, so a 5-byte title puts the first item at 14 + 1 + 5 =
  // 20.
  size_t at = kHeader + 1 + data[kHeader];  // past the title
  for (UInt32 item = 1;; ++item) {
    if (at >= size) return false;
    const size_t length = data[at];
    if (length == 0) return true;
    // An entry needs its length byte, its text and four more bytes. One that is cut short fails
    // here, before it is stored.
    if (at + 1 + length + 4 > size) return false;
    SPopupItem entry;
    entry.text.assign(reinterpret_cast<const char*>(data + at + 1), length);
    entry.mark = data[at + 1 + length + 2];  // after the icon and the key
    // Items past the 31st are enabled with the menu (the flags have no bit for them).
    const bool itemBit = item > 31 || (enableFlags >> item) & 1;
    // Bit 0 governs the whole menu: flags of 0xFFFFFFFB disable item 2, while a clear bit 0
    // disables all the items.
    entry.enabled = (enableFlags & 1) && itemBit && entry.text != "-";
    outItems.push_back(std::move(entry));
    at += 1 + length + 4;
  }
}

LStdPopupMenu::LStdPopupMenu(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param label,
                             SInt16 labelWidth, ResIDT menuID)
    : LControl(paneInfo, controlInfo), mLabel(ToText(label)), mLabelWidth(labelWidth) {
  LoadMenu(menuID);
}

LStdPopupMenu::LStdPopupMenu(LStream* stream) : LControl(stream), mLabel(ReadPStringText(stream)) {
  ResIDT menuID = 0;
  *stream >> mLabelWidth >> menuID;
  LoadMenu(menuID);
}

void LStdPopupMenu::LoadMenu(ResIDT menuID) {
  if (menuID != 0) {
    if (Handle menu = GetResource(FourCC("MENU"), menuID)) {
      // The handle is locked while the parser holds a raw pointer into it, because the parser
      // allocates memory and an unlocked block may move.
      HLock(menu);
      ReadMenuItems(reinterpret_cast<const UInt8*>(*menu), size_t(GetHandleSize(menu)), mItems);
      HUnlock(menu);
    }
  }
  // Runs for id 0 and for a resource that was not found too, so that the range fits an empty list.
  ItemsChanged();
}

void LStdPopupMenu::ItemsChanged() {
  mMinValue = mItems.empty() ? 0 : 1;
  mMaxValue = SInt32(mItems.size());
  // Clamps the old value into the new range: the first item appended turns 0 into 1, and an
  // emptied list brings the value back to 0.
  SetValue(mValue);
  // SetValue moves the mark only when the value changes, so the current item is marked here as
  // well. This replaces a different mark an owner gave that item.
  if (HasItem(mValue)) mItems[size_t(mValue - 1)].mark = kCheckMark;
  Refresh();
}

// The mark moves before the value is broadcast, so a listener that marks
// items itself has the last word.
void LStdPopupMenu::SetValue(SInt32 value) {
  value = std::clamp(value, mMinValue, mMaxValue);
  if (value != mValue) {
    // A mark other than the check mark stays on the old item. HasItem also covers a list just
    // emptied, when mValue still names an item that is gone.
    if (HasItem(mValue) && mItems[size_t(mValue - 1)].mark == kCheckMark) mItems[size_t(mValue - 1)].mark = kNoMark;
    if (HasItem(value)) mItems[size_t(value - 1)].mark = kCheckMark;
  }
  LControl::SetValue(value);
}

UInt8 LStdPopupMenu::GetItemMark(SInt16 item) const { return HasItem(item) ? mItems[size_t(item - 1)].mark : kNoMark; }

void LStdPopupMenu::SetItemMark(SInt16 item, UInt8 mark) {
  if (HasItem(item)) mItems[size_t(item - 1)].mark = mark;
}

void LStdPopupMenu::AppendItem(const std::string& text, bool enabled) {
  mItems.push_back(SPopupItem{text, enabled && text != "-"});
  ItemsChanged();
}

void LStdPopupMenu::DeleteAllItems() {
  mItems.clear();
  ItemsChanged();
}

std::string LStdPopupMenu::GetItemText(SInt16 item) const {
  return HasItem(item) ? mItems[size_t(item - 1)].text : std::string();
}

void LStdPopupMenu::SetMenuItemText(SInt16 item, ConstStr255Param text) {
  if (item < 1 || item > CountItems()) return;
  mItems[size_t(item - 1)].text = ToText(text);
  if (item == mValue) Refresh();
}

bool LStdPopupMenu::IsItemEnabled(SInt16 item) const {
  return item >= 1 && item <= CountItems() && mItems[size_t(item - 1)].enabled;
}

void LStdPopupMenu::EnableItem(SInt16 item) {
  if (item >= 1 && item <= CountItems() && mItems[size_t(item - 1)].text != "-") mItems[size_t(item - 1)].enabled = true;
}

void LStdPopupMenu::DisableItem(SInt16 item) {
  if (item >= 1 && item <= CountItems()) mItems[size_t(item - 1)].enabled = false;
}

StringPtr LStdPopupMenu::GetDescriptor(Str255 outText) const { return ToPString(GetItemText(SInt16(mValue)), outText); }

Rect LStdPopupMenu::ValueArea() const {
  Rect frame;
  CalcLocalFrameRect(frame);
  // A label wider than the frame leaves an area of no width at the right edge, not one with its
  // sides crossed.
  frame.left = SInt16(std::min<SInt32>(frame.left + mLabelWidth, frame.right));
  return frame;
}

Rect LStdPopupMenu::ItemRect(SInt16 item) const {
  const Rect area = ValueArea();
  // With no current item the rows are placed as if item 1 were current.
  const SInt16 current = SInt16(std::max<SInt32>(mValue, 1));
  const SInt16 height = std::max<SInt16>(kItemHeight, SInt16(area.bottom - area.top));
  // The current row is centred on the value area and the others are whole rows away. With the area
  // from 0 to 24 and value 3, item 3 starts at (24 - 18) / 2 = 3 and item 1 at 3 - 36 = -33.
  const SInt16 top = SInt16(area.top + (item - current) * kItemHeight + (height - kItemHeight) / 2);
  return Rect{top, area.left, SInt16(top + kItemHeight), area.right};
}

SInt16 LStdPopupMenu::ItemAt(Point local) const {
  for (SInt16 item = 1; item <= CountItems(); ++item) {
    const Rect r = ItemRect(item);
    if (PtInRect(local, &r)) return item;
  }
  return 0;
}

bool LStdPopupMenu::TrackHotSpot(SInt16, Point) {
  if (mItems.empty()) return false;
  // Kept in a field because HotSpotResult reads it after the tracking is over.
  mChosen = LMenuBar::GetPresenter() != nullptr ? ChooseFromDesktopMenu() : TrackDrawnMenu();
  return mChosen != 0;
}

SInt16 LStdPopupMenu::ChooseFromDesktopMenu() {
  LMenu menu(0, mLabel);
  for (const SPopupItem& entry : mItems) {
    SMenuItem item;
    item.text = entry.text;
    item.enabled = entry.enabled;
    item.mark = entry.mark;
    menu.InsertItem(item, menu.CountItems());
  }
  const Rect area = ValueArea();
  Point topLeft{area.top, area.left}, bottomRight{area.bottom, area.right};
  for (Point* corner : {&topLeft, &bottomRight}) {
    LocalToPortPoint(*corner);
    PortToGlobalPoint(*corner);
  }
  // The pressed look is painted at once, since the next call does not return until the choice is
  // made.
  HiliteControl(kControlButtonPart);
  DrawNow();
  const SInt32 choice = PopUpMenuSelect(menu, Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h}, SInt16(mValue));
  HiliteControl(kControlNoPart);
  DrawNow();
  // The item number is in the low 16 bits of the choice.
  return SInt16(choice & 0xFFFF);
}

SInt16 LStdPopupMenu::TrackDrawnMenu() {
  mMenuOpen = true;
  HiliteControl(kControlButtonPart);
  DrawNow();
  while (WaitMouseUp()) {
  }
  Point release;
  // GetMouse answers in the current port's coordinates, so the focus must be on this pane before
  // the point is compared with the rows.
  FocusDraw();
  GetMouse(&release);
  const SInt16 item = ItemAt(release);
  // A release outside the rows gives item 0, which IsItemEnabled refuses just as it refuses a
  // disabled item.
  const SInt16 chosen = IsItemEnabled(item) ? item : 0;
  // The menu covered more than the control: all of it is drawn again.
  Rect covered = ItemRect(1);
  // The rows are measured while mValue is still the old one. ItemRect depends on it, and
  // HotSpotResult may change it afterwards.
  const Rect last = ItemRect(CountItems());
  covered.bottom = last.bottom;
  Point topLeft{covered.top, covered.left}, bottomRight{covered.bottom, covered.right};
  LocalToPortPoint(topLeft);
  LocalToPortPoint(bottomRight);
  // Cleared before the area is invalidated, so that the redraw does not paint the open menu again.
  mMenuOpen = false;
  HiliteControl(kControlNoPart);
  InvalPortRect(Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h});
  return chosen;
}

void LStdPopupMenu::HotSpotResult(SInt16) { SetValue(mChosen); }

void LStdPopupMenu::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  look::EraseBackground(frame);
  const look::State state = LookState();
  if (mLabelWidth > 0) {
    Rect label = frame;
    label.right = SInt16(std::min<SInt32>(frame.left + mLabelWidth - 4, frame.right));
    look::DrawLine(mLabel, label, look::teJustRight, state.enabled);
  }
  DrawValueArea(ValueArea(), state);
  // Comes last so that the rows lie over the control's own face.
  if (mMenuOpen) DrawOpenMenu();
}

// The face with the current item's text, and the arrows' place at its right.
Rect LStdPopupMenu::DrawFaceAndItem(const Rect& area, const look::State& state, look::Justification justification) {
  look::DrawButtonFace(area, state);
  const Rect text{area.top, SInt16(area.left + 8), area.bottom, SInt16(area.right - kArrowWidth)};
  look::DrawLine(GetItemText(SInt16(mValue)), text, justification, state.enabled);
  return Rect{area.top, SInt16(area.right - kArrowWidth), area.bottom, area.right};
}

// Arrows up and down: the menu opens both ways from the current item.
void LStdPopupMenu::DrawValueArea(const Rect& area, const look::State& state) {
  const Rect arrows = DrawFaceAndItem(area, state, look::teJustLeft);
  const SInt16 middle = SInt16((arrows.top + arrows.bottom) / 2);
  // The two halves overlap slightly at the middle: for a height from 0 to 18 the up arrow gets 0
  // to 10 and the down arrow 8 to 18.
  look::DrawArrow(Rect{arrows.top, arrows.left, SInt16(middle + 1), arrows.right}, look::Direction::Up, state.enabled);
  look::DrawArrow(Rect{SInt16(middle - 1), arrows.left, arrows.bottom, arrows.right}, look::Direction::Down,
                  state.enabled);
}

void LStdPopupMenu::DrawOpenMenu() {
  // The open menu lies over its neighbours: drawn without the view's clip.
  StClipRgnState clip(Rect{-32000, -32000, 32000, 32000});
  Rect menu = ItemRect(1);
  menu.bottom = ItemRect(CountItems()).bottom;
  look::DrawBox(menu, look::State{});
  for (SInt16 item = 1; item <= CountItems(); ++item) {
    Rect row = ItemRect(item);
    if (item == mValue) {
      look::Colour(look::kSelectionBack);
      InsetRect(&row, 1, 0);
      PaintRect(&row);
    }
    const SPopupItem& entry = mItems[size_t(item - 1)];
    look::DrawMenuMark(Rect{row.top, row.left, row.bottom, SInt16(row.left + kMarkWidth)}, entry.mark, entry.enabled);
    row.left = SInt16(row.left + kMarkWidth);
    look::DrawLine(entry.text, row, look::teJustLeft, entry.enabled);
  }
}

void LPopupButton::DrawValueArea(const Rect& area, const look::State& state) {
  look::DrawArrow(DrawFaceAndItem(area, state, look::teJustCenter), look::Direction::Down, state.enabled);
}
