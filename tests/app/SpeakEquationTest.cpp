// Speaking the equation (command 10139) through a recorder in place of the
// speech service, and through the web routes with the URL launcher recorded.
#include <gtest/gtest.h>

#include "app/window/CEqFrameWnd.h"
#include "exchange/SpeechOutput.h"
#include "editor/core/CEqEdit.h"
#include "platform/events/Events.h"
#include "platform/url/URL.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/TestTrees.h"

namespace {

using apptest::AppTest;
using namespace eqtest;

struct SpeechLog {
  int channelsMade = 0;
  std::vector<std::string> said;
  int cancels = 0;
  bool speaking = false;
};
SpeechLog gSpeech;

class RecordingChannel : public SpeechOutput {
 public:
  bool Say(const std::string& utf8) override {
    gSpeech.said.push_back(utf8);
    gSpeech.speaking = true;
    return true;
  }
  void Cancel() override {
    ++gSpeech.cancels;
    gSpeech.speaking = false;
  }
  bool IsSpeaking() const override { return gSpeech.speaking; }
};

std::unique_ptr<SpeechOutput> MakeRecordingChannel() {
  ++gSpeech.channelsMade;
  return std::make_unique<RecordingChannel>();
}

class SpeakEquation : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    gSpeech = {};
    SetSpeechChannelMaker(&MakeRecordingChannel);
    SetURLLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv.back());
      return OSStatus(noErr);
    });
    document = New();
    edit = document->GetEditor();
    CPref::GetDefault().speechTTSService = 0;
  }
  void TearDown() override {
    SetURLLauncher(nullptr);
    SetSpeechChannelMaker(nullptr);
    ReleaseAllKeys();
    AppTest::TearDown();
  }

  void ShowText(const char* text, EQSTYLE style = EQSTYLE_MATH) {
    CEq* box = Box();
    for (const char* c = text; *c; ++c) Append(box, Char(UInt8(*c), style));
    edit->SetContent(box, 1);
  }
  void Speak() { document->GetFrameWnd()->ProcessCommand(10139, nullptr); }
  std::pair<bool, std::string> Status() {
    bool enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    document->GetFrameWnd()->FindCommandStatus(10139, enabled, usesMark, mark, name);
    return {enabled, Str(name)};
  }

  CEqDocument* document = nullptr;
  CEqEdit* edit = nullptr;
  std::vector<std::string> launched;
};

TEST_F(SpeakEquation, TheSynthesizerHearsTheWholeEquationThroughOneChannel) {
  ShowText("x=a+b");
  EXPECT_EQ(Status(), std::make_pair(true, std::string("Speak Equation")));
  Speak();
  Speak();
  ASSERT_EQ(gSpeech.said.size(), 2u);
  EXPECT_NE(gSpeech.said[0].find(" a. "), std::string::npos) << gSpeech.said[0];
  EXPECT_EQ(gSpeech.said[0].find(" a "), std::string::npos) << gSpeech.said[0];
  EXPECT_EQ(gSpeech.channelsMade, 1) << "speaking twice uses one channel";
  EXPECT_TRUE(launched.empty());
  edit->ESelect_All();
  EXPECT_EQ(Status(), std::make_pair(true, std::string("Speak Selection")));
  Speak();
  ASSERT_EQ(gSpeech.said.size(), 3u);
  EXPECT_EQ(gSpeech.said[2], gSpeech.said[0]) << "the selection is all of it";
}

TEST_F(SpeakEquation, AnEmptyEquationIsNotSpoken) {
  ShowText("");
  EXPECT_FALSE(Status().first);
  Speak();
  EXPECT_TRUE(gSpeech.said.empty());
}

TEST_F(SpeakEquation, EscapeHeldStopsTheSpeechAndAPeriodAloneDoesNot) {
  ShowText("x=a+b");
  Speak();
  SetKeyDown(kVK_ANSI_Period, true);
  shell->ProcessNextEvent();
  EXPECT_EQ(gSpeech.cancels, 0) << "a period without Command";
  SetKeyDown(kVK_ANSI_Period, false);
  SetKeyDown(kVK_Escape, true);
  shell->ProcessNextEvent();
  EXPECT_EQ(gSpeech.cancels, 1);
  shell->ProcessNextEvent();
  EXPECT_EQ(gSpeech.cancels, 1) << "nothing left to stop";
}

TEST_F(SpeakEquation, WebRoutesCarryTheTextPercentEncoded) {
  ShowText("Q&A #1?x=y", EQSTYLE_TEXT);
  CPref& options = CPref::GetDefault();
  std::string address = "https://speech.example/say?text=";
  CPref::SetValueForKey(kSpeechServiceKey, address);
  struct Case {
    const char* what;
    SInt16 route;
    std::string link;
    const char* start;  // of the URL opened; null: none
  };
  const Case cases[] = {
      {"the service page", 1, "", "https://speech.example/say?text="},
      {"the user's link", 2, "https://mine.example/tts?q=", "https://mine.example/tts?q="},
      {"an empty link opens nothing", 2, "", nullptr},
  };
  for (const Case& c : cases) {
    launched.clear();
    options.speechTTSService = c.route;
    options.speechTTSCustomLink = c.link;
    Speak();
    if (c.start == nullptr) {
      EXPECT_TRUE(launched.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(launched.size(), 1u) << c.what;
    EXPECT_EQ(launched[0].rfind(c.start, 0), 0u) << c.what << ": " << launched[0];
    const std::string query = launched[0].substr(std::string(c.start).size());
    EXPECT_NE(query.find("x%20%3D%20y"), std::string::npos) << c.what << ": " << query;
    EXPECT_EQ(query.find_first_of("&=?# "), std::string::npos) << c.what << ": " << query;
  }
  address = "http://speech.example/say?text=";
  CPref::SetValueForKey(kSpeechServiceKey, address);
  options.speechTTSService = 1;
  launched.clear();
  Speak();
  EXPECT_TRUE(launched.empty()) << "the service page must be HTTPS";
  EXPECT_TRUE(gSpeech.said.empty());
}

// The spoken text spells most signs out; whatever it holds cannot add to the
// query or end it.
TEST(SpokenTextURL, TheTextIsOneQueryValue) {
  EXPECT_EQ(SpokenTextURL("https://speech.example/say?text=", "Q&A #1?x=y"),
            "https://speech.example/say?text=Q%26A%20%231%3Fx%3Dy");
}

}  // namespace
