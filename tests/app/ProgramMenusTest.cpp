// The program's own menus as a user meets them: every command the program
// enables sits on a menu (or is named here with the reason it does not), the
// context menu is the menu bar's items taken by command and each does what
// it says, and the size menus follow the document's size unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/CEqApp.h"
#include "app/window/CEqFrameWnd.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "editor/core/CEqEdit.h"
#include "exchange/SpeechOutput.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/scrap/Scrap.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestTrees.h"
#include "toolwindows/MainToolbar.h"
#include "view/CEqView.h"

namespace programmenus {
namespace {

using apptest::AppTest;
using namespace eqtest;

bool OnAMenu(CommandT command) {
  ResIDT menuID = 0;
  LMenu* menu = nullptr;
  SInt16 item = 0;
  return LMenuBar::GetCurrentMenuBar()->FindMenuItem(command, menuID, menu, item);
}

// ---- Every command on a menu ----------------------------------------------------------------

constexpr const char* kNeverEnabled = "its status never enables it";
constexpr const char* kNobodyActs = "its status enables it, but no commander acts on it";

// The commands the program answers the status of that no menu offers, and why.
struct OffMenu {
  CommandT first, last;
  const char* why;
};
constexpr OffMenu kOffMenu[] = {
    {27, 27, "the desktop's preferences request; Edit > Preferences (10111) does the same"},
    {10140, 10140, kNeverEnabled},
    {10230, 10230, kNeverEnabled},  // its mark shows the grey display switch
    {10242, 10242, kNeverEnabled},
    {10406, 10407, kNeverEnabled},
    {10434, 10436, kNeverEnabled},  // their marks show automatic styles kept in the preferences
    {10459, 10459, kNeverEnabled},
    {10505, 10507, kNeverEnabled},
    {10656, 10657, kNeverEnabled},
    {10613, 10613, "accepted, and nothing is done"},
    {10651, 10651, "the dialog of Format > Fence Alignment (10650), for vertical fences alone"},
    {10422, 10422, kNobodyActs},
    {10430, 10430, kNobodyActs},
    {10450, 10450, kNobodyActs},
    {10640, 10640, kNobodyActs},
};

const OffMenu* OffMenuEntry(CommandT command) {
  for (const OffMenu& entry : kOffMenu)
    if (command >= entry.first && command <= entry.last) return &entry;
  return nullptr;
}

class ProgramMenus : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // As the program starts: the tool windows, then a new document (the
    // colour window puts the document's colours on the Colour menu).
    shell->StartingUp(true);
    document = CEqApp::FrontDocument();
    ASSERT_NE(document, nullptr);
    frame = document->GetFrameWnd();
    view = document->GetEqView();
    edit = document->GetEditor();
    LCommander::SwitchTarget(view);
  }

 public:  // the case tables reach them
  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
  CEqView* view = nullptr;
  CEqEdit* edit = nullptr;
};

// The window's status rules (in every state a user may bring about), and
// what the document and the application enable with a new document in
// front: each sits on a menu, or the table above says why not.
TEST_F(ProgramMenus, EveryCommandTheProgramEnablesSitsOnAMenu) {
  std::vector<CommandT> unreachable;
  const std::vector<CommandT> windowCommands = CEqFrameWnd::CommandsWithStatus();
  for (CommandT command : windowCommands)
    if (!OnAMenu(command) && OffMenuEntry(command) == nullptr) unreachable.push_back(command);
  for (CommandT command = 1; command < 32767; ++command) {
    if (std::find(windowCommands.begin(), windowCommands.end(), command) != windowCommands.end()) continue;
    if (frame->IsCommandEnabled(command) && !OnAMenu(command) && OffMenuEntry(command) == nullptr)
      unreachable.push_back(command);
  }
  EXPECT_EQ(unreachable, std::vector<CommandT>{}) << "enabled, yet on no menu";

  // The table tells the truth about each.
  for (const OffMenu& entry : kOffMenu) {
    for (CommandT command = entry.first; command <= entry.last; ++command) {
      SCOPED_TRACE(command);
      EXPECT_FALSE(OnAMenu(command)) << "on a menu after all: take it out of the table";
      if (entry.why == kNeverEnabled) EXPECT_FALSE(frame->IsCommandEnabled(command));
      if (entry.why == kNobodyActs) {
        EXPECT_TRUE(frame->IsCommandEnabled(command));
        EXPECT_FALSE(frame->ProcessCommand(command));
      }
    }
  }
}

