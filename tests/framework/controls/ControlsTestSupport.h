// Helpers of the control tests: a shown window under the test application,
// a listener that records what the controls broadcast, and Pascal strings
// from literals.
#pragma once

#include <string>
#include <vector>

#include "../FrameworkTestSupport.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/core/LBroadcaster.h"
#include "tests/support/DialogDriver.h"

namespace fwtest {

// A Pascal string from a literal (Mac OS Roman bytes).
class PStr {
 public:
  explicit PStr(std::string_view text);
  operator ConstStr255Param() const { return mText; }

 private:
  Str255 mText;
};

// A broadcast heard: the message, and the value when the message carried one.
struct Heard {
  MessageT message = msg_Nothing;
  SInt32 value = 0;
  friend bool operator==(const Heard&, const Heard&) = default;
};
void PrintTo(const Heard& heard, std::ostream* os);

// Records every message; those in `valueMessages` carry a pointer to the value.
class Recorder : public LListener {
 public:
  explicit Recorder(std::vector<MessageT> valueMessages = {}) : mValueMessages(std::move(valueMessages)) {}
  void ListenToMessage(MessageT message, void* ioParam) override;
  // What was heard of one message.
  std::vector<Heard> Of(MessageT message) const;
  std::vector<Heard> heard;

 private:
  std::vector<MessageT> mValueMessages;
};

// A shown window of the given size at (40, 60) with the drawing, event,
// alert and target state reset around the test; the driver works on it.
class ControlsTest : public FrameworkTest {
 protected:
  void SetUp() override;
  void MakeWindow(SInt16 width, SInt16 height);
  // Carries the steps' events through the test application's loop.
  void Run(const std::vector<DialogDriver::Step>& steps) { driver.RunLoop(*app, steps); }

  LWindow* window = nullptr;
  DialogDriver driver;
};

}  // namespace fwtest
