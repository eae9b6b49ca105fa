/*
 * Scrolls a row of buttons sideways under a horizontal bar. Most changes go through one pair of
 * calls: resizeUserItemToolbar sets the pane's natural width and the bar's range from the button
 * count, then adjustScrollbar widens the pane or moves it. That order matters, because the second
 * compares the width the first has just set. mScrolling carries the state between calls: while
 * false, the next adjustment of a pane that is wide enough puts it at its start and turns the bar
 * on.
 */
#include "toolwindows/LUserToolbar.h"

#include <algorithm>

#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/core/UDesktop.h"
#include "preferences/CEqPref.h"
#include "toolwindows/ButtonNumbers.h"
#include "toolwindows/CUserItemToolbar.h"
#include "toolwindows/PaletteArt.h"
#include "toolwindows/ToolWindowStates.h"

LUserToolbar::LUserToolbar(LStream* stream) : LWindow(stream) {}

void LUserToolbar::FinishCreateSelf() {
  mToolbar = RequirePane<CUserItemToolbarBase>(*this, kToolbarID);
  mScrollBar = RequirePane<LScrollBar>(*this, kScrollBarID);
  mToolbar->AddListener(this);
  mScrollBar->AddListener(this);
  mScrolling = false;
  resizeUserItemToolbar(true);
  adjustScrollbar(true);
}

SInt16 LUserToolbar::WindowWidth() const {
  Rect bounds;
  GetGlobalBounds(bounds);
  return SInt16(bounds.right - bounds.left);
}

void LUserToolbar::resizeUserItemToolbar(bool refresh) {
  mToolbar->MakeButtonRects();
  const SInt16 width = user_toolbar::PaneWidth(mToolbar->ButtonCount());
  mToolbar->ResizeFrameTo(width, user_toolbar::kHeight, refresh);
  mScrollBar->SetMinValue(0);
  // With 10 buttons the pane is 343 wide; in a window 200 wide the range ends at 143, where the
  // pane's right edge meets the window's.
  mScrollBar->SetMaxValue(std::max<SInt32>(0, width - WindowWidth()));
}

void LUserToolbar::adjustScrollbar(bool refresh) {
  SDimension16 pane;
  mToolbar->GetFrameSize(pane);
  const SInt16 window = WindowWidth();
  // A pane exactly as wide as the window is not caught here: it counts as scrolling, with a range
  // of 0 to 0.
  if (pane.width < window) {
    mToolbar->ResizeFrameTo(window, user_toolbar::kHeight, refresh);
    mToolbar->PlaceInSuperImageAt(0, 0, refresh);
    mScrollBar->SetValue(0);
    mScrollBar->SetMaxValue(0);
    mScrollBar->SetMinValue(0);
    mScrollBar->Deactivate();
    mScrolling = false;
  } else if (mScrolling) {
    // The pane moves against the bar: a value of 68 places it at -68.
    mToolbar->PlaceInSuperImageAt(-mScrollBar->GetValue(), 0, refresh);
    if (refresh) Refresh();
  } else {
    mToolbar->PlaceInSuperImageAt(0, 0, refresh);
    mScrolling = true;
    mScrollBar->Activate();
  }
}

void LUserToolbar::ScrollTo(SInt32 value) {
  mScrollBar->SetValue(value);  // kept within the bar's range
  adjustScrollbar(true);
}

// The bar's arrows step a button, its page areas a window less a button;
// the thumb has set the value already.
void LUserToolbar::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case msg_ScrollAction: {
      const auto& scroll = *static_cast<const SScrollMessage*>(ioParam);
      SPoint32 at;
      mToolbar->GetFrameLocation(at);
      // Taken from the pane, not the bar: a pane at -68 gives 68.
      const SInt32 value = std::max<SInt32>(0, -at.h);  // what the pane shows now
      const SInt32 page = WindowWidth() - user_toolbar::kPitch;
      switch (scroll.hotSpot) {
        case kControlUpButtonPart: ScrollTo(value - user_toolbar::kPitch); break;
        case kControlDownButtonPart: ScrollTo(value + user_toolbar::kPitch); break;
        case kControlPageUpPart: ScrollTo(value - page); break;
        case kControlPageDownPart: ScrollTo(value + page); break;
        default: ScrollTo(scroll.value); break;
      }
      break;
    }
    case msg_UserItemAdded:
      resizeUserItemToolbar(false);
      adjustScrollbar(false);
      // The range already counts the new button, so its end brings the last button into view.
      ScrollTo(mScrollBar->GetMaxValue());
      [[fallthrough]];
    case msg_UserItemTrashed:
    case msg_UserToolbarDrawn:
      // Resizing first drops any widening left by an earlier adjustment, so the width again
      // follows the buttons alone.
      resizeUserItemToolbar(false);
      adjustScrollbar(false);
      break;
    default: break;
  }
}

bool LUserToolbar::HandleKeyPress(const EventRecord& event) {
  if ((event.modifiers & controlKey) == 0 || (event.modifiers & shiftKey) == 0) return LWindow::HandleKeyPress(event);
  const SInt32 number = WhatIsTheButtonNumber(UInt16(event.message & keyCodeMask));
  if (number == kButtonNumberTab || number == kNoButtonNumber) return LWindow::HandleKeyPress(event);
  if (number > SInt32(mToolbar->ButtonCount())) {
    SysBeep(1);
    // The key counts as handled, so a number past the last button goes no further.
    return true;
  }
  // Key numbers start at 1, button indexes at 0; a button that returns false leaves the key to the
  // base class.
  return mToolbar->Button_Do(number - 1) || LWindow::HandleKeyPress(event);
}

bool LUserToolbar::ObeyCommand(CommandT command, void* ioParam) {
  LWindow* front = UDesktop::FetchTopRegular();
  if (front == nullptr) return LWindow::ObeyCommand(command, ioParam);
  front->ProcessCommand(command, ioParam);
  // Reported as obeyed whatever the front window made of it.
  return true;
}

void LUserToolbar::ClickInGoAway(const EventRecord& event) { HideByCloseBox(*this, event, kUserToolbarShown); }

void LUserToolbar::WindowDragged() { GetGlobalBounds(CEqPref::sUserToolbarLocation.bounds); }

void LUserToolbar::DoSetBounds(const Rect& globalBounds) {
  LWindow::DoSetBounds(globalBounds);
  // The pane is null until FinishCreateSelf has found it.
  if (mToolbar != nullptr) {
    mToolbar->PlaceInSuperImageAt(0, 0, false);
    // Makes adjustScrollbar start afresh instead of following the bar's value.
    mScrolling = false;
    resizeUserItemToolbar(true);
    adjustScrollbar(true);
  }
  GetGlobalBounds(CEqPref::sUserToolbarLocation.frame);
}

// The placard background the buttons stand on.
void LUserToolbar::ApplyForeAndBackColors() const {
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  RGBBackColor(&palette_art::kPlacard);
}