// The menus the issue names hold what they must.
TEST_F(ProgramMenus, TheMenusHoldTheirCommands) {
  const struct {
    ResIDT menu;
    CommandT command;
  } expected[] = {{129, 32150}, {129, 32151}, {129, 32110}, {130, 10139}, {130, 10132},
                  {135, 10620}, {135, 10420}, {135, 10521}, {139, 10421}, {134, 10530}};
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  for (const auto& e : expected) {
    const LMenu* menu = bar->FetchMenu(e.menu);
    ASSERT_NE(menu, nullptr) << e.menu;
    EXPECT_NE(menu->IndexFromCommand(e.command), 0) << e.command << " in menu " << e.menu;
  }
  // Menu 135 is in the menu bar itself, not a submenu.
  EXPECT_FALSE(bar->IsSubmenu(bar->FetchMenu(135)));
}

// ---- The context menu -----------------------------------------------------------------------

std::vector<std::string> gSaid;

class SaidChannel : public SpeechOutput {
 public:
  bool Say(const std::string& utf8) override {
    gSaid.push_back(utf8);
    return true;
  }
  void Cancel() override {}
  bool IsSpeaking() const override { return false; }
};

// The letters of the root box, '?' for any other node.
std::string Letters(const CEqEdit& edit) {
  std::string letters;
  for (const CEq* n = edit.m_root->m_child; n != nullptr; n = n->m_next)
    letters += n->m_type == EQTYPE_CHAR ? char(n->m_value) : '?';
  return letters;
}

std::string Clipboard(ScrapFlavorType type) {
  std::string bytes;
  return ScrapFlavorBytes(type, &bytes) ? bytes : "(none)";
}

class ContextMenu : public ProgramMenus {
 protected:
  void SetUp() override {
    ProgramMenus::SetUp();
    gSaid.clear();
    SetSpeechChannelMaker([]() -> std::unique_ptr<SpeechOutput> { return std::make_unique<SaidChannel>(); });
  }
  void TearDown() override {
    SetSpeechChannelMaker(nullptr);
    ResetPopUpChoices();
    ClearCurrentScrap();
    AppTest::TearDown();
  }

  // "ab", all of it selected and shown so, with text on the clipboard.
  void Prepare(const std::string& clipboardText) {
    edit->SetContent(With(Box(), {Char('a'), Char('b')}), 1);
    ClearCurrentScrap();
    ScrapRef scrap = nullptr;
    GetCurrentScrap(&scrap);
    PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, Size(clipboardText.size()), clipboardText.data());
    frame->ProcessCommand(cmd_SelectAll);
  }

  // A Control-click in the middle of the selection shown (or at the view's
  // top left without one).
  void RightClick() {
    Point where{};
    if (RgnHandle region = view->Drawer().SelectionRegion(); region != nullptr && !EmptyRgn(region)) {
      Rect bounds;
      GetRegionBounds(region, &bounds);
      where = {SInt16((bounds.top + bounds.bottom) / 2), SInt16((bounds.left + bounds.right) / 2)};
    }
    SMouseDownEvent press;
    press.macEvent.what = mouseDown;
    press.macEvent.when = TickCount();
    press.macEvent.where = where;
    press.macEvent.modifiers = controlKey;
    press.wherePort = where;
    view->Click(press);
  }

  // The items the menu shows: text and command.
  using Items = std::vector<std::pair<std::string, CommandT>>;
  static Items ItemsOf(const LMenu& menu) {
    Items items;
    for (SInt16 i = 1; i <= menu.CountItems(); ++i) items.emplace_back(menu.GetItem(i).text, menu.GetItem(i).command);
    return items;
  }
};

TEST_F(ContextMenu, ItsItemsAreTheMenuBarsByCommand) {
  Prepare("x");
  const CEqView::ContextMenu menu = view->BuildContextMenu();
  ASSERT_NE(menu.popUp, nullptr);
  const Items expected = {{"Undo", 10212},         {"Redo", 10213},          {"-", cmd_Nothing},
                          {"Cut", 12},             {"Copy", 13},             {"Paste", 14},
                          {"Paste as Text", 10131}, {"-", cmd_Nothing},      {"Copy As", cmd_Nothing},
                          {"Speak Selection", 10139}, {"Define Spacing\xC9", 10620}};
  EXPECT_EQ(ItemsOf(*menu.popUp), expected);
  EXPECT_EQ(menu.popUp->GetItem(9).submenuID, 1);
  ASSERT_NE(menu.copyAs, nullptr);
  const Items copyAs = {{"Copy as LaTeX", 10137}, {"Copy as AsciiMath", 10132}, {"Copy as Spoken Text", 10133}};
  EXPECT_EQ(ItemsOf(*menu.copyAs), copyAs);
  // Their state is the menu bar's: nothing to undo yet.
  EXPECT_FALSE(menu.popUp->GetItem(1).enabled);
  EXPECT_TRUE(menu.popUp->GetItem(4).enabled);
}

