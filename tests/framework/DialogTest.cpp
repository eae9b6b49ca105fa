// Dialog boxes under their handler: keys, buttons, and windows behind.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/UModalAlerts.h"
#include "tests/support/TestResources.h"

namespace fwtest {
namespace {

// A button: a click broadcasts its user constant as its message.
struct StubButton : LPane, LBroadcaster {
  explicit StubButton(LStream* stream) : LPane(stream) {}
  void ClickSelf(const SMouseDownEvent&) override { BroadcastMessage(GetUserCon()); }
};

// A text: the pane's fields, then its text.
struct StubText : LPane {
  explicit StubText(LStream* stream) : LPane(stream) { stream->ReadPString(mText); }
  StringPtr GetDescriptor(Str255 out) const override {
    std::copy(mText, mText + mText[0] + 1, out);
    return out;
  }
  void SetDescriptor(ConstStr255Param text) override { std::copy(text, text + text[0] + 1, mText); }
  Str255 mText = {0};
};

// Dialog 500 at global (100, 100), 200 x 100: OK 'okay' (message 900) at
// (10, 60), Cancel 'cncl' (901) at (80, 60), 'push' (message 42) at (150, 60).
constexpr const char* kDialogLayout = R"(
resource 'PPob' 500 {
  object 'dlog' { int32 4 int32 0 rect 100 100 200 300 "Dialog" int32 0  type 'okay' type 'cncl' }
  begin
    object 'tbtn' { type 'okay' int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 int32 60 int32 900 }
    object 'tbtn' { type 'cncl' int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 80 int32 60 int32 901 }
    object 'tbtn' { type 'push' int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 150 int32 60 int32 42 }
  end
}
)";

// Alert 600: a text with ^0 and ^1, buttons answering items 1 to 3.
constexpr const char* kAlertLayout = R"rsrc(
resource 'PPob' 600 {
  object 'dlog' { int32 4 int32 0 rect 100 100 200 300 "" int32 0  type 'okay' type 'cncl' }
  begin
    object 'ttxt' { type 'text' int16 180 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 int32 10 int32 0 "Save ^0 to ^1? (^4)" }
    object 'tbtn' { type 'okay' int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 int32 60 int32 1 }
    object 'tbtn' { type 'cncl' int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 80 int32 60 int32 2 }
    object 'tbtn' { type 'dont' int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 150 int32 60 int32 3 }
  end
}

# Alert 601: made of the framework's own classes only.
resource 'PPob' 601 {
  object 'dlog' { int32 4 int32 0 rect 100 100 200 300 "" int32 0  int32 1 int32 0 }
  begin
    object 'capt' { int32 3 int16 180 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 int32 10 int32 0 "Note" int16 0 }
    object 'pbut' { int32 1 int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 int32 60 int32 0 int32 1 int32 0 int32 0 int32 0 "OK" }
  end
}
)rsrc";

class DialogTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    URegistrar::Reset();
    RegisterFrameworkClasses();
    URegistrar::RegisterClass<StubButton>(FourCC("tbtn"));
    URegistrar::RegisterClass<StubText>(FourCC("ttxt"));
    ResetAlerts();
  }
  void TearDown() override {
    URegistrar::Reset();
    FrameworkTest::TearDown();
  }

  // Runs passes until the queue is empty; the last message that came.
  static MessageT Drain(StDialogHandler& handler) {
    MessageT last = msg_Nothing;
    EventRecord pending;
    for (int pass = 0; pass < 100 && EventAvail(everyEvent, &pending); ++pass)
      if (const MessageT m = handler.DoDialog(); m != msg_Nothing) last = m;
    return last;
  }

  dztest::TestResources resources{std::string(kDialogLayout) + kAlertLayout};
};

TEST_F(DialogTest, KeysAndButtonsAnswer) {
  struct Case {
    const char* what;
    void (*post)();
    MessageT answer;
  };
  const Case cases[] = {
      {"Return", [] { PostKey('\r', kVK_Return); }, msg_OK},
      {"Enter", [] { PostKey(0x03, kVK_ANSI_KeypadEnter); }, msg_OK},
      {"Escape", [] { PostKey(0x1B, kVK_Escape); }, msg_Cancel},
      {"Command-period", [] { PostKey('.', kVK_ANSI_Period, cmdKey); }, msg_Cancel},
      {"the push button", [] { PostClick(Point{170, 265}); }, 42},
      {"the cancel button", [] { PostClick(Point{170, 200}); }, msg_Cancel},
      {"a plain key", [] { PostKey('x', 7); }, msg_Nothing},
  };
  for (const Case& c : cases) {
    StDialogHandler handler(500, app);
    c.post();
    EXPECT_EQ(Drain(handler), c.answer) << c.what;
  }
}

