/*
 * Lays out a set of picture buttons once, then draws them with one pressed and turns a click into
 * a new choice. The constructor stores each frame relative to the pane's top left. Drawing adds
 * Origin() to reach local coordinates, and ClickSelf subtracts it from the pointer before hit
 * testing. The choice is kept as a zero-based index, while the inner panel view and the dialog are
 * given that index plus one. Both are found by walking up from this pane, so the choosing methods
 * need it in its place inside the dialog.
 */
#include "dialogs/CEqPrefSpaceAddition.h"

#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/PicturePanes.h"
#include "foundation/alerts.h"
#include "platform/base/LException.h"
#include "platform/draw/Quickdraw.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/UDrawingState.h"

namespace {

// Buttons stand 34 pixels apart from x = 10, the first row at y = 1, the
// second at y = 35; nine to a row.
constexpr SInt16 kFirstLeft = 10, kStep = 34, kRowTops[] = {1, 35}, kPerRow = 9;

constexpr RGBColor kButtonGrey{0x9D00, 0x9D00, 0x9D00};
constexpr RGBColor kButtonWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kButtonBlack{0, 0, 0};

Rect Moved(Rect r, Point by) {
  OffsetRect(&r, by.h, by.v);
  return r;
}

void FrameIn(const RGBColor& colour, Rect r) {
  RGBForeColor(&colour);
  FrameRect(&r);
}

// Focus, the colours and the pen kept while drawing, and the focus given up
// after.
class StPaneDrawing {
 public:
  explicit StPaneDrawing(LView& view) : mView(view), mFocused(view.FocusDraw()) {}
  ~StPaneDrawing() { LView::OutOfFocus(&mView); }
  explicit operator bool() const { return mFocused; }

 private:
  LView& mView;
  bool mFocused;
  // Declared after mFocused, so the colours and pen are saved only once FocusDraw has run.
  StColorPenState mColours;
};

}  // namespace

CEqPrefSpaceAddition::CEqPrefSpaceAddition(LStream* stream) : LView(stream) {
  SInt16 left = kFirstLeft;
  for (SInt16 index = 0; index < kButtonCount; ++index) {
    // Tested before the picture is looked up, so the second row starts at the left even when its
    // first picture is missing.
    if (index == kPerRow) left = kFirstLeft;
    Rect frame;
    // A missing picture does not advance left, so later buttons close up: without index 3, index 4
    // stands at 10 + 3 * 34 = 112 instead of 146.
    if (!get_picture_rect(ApplicationPicture(kSpacingOrder[index]), &frame)) continue;
    OffsetRect(&frame, left, kRowTops[index / kPerRow]);
    mButtons.push_back({index, frame});
    left = SInt16(left + kStep);
  }
}

Point CEqPrefSpaceAddition::Origin() const {
  Rect frame{};
  CalcLocalFrameRect(frame);
  return Point{frame.top, frame.left};
}

const CEqPrefSpaceAddition::Button* CEqPrefSpaceAddition::Find(SInt16 index) const {
  // Searched by stored index, because a missing picture makes positions in mButtons differ from
  // button numbers. Null also covers a selection whose picture is missing.
  for (const Button& button : mButtons)
    if (button.index == index) return &button;
  return nullptr;
}

SInt16 CEqPrefSpaceAddition::ButtonAt(Point inPane) const {
  for (const Button& button : mButtons)
    if (PtInRect(inPane, &button.frame)) return button.index;
  return -1;
}

// ---- Drawing ----

void CEqPrefSpaceAddition::DrawButton(const Button& button, Point origin) const {
  const Rect r = Moved(button.frame, origin);
  FrameIn(kButtonGrey, Rect{SInt16(r.top - 1), SInt16(r.left - 1), SInt16(r.bottom + 1), SInt16(r.right + 1)});
  // FrameIn leaves its grey as the foreground colour, which could tint the picture; black draws it
  // unchanged.
  RGBForeColor(&kButtonBlack);
  DrawPicture(ApplicationPicture(kSpacingOrder[button.index]), &r);
}

// The picture one pixel right and down in a black frame.
void CEqPrefSpaceAddition::DrawPressed(const Button& button, Point origin) const {
  const Rect r = Moved(button.frame, origin);
  RGBForeColor(&kButtonBlack);
  const Rect down = Moved(r, Point{1, 1});
  DrawPicture(ApplicationPicture(kSpacingOrder[button.index]), &down);
  DrawPushedButton(r);
}

void CEqPrefSpaceAddition::DrawPushedButton(const Rect& r) const { FrameIn(kButtonBlack, r); }

void CEqPrefSpaceAddition::ClearButton(const Rect& r) const {
  FrameIn(kButtonGrey, Rect{SInt16(r.top - 1), SInt16(r.left - 1), SInt16(r.bottom + 1), SInt16(r.right + 1)});
  FrameIn(kButtonWhite, r);
}

void CEqPrefSpaceAddition::DrawSelf() {
  StColorPenState colours;
  const Point origin = Origin();
  for (const Button& button : mButtons) DrawButton(button, origin);
  if (const Button* selected = Find(mSelected)) DrawPressed(*selected, origin);
}

// ---- Choosing ----

CEqPreferenceDialog& CEqPrefSpaceAddition::Dialog() const {
  for (LView* above = GetSuperView(); above != nullptr; above = above->GetSuperView())
    if (auto* dialog = dynamic_cast<CEqPreferenceDialog*>(above)) return *dialog;
  LException::Throw(kNilPointerError);
}

LMultiPanelView& CEqPrefSpaceAddition::GroupPanels() const {
  auto& panels = *RequirePane<LMultiPanelView>(Dialog(), CEqPreferenceDialog::kPanels);
  LView* spacing = panels.GetPanel(CEqPreferenceDialog::kSpacingTab);
  if (spacing == nullptr) LException::Throw(kNilPointerError);
  return *RequirePane<LMultiPanelView>(*spacing, CEqPreferenceDialog::kGroupPanels);
}

void CEqPrefSpaceAddition::SetFocusWithPrevIndex() { Dialog().SwitchTargetFromOutside(SInt16(mSelected + 1)); }

void CEqPrefSpaceAddition::ClickSelf(const SMouseDownEvent& event) {
  // Looked up first, so a misplaced pane throws before anything is drawn or chosen.
  LMultiPanelView& groups = GroupPanels();
  const Point origin = Origin();
  const SInt16 chosen = ButtonAt(Point{SInt16(event.whereLocal.v - origin.v), SInt16(event.whereLocal.h - origin.h)});
  if (chosen < 0) return;
  if (StPaneDrawing drawing{*this}) {
    DrawPressed(*Find(chosen), origin);
    if (const Button* before = chosen != mSelected ? Find(mSelected) : nullptr) {
      const Rect r = Moved(before->frame, origin);
      // The pressed picture, shifted by one pixel, also covered the right and bottom sides of the
      // grey frame, which lie outside r. Erasing r clears the inside, and DrawButton then restores
      // the grey. ClearButton comes last because its white frame goes over the picture's edge.
      EraseRect(&r);
      DrawButton(*before, origin);
      ClearButton(r);
    }
  }
  // Set after the drawing, which still needs the old value to find the button to release, and set
  // even when the pane could not be focused.
  mSelected = chosen;
  groups.SwitchToPanel(SInt16(chosen + 1), false);
  groups.Refresh();
  Dialog().SwitchTargetFromOutside(SInt16(chosen + 1));
}
