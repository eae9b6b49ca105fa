// A scroller: a view that holds one scrolled view and scrolls it by its
// scroll unit, keeping the values of a horizontal and a vertical scroll bar
// in step with the view's image, size and scroll position. (The bars' values
// are kept here; a bar control shows them when there is one.)
#pragma once

#include "platform/framework/core/LView.h"

class LActiveScroller : public LView {
 public:
  // Value and maximum of one bar, in scroll units; the minimum is 0.
  struct ScrollBarState {
    bool present = false;
    SInt32 value = 0;
    SInt32 maximum = 0;
  };

  // Part codes of a bar: one unit towards the start or the end, one frame
  // (less a unit) towards the start or the end.
  enum : SInt16 { kArrowTowardsStart = 20, kArrowTowardsEnd = 21, kPageTowardsStart = 22, kPageTowardsEnd = 23 };

  // The step of a part in scroll units, for a frame that holds `unitsPerFrame`
  // units: one for an arrow, a frame less a unit (at least one) for a page
  // area, negative towards the start; 0 for any other part.
  static SInt32 StepOfPart(SInt16 part, SInt32 unitsPerFrame);

  LActiveScroller(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, bool horizontalBar, bool verticalBar);
  // From a layout: after the view's description, the horizontal bar's left
  // and right indents and the vertical bar's top and bottom indents (16-bit;
  // a negative first indent means no such bar), and the id of the view to
  // scroll (32-bit), which FinishCreateSelf installs.
  explicit LActiveScroller(LStream* stream);

  virtual void InstallView(LView* scrollingView);
  LView* GetScrollingView() const { return mScrollingView; }
  const ScrollBarState& GetHorizontalBar() const { return mHorizontalBar; }
  const ScrollBarState& GetVerticalBar() const { return mVerticalBar; }

  // Sets the bars from the view: the maximum is how many units the image
  // reaches beyond the frame, the value how many it is scrolled.
  virtual void AdjustScrollBars();
  void SubImageChanged(LView* subView) override;
  void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) override;

  // Scrolls the view by the step of a part code (no further than its image
  // reaches) and sets the bars again.
  virtual void HorizScroll(SInt16 part);
  virtual void VertScroll(SInt16 part);

 protected:
  void FinishCreateSelf() override;

 private:
  void ScrollByPart(bool horizontal, SInt16 part);

  LView* mScrollingView = nullptr;
  PaneIDT mScrollingViewID = PaneIDT_Undefined;
  ScrollBarState mHorizontalBar;
  ScrollBarState mVerticalBar;
};
