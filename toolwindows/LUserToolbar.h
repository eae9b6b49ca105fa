// The user item toolbar's window ('LUsr', layout 3001): the toolbar pane
// 'UITA' over the horizontal scroll bar 'SBAR'. The pane is as wide as its
// buttons (34n + 3) or the window, whichever is wider; the bar scrolls it a
// button or a window's width at a time. Keys with Control and Shift insert
// the button of that number; commands go to the front document. The
// window's place lives in the preferences.
#pragma once

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"

class CUserItemToolbarBase;
class LScrollBar;

class LUserToolbar : public LWindow, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("LUsr");
  static constexpr ResIDT kLayoutID = 3001;
  static constexpr PaneIDT kToolbarID = FourCC("UITA");
  static constexpr PaneIDT kScrollBarID = FourCC("SBAR");

  explicit LUserToolbar(LStream* stream);

  CUserItemToolbarBase* Toolbar() const { return mToolbar; }
  LScrollBar* ScrollBar() const { return mScrollBar; }
  bool IsScrolling() const { return mScrolling; }

  // The pane 34n + 3 wide and 36 high; the bar's range to match.
  void resizeUserItemToolbar(bool refresh);
  // A pane narrower than the window is widened to it and the bar turned
  // off; else the pane follows the bar's value.
  void adjustScrollbar(bool refresh);

  void ListenToMessage(MessageT message, void* ioParam) override;
  bool HandleKeyPress(const EventRecord& event) override;
  bool ObeyCommand(CommandT command, void* ioParam) override;
  void ClickInGoAway(const EventRecord& event) override;
  void WindowDragged() override;
  void DoSetBounds(const Rect& globalBounds) override;
  void ApplyForeAndBackColors() const override;

 protected:
  void FinishCreateSelf() override;

 private:
  SInt16 WindowWidth() const;
  void ScrollTo(SInt32 value);

  CUserItemToolbarBase* mToolbar = nullptr;
  LScrollBar* mScrollBar = nullptr;
  bool mScrolling = false;
};
