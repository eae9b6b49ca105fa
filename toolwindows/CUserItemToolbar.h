// The user item toolbar's pane ('UITA'): one row of buttons, button i the
// user item list's entry i (CEqEdit::m_EqButtonHotKey) with its picture. A
// click inserts the item into the front document (Command: removes the
// button after asking; Command-Control: inserts); a button dragged along
// the toolbar moves, dragged onto an equation inserts, dropped on the trash
// goes; a palette item dropped on the toolbar becomes a button where it
// lands. While Control alone is held the buttons show their numbers, which
// Control-Shift with that key inserts.
#pragma once

#include <vector>

#include "foundation/HOwningArrays.h"
#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LView.h"
#include "toolwindows/CDragAndDrop.h"
#include "toolwindows/NumberLabels.h"

class CHotKey;

// ---- Geometry, in the toolbar's own coordinates ----
namespace user_toolbar {
inline constexpr SInt16 kPitch = 34;
inline constexpr SInt16 kHeight = 36;
// Button i: (2, 4 + 34i) to (34, 36 + 34i).
Rect ButtonRect(UInt32 i);
// Insertion slot i (0 to n): (2, 4 + 34i) to (36, 34 + 34i).
Rect SlotRect(UInt32 i);
// The pane's width for n buttons: 34n + 3.
SInt16 PaneWidth(UInt32 buttons);
}  // namespace user_toolbar

// Messages the toolbar broadcasts to its window.
enum : MessageT {
  msg_UserItemAdded = 6800,     // a palette added an item (sendMessageAddItem)
  msg_UserItemTrashed = 6801,   // a button was dropped on the trash
  msg_UserToolbarDrawn = 68100,
};

class CUserItemToolbarBase : public LView, public LPeriodical, public CDragAndDrop, public LBroadcaster {
 public:
  explicit CUserItemToolbarBase(LStream* stream);

  // The pictures of the buttons, one per entry (a null entry draws empty).
  void SetPictures(const HHandleMgr* pictures) { mPictures = pictures; }
  UInt32 ButtonCount() const;
  const std::vector<Rect>& GetButtonRects() const { return mButtonRects; }
  const std::vector<Rect>& GetDandDButtonRects() const { return mSlotRects; }
  void MakeButtonRects();
  // The button holding a local point, or -1.
  SInt32 ButtonAt(Point local) const;

  // ---- What the buttons do ----
  virtual bool Button_Do(long index) = 0;
  virtual bool Button_Do_Delete(long index) = 0;
  // Tells the window that a palette added an item (6800).
  void sendMessageAddItem() { BroadcastMessage(msg_UserItemAdded); }

  // ---- Drawing ----
  void DrawSelf() override;
  virtual void Button_Draw();
  // Erases the toolbar (and 2 pixels below it) and draws it again.
  void Redraw();
  // Shows the numbers of the first 36 buttons, or draws the buttons again.
  void DrawToolTips(bool show);
  void DrawOneToolTips(long index);
  bool NumbersShown() const { return mNumbersShown; }
  // Follows the Control key (with the magic shortcut option on).
  void SpendTime(const EventRecord& event) override;

  // ---- Hover ----
  void MouseWithin(Point portPoint, const EventRecord& event) override;
  void MouseLeave() override;
  SInt32 HoveredIndex() const { return mHovered; }

  // ---- Drops (CDragAndDrop) ----
  bool ItemIsAcceptable(DragRef drag, DragItemRef item) override;
  // A palette item becomes a button at the drop index; a button of this
  // toolbar moves there.
  bool ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect& itemBounds) override;
  // Adds palette item (row 0-35, item) as a button before `position` (past
  // the end: appended); false when it was not added.
  virtual bool RegisterButton(SInt16 row, SInt16 item, UInt32 position) = 0;
  SInt32 DraggedIndex() const override { return mDraggedIndex; }

 protected:
  const std::vector<Rect>& SlotRects() const override { return mSlotRects; }
  void RedrawWithoutMark() override { Redraw(); }
  // Drags button `index` out; true when a drag took place.
  bool ClickToDrag(const EventRecord& press, SInt32 index);
  void DrawPressed(SInt32 index);
  void DrawHover(SInt32 index, bool raised);

  const HHandleMgr* mPictures = nullptr;
  std::vector<Rect> mButtonRects;
  std::vector<Rect> mSlotRects;
  SInt32 mHovered = -1;
  SInt32 mDraggedIndex = 0;
  bool mNumbersShown = false;
  NumberLabels mLabels;
};

class CUserItemToolbar : public CUserItemToolbarBase {
 public:
  static constexpr ClassIDT class_ID = FourCC("UITA");
  explicit CUserItemToolbar(LStream* stream);

  bool Button_Do(long index) override;
  bool Button_Do_Delete(long index) override;
  bool RegisterButton(SInt16 row, SInt16 item, UInt32 position) override;
  void ClickSelf(const SMouseDownEvent& event) override;
};

// The user item list's reorder: entry `from` moved before entry `to` of the
// list as it stands (to = count: to the end), through a copy that replaces
// the list only when its three lists agree. False when nothing moved.
bool MoveUserItem(CHotKey& items, UInt32 from, UInt32 to);
