// The application's window layouts: each builds through the class registry,
// and the panes the program finds by ID are there, of their kinds (a picture
// of each goes to the build folder). The framework's own dialogs among them
// are driven as a person would.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../FrameworkTestSupport.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LGroupBox.h"
#include "platform/framework/controls/LPicture.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/core/LDocument.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/UModalAlerts.h"
#include "platform/resources/Resources.h"
#include "tests/support/DialogDriver.h"

namespace fwtest {
namespace {

// The tool windows' count button: a text button with two more 16-bit values.
struct CountButtonStandIn : LTextButton {
  explicit CountButtonStandIn(LStream* stream) : LTextButton(stream) {
    SInt16 unused = 0, style = 0;
    *stream >> unused >> style;
  }
};

enum class Kind { kPushButton, kCheckBox, kRadioButton, kPicture, kTextGroupBox, kEditText, kStaticText, kControl,
                  kTabs, kMultiPanelView };

bool IsOfKind(LPane* pane, Kind kind) {
  switch (kind) {
    case Kind::kPushButton: return dynamic_cast<LStdButton*>(pane);
    case Kind::kCheckBox: return dynamic_cast<LStdCheckBox*>(pane);
    case Kind::kRadioButton: return dynamic_cast<LStdRadioButton*>(pane) || dynamic_cast<LRadioButton*>(pane);
    case Kind::kPicture: return dynamic_cast<LPicture*>(pane);
    case Kind::kTextGroupBox: return dynamic_cast<LGroupBox*>(pane);
    case Kind::kEditText: return dynamic_cast<LEditText*>(pane);
    case Kind::kStaticText: return dynamic_cast<LStaticText*>(pane);
    case Kind::kControl: return dynamic_cast<LControl*>(pane);
    case Kind::kTabs: return dynamic_cast<LTabsControl*>(pane);
    case Kind::kMultiPanelView: return dynamic_cast<LMultiPanelView*>(pane);
  }
  return false;
}

struct Panes {
  PaneIDT first;
  PaneIDT last;
  Kind kind;
};

struct LayoutPanes {
  ResIDT layout;
  std::vector<Panes> panes;
};

// The panes the program's code reaches in each layout it runs.
const LayoutPanes kLayoutPanes[] = {
    {1119, {{1000, 1028, Kind::kRadioButton}, {1500, 1528, Kind::kRadioButton}, {2000, 2001, Kind::kPicture},
            {2010, 2011, Kind::kCheckBox}, {2012, 2012, Kind::kPushButton}, {900, 900, Kind::kPushButton}}},
    {1120, {{1000, 1035, Kind::kRadioButton}, {1500, 1535, Kind::kRadioButton}, {2000, 2001, Kind::kPicture},
            {2002, 2003, Kind::kTextGroupBox}, {2010, 2011, Kind::kCheckBox}, {2012, 2012, Kind::kPushButton},
            {900, 900, Kind::kPushButton}}},
    {1107, {{5000, 5000, Kind::kControl}}},
    {1121, {{5000, 5000, Kind::kControl}}},
    {1109, {{1000, 1038, Kind::kRadioButton}, {1100, 1100, Kind::kCheckBox}, {11810, 11818, Kind::kCheckBox},
            {11710, 11710, Kind::kPicture}}},
    {1110, {{10000, 10000, Kind::kControl}}},
    {1010, {{1001, 1001, Kind::kPushButton}, {1002, 1002, Kind::kCheckBox}, {1003, 1005, Kind::kStaticText}}},
    {2003, {{1001, 1001, Kind::kStaticText}, {20, 20, Kind::kPushButton}}},
    {1901, {{10000, 10000, Kind::kTabs}, {10001, 10001, Kind::kMultiPanelView}}},
    {1302, {{FourCC("sslt"), FourCC("sslt"), Kind::kControl}, {13020, 13025, Kind::kPushButton},
            {900, 901, Kind::kPushButton}}},
    {1300, {{FourCC("ssna"), FourCC("ssna"), Kind::kEditText}, {900, 901, Kind::kPushButton}}},
    {1304, {{FourCC("ssna"), FourCC("ssna"), Kind::kEditText}, {900, 901, Kind::kPushButton}}},
    {3001, {{FourCC("SBAR"), FourCC("SBAR"), Kind::kControl}}},
    {2010, {{1000, 1003, Kind::kPushButton}, {1005, 1006, Kind::kPushButton}, {1010, 1011, Kind::kControl},
            {FourCC("apcl"), FourCC("apcl"), Kind::kControl}, {FourCC("docl"), FourCC("docl"), Kind::kControl}}},
};

// Every window layout of the application's own resources.
std::vector<ResIDT> ApplicationLayouts() {
  const ResFileRefNum saved = CurResFile();
  UseResFile(kApplicationResFile);
  std::vector<ResIDT> ids;
  for (SInt16 i = 1; i <= Count1Resources(UReanimator::kLayoutType); ++i) {
    ResID id = 0;
    ResType type = 0;
    Str255 name;
    GetResInfo(Get1IndResource(UReanimator::kLayoutType, i), &id, &type, name);
    ids.push_back(id);
  }
  UseResFile(saved);
  return ids;
}

class LayoutsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetResourceChain();
    URegistrar::Reset();
    RegisterFrameworkClasses();
    // The document window's own classes, read as the framework classes they
    // build on (tests/app builds them as themselves).
    URegistrar::RegisterClass<LWindow>(FourCC("EQFW"));
    URegistrar::RegisterClass<LView>(FourCC("EQVW"));
    URegistrar::RegisterClass<LMultiPanelView>(FourCC("mpvw"));
    URegistrar::RegisterClass<LView>(FourCC("PicR"));
    URegistrar::RegisterClass<LView>(FourCC("temp"));
    URegistrar::RegisterClass<LView>(FourCC("symb"));
    URegistrar::RegisterClass<LWindow>(FourCC("town"));
    URegistrar::RegisterClass<LDialogBox>(FourCC("CnFT"));
    URegistrar::RegisterClass<LDialogBox>(FourCC("BrFc"));
    URegistrar::RegisterClass<LDialogBox>(FourCC("IEoW"));
    URegistrar::RegisterClass<LEditText>(FourCC("HUNT"));
    URegistrar::RegisterClass<LDialogBox>(FourCC("COLN"));
    URegistrar::RegisterClass<LView>(FourCC("kvpn"));
    URegistrar::RegisterClass<LListBox>(FourCC("hotb"));
    URegistrar::RegisterClass<LListBox>(FourCC("hotm"));
    // The clip window's.
    URegistrar::RegisterClass<LWindow>(FourCC("sTAr"));
    URegistrar::RegisterClass<LControl>(FourCC("NumT"));
    URegistrar::RegisterClass<LEditText>(FourCC("cAPt"));
    URegistrar::RegisterClass<LBevelButton>(FourCC("Dbut"));
    // The user toolbar's.
    URegistrar::RegisterClass<LWindow>(FourCC("LUsr"));
    URegistrar::RegisterClass<LView>(FourCC("UITA"));
    // The spacing panel's picker of groups and its illustrations.
    URegistrar::RegisterClass<LView>(FourCC("defS"));
    URegistrar::RegisterClass<LView>(FourCC("HPIC"));
    // The colour window's.
    URegistrar::RegisterClass<LWindow>(FourCC("clrw"));
    URegistrar::RegisterClass<LListBox>(FourCC("OCLB"));
    // The main toolbar's and the size and nudge windows'.
    for (ClassIDT window : {FourCC("LTop"), FourCC("szif"), FourCC("nudg")})
      URegistrar::RegisterClass<LWindow>(window);
    URegistrar::RegisterClass<CountButtonStandIn>(FourCC("tXBt"));
    for (ClassIDT styleSetDialog : {FourCC("SSDL"), FourCC("SCSS"), FourCC("SSRE")})
      URegistrar::RegisterClass<LDialogBox>(styleSetDialog);
    URegistrar::RegisterClass<LListBox>(FourCC("SSLT"));
    // The element dialogs', the matrix dialog's and the preference dialog's.
    for (ClassIDT dialog : {FourCC("EDMX"), FourCC("EDFN"), FourCC("EDRT"), FourCC("BXHT"), FourCC("SBXA"),
                            FourCC("AJFH"), FourCC("prfW")})
      URegistrar::RegisterClass<LDialogBox>(dialog);
    URegistrar::RegisterClass<LPane>(FourCC("EDPM"));
    ResetAlerts();
  }
  void TearDown() override {
    URegistrar::Reset();
    FrameworkTest::TearDown();
  }
};

