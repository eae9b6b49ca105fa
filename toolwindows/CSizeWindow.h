// The size window ('szif'): the size of the front document's equation
// (width, height, baseline) and its four bounding-box margins, in the unit
// the user picks (kept in the preferences). No command of the program makes
// it; a window layout that names its class does. Its place and whether it
// shows are kept in the preferences.
#pragma once

#include <string>

#include "foundation/HUnit.h"
#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"

class CEqEdit;
class LControl;
class LStaticText;

class CSizeWindow : public LWindow, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("szif");
  static constexpr ResIDT kLayoutID = 11650;
  enum : PaneIDT {
    kUnitPopup = 11651,  // its value is the unit's code
    kWidth = 11652,
    kHeight = 11653,
    kBaseline = 11654,
    kTopMargin = 11655,
    kLeftMargin = 11656,
    kRightMargin = 11657,
    kBottomMargin = 11658,
    kBoundingBox = 11659,  // optional
  };

  explicit CSizeWindow(LStream* stream);

  // A length in points as the window writes it in a unit: picas and points
  // ("3p4"), a per cent of the document's full size, or the length in the
  // unit with at most two decimals and the unit's text ("14.11mm").
  static std::string SizeText(float points, char unit, float fullSize);
  // A spacing-table entry in its own unit.
  static std::string MarginText(const HUnit& margin);

  // The texts for the front document; single spaces without one.
  void UpdateSizeInfo();
  void SetNone();
  void ListenToMessage(MessageT message, void* ioParam) override;

  void WindowDragged() override;
  void ClickInGoAway(const EventRecord& event) override;

 protected:
  void FinishCreateSelf() override;

 private:
  void ShowSizes(const CEqEdit& edit);
  void SetText(PaneIDT id, const std::string& text);

  bool mBoundingBox = false;
  LControl* mUnits = nullptr;
  LControl* mBoundingBoxCheck = nullptr;
};