TEST_F(DialogTest, ADisabledDefaultButtonIgnoresReturn) {
  StDialogHandler handler(500, app);
  handler.GetDialog()->FindPaneByID(FourCC("okay"))->Disable();
  PostKey('\r', kVK_Return);
  EXPECT_EQ(Drain(handler), msg_Nothing);
}

// Only the dialog takes clicks; the window behind neither comes forward nor
// sees the click, but it is still drawn.
TEST_F(DialogTest, AClickOnTheWindowBehindChangesNothing) {
  auto* behind = new LWindow(WindowAt(20, 300, 200, 150), app);
  auto* probe = new ProbePane(log, 0xFF0000, PaneAt(FourCC("prob"), behind, 0, 0, 200, 150));
  behind->Show();
  StDialogHandler handler(500, app);
  ASSERT_EQ(FrontWindow(), handler.GetDialog()->GetMacWindow());
  log.clear();
  PostClick(Point{350, 50});
  EXPECT_EQ(Drain(handler), msg_Nothing);
  EXPECT_EQ(FrontWindow(), handler.GetDialog()->GetMacWindow());
  EXPECT_EQ(std::count(log.begin(), log.end(), "click prob 30,50"), 0);
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_GT(probe->DrawCount(), 0);
}

// While a dialog runs, a menu command that its chain does not take is off.
TEST_F(DialogTest, MenusOtherThanEditAreOff) {
  LMenuBar bar;
  auto file = std::make_unique<LMenu>(129, "File");
  file->AppendItem(SMenuItem{"New", 'N', 0, kNoMark, true, 0, TestApp::kAppCommand});
  auto edit = std::make_unique<LMenu>(130, "Edit");
  edit->AppendItem(SMenuItem{"Copy", 'C', 0, kNoMark, true, 0, cmd_Copy});
  bar.InstallMenu(std::move(file), 0);
  bar.InstallMenu(std::move(edit), 0);
  StDialogHandler handler(500, app);
  PostKey('n', 45, cmdKey);
  Drain(handler);
  EXPECT_EQ(std::count(log.begin(), log.end(), "app command 2000"), 0);
  handler.UpdateMenus();
  EXPECT_FALSE(bar.FetchMenu(129)->GetItem(1).enabled);
}

// An alert by id runs its layout as a dialog, with its texts filled in, and
// answers the item of the button hit (Return: item 1).
TEST_F(DialogTest, AlertsRunTheirLayouts) {
  InstallAlertDialogs();
  const unsigned char doc[] = "\x03" "Doc", folder[] = "\x04" "Home";
  ParamText(doc, folder, nullptr, nullptr);
  struct Probe : LPeriodical {  // reads the text while the alert is up
    void SpendTime(const EventRecord&) override {
      if (LWindow* w = LWindow::FetchWindowObject(FrontWindow()))
        if (LPane* text = w->FindPaneByID(FourCC("text"))) {
          Str255 s;
          text->GetDescriptor(s);
          seen.assign(reinterpret_cast<char*>(s + 1), s[0]);
        }
    }
    std::string seen;
  } probe;
  probe.StartRepeating();
  PostClick(Point{170, 265});  // item 3
  EXPECT_EQ(CautionAlert(600), 3);
  EXPECT_EQ(probe.seen, "Save Doc to Home? (^4)");
  PostKey('\r', kVK_Return);
  EXPECT_EQ(NoteAlert(600), 1);
  EXPECT_EQ(FrontWindow(), nullptr);  // the alert's window went with it
  SetAlertPresenter(nullptr);
}

// The first alert of a start can come before anything registered a class:
// the alert dialogs bring the framework classes they are built of.
TEST_F(DialogTest, AnAlertRunsBeforeAnyClassIsRegistered) {
  URegistrar::Reset();
  InstallAlertDialogs();
  PostKey('\r', kVK_Return);
  EXPECT_EQ(NoteAlert(601), 1);
  SetAlertPresenter(nullptr);
}

}  // namespace
}  // namespace fwtest
