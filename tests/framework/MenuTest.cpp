// Menus from their resources, Command keys, the status sweep and context menus.
#include <gtest/gtest.h>

#include <map>

#include "FrameworkTestSupport.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/resources/ResourceFork.h"
#include "tests/support/TestResources.h"

namespace fwtest {
namespace {

constexpr const char* kMenus = R"(
resource 'MBAR' 128 { int16 2 int16 129 int16 130 }
resource 'MENU' 129 {
  menu "File" {
    item "New" key 'N' command 2
    item "Save" key 'S' command 5
    item "Save As\xC9" key 'S' modifiers shift command 6
    item "-" disabled
    item "Recent" submenu 140
    item "Show Options" command 10241
    item "Numberless"
  }
}
resource 'MENU' 130 {
  menu "Edit" {
    item "Copy" key 'C' mark 18 command 13
  }
}
resource 'MENU' 140 { menu "Recent" { item "a.kvf" command 3001 } }
)";

std::string Bytes(ResType type, ResIDT id) {
  Handle h = GetResource(type, id);
  return h ? std::string(*h, size_t(GetHandleSize(h))) : std::string();
}

// A target whose status answers are set per command; it records what it obeys.
struct StatusTarget : LCommander {
  explicit StatusTarget(LCommander* super) : LCommander(super) {}
  struct Answer {
    bool enabled = false;
    UInt16 mark = kNoMark;  // a mark other than none uses it
    std::string name;
  };
  std::map<CommandT, Answer> answers;
  std::vector<CommandT> obeyed;
  std::vector<char> keys;
  int optionsCleared = 0;
  static constexpr ResIDT kOptionsMenu = 129;

