#include "exchange/SpeechOutput.h"

#include <cstdio>

#include "MathMLConvert/core/MlConvert.h"
#include "exchange/ExportOptions.h"
#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfWriter.h"
#include "platform/net/HttpClient.h"
#include "platform/speech/SpeechDispatcher.h"
#include "platform/text/TextEncoding.h"
#include "platform/url/URL.h"
#include "preferences/CPref.h"

namespace {

enum SpeechRoute : SInt16 { kSynthesizer = 0, kServicePage = 1, kUserLink = 2 };
constexpr size_t kLongestUserLink = 255;

class DispatcherChannel : public SpeechOutput {
 public:
  explicit DispatcherChannel(std::unique_ptr<SpeechDispatcher> connection) : mConnection(std::move(connection)) {}
  bool Say(const std::string& utf8) override { return mConnection->Say(utf8); }
  void Cancel() override { mConnection->Cancel(); }
  bool IsSpeaking() const override { return mConnection->IsSpeaking(); }

 private:
  std::unique_ptr<SpeechDispatcher> mConnection;
};

std::unique_ptr<SpeechOutput> MakeDispatcherChannel() {
  std::string error;
  std::unique_ptr<SpeechDispatcher> connection = SpeechDispatcher::Open(&error);
  if (!connection) {
    std::fprintf(stderr, "dezodavov: no speech service: %s\n", error.c_str());
    return nullptr;
  }
  return std::make_unique<DispatcherChannel>(std::move(connection));
}

SpeechChannelMaker gMaker = &MakeDispatcherChannel;
std::unique_ptr<SpeechOutput> gCurSpeechChannel;
// A machine without a speech service is told so once a run, not at every
// Speak.
bool gToldNoService = false;

SpeechOutput* Channel() {
  if (!gCurSpeechChannel) gCurSpeechChannel = gMaker();
  return gCurSpeechChannel.get();
}

// Says the text; a channel that refuses it lost its service since it was
// made (the service stopped or restarted), so a new one is made once.
bool SayOnChannel(const std::string& text) {
  const bool hadChannel = gCurSpeechChannel != nullptr;
  if (SpeechOutput* channel = Channel(); channel != nullptr && channel->Say(text)) return true;
  CloseSpeechChannel();
  if (!hadChannel) return false;
  SpeechOutput* channel = Channel();
  return channel != nullptr && channel->Say(text);
}

void SayAloud(const std::string& text) {
  if (SayOnChannel(text) || gToldNoService) return;
  gToldNoService = true;
  NoteAlertToUser(kMessageStrings, msg::kNoSpeechService);
}

// The KVF text to speak: the whole equation without a selection; with one,
// the selection, unless it lies inside a template's or a character run's
// own parts or is an empty box.
bool SpokenKvf(CEqEdit& edit, HString& kvf) {
  if (edit.m_Selection.active == 0) {
    eq_save_all(edit, kvf);
  } else {
    const CEq* parent = edit.m_Caret.node != nullptr ? edit.m_Caret.node->m_parent : nullptr;
    if (parent != nullptr && (parent->m_type == EQTYPE_TEMPLATE || parent->m_type == EQTYPE_CHAR)) return false;
    if (edit.m_Selection.start.box == edit.m_Selection.end.box && edit.m_Selection.start.box != nullptr &&
        edit.m_Selection.start.box->m_child == nullptr)
      return false;
    if (!edit.ed_block_to_export(kvf)) return false;
  }
  return !kvf.is_empty();
}

// The synthesizer reads a lone "a" as a letter only before a pause.
std::string WithPausedArticles(const std::string& text) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(" a ", from)) != std::string::npos; from = at + 3)
    out += text.substr(from, at - from) + " a. ";
  return out + text.substr(from);
}

}  // namespace

std::string SpokenTextURL(const std::string& address, const std::string& utf8) {
  return address + PercentEncodeComponent(utf8);
}

void SetSpeechChannelMaker(SpeechChannelMaker maker) {
  CloseSpeechChannel();
  gMaker = maker != nullptr ? maker : &MakeDispatcherChannel;
  gToldNoService = false;
}

void SpeakEquation(CEqEdit& edit) {
  HString kvf;
  if (!SpokenKvf(edit, kvf)) return;
  const CPref& options = CPref::GetDefault();
  std::string spoken;
  if (!ExportToMathSpeech(std::string(kvf.view()), spoken, SpeechExportOptions(options)) || spoken.empty()) return;
  const std::string text = MacRomanToUtf8(spoken);
  switch (options.speechTTSService) {
    case kSynthesizer:
      SayAloud(WithPausedArticles(text));
      break;
    case kServicePage: {
      std::string address;
      if (CPref::GetValueForKey(kSpeechServiceKey, address) && CHttpClient::IsHttpsURL(address))
        LaunchURLInBrowser(SpokenTextURL(address, text));
      break;
    }
    case kUserLink: {
      const std::string& link = options.speechTTSCustomLink;
      if (!link.empty()) LaunchURLInBrowser(SpokenTextURL(link.substr(0, kLongestUserLink), text));
      break;
    }
    default: break;
  }
}

void StopSpeaking() {
  if (gCurSpeechChannel && gCurSpeechChannel->IsSpeaking()) gCurSpeechChannel->Cancel();
}

void CloseSpeechChannel() { gCurSpeechChannel.reset(); }