TEST_F(LayoutsTest, EveryLayoutBuildsWithThePanesTheProgramFinds) {
  const std::vector<ResIDT> layouts = ApplicationLayouts();
  const std::set<ResIDT> present(layouts.begin(), layouts.end());
  // Among them every alert the program shows by id, and the dialogs the
  // palette opens.
  for (ResIDT id : {128, 129, 131, 201, 1010, 1109, 1119, 1120, 1300, 1302, 1304, 2003, 20000, 20001})
    EXPECT_TRUE(present.count(ResIDT(id))) << "layout " << id;
  for (ResIDT id : layouts) {
    SCOPED_TRACE("layout " + std::to_string(id));
    LAttachable* object = nullptr;
    ASSERT_NO_THROW(object = UReanimator::ReadObjects(id, app));
    auto* window = dynamic_cast<LWindow*>(object);
    if (window == nullptr) {
      // A panel of a multi-panel view: a view, built inside its window.
      auto* panel = dynamic_cast<LView*>(object);
      EXPECT_NE(panel, nullptr);
      delete panel;
      continue;
    }
    for (const LayoutPanes& expected : kLayoutPanes) {
      if (expected.layout != id) continue;
      for (const Panes& panes : expected.panes)
        for (PaneIDT pane = panes.first; pane <= panes.last; ++pane)
          EXPECT_TRUE(IsOfKind(window->FindPaneByID(pane), panes.kind)) << "pane " << pane;
    }
    window->Show();
    app->RunUntilIdle();
    SavePicture(window, "layout_" + std::to_string(id));
    delete window;
  }
}