  bool ObeyCommand(CommandT command, void*) override {
    obeyed.push_back(command);
    return true;
  }
  bool HandleKeyPress(const EventRecord& event) override {
    keys.push_back(char(event.message & charCodeMask));
    return true;
  }
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override {
    // A status with a side effect, which must run only when its menu opens.
    const SMenuSweepReason& reason = LMenuBar::GetSweepReason();
    if (command == 10241 && reason.kind == SMenuSweepReason::kMenuOpening && reason.menuID == kOptionsMenu)
      ++optionsCleared;
    const auto found = answers.find(command);
    if (found == answers.end()) return;
    outEnabled = found->second.enabled;
    outUsesMark = found->second.mark != kNoMark;
    outMark = found->second.mark;
    outName[0] = UInt8(found->second.name.size());
    std::copy(found->second.name.begin(), found->second.name.end(), outName + 1);
  }
};

class MenuTest : public FrameworkTest {
 protected:
  dztest::TestResources resources{kMenus};
};

TEST_F(MenuTest, AMenuItemRoundTripsThroughTheClassicBytes) {
  LMenu file(129);
  EXPECT_EQ(file.GetTitle(), "File");
  ASSERT_EQ(file.CountItems(), 7);
  EXPECT_EQ(file.GetItem(3).text, "Save As\xC9");
  EXPECT_EQ(file.GetItem(3).modifiers, kMenuShiftModifier);
  EXPECT_FALSE(file.GetItem(4).enabled);
  EXPECT_EQ(file.GetItem(5).submenuID, 140);
  EXPECT_EQ(file.GetItem(2).command, cmd_Save);
  EXPECT_EQ(file.MenuResourceBytes(), Bytes(FourCC("MENU"), 129));
  EXPECT_EQ(file.CommandListBytes(), Bytes(FourCC("Mcmd"), 129));
  EXPECT_EQ(file.ModifierListBytes(), Bytes(FourCC("Mmod"), 129));
  EXPECT_EQ(LMenu(130).GetItem(1).mark, kCheckMark);
  // No item of it needs a modifier: it makes no list (the application's own
  // menu 130, under these resources, has one).
  EXPECT_TRUE(LMenu(130).ModifierListBytes().empty());
  // The classic layout: id, width, height, definition, filler, enable flags, title.
  EXPECT_EQ(Bytes(FourCC("MENU"), 130).substr(0, 19), std::string("\0\x82\0\0\0\0\0\0\0\0\0\0\0\x03\x04" "Edit", 19));
  EXPECT_EQ(Bytes(FourCC("Mcmd"), 130), std::string("\0\x01\0\0\0\x0D", 6));
}

TEST_F(MenuTest, TheTextFormRefusesMalformedMenus) {
  for (const char* bad : {
           "resource 'MENU' 1 { menu \"M\" { item \"a\" key 'ab' } }",
           "resource 'MENU' 1 { menu \"M\" { item \"a\" submenu 300 } }",
           "resource 'MENU' 1 { menu \"M\" { item \"a\" modifiers } }",
           "resource 'MENU' 1 { menu \"M\" { thing } }",
           "resource 'MENU' 1 { menu \"M\" { } menu \"N\" { } }",
           "resource 'STR#' 1 { menu \"M\" { } }",
           "resource 'MENU' 1 { menu \"M\" { } } resource 'Mcmd' 1 { hex \"0000\" }",
       }) {
    std::vector<ForkResource> out;
    std::string error;
    EXPECT_FALSE(ParseResourceText(bad, ".", &out, &error)) << bad;
  }
}

TEST_F(MenuTest, KeysFindTheirCommands) {
  LMenuBar bar(128);
  ASSERT_NE(bar.FetchMenu(140), nullptr);  // the submenu came with its menu
  EXPECT_TRUE(bar.IsSubmenu(bar.FetchMenu(140)));
  auto key = [](char c, EventModifiers modifiers) {
    EventRecord e;
    e.what = keyDown;
    e.message = UInt8(c);
    e.modifiers = modifiers;
    return e;
  };
  EXPECT_EQ(bar.FindKeyCommand(key('s', cmdKey)), cmd_Save);
  EXPECT_EQ(bar.FindKeyCommand(key('S', cmdKey | shiftKey)), cmd_SaveAs);
  EXPECT_EQ(bar.FindKeyCommand(key('s', 0)), cmd_Nothing);
  EXPECT_EQ(bar.FindKeyCommand(key('s', cmdKey | optionKey)), cmd_Nothing);
  // A second key for a command, after the menus' own: never over them.
  bar.AddKeyAlias('y', 0, cmd_Save);
  bar.AddKeyAlias('S', 0, cmd_Close);
  EXPECT_EQ(bar.FindKeyCommand(key('Y', cmdKey)), cmd_Save);
  EXPECT_EQ(bar.FindKeyCommand(key('y', cmdKey | shiftKey)), cmd_Nothing);
  EXPECT_EQ(bar.FindKeyCommand(key('s', cmdKey)), cmd_Save) << "the menu's key stands";
  ResIDT menuID = 0;
  LMenu* menu = nullptr;
  SInt16 item = 0;
  ASSERT_TRUE(bar.FindMenuItem(-(129 * 65536 + 7), menuID, menu, item));
  EXPECT_EQ(item, 7);
  EXPECT_EQ(menu->CommandFromIndex(7), LMenu::SyntheticCommand(129, 7));
  ResIDT splitMenu = 0;
  SInt16 splitItem = 0;
  LMenu::SplitSyntheticCommand(menu->CommandFromIndex(7), splitMenu, splitItem);
  EXPECT_EQ(splitMenu, 129);
  EXPECT_EQ(splitItem, 7);
}

// A Command key runs its command only when the target enables it; otherwise
// the key itself goes to the target.
TEST_F(MenuTest, ACommandKeyRunsOnlyAnEnabledCommand) {
  LMenuBar bar(128);
  auto* target = new StatusTarget(app);
  LCommander::SwitchTarget(target);
  target->answers[cmd_Save].enabled = true;
  PostKey('s', 1, cmdKey);
  PostKey('n', 45, cmdKey);
  app->RunUntilIdle();
  EXPECT_EQ(target->obeyed, std::vector<CommandT>{cmd_Save});
  EXPECT_EQ(target->keys, std::vector<char>{'n'});
}

TEST_F(MenuTest, ASweepDisablesMarksAndRenames) {
  LMenuBar bar(128);
  auto* target = new StatusTarget(app);
  LCommander::SwitchTarget(target);
  target->answers[cmd_New] = {true, kCheckMark, "New Equation"};
  target->answers[LMenu::SyntheticCommand(129, 7)] = {true, kNoMark, ""};
  bar.UpdateMenus(target, {});
  LMenu& file = *bar.FetchMenu(129);
  EXPECT_TRUE(file.GetItem(1).enabled);
  EXPECT_EQ(file.GetItem(1).mark, kCheckMark);
  EXPECT_EQ(file.GetItem(1).text, "New Equation");
  EXPECT_FALSE(file.GetItem(2).enabled);  // asked and left disabled
  EXPECT_TRUE(file.GetItem(7).enabled);   // the numberless item, by its synthetic command
  EXPECT_FALSE(bar.FetchMenu(130)->GetItem(1).enabled);
  EXPECT_EQ(bar.FetchMenu(130)->GetItem(1).mark, kNoMark);  // unmarked unless the status marks it
}

// A menu bar that is always up is swept after every event; a status with a
// side effect must see that only the opening of its own menu is meant.
TEST_F(MenuTest, AReasonAwareSideEffectRunsOnlyWhenItsMenuOpens) {
  LMenuBar bar(128);
  auto* target = new StatusTarget(app);
  LCommander::SwitchTarget(target);
  LCommander::SetUpdateCommandStatus(true);
  app->UpdateMenus();
  bar.UpdateMenus(target, {SMenuSweepReason::kMenuOpening, 130});
  EXPECT_EQ(target->optionsCleared, 0);
  bar.UpdateMenus(target, {SMenuSweepReason::kMenuOpening, 129});
  EXPECT_EQ(target->optionsCleared, 1);
  EXPECT_EQ(LMenuBar::GetSweepReason().kind, SMenuSweepReason::kAfterEvent);
}

TEST_F(MenuTest, PopUpMenuSelectGivesTheScriptedChoice) {
  LMenu file(129);
  ResetPopUpChoices();
  ScriptPopUpChoice(2);
  const SInt32 choice = PopUpMenuSelect(file, Point{10, 10}, 0);
  EXPECT_EQ(choice, 129 << 16 | 2);
  EXPECT_EQ(file.CommandFromIndex(SInt16(choice & 0xFFFF)), cmd_Save);
  EXPECT_EQ(PopUpMenuSelect(file, Point{10, 10}, 0), 0);  // nothing scripted: dismissed
  ScriptPopUpChoice(4);                                   // the disabled separator
  EXPECT_EQ(PopUpMenuSelect(file, Point{10, 10}, 0), 0);
  // An item of a submenu of the pop-up's own, as Copy As hangs on the
  // context menu: its menu id comes back with it.
  LMenu own(ResIDT(1), "Copy As");
  own.AppendItem(SMenuItem{"LaTeX", 0, 0, kNoMark, true, 0, 10137});
  own.AppendItem(SMenuItem{"AsciiMath", 0, 0, kNoMark, false, 0, 10132});
  const LMenu* const submenus[] = {&own};
  ScriptPopUpChoice(1, 1);
  EXPECT_EQ(PopUpMenuSelect(file, Point{10, 10}, 0, submenus), 1 << 16 | 1);
  ScriptPopUpChoice(1, 2);  // disabled
  EXPECT_EQ(PopUpMenuSelect(file, Point{10, 10}, 0, submenus), 0);
  ScriptPopUpChoice(7, 1);  // no such menu
  EXPECT_EQ(PopUpMenuSelect(file, Point{10, 10}, 0, submenus), 0);
}

TEST_F(MenuTest, InsertingAndRemovingMenusAndItems) {
  LMenuBar bar(128);
  bar.InstallMenu(std::make_unique<LMenu>(150, "Window"), 130);
  ASSERT_EQ(bar.GetMenus()[1]->GetMenuID(), 150);
  LMenu* window = bar.FetchMenu(150);
  window->AppendItem(SMenuItem{"Untitled", 0, 0, kNoMark, true, 0, 10001});
  window->InsertItem(SMenuItem{"First", 0, 0, kNoMark, true, 0, 10000}, 0);
  EXPECT_EQ(window->IndexFromCommand(10001), 2);
  window->RemoveItem(1);
  EXPECT_EQ(window->IndexFromCommand(10001), 1);
  EXPECT_NE(bar.RemoveMenu(150), nullptr);
  EXPECT_EQ(bar.FetchMenu(150), nullptr);
  EXPECT_THROW(bar.FetchMenu(129)->GetItem(99), LException);
}

}  // namespace
}  // namespace fwtest
