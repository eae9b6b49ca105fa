// The macro clip window: a floating window that shows the macros in a
// table (CClipWindowList) and lets the user insert one into the front
// document (double click), rename it, give it a shortcut, move it left or
// right in the order, delete it (the delete button, or a macro dropped on
// it) and add one (a document's selection dropped on the table). Its place
// and whether its information panel shows live in the preferences.
#pragma once

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"

class CClipWindowList;
class CCaption;
class CEditText;
class LActiveScroller;
class LControl;
class LStaticText;

class CMathClipWindow : public LWindow, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("sTAr");
  static constexpr ResIDT kLayoutID = 2000;
  enum : PaneIDT {
    kTableID = 6001,
    kScrollerID = 6002,
    kTableImageID = 6003,  // the view the scroller moves, holding the table
    kHeaderID = 4000,
    kNameFieldID = 3000,
    kShortcutFieldID = 3001,
    kCountLineID = 3002,
    kButtonBarID = 2500,
    kInfoPanelID = 2600,
    kLeftID = FourCC("lEFt"),
    kRightID = FourCC("rGHt"),
    kDeleteID = FourCC("delL"),
    kTriangleID = FourCC("TriA"),
  };
  static constexpr SInt16 kInfoPanelHeight = 54;

  explicit CMathClipWindow(LStream* stream);

  // The change of width a resize by the user keeps: whole columns of 110,
  // a remainder of 51 or more rounding away from zero, less dropped.
  static SInt16 SnappedWidthChange(SInt16 change);

  // ---- What the application and the document window ask ----
  void MakeTable();
  // After the document window added a macro: its cell is selected and shown.
  void UpdateRSAdd();
  void RefreshClipCount();
  // Into the front document; false without one or when it fails.
  bool InsertMacro(UInt32 index);
  // After the user's confirmation; false when nothing was deleted.
  bool DeleteMacro(UInt32 index);
  void showMoreInfo(bool show);
  // The next DoSetBounds is the window's own: no column snapping.
  void SetOwnResize() { mOwnResize = true; }

  // ---- Framework ----
  void DoSetBounds(const Rect& globalBounds) override;
  void WindowDragged() override;
  void ClickInGoAway(const EventRecord& event) override;
  bool ObeyCommand(CommandT command, void* ioParam) override;
  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;

 private:
  void Rename();
  void AfterDelete(bool deleted, UInt32 index);
  void Move(SInt32 by);
  void SelectionEmptied();
  void CellSelected();
  void ShowInfoPanel(bool show);
  void ScrollSelectionIntoView();

  CClipWindowList* mTable = nullptr;
  LActiveScroller* mScroller = nullptr;
  LView* mTableImage = nullptr;
  CEditText* mNameField = nullptr;
  CCaption* mShortcutField = nullptr;
  LStaticText* mCountLine = nullptr;
  LView* mButtonBar = nullptr;
  LView* mInfoPanel = nullptr;
  LControl* mLeft = nullptr;
  LControl* mRight = nullptr;
  LControl* mDelete = nullptr;
  LControl* mTriangle = nullptr;
  bool mOwnResize = false;
};
