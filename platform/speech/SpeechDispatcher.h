// One connection to the desktop's speech service (speech-dispatcher): text
// is queued as UTF-8 and spoken in the background; the speech under way can
// be cancelled. The connection closes when the object goes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class SpeechDispatcher {
 public:
  // A connection, or null (with the reason) when the service cannot be
  // reached.
  static std::unique_ptr<SpeechDispatcher> Open(std::string* error);
  ~SpeechDispatcher();
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  // Queues the text as plain text; false when the service refused it.
  bool Say(std::string_view utf8);
  void Cancel();
  // From the service's notifications: between the start of a text and its end
  // or cancellation.
  bool IsSpeaking() const;

 private:
  struct Connection;  // the library's connection record
  explicit SpeechDispatcher(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> mConnection;
};
