/*
 * Gives each control test a shown window with a driver bound to it, and turns broadcasts into a
 * list that tests compare by message and value.
 */
#include "ControlsTestSupport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>

namespace fwtest {

PStr::PStr(std::string_view text) {
  // The length byte holds at most 255, so a 300-byte text keeps its first 255 bytes.
  const size_t n = std::min<size_t>(text.size(), 255);
  mText[0] = UInt8(n);
  std::memcpy(mText + 1, text.data(), n);
}

void PrintTo(const Heard& heard, std::ostream* os) { *os << "(" << heard.message << ", " << heard.value << ")"; }

void Recorder::ListenToMessage(MessageT message, void* ioParam) {
  // ioParam is read as an SInt32 only for the listed messages; others record 0.
  const bool carriesValue =
      std::find(mValueMessages.begin(), mValueMessages.end(), message) != mValueMessages.end() && ioParam;
  heard.push_back(Heard{message, carriesValue ? *static_cast<SInt32*>(ioParam) : 0});
}

std::vector<Heard> Recorder::Of(MessageT message) const {
  std::vector<Heard> of;
  std::copy_if(heard.begin(), heard.end(), std::back_inserter(of), [&](const Heard& h) { return h.message == message; });
  return of;
}

void ControlsTest::SetUp() {
  FrameworkTest::SetUp();
  ResetAlerts();
  MakeWindow(400, 300);
}

void ControlsTest::MakeWindow(SInt16 width, SInt16 height) {
  // The driver is rebuilt below because it worked on this window.
  delete window;
  window = new LWindow(WindowAt(40, 60, width, height), app);
  window->Show();
  driver = DialogDriver(window);
}

}  // namespace fwtest
