// Controls: panes with a value between a minimum and a maximum that tell
// their listeners when the value changes.
//
// A control broadcasts its value message with a pointer to the new value
// (SInt32*) each time the value changes, and only then: setting the value it
// already has says nothing. The program's layouts use each control's pane ID
// as its value message.
//
// A click hits a control only when the press and the release are both in it
// (in the same hot spot): while the button is down the control is shown
// pressed when the pointer is inside and released when it leaves. A disabled
// control takes no click, so neither changes nor broadcasts.
#pragma once

#include <string>

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LPane.h"
#include "platform/framework/controls/UControlLook.h"
#include "platform/framework/controls/UPascalText.h"

class LStream;

// What a control adds to a pane's description in a layout, after the pane's:
// value message, value, minimum, maximum (32-bit each).
struct SControlInfo {
  MessageT valueMessage = msg_Nothing;
  SInt32 value = 0;
  SInt32 minValue = 0;
  SInt32 maxValue = 0;
};
LStream& operator>>(LStream& stream, SControlInfo& info);
LStream& operator<<(LStream& stream, const SControlInfo& info);

// Hot spots (part codes) the framework's controls report.
enum : SInt16 {
  kControlNoPart = 0,
  kControlButtonPart = 10,
  kControlCheckBoxPart = 11,
  kControlUpButtonPart = 20,
  kControlDownButtonPart = 21,
  kControlPageUpPart = 22,
  kControlPageDownPart = 23,
  kControlIndicatorPart = 129,
};

class LControl : public LPane, public LBroadcaster {
 public:
  LControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo);
  // From a layout: the pane's description, then the control's.
  explicit LControl(LStream* stream);

  virtual SInt32 GetValue() const { return mValue; }
  // Keeps the value within the minimum and maximum; broadcasts when it changed.
  virtual void SetValue(SInt32 value);
  SInt32 GetMinValue() const { return mMinValue; }
  SInt32 GetMaxValue() const { return mMaxValue; }
  // The value moves inside the new range (and broadcasts when it has to).
  virtual void SetMinValue(SInt32 minValue);
  virtual void SetMaxValue(SInt32 maxValue);
  MessageT GetValueMessage() const { return mValueMessage; }
  void SetValueMessage(MessageT message) { mValueMessage = message; }

  // The hot spot shown pressed (kControlNoPart: none).
  SInt16 GetHilitePart() const { return mHilitePart; }
  virtual void HiliteControl(SInt16 part);

  // Tracks the press of a click; HotSpotResult when it ends in the hot spot
  // where it began.
  void ClickSelf(const SMouseDownEvent& event) override;
  // Shows the hot spot pressed for a moment and acts as if it was clicked
  // (a key that stands for a click); nothing when disabled.
  virtual void SimulateHotSpotClick(SInt16 hotSpot);

  // The look of the control now.
  UControlLook::State LookState() const;

 protected:
  void EnableSelf() override { Refresh(); }
  void DisableSelf() override { Refresh(); }
  void ActivateSelf() override { Refresh(); }
  void DeactivateSelf() override { Refresh(); }

  // Sends the value message with the value.
  virtual void BroadcastValueMessage();
  // The hot spot at a local point (kControlNoPart: none). The base: the whole
  // frame is one button.
  virtual SInt16 FindHotSpot(Point local) const;
  virtual bool PointInHotSpot(Point local, SInt16 hotSpot) const;
  // The pointer entered or left the hot spot while the button is down; the
  // base shows the hot spot pressed while inside.
  virtual void HotSpotAction(SInt16 hotSpot, bool currentInside, bool previousInside);
  // A click ended in its hot spot. The base does nothing.
  virtual void HotSpotResult(SInt16 hotSpot) {}
  // Follows the press until the release; whether the release was inside.
  virtual bool TrackHotSpot(SInt16 hotSpot, Point local);

  // Draws the control now (during tracking, between events).
  void DrawNow();
  // Sets the range a kind of control has (a check box's 0 to 2, a list's
  // rows) and keeps the value inside it, without a broadcast.
  void SetRangeQuietly(SInt32 minValue, SInt32 maxValue);

  MessageT mValueMessage = msg_Nothing;
  SInt32 mValue = 0;
  SInt32 mMinValue = 0;
  SInt32 mMaxValue = 0;
  SInt16 mHilitePart = kControlNoPart;

 private:
  void InitControl(const SControlInfo& info);
};

// A control with a title (buttons, check boxes, radio buttons): the title is
// its descriptor. Layout: the control's description, then the title
// (length-prefixed).
class LTitledControl : public LControl {
 public:
  LTitledControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title);
  explicit LTitledControl(LStream* stream);

  StringPtr GetDescriptor(Str255 outTitle) const override;
  void SetDescriptor(ConstStr255Param title) override;

 protected:
  std::string mTitle;  // Mac OS Roman
};

// A pane that stands for a control it holds (a group box titled by a control):
// owners and test drivers reach the control through it.
class LControlHolder {
 public:
  virtual ~LControlHolder() = default;
  virtual LControl* GetControl() const = 0;
};
