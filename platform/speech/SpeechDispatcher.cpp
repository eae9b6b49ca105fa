#include "platform/speech/SpeechDispatcher.h"

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>

#include "platform/base/Sanitizers.h"
#if DZ_UNDER_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The service's notifications carry no user data; the program holds one
// connection at a time.
std::atomic<bool> gSpeaking{false};

void Began(size_t, size_t, SPDNotificationType) { gSpeaking = true; }
void Ended(size_t, size_t, SPDNotificationType) { gSpeaking = false; }

// The library keeps a piece of the text of every failure to connect (it is
// never freed): not the program's leak to report.
SPDConnection* OpenConnection(char** reason) {
#if DZ_UNDER_ADDRESS_SANITIZER
  __lsan::ScopedDisabler libraryLeaks;
#endif
  return spd_open2("dezodavov", "equation", nullptr, SPD_MODE_THREADED, nullptr, 1, reason);
}

}  // namespace

struct SpeechDispatcher::Connection {
  SPDConnection* spd;
};

SpeechDispatcher::SpeechDispatcher(std::unique_ptr<Connection> connection) : mConnection(std::move(connection)) {}

std::unique_ptr<SpeechDispatcher> SpeechDispatcher::Open(std::string* error) {
  char* reason = nullptr;
  SPDConnection* connection = OpenConnection(&reason);
  if (connection == nullptr) {
    if (error != nullptr) *error = reason != nullptr ? reason : "no connection";
    std::free(reason);
    return nullptr;
  }
  connection->callback_begin = &Began;
  connection->callback_end = &Ended;
  connection->callback_cancel = &Ended;
  spd_set_notification_on(connection, SPD_BEGIN);
  spd_set_notification_on(connection, SPD_END);
  spd_set_notification_on(connection, SPD_CANCEL);
  return std::unique_ptr<SpeechDispatcher>(new SpeechDispatcher(std::make_unique<Connection>(Connection{connection})));
}

SpeechDispatcher::~SpeechDispatcher() {
  spd_close(mConnection->spd);
  gSpeaking = false;
}

bool SpeechDispatcher::Say(std::string_view utf8) {
  const std::string text(utf8);
  return spd_say(mConnection->spd, SPD_TEXT, text.c_str()) >= 0;
}

void SpeechDispatcher::Cancel() { spd_cancel(mConnection->spd); }

bool SpeechDispatcher::IsSpeaking() const { return gSpeaking; }
