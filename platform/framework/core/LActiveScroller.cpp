/*
 * Keeps two scroll bar records in whole units while the scrolled view itself moves in pixels. A
 * part code becomes a step in units, then in pixels, and goes to the view; the bars are then
 * recomputed from the view's own figures, not advanced by the step. The same recomputation follows
 * a new view, an image change or a resize.
 */
#include "platform/framework/core/LActiveScroller.h"

#include <algorithm>

#include "platform/framework/core/LStream.h"

namespace {

// Rounds up, for a value of 0 or more and a positive unit.
SInt32 CeilDiv(SInt32 value, SInt32 unit) { return (value + unit - 1) / unit; }

// The bar of one axis: `image` and `frame` sizes, `scrolled` pixels, `unit`.
void SetBar(LActiveScroller::ScrollBarState& bar, SInt32 image, SInt32 frame, SInt32 scrolled, SInt32 unit) {
  if (!bar.present) return;
  unit = std::max<SInt32>(unit, 1);
  bar.value = scrolled > 0 ? CeilDiv(scrolled, unit) : 0;
  // An image of 105 in a frame of 50 with unit 10 gives 55 / 10 rounded up, 6, so the last partial
  // unit counts. The maximum is never below the value, even when the image has shrunk under a
  // scrolled view.
  bar.maximum = std::max(image > frame ? CeilDiv(image - frame, unit) : 0, bar.value);
}

}  // namespace

SInt32 LActiveScroller::StepOfPart(SInt16 part, SInt32 unitsPerFrame) {
  const SInt32 page = std::max<SInt32>(unitsPerFrame - 1, 1);
  switch (part) {
    case kArrowTowardsStart: return -1;
    case kArrowTowardsEnd: return 1;
    case kPageTowardsStart: return -page;
    case kPageTowardsEnd: return page;
    default: return 0;
  }
}

LActiveScroller::LActiveScroller(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, bool horizontalBar,
                                 bool verticalBar)
    : LView(paneInfo, viewInfo) {
  mHorizontalBar.present = horizontalBar;
  mVerticalBar.present = verticalBar;
}

LActiveScroller::LActiveScroller(LStream* stream) : LView(stream) {
  SInt16 horizLeft, horizRight, vertTop, vertBottom;
  *stream >> horizLeft >> horizRight >> vertTop >> vertBottom >> mScrollingViewID;
  mHorizontalBar.present = horizLeft >= 0;
  mVerticalBar.present = vertTop >= 0;
}

void LActiveScroller::FinishCreateSelf() {
  // An id that finds no view, or finds the scroller itself, leaves nothing installed.
  if (auto* view = dynamic_cast<LView*>(FindPaneByID(mScrollingViewID)); view && view != this) InstallView(view);
}

void LActiveScroller::InstallView(LView* scrollingView) {
  mScrollingView = scrollingView;
  AdjustScrollBars();
}

void LActiveScroller::AdjustScrollBars() {
  if (!mScrollingView) {
    mHorizontalBar.value = mHorizontalBar.maximum = 0;
    mVerticalBar.value = mVerticalBar.maximum = 0;
    return;
  }
  SDimension32 image;
  SDimension16 frame;
  SPoint32 scrolled, unit;
  mScrollingView->GetImageSize(image);
  mScrollingView->GetFrameSize(frame);
  mScrollingView->GetScrollPosition(scrolled);
  mScrollingView->GetScrollUnit(unit);
  SetBar(mHorizontalBar, image.width, frame.width, scrolled.h, unit.h);
  SetBar(mVerticalBar, image.height, frame.height, scrolled.v, unit.v);
}

void LActiveScroller::SubImageChanged(LView* subView) {
  if (subView == mScrollingView) AdjustScrollBars();
}

void LActiveScroller::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
  // The base class goes first because its resize may change the scrolled view's frame, which the
  // bars are computed from.
  LView::ResizeFrameBy(widthDelta, heightDelta, refresh);
  AdjustScrollBars();
}

void LActiveScroller::HorizScroll(SInt16 part) { ScrollByPart(true, part); }
void LActiveScroller::VertScroll(SInt16 part) { ScrollByPart(false, part); }

void LActiveScroller::ScrollByPart(bool horizontal, SInt16 part) {
  if (!mScrollingView) return;
  SPoint32 unit;
  SDimension16 frame;
  mScrollingView->GetScrollUnit(unit);
  mScrollingView->GetFrameSize(frame);
  const SInt32 u = std::max<SInt32>(horizontal ? unit.h : unit.v, 1);
  // A frame of 95 with unit 10 holds 9 whole units, so a page is 8 units, 80 pixels, and one unit
  // stays in view.
  const SInt32 pixels = StepOfPart(part, (horizontal ? frame.width : frame.height) / u) * u;
  mScrollingView->ScrollPinnedImageBy(horizontal ? pixels : 0, horizontal ? 0 : pixels, true);
  AdjustScrollBars();
}
