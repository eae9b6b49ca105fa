// Speaking the equation (command 10139) through a recorder in place of the
// speech service, through the web routes with the URL launcher recorded, and
// aloud through the speech service the set-up installs.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "app/window/CEqFrameWnd.h"
#include "exchange/SpeechOutput.h"
#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/url/URL.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/ProgramRun.h"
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

class SpeakEquationBase : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    document = New();
    edit = document->GetEditor();
    CPref::GetDefault().speechTTSService = 0;
  }
  void ShowText(const char* text, EQSTYLE style = EQSTYLE_MATH) {
    CEq* box = Box();
    for (const char* c = text; *c; ++c) Append(box, Char(UInt8(*c), style));
    edit->SetContent(box, 1);
  }
  void Speak() { document->GetFrameWnd()->ProcessCommand(10139, nullptr); }

  CEqDocument* document = nullptr;
  CEqEdit* edit = nullptr;
};

class SpeakEquation : public SpeakEquationBase {
 protected:
  void SetUp() override {
    gSpeech = {};
    SetSpeechChannelMaker(&MakeRecordingChannel);
    SetURLLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv.back());
      return OSStatus(noErr);
    });
    SpeakEquationBase::SetUp();
  }
  void TearDown() override {
    SetURLLauncher(nullptr);
    SetSpeechChannelMaker(nullptr);
    ReleaseAllKeys();
    AppTest::TearDown();
  }

  std::pair<bool, std::string> Status() {
    bool enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    document->GetFrameWnd()->FindCommandStatus(10139, enabled, usesMark, mark, name);
    return {enabled, Str(name)};
  }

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

// A desktop's sound and speech of the test's own, as the set-up installs
// them: a sound server (PulseAudio) whose only output is a sink that plays
// nowhere, the sound of that sink recorded as 16-bit samples, and
// speech-dispatcher started by the program's own connection (as on a desktop
// where nobody started it), all in a runtime folder of the test's.
class SpeechDesktop {
 public:
  SpeechDesktop() {
    char name[] = "/tmp/dz-speech-XXXXXX";  // short: socket paths are
    if (mkdtemp(name) == nullptr) return;
    mFolder = name;
    mRecording = mFolder + "/sink.raw";
    Save("XDG_RUNTIME_DIR", mFolder.c_str());
    Save("PULSE_SERVER", nullptr);
    Save("SPEECHD_ADDRESS", nullptr);
    mSoundServer = dztest::StartQuietly({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                                         "--load=module-null-sink sink_name=dz_speech",
                                         "--load=module-native-protocol-unix"},
                                        true);
    if (!Await([this] { return std::filesystem::exists(mFolder + "/pulse/native"); })) return;
    mRecorder = dztest::StartWritingInto(
        {"parec", "--device=dz_speech.monitor", "--raw", "--format=s16le", "--channels=1", "--rate=16000"},
        mRecording, true);
    mRunning = mRecorder > 0;
  }
  ~SpeechDesktop() {
    StopService();
    for (pid_t pid : {mRecorder, mSoundServer}) Stop(pid);
    for (auto& [name, value] : mSaved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder);
  }
  bool Running() const { return mRunning; }

  // Where no speech service can be started: an address nobody listens at.
  void PointAtNoService() { setenv("SPEECHD_ADDRESS", ("unix_socket:" + mFolder + "/nobody.sock").c_str(), 1); }

  // The samples recorded so far that are louder than a whisper (a twentieth
  // of full scale): a synthesised voice gives thousands a second.
  long LoudSamples() const {
    std::ifstream in(mRecording, std::ios::binary);
    long loud = 0;
    for (int16_t sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) loud += std::abs(sample) > 1600;
    return loud;
  }
  // Waits, a minute at most, for at least `samples` loud samples in all.
  bool AwaitSound(long samples) const {
    return Await([&] { return LoudSamples() >= samples; });
  }
  // The speech service the program started, stopped as a user's session
  // would stop it; the next connection starts another.
  void StopService() {
    std::ifstream pidFile(mFolder + "/speech-dispatcher/pid/speech-dispatcher.pid");
    pid_t pid = 0;
    if (!(pidFile >> pid) || pid <= 0) return;
    kill(pid, SIGTERM);
    Await([pid] { return kill(pid, 0) != 0; });
  }

 private:
  static bool Await(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  static void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  void Save(const char* name, const char* value) {
    const char* old = getenv(name);
    mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? setenv(name, value, 1) : unsetenv(name);
  }

  std::string mFolder, mRecording;
  pid_t mSoundServer = -1, mRecorder = -1;
  bool mRunning = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

class SpeakAloud : public SpeakEquationBase {
 protected:
  void SetUp() override {
    SetSpeechChannelMaker(nullptr);
    SpeakEquationBase::SetUp();
    ASSERT_TRUE(desktop.Running()) << "pulseaudio and parec (scripts/packages.txt) run a sound server here";
    ShowText("x=a+b");
    ResetAlerts();
  }
  void TearDown() override {
    CloseSpeechChannel();
    AppTest::TearDown();
  }
  std::vector<std::string> AlertTexts() const {
    std::vector<std::string> texts;
    for (const ShownAlert& alert : AlertsShown()) texts.push_back(alert.params[0]);
    return texts;
  }

  SpeechDesktop desktop;
};

// A fifth of a second of voice at the recorder's rate.
constexpr long kSomeSpeech = 16000 / 5;

TEST_F(SpeakAloud, TheEquationIsHeardAndAgainAfterTheServiceRestarted) {
  Speak();
  ASSERT_TRUE(desktop.AwaitSound(kSomeSpeech)) << "no sound reached the sound server";
  desktop.StopService();
  const long before = desktop.LoudSamples();
  Speak();
  EXPECT_TRUE(desktop.AwaitSound(before + kSomeSpeech)) << "the channel made before the service stopped";
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(SpeakAloud, WithoutAServiceTheUserIsToldOnce) {
  desktop.PointAtNoService();
  Speak();
  Speak();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Message(msg::kNoSpeechService)});
  EXPECT_EQ(desktop.LoudSamples(), 0);
}

// The spoken text spells most signs out; whatever it holds cannot add to the
// query or end it.
TEST(SpokenTextURL, TheTextIsOneQueryValue) {
  EXPECT_EQ(SpokenTextURL("https://speech.example/say?text=", "Q&A #1?x=y"),
            "https://speech.example/say?text=Q%26A%20%231%3Fx%3Dy");
}

}  // namespace
