// The nudge window ('nudg'): a push button, nine icon buttons and two edit
// fields for moving the selection by small offsets. What they do is not
// settled yet: the window listens to its buttons and does nothing. No
// command of the program makes it; its place and whether it shows are kept
// in the preferences.
#pragma once

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"

class CNudgeWindow : public LWindow, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("nudg");
  static constexpr ResIDT kLayoutID = 11600;
  enum : PaneIDT { kPushButton = 1000, kFirstIcon = 1010, kLastIcon = 1018, kFirstField = 1020, kLastField = 1021 };

  explicit CNudgeWindow(LStream* stream);

  void ListenToMessage(MessageT, void*) override {}
  void WindowDragged() override;
  void ClickInGoAway(const EventRecord& event) override;

 protected:
  void FinishCreateSelf() override;
};
