// Speaking the equation (command 10139). The spoken text goes one of three
// ways, by the import/export options' speech route: 0 the desktop's speech
// service, through the one speech channel (gCurSpeechChannel) made on first
// use and kept for the run; 1 an outside text-to-speech web page, whose
// address (kSpeechServiceKey, HTTPS only, empty by default) ends in its
// query key; 2 the user's own link. For 1 and 2 the text is percent-encoded
// onto the address, so that nothing in an equation can add to the query.
#pragma once

#include <memory>
#include <string>

class CEqEdit;

inline constexpr const char kSpeechServiceKey[] = "Speech Service Address";

// The seam to the speech service; tests put a recorder in its place.
class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  virtual bool Say(const std::string& utf8) = 0;
  virtual void Cancel() = 0;
  virtual bool IsSpeaking() const = 0;
};

// Makes the channel on first use: null when none can be made.
using SpeechChannelMaker = std::unique_ptr<SpeechOutput> (*)();
// Null: the speech-dispatcher channel. Closes the channel made so far; a
// missing service is told of again.
void SetSpeechChannelMaker(SpeechChannelMaker maker);

// The address of a web route with the spoken text as its last query value.
std::string SpokenTextURL(const std::string& address, const std::string& utf8);

// Speaks the selection, or the whole equation when nothing is selected.
void SpeakEquation(CEqEdit& edit);
// Ends the speech under way, if any (Escape, Command-period).
void StopSpeaking();
// Closes the channel (the program ends).
void CloseSpeechChannel();
