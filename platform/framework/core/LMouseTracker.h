// The mouse tracker: an idler that tells the pane under the pointer when the
// pointer enters it, moves within it and leaves it (a pane shows a cursor or
// a help tag so).
#pragma once

#include "platform/framework/core/LPeriodical.h"

class LPane;

class LMouseTracker : public LPeriodical {
 public:
  LMouseTracker() = default;
  ~LMouseTracker() override;

  void SpendTime(const EventRecord& event) override;

  // Called by a pane going away, so that it is never told anything again.
  static void ForgetPane(LPane* pane);

 private:
  static inline LPane* sPaneUnderMouse = nullptr;
};
