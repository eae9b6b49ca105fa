// Controls that step a value with arrows: the little arrows beside a number
// field and the scroll bar.
#pragma once

#include <functional>

#include "platform/framework/controls/LControl.h"

// Two arrows, one above the other: a click on the upper one adds one to the
// value, on the lower one takes one away, within the minimum and maximum.
// Layout: the control's description.
class LLittleArrows : public LControl {
 public:
  using LControl::LControl;

  void DrawSelf() override;

 protected:
  SInt16 FindHotSpot(Point local) const override;
  void HotSpotResult(SInt16 hotSpot) override;
};

// The scroll action: sent with an SScrollMessage when a scroll bar's arrow,
// page area or thumb was used (the program's toolbars scroll by it too).
inline constexpr MessageT msg_ScrollAction = 205;

class LScrollBar;
struct SScrollMessage {
  LScrollBar* scrollBar = nullptr;
  SInt16 hotSpot = kControlNoPart;  // kControlUpButtonPart ... kControlIndicatorPart
  SInt32 value = 0;                 // the value after the action
};

// A bar with an arrow at each end, a page area and a thumb whose place shows
// the value. It lies across when it is wider than high. An arrow steps the
// value by one, the page area by a page, the thumb follows the pointer; each
// use broadcasts the scroll action, and the value message when the value
// changed. Layout: the control's description, the page size (32-bit).
//
// Its owner may take the parts over, as with the platform's control action
// procedures: an action procedure acts for the arrows and page areas (the bar
// then leaves its value to it), and a live thumb procedure follows the whole
// drag of the thumb itself, setting the value as the pointer moves.
class LScrollBar : public LControl {
 public:
  // Called with the part at the press in an arrow or page area, and again at
  // each step of the press while the pointer stays in that part.
  using ActionProc = std::function<void(SInt16 part)>;
  // Called at the press in the thumb; returns when the button is released.
  using LiveThumbProc = std::function<void()>;

  LScrollBar(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, SInt32 pageSize);
  explicit LScrollBar(LStream* stream);

  bool IsHorizontal() const { return mFrameSize.width > mFrameSize.height; }
  SInt32 GetPageSize() const { return mPageSize; }
  void SetPageSize(SInt32 pageSize) { mPageSize = pageSize > 0 ? pageSize : 1; }
  void SetActionProc(ActionProc action) { mAction = std::move(action); }
  void SetLiveThumbProc(LiveThumbProc thumb) { mLiveThumb = std::move(thumb); }
  // The parts in local coordinates.
  Rect PartRect(SInt16 hotSpot) const;
  // Where the thumb would be at that value, in local coordinates.
  Rect ThumbRectAt(SInt32 value) const;

  void DrawSelf() override;

 protected:
  SInt16 FindHotSpot(Point local) const override;
  bool TrackHotSpot(SInt16 hotSpot, Point local) override;
  void HotSpotAction(SInt16 hotSpot, bool currentInside, bool previousInside) override;
  void HotSpotResult(SInt16 hotSpot) override;

 private:
  // The thumb's length and the distance it can travel, along the bar.
  SInt16 ThumbLength() const;
  SInt16 TrackLength() const;
  SInt32 ValueAtThumbOffset(SInt32 offset) const;
  // Where the thumb starts at a value, along the bar from its start.
  SInt32 ThumbStart(SInt32 value) const;
  // Lengths along the bar from its start, as a rectangle across it.
  Rect Span(SInt32 from, SInt32 to) const;
  bool TrackThumb(Point local);
  bool TrackLiveThumb();
  void BroadcastScroll(SInt16 hotSpot);

  SInt32 mPageSize = 10;
  SInt32 mDraggedValue = 0;
  ActionProc mAction;
  LiveThumbProc mLiveThumb;
};
