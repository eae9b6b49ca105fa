// Scrollers with one bar: a view that holds one scrolled view and a single
// scroll bar, along its bottom (CHorizontalScroller, 'scrc') or its right
// (CVerticalScroller, 'cVTs'), and scrolls the view by its scroll unit. The
// view scrolls live while the bar's thumb is dragged; dragged too far from
// the bar, the thumb goes back to where it started until the pointer returns.
//
// Layout: after the view's description, the horizontal bar's left and right
// indents and the vertical bar's top and bottom indents (16-bit; a negative
// first indent of the scroller's own bar means it has none; the vertical
// bottom indent is not used), and the pane ID of the view to scroll (32-bit),
// installed when the layout is finished. A scroller without a bar scrolls
// its view through its calls only.
#pragma once

#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/core/LView.h"

class COneBarScroller : public LView {
 public:
  LView* GetScrollingView() const { return mScrollingView; }
  // The bar, or null for a scroller without one.
  LScrollBar* GetScrollBar() const { return mBar; }

  void InstallView(LView* scrollingView);
  // Sets the bar from the view: its maximum is how many units the view can
  // scroll, its value how many it is scrolled. Not while the thumb is dragged.
  void AdjustScrollBars();
  // Scrolls by the step of a bar's arrow or page part (20 to 23), no further
  // than the image reaches.
  void ScrollByPart(SInt16 part);
  bool IsTrackingThumb() const { return mTracking; }

  void SubImageChanged(LView* subView) override;
  void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) override;
  // Along the bar a pane fills the frame inside its border; across, the
  // space above (beside) the bar.
  void ExpandSubPane(LPane* subPane, Boolean horizontally, Boolean vertically) override;
  void DrawSelf() override;

 protected:
  COneBarScroller(LStream* stream, bool horizontal);
  void FinishCreateSelf() override;
  void ActivateSelf() override;
  void DeactivateSelf() override;

 private:
  struct Indents {
    SInt16 horizLeft, horizRight, vertTop, vertBottom;
  };
  void MakeBar(const Indents& indents);
  // The coordinate along the bar.
  SInt32 Along(const SPoint32& p) const { return mHorizontal ? p.h : p.v; }
  SInt32 Along(Point p) const { return mHorizontal ? p.h : p.v; }
  SInt32 Along(const SDimension16& d) const { return mHorizontal ? d.width : d.height; }
  SInt32 Along(const SDimension32& d) const { return mHorizontal ? d.width : d.height; }
  // The view's scroll unit along the bar; a unit of 0 counts as 1.
  SInt32 ScrollUnit() const;
  void ScrollViewBy(SInt32 pixels);

  // Live thumb tracking, from the press in the thumb to the release.
  void HandleThumbScroll();
  void StartThumbTracking();
  void EndThumbTracking() { mTracking = false; }
  void AdaptToNewThumbValue(SInt32 value);
  SInt32 CalcValueFromPoint(Point local) const;
  void CalcTrackBarSize();
  Point MouseAtBar() const;

  const bool mHorizontal;
  LView* mScrollingView = nullptr;
  LScrollBar* mBar = nullptr;
  PaneIDT mScrollingViewID = PaneIDT_Undefined;
  bool mTracking = false;
  SInt32 mValueRange = 0;
  SInt32 mTrackOrigin = 0;
  SInt32 mTrackLength = 0;
  SInt32 mPreTrackValue = 0;
  Rect mTrackRect{};  // the bar grown by the slop, in the scroller's coordinates
  SInt32 mThumbOffset = 0;
};

class CHorizontalScroller : public COneBarScroller {
 public:
  static constexpr ClassIDT class_ID = FourCC("scrc");
  static constexpr PaneIDT kBarID = -3;
  explicit CHorizontalScroller(LStream* stream) : COneBarScroller(stream, true) {}
  void HorizScroll(SInt16 part) { ScrollByPart(part); }
};

class CVerticalScroller : public COneBarScroller {
 public:
  static constexpr ClassIDT class_ID = FourCC("cVTs");
  static constexpr PaneIDT kBarID = -4;
  explicit CVerticalScroller(LStream* stream) : COneBarScroller(stream, false) {}
  void VertScroll(SInt16 part) { ScrollByPart(part); }
};
