// The picker of spacing groups on the preference dialog's spacing panel
// ('defS'): eighteen picture buttons in two rows, one per group. A click
// shows the group's sub-panel of the inner panel view 'EQSP' and hands the
// keys to the group's fields; the chosen button is drawn pressed. The
// preference dialog owns the fields and panels; this pane only the buttons
// and the choice.
#pragma once

#include <vector>

#include "platform/framework/core/LView.h"

class CEqPreferenceDialog;
class LMultiPanelView;

class CEqPrefSpaceAddition : public LView {
 public:
  static constexpr ClassIDT class_ID = FourCC("defS");
  static constexpr SInt16 kButtonCount = 18;
  // The buttons' pictures in button order; button b stands for group b + 1.
  static constexpr ResIDT kSpacingOrder[kButtonCount] = {132, 133, 134, 135, 149, 136, 148, 137, 138,
                                                         139, 140, 141, 142, 143, 144, 146, 145, 147};

  // Layout: the view's.
  explicit CEqPrefSpaceAddition(LStream* stream);

  // The chosen button (0 to 17; -1 none).
  SInt16 GetSelected() const { return mSelected; }
  // The button at a point of the pane (from its frame's top left); -1 in a
  // margin, between buttons or over a missing picture.
  SInt16 ButtonAt(Point inPane) const;

  // Hands the keys back to the fields of the group chosen last.
  void SetFocusWithPrevIndex();

  void DrawSelf() override;
  void ClickSelf(const SMouseDownEvent& event) override;
  void MouseEnter(Point portPoint, const EventRecord& event) override {}
  void MouseWithin(Point portPoint, const EventRecord& event) override {}
  void MouseLeave() override {}

 private:
  struct Button {
    SInt16 index;  // in kSpacingOrder: a missing picture leaves its place out
    Rect frame;    // from the pane's top left
  };
  const Button* Find(SInt16 index) const;
  // The dialog and its inner panel view above this pane ('nilP' when the
  // pane is not where the dialog's layout puts it).
  CEqPreferenceDialog& Dialog() const;
  LMultiPanelView& GroupPanels() const;

  void DrawButton(const Button& button, Point origin) const;
  void DrawPressed(const Button& button, Point origin) const;
  void DrawPushedButton(const Rect& r) const;
  void ClearButton(const Rect& r) const;
  Point Origin() const;

  std::vector<Button> mButtons;
  SInt16 mSelected = 0;
};
