// Savers of what a drawing pass changes outside itself: each puts its part
// back when it goes out of scope, also when an exception leaves the pass.
#pragma once

#include "platform/draw/Quickdraw.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LView.h"

namespace eqview {

// A region owned for one scope; making it when memory is short throws the
// memory error.
class StRegion {
 public:
  StRegion() : mRgn(NewRgn()) {
    if (mRgn == nullptr) throw MemoryFullError();
  }
  ~StRegion() { DisposeRgn(mRgn); }
  StRegion(const StRegion&) = delete;
  StRegion& operator=(const StRegion&) = delete;
  operator RgnHandle() const { return mRgn; }

 private:
  RgnHandle mRgn;
};

// The text settings of the current port (font, face, size, mode).
class StTextState {
 public:
  StTextState()
      : mPort(current_port()), mFont(GetPortTextFont(mPort)), mFace(GetPortTextFace(mPort)),
        mSize(GetPortTextSize(mPort)), mMode(GetPortTextMode(mPort)) {}
  ~StTextState() {
    CGrafPtr now = current_port();
    SetPort(mPort);
    TextFont(mFont);
    TextFace(mFace);
    TextSize(mSize);
    TextMode(mMode);
    SetPort(now);
  }
  StTextState(const StTextState&) = delete;
  StTextState& operator=(const StTextState&) = delete;

 private:
  static CGrafPtr current_port() {
    GrafPtr port = nullptr;
    GetPort(&port);
    return port;
  }
  CGrafPtr mPort;
  SInt16 mFont;
  Style mFace;
  SInt16 mSize;
  SInt16 mMode;
};

// The process's outline-preferred and preserve-glyph switches, set from the
// document for the time of a drawing.
class StGlyphSwitches {
 public:
  StGlyphSwitches(bool outline, bool preserve) : mOutline(GetOutlinePreferred()), mPreserve(GetPreserveGlyph()) {
    SetOutlinePreferred(outline);
    SetPreserveGlyph(preserve);
  }
  ~StGlyphSwitches() {
    SetPreserveGlyph(mPreserve);
    SetOutlinePreferred(mOutline);
  }
  StGlyphSwitches(const StGlyphSwitches&) = delete;
  StGlyphSwitches& operator=(const StGlyphSwitches&) = delete;

 private:
  Boolean mOutline, mPreserve;
};

// A pane focused for drawing, unfocused with the port origin back at (0, 0)
// at the end; without a pane, the current port as it is.
class StFocusedPane {
 public:
  explicit StFocusedPane(LView* pane) : mPane(pane) {
    if (mPane != nullptr) mPane->FocusDraw();
  }
  ~StFocusedPane() {
    if (mPane == nullptr) return;
    LView::OutOfFocus(nullptr);
    SetOrigin(0, 0);
  }
  StFocusedPane(const StFocusedPane&) = delete;
  StFocusedPane& operator=(const StFocusedPane&) = delete;

 private:
  LView* mPane;
};

}  // namespace eqview