// As the update check runs it: a click on the check box, then OK.
TEST_F(LayoutsTest, TheUpdateCheckDialogAnswersOKWithItsCheckBoxOn) {
  SetManualTickCount(1000);
  StDialogHandler handler(1010, app);
  DialogDriver driver(handler.GetDialog());
  EXPECT_EQ(driver.Value(1002), 0);
  const MessageT answer = driver.Run(handler, {[](DialogDriver& d) { d.Click(1002); },
                                               [](DialogDriver& d) { d.Click(900); }});
  EXPECT_EQ(answer, msg_OK);
  EXPECT_EQ(driver.Value(1002), 1);
  SavePicture(handler.GetDialog(), "dialog_1010");
}

// Someone in front of the alert once it is up: reads its text, then acts.
struct Person : LPeriodical {
  explicit Person(DialogDriver::Step act) : act(std::move(act)) { StartRepeating(); }
  void SpendTime(const EventRecord&) override {
    LWindow* front = LWindow::FetchWindowObject(FrontWindow());
    if (acted || !front || !front->FindPaneByID(kTextPane)) return;
    DialogDriver driver(front);
    seen = driver.Text(kTextPane);
    act(driver);
    acted = true;
  }
  static constexpr PaneIDT kTextPane = 4;
  DialogDriver::Step act;
  bool acted = false;
  std::string seen;
};

// The save question as a dialog: Return is Save, Escape is Cancel, a click on
// Don't Save or Ctrl-D (Alt-D) is item 3; the document's name is in its text.
TEST_F(LayoutsTest, TheSaveQuestionAnswersByKeyAndButton) {
  SetManualTickCount(1000);
  InstallAlertDialogs();
  const unsigned char name[] = "\x04" "Sums";
  ParamText(name, nullptr, nullptr, nullptr);
  struct Case {
    const char* what;
    DialogDriver::Step act;
    DialogItemIndex item;
  };
  const Case cases[] = {
      {"Return", [](DialogDriver& d) { d.Key(kVK_Return, '\r'); }, kSaveChangesSave},
      {"Escape", [](DialogDriver& d) { d.Key(kVK_Escape, 0x1B); }, kSaveChangesCancel},
      {"Don't Save", [](DialogDriver& d) { d.Click(kSaveChangesDontSave); }, kSaveChangesDontSave},
      {"Ctrl-D", [](DialogDriver& d) { d.Key(0x02, 'd', cmdKey); }, kSaveChangesDontSave},
      {"Alt-D", [](DialogDriver& d) { d.Key(0x02, 'd', optionKey); }, kSaveChangesDontSave},
      {"Ctrl-S is no answer: Return then", [](DialogDriver& d) {
         d.Key(0x01, 's', cmdKey);
         d.Key(kVK_Return, '\r');
       }, kSaveChangesSave},
  };
  for (const Case& c : cases) {
    Person person(c.act);
    EXPECT_EQ(CautionAlert(kSaveChangesAlertID), c.item) << c.what;
    EXPECT_EQ(person.seen, "Do you want to save the changes you made to \xD2Sums\xD3?") << c.what;
    EXPECT_EQ(FrontWindow(), nullptr) << c.what;
  }
  SetAlertPresenter(nullptr);
}

}  // namespace
}  // namespace fwtest
