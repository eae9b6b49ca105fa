#include "toolwindows/OneBarScrollers.h"

#include <algorithm>
#include <cstdlib>

#include "platform/events/Events.h"
#include "platform/framework/controls/UControlLook.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/LStream.h"

namespace look = UControlLook;

namespace {

// The bar: 10 pixels high along the bottom, its top 16 above the bottom
// edge; or 12 wide along the right edge.
constexpr SInt16 kHorizBarHeight = 10, kHorizBarRise = 16;
constexpr SInt16 kVertBarWidth = 12;
// What the installed view grows by along the bar.
constexpr SInt16 kHorizViewGrowth = 8, kVertViewGrowth = 12;
// A pane expanded leaves the border, and on the bar's side the bar, free.
constexpr SInt16 kExpandBorder = 1, kExpandBarSide = 16;
// The thumb's track starts this far into the bar; the pointer may stray this
// far along the bar beyond its ends, and this far across it.
constexpr SInt16 kTrackStart = 24;
constexpr SInt16 kSlopAlong = 113, kSlopAcross = 25;

SInt32 CeilDiv(SInt32 value, SInt32 unit) { return (value + unit - 1) / unit; }

// How far the view can scroll, in pixels: its scroll position `x` back to 0
// and the image that lies beyond the frame (`rest`), whichever way is longer
// when it is scrolled before the image's start.
SInt32 ScrollRange(SInt32 x, SInt32 rest) {
  if (rest <= 0) return std::abs(x);
  return x >= 0 ? x + rest : std::max(-x, rest);
}

}  // namespace

COneBarScroller::COneBarScroller(LStream* stream, bool horizontal) : LView(stream), mHorizontal(horizontal) {
  Indents indents{};
  *stream >> indents.horizLeft >> indents.horizRight >> indents.vertTop >> indents.vertBottom >> mScrollingViewID;
  MakeBar(indents);
}

void COneBarScroller::MakeBar(const Indents& indents) {
  const SInt16 start = mHorizontal ? indents.horizLeft : indents.vertTop;
  if (start < 0) return;
  SPoint32 origin;  // the frame's top-left in the image
  GetScrollPosition(origin);
  SPaneInfo pane;
  pane.visible = false;  // shown while the scroller is active
  pane.superView = this;
  if (mHorizontal) {
    pane.paneID = CHorizontalScroller::kBarID;
    pane.left = origin.h + indents.horizLeft;
    pane.top = origin.v + mFrameSize.height - kHorizBarRise;
    pane.width = SInt16(std::max(0, mFrameSize.width - indents.horizLeft - indents.horizRight));
    pane.height = kHorizBarHeight;
    pane.bindings = SBooleanRect{true, false, true, true};
  } else {
    pane.paneID = CVerticalScroller::kBarID;
    pane.left = origin.h + mFrameSize.width - kVertBarWidth;
    pane.top = origin.v + indents.vertTop;
    pane.width = kVertBarWidth;
    pane.height = SInt16(std::max(0, mFrameSize.height - indents.vertTop));
    pane.bindings = SBooleanRect{false, true, true, true};
  }
  mBar = new LScrollBar(pane, SControlInfo{MessageT(pane.paneID), 0, 0, 0}, 1);
  mBar->SetActionProc([this](SInt16 part) { ScrollByPart(part); });
  mBar->SetLiveThumbProc([this] { HandleThumbScroll(); });
}

void COneBarScroller::FinishCreateSelf() {
  if (mBar && IsActive()) mBar->Show();  // made in a window that is active already
  auto* view = dynamic_cast<LView*>(FindPaneByID(mScrollingViewID));
  if (!view || view == this) return;
  view->ResizeFrameBy(mHorizontal ? kHorizViewGrowth : 0, mHorizontal ? 0 : kVertViewGrowth, false);
  InstallView(view);
}

void COneBarScroller::InstallView(LView* scrollingView) {
  mScrollingView = scrollingView;
  AdjustScrollBars();
}

void COneBarScroller::SubImageChanged(LView* subView) {
  if (subView == mScrollingView) AdjustScrollBars();
}

SInt32 COneBarScroller::ScrollUnit() const {
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  return std::max<SInt32>(Along(unit), 1);
}

void COneBarScroller::AdjustScrollBars() {
  if (mTracking || !mBar) return;
  if (!mScrollingView) {
    mBar->SetMinValue(0);
    mBar->SetMaxValue(0);
    return;
  }
  SDimension16 frame;
  SDimension32 image;
  SPoint32 scrolled;
  mScrollingView->GetFrameSize(frame);
  mScrollingView->GetImageSize(image);
  mScrollingView->GetScrollPosition(scrolled);
  const SInt32 unit = ScrollUnit(), x = Along(scrolled);
  const SInt32 range = ScrollRange(x, Along(image) - x - Along(frame));
  mBar->SetMaxValue(range > 0 ? CeilDiv(range, unit) : 0);
  mBar->SetValue(x > 0 ? CeilDiv(x, unit) : 0);
  mBar->SetPageSize(Along(frame) / unit);
}

