// Controls that step a value with arrows: the little arrows beside a number
// field and the scroll bar.
#pragma once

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
class LScrollBar : public LControl {
 public:
  LScrollBar(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, SInt32 pageSize);
  explicit LScrollBar(LStream* stream);

  bool IsHorizontal() const { return mFrameSize.width > mFrameSize.height; }
  SInt32 GetPageSize() const { return mPageSize; }
  void SetPageSize(SInt32 pageSize) { mPageSize = pageSize > 0 ? pageSize : 1; }
  // The parts in local coordinates.
  Rect PartRect(SInt16 hotSpot) const;

  void DrawSelf() override;

 protected:
  SInt16 FindHotSpot(Point local) const override;
  bool TrackHotSpot(SInt16 hotSpot, Point local) override;
  void HotSpotResult(SInt16 hotSpot) override;

 private:
  // The thumb's length and the distance it can travel, along the bar.
  SInt16 ThumbLength() const;
  SInt16 TrackLength() const;
  SInt32 ValueAtThumbOffset(SInt32 offset) const;
  void BroadcastScroll(SInt16 hotSpot);

  SInt32 mPageSize = 10;
  SInt32 mDraggedValue = 0;
};