// "ab" selected, "x^2" on the clipboard: each item chosen from the menu the
// right click shows does what its text says.
TEST_F(ContextMenu, EachItemDoesWhatItSays) {
  struct Case {
    const char* item;
    ResIDT menu;  // 0: the pop-up itself, 1: Copy As
    SInt16 index;
    void (*before)(ContextMenu&);
    void (*check)(ContextMenu&);
  };
  const Case cases[] = {
      {"Undo", 0, 1, [](ContextMenu& t) { t.frame->ProcessCommand(15); },
       [](ContextMenu& t) { EXPECT_EQ(Letters(*t.edit), "ab"); }},
      {"Redo", 0, 2,
       [](ContextMenu& t) {
         t.frame->ProcessCommand(15);
         t.frame->ProcessCommand(10212);
       },
       [](ContextMenu& t) { EXPECT_EQ(Letters(*t.edit), ""); }},
      {"Cut", 0, 4, nullptr,
       [](ContextMenu& t) {
         EXPECT_EQ(Letters(*t.edit), "");
         EXPECT_NE(Clipboard(FourCC("KVFM")), "(none)");
       }},
      {"Copy", 0, 5, nullptr,
       [](ContextMenu& t) {
         EXPECT_EQ(Letters(*t.edit), "ab");
         EXPECT_NE(Clipboard(FourCC("KVFM")), "(none)");
       }},
      {"Paste: the text read as math", 0, 6, nullptr,
       [](ContextMenu& t) { EXPECT_EQ(Letters(*t.edit), "x?"); }},  // x and its script
      {"Paste as Text: the characters as they are", 0, 7, nullptr,
       [](ContextMenu& t) { EXPECT_EQ(Letters(*t.edit), "x^2"); }},
      {"Copy as LaTeX", 1, 1, nullptr,
       [](ContextMenu& t) { EXPECT_EQ(Clipboard(kScrapFlavorTypeText), "[math]\nab\n[/math]"); }},
      {"Copy as AsciiMath", 1, 2, nullptr,
       [](ContextMenu& t) { EXPECT_EQ(Clipboard(kScrapFlavorTypeText), "` ab `"); }},
      {"Copy as Spoken Text", 1, 3, nullptr,
       [](ContextMenu& t) { EXPECT_EQ(Clipboard(kScrapFlavorTypeText), "ab"); }},
      {"Speak Selection", 0, 10, nullptr,
       [](ContextMenu&) { EXPECT_EQ(gSaid, std::vector<std::string>{"ab"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Prepare("x^2");
    gSaid.clear();
    if (c.before) c.before(*this);
    if (c.menu == 0)
      ScriptPopUpChoice(c.index);
    else
      ScriptPopUpChoice(c.menu, c.index);
    RightClick();
    c.check(*this);
  }
}

TEST_F(ContextMenu, DefineSpacingOpensThePreferencesOnTheSpacingPanel) {
  Prepare("x");
  SInt32 panel = 0;
  FrontWindowPerson person({[&](DialogDriver& d) { panel = d.Value(CEqPreferenceDialog::kTabs); },
                            [](DialogDriver& d) { d.Click(CEqPreferenceDialog::kCancelButton); }});
  ScriptPopUpChoice(11);
  RightClick();
  EXPECT_TRUE(person.IsDone());
  EXPECT_EQ(panel, CEqPreferenceDialog::kSpacingTab);
}

// ---- Size menus by unit ---------------------------------------------------------------------

// The unit switched: the menu bar holds that unit's size menu alone, and
// the main toolbar's size pop-up names the same sizes.
TEST_F(ProgramMenus, EachSizeUnitHasItsSizeMenuInTheBarAndTheToolbar) {
  auto* toolbar = dynamic_cast<LWindow*>(MainToolbar());
  ASSERT_NE(toolbar, nullptr);
  auto* toolbarSizes = dynamic_cast<LStdPopupMenu*>(toolbar->FindPaneByID(10001));
  ASSERT_NE(toolbarSizes, nullptr);
  const struct {
    UInt8 unit;
    ResIDT menu;
    const char* fourthSize;  // the text of the size item 10513
  } units[] = {{HUnit::kQ, 150, "16q"},
               {HUnit::kMillimetre, 151, "4.5mm"},
               {HUnit::kInch, 152, "0.175in"},
               {HUnit::kPica, 153, "1p2"},
               {HUnit::kPoint, 134, "12pt"}};
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  for (const auto& u : units) {
    SCOPED_TRACE(u.menu);
    edit->m_SizeUnit = u.unit;
    frame->SetCurrentSizeMenu(edit);
    int sizeMenus = 0;
    for (ResIDT id : {134, 150, 151, 152, 153}) sizeMenus += bar->FetchMenu(id) != nullptr;
    EXPECT_EQ(sizeMenus, 1);
    EXPECT_NE(bar->FetchMenu(u.menu), nullptr);
    EXPECT_EQ(CEqFrameWnd::CommandItemText(10513), u.fourthSize);
    EXPECT_EQ(toolbarSizes->GetItemText(4), u.fourthSize);
  }
}

}  // namespace
}  // namespace programmenus