void COneBarScroller::ScrollViewBy(SInt32 pixels) {
  mScrollingView->ScrollPinnedImageBy(mHorizontal ? pixels : 0, mHorizontal ? 0 : pixels, true);
}

void COneBarScroller::ScrollByPart(SInt16 part) {
  if (!mScrollingView) return;
  SDimension16 frame;
  mScrollingView->GetFrameSize(frame);
  const SInt32 unit = ScrollUnit();
  const SInt32 step = LActiveScroller::StepOfPart(part, Along(frame) / unit);
  if (step == 0) return;
  if (mBar) mBar->SetValue(mBar->GetValue() + step);
  ScrollViewBy(step * unit);
}

// ---- Live thumb tracking --------------------------------------------------------------------

Point COneBarScroller::MouseAtBar() const {
  Point at;
  mBar->FocusDraw();
  GetMouse(&at);
  return at;
}

void COneBarScroller::HandleThumbScroll() {
  StartThumbTracking();
  Point last = MouseAtBar();
  while (WaitMouseUp()) {
    const Point at = MouseAtBar();
    if (at.h == last.h && at.v == last.v) continue;
    last = at;
    mBar->SetValue(PtInRect(at, &mTrackRect) ? CalcValueFromPoint(at) : mPreTrackValue);
    AdaptToNewThumbValue(mBar->GetValue());
  }
  EndThumbTracking();
}

void COneBarScroller::StartThumbTracking() {
  mTracking = true;
  mPreTrackValue = mBar->GetValue();
  mValueRange = mBar->GetMaxValue() - mBar->GetMinValue();
  mBar->CalcLocalFrameRect(mTrackRect);
  CalcTrackBarSize();
  mTrackOrigin = (mHorizontal ? mTrackRect.left : mTrackRect.top) + kTrackStart;
  InsetRect(&mTrackRect, mHorizontal ? -kSlopAlong : -kSlopAcross, mHorizontal ? -kSlopAcross : -kSlopAlong);
  // The value does not jump where the pointer took the thumb.
  mThumbOffset = 0;
  mThumbOffset = mPreTrackValue - CalcValueFromPoint(MouseAtBar());
}

void COneBarScroller::CalcTrackBarSize() {
  const Rect first = mBar->ThumbRectAt(mBar->GetMinValue()), last = mBar->ThumbRectAt(mBar->GetMaxValue());
  mTrackLength = mHorizontal ? last.left - first.left : last.top - first.top;
}

SInt32 COneBarScroller::CalcValueFromPoint(Point local) const {
  if (mTrackLength <= 0) return mPreTrackValue;  // a thumb that cannot move
  return SInt32(SInt64(Along(local) - mTrackOrigin) * mValueRange / mTrackLength) + mThumbOffset;
}

void COneBarScroller::AdaptToNewThumbValue(SInt32 value) {
  if (!mScrollingView) return;
  SPoint32 scrolled;
  mScrollingView->GetScrollPosition(scrolled);
  ScrollViewBy(value * ScrollUnit() - Along(scrolled));
}

// ---- Activation, size and drawing -------------------------------------------------------------

void COneBarScroller::ActivateSelf() {
  if (mBar) mBar->Show();
}

void COneBarScroller::DeactivateSelf() {
  if (!mBar || !mBar->IsVisible()) return;
  mBar->Hide();
  Refresh();  // the empty bar's outline
}

void COneBarScroller::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
  LView::ResizeFrameBy(widthDelta, heightDelta, refresh);
  AdjustScrollBars();
  ResizeImageBy(widthDelta, heightDelta, false);
}

void COneBarScroller::ExpandSubPane(LPane* subPane, Boolean horizontally, Boolean vertically) {
  Rect margins{kExpandBorder, kExpandBorder, kExpandBorder, kExpandBorder};
  if (mBar && mHorizontal) margins.bottom = kExpandBarSide;
  if (mBar && !mHorizontal) margins.right = kExpandBarSide;
  ExpandSubPaneWithin(subPane, horizontally, vertically, margins);
}

void COneBarScroller::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  PenNormal();
  look::Colour(look::kBorder);
  FrameRect(&frame);
  if (!mBar) return;
  if (mHorizontal) {
    MoveTo(frame.left, SInt16(frame.bottom - kHorizBarRise));
    LineTo(SInt16(frame.right - 1), SInt16(frame.bottom - kHorizBarRise));
  } else {
    MoveTo(SInt16(frame.right - kVertBarWidth), frame.top);
    LineTo(SInt16(frame.right - kVertBarWidth), SInt16(frame.bottom - 1));
  }
  if (IsActive()) return;
  Rect bar;
  mBar->CalcLocalFrameRect(bar);
  look::Colour(look::kBorderDisabled);
  FrameRect(&bar);
  InsetRect(&bar, 1, 1);
  look::EraseBackground(bar);
}
