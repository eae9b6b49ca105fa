// Pop-up menus: a control whose value is the item chosen (1 to the number of
// items). Its items come from a 'MENU' resource or are made at run time;
// disabled items cannot be chosen. The current item carries the check mark,
// which moves with the value; an owner may mark other items too. On the
// desktop a press opens the items as a menu of the desktop's own under the
// control, whole on the screen, chosen by the mouse or the keys. Headless,
// the menu is drawn with the current item over the control; releasing on an
// enabled item chooses it, anywhere else chooses nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/controls/LControl.h"
#include "platform/framework/core/LMenuBar.h"

// A menu's items, as the pop-ups keep them.
struct SPopupItem {
  std::string text;  // Mac OS Roman; "-" is a separator, never enabled
  bool enabled = true;
  UInt8 mark = kNoMark;  // kCheckMark, or a Mac OS Roman character shown before the text
};

// The items of a classic 'MENU' resource: id, width, height, definition id,
// filler (16-bit each), enable flags (32-bit; bit 0 the menu, bit i item i),
// the title (length-prefixed), then per item its text (length-prefixed), icon,
// key, mark and style (8-bit each), up to an empty text. False when the bytes
// end early; the items read so far are kept.
bool ReadMenuItems(const UInt8* data, size_t size, std::vector<SPopupItem>& outItems);

// Layout: the control's description (the value is the item shown, the
// maximum is set from the items), the label (length-prefixed; may be empty),
// the label's width (16-bit), the 'MENU' resource id (16-bit; 0: items made
// at run time).
class LStdPopupMenu : public LControl {
 public:
  LStdPopupMenu(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param label,
                SInt16 labelWidth, ResIDT menuID);
  explicit LStdPopupMenu(LStream* stream);

  // ---- Items (numbered from 1) ----
  SInt16 CountItems() const { return SInt16(mItems.size()); }
  void AppendItem(const std::string& text, bool enabled = true);
  void DeleteAllItems();
  std::string GetItemText(SInt16 item) const;
  // The item's text (Mac OS Roman); shown at once when it is the current item.
  void SetMenuItemText(SInt16 item, ConstStr255Param text);
  bool IsItemEnabled(SInt16 item) const;
  void EnableItem(SInt16 item);
  void DisableItem(SInt16 item);
  UInt8 GetItemMark(SInt16 item) const;
  void SetItemMark(SInt16 item, UInt8 mark);
  // Moves the check mark from the current item to the new one.
  void SetValue(SInt32 value) override;
  // The text of the item shown (the current one).
  StringPtr GetDescriptor(Str255 outText) const override;

  // ---- The open menu ----
  // Where an item lies while the menu is open, in local coordinates: the
  // current item over the control's value area, the others above and below.
  Rect ItemRect(SInt16 item) const;
  SInt16 ItemAt(Point local) const;
  bool IsMenuOpen() const { return mMenuOpen; }

  void DrawSelf() override;

 protected:
  bool TrackHotSpot(SInt16 hotSpot, Point local) override;
  void HotSpotResult(SInt16 hotSpot) override;
  // The part showing the current item (the frame less the label).
  Rect ValueArea() const;
  virtual void DrawValueArea(const Rect& area, const UControlLook::State& state);
  Rect DrawFaceAndItem(const Rect& area, const UControlLook::State& state, UControlLook::Justification justification);
  void DrawOpenMenu();
  // The item chosen in the desktop's menu, or in the drawn one; 0 for none.
  SInt16 ChooseFromDesktopMenu();
  SInt16 TrackDrawnMenu();

  std::string mLabel;
  SInt16 mLabelWidth = 0;
  std::vector<SPopupItem> mItems;
  bool mMenuOpen = false;
  SInt16 mChosen = 0;  // the item the last press ended on, or 0

 private:
  void LoadMenu(ResIDT menuID);
  void ItemsChanged();
  bool HasItem(SInt32 item) const { return item >= 1 && item <= CountItems(); }
};

// The same menu shown as a bevelled button carrying the current item and a
// down arrow. Layout: as LStdPopupMenu.
class LPopupButton : public LStdPopupMenu {
 public:
  using LStdPopupMenu::LStdPopupMenu;

 protected:
  void DrawValueArea(const Rect& area, const UControlLook::State& state) override;
};
