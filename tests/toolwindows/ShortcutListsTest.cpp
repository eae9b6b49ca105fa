// The shortcut lists and the dialog that holds them: keys typed on a row
// become its shortcut or are refused with the alert, navigation moves and
// scrolls as the lists promise, a shortcut is drawn at its exact width, a
// list whose counts disagree draws nothing, and a shortcut given in the
// dialog reaches the document and the shortcut file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ToolWindowTest.h"
#include "editor/core/CEqEdit.h"
#include "editor/typing/EqKeyEntry.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/picture/Pictures.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/HotKeyListBoxes.h"
#include "toolwindows/KVMultiPanelView.h"
#include "toolwindows/ShortcutFile.h"
#include "toolwindows/ShortcutsDialog.h"
#include "tests/support/UsKeys.h"

namespace twtest {
namespace {

using dztest::kKeyA;
using dztest::kKeyS;
using dztest::kKeyX;
using dztest::kKey1;
using dztest::kKeyMinus;
using dztest::kKeyM;

constexpr UInt32 kInk = 0x000000;
constexpr PaneIDT kShortcutList = KVMultiPanelView::kPanelListBox;
// The list pane is 35 * 5 = 175 pixels high. With five rows seen, the top row can be at most 3 for
// eight items and 15 for twenty, which the scrolling tests rely on.
constexpr SInt16 kButtonRow = 35, kRowsSeen = 5;
// Keys of a US keyboard.

// A picture of a black square, as a user item's button picture.
Handle SquarePicture() {
  const Rect frame{0, 0, 20, 20};
  PicHandle picture = OpenPicture(&frame);
  const Rect square{2, 2, 18, 18};
  PaintRect(&square);
  ClosePicture();
  return reinterpret_cast<Handle>(picture);
}

// User items inserting a square root (row 5, item 0), none with a shortcut.
void FillUserItems(UInt32 count) {
  // The list is static in CEqEdit and may still hold another test's items, so it is emptied first
  // to make `count` exact. A failed ASSERT below leaves this helper only; the calling test goes
  // on.
  CEqEdit::m_EqButtonHotKey.RemoveAll();
  for (UInt32 i = 0; i < count; ++i)
    ASSERT_TRUE(CEqEdit::m_EqButtonHotKey.Append(HOTKEY{}, SquarePicture(), {5, 0}));
}

// `row` counts from 0, while the list's GetValue counts from 1: the shortcut of the row with value
// 3 is KeyOfRow(2). A default key has no modifiers, which the tests read as "no shortcut".
HOTKEY KeyOfRow(UInt32 row) {
  HOTKEY key;
  CEqEdit::m_EqButtonHotKey.m_keys.Get(SInt32(row), &key);
  return key;
}

// A list of eight user items in a bare window, without the dialog around it. Keys reach it through
// the window's event loop, and results are read back from CEqEdit's static items, not from the
// list.
class ShortcutList : public ToolWindowTest {
 protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    ResetAlerts();
    // The items come before the list, which takes its row count from them. A test that changes
    // their number later has to call set_hotkey again.
    FillUserItems(8);
    list = MadeFromLayout<CButtonHotKeyListBox>(window, [](LStream& s) {
      s << PaneAt(kShortcutList, nullptr, 10, 10, 200, kButtonRow * kRowsSeen) << SInt32(kShortcutList) << SInt32(0) << SInt32(0)
        << SInt32(0) << SInt32(0) << SInt16(0);
    });
    list->FinishCreate();
    Run();
  }
  void TearDown() override {
    ToolWindowTest::TearDown();
    // The items are static and outlive the fixture, so they are emptied here rather than left to
    // the next test.
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    ResetAlerts();
  }
  void Key(UInt8 keyCode, UInt8 character, EventModifiers modifiers = 0) {
    // The step captures by value because it holds the key's data until the driver runs it.
    Run({[=](DialogDriver& d) { d.Key(keyCode, character, modifiers); }});
  }
  void SelectRow(SInt16 row) {
    // Rows count from 0 here. The alerts are cleared after selecting, so that whatever a test then
    // finds in AlertsShown comes from the keys it typed.
    list->select_one_cell(Point{row, 0});
    ResetAlerts();
  }
  // VisibleCells counts rows from 1; taking one off gives a row from 0, as SelectRow uses. With
  // rows 4 to 8 visible this is 3.
  SInt32 TopRow() const { return list->VisibleCells().top - 1; }

  CButtonHotKeyListBox* list = nullptr;
};

TEST_F(ShortcutList, IsMadeBoundWithItsFirstRowSelectedAndTheKeys) {
  EXPECT_EQ(CEqEdit::m_pButtonListBox, list);
  EXPECT_EQ(list->CountRows(), 8);
  // Values count from 1 and 0 means no selection, so 1 is the first row.
  EXPECT_EQ(list->GetValue(), 1);
  EXPECT_TRUE(list->IsTarget());
  // Deleted by hand to see the static pointer cleared. `list` itself dangles from here on, and
  // TearDown does not read it.
  delete list;
  EXPECT_EQ(CEqEdit::m_pButtonListBox, nullptr) << "no pointer outlives its list";
}

// A combination something has is refused with a note that names it.
TEST_F(ShortcutList, KeysOnASelectedRowAreTakenOrRefused) {
  // The bar has to stay in scope for the whole table: its one item is what makes Shift-Command-S a
  // combination already in use.
  LMenuBar bar;
  auto file = std::make_unique<LMenu>(129, "File");
  file->AppendItem(SMenuItem{"Save As\xC9", 'S', kMenuShiftModifier, kNoMark, true, 0, 6});
  bar.InstallMenu(std::move(file), 0);
  struct Case {
    const char* name;
    UInt8 keyCode, character;
    EventModifiers modifiers;
    HOTKEY before;      // the row's shortcut first
    const char* owner;  // what the note names (the row unchanged), or null: taken
    HOTKEY after;
  };
  const HOTKEY commandX{cmdKey, kKeyX, 'X'};
  const HOTKEY optionMinus{optionKey, kKeyMinus, '-'};
  // The exact set of modifiers decides: Option-1 is in use, yet Command-Option-1 is free. Caps
  // Lock is left out of the comparison, or Option-1 with it down would pass as a new combination.
  // Delete clears only when bare; with Shift it is stored like another key. A row's own shortcut
  // counts as in use too, and a plain letter is passed over without an alert.
  const Case cases[] = {
      {"Delete clears", kVK_Delete, 0x08, 0, optionMinus, nullptr, HOTKEY{}},
      {"Forward Delete clears", kVK_ForwardDelete, 0x7F, 0, optionMinus, nullptr, HOTKEY{}},
      {"Shift-Delete is a shortcut", kVK_Delete, 0x08, shiftKey, HOTKEY{}, nullptr, HOTKEY{shiftKey, kVK_Delete, 0}},
      {"Option-1 names a palette button", kKey1, '1', optionKey, HOTKEY{}, "the palette keys", HOTKEY{}},
      {"Caps Lock is no part of it", kKey1, '1', optionKey | alphaLock, HOTKEY{}, "the palette keys", HOTKEY{}},
      {"Option-Tab is the editor's", kVK_Tab, '\t', optionKey, HOTKEY{}, "one of the editor's own keys", HOTKEY{}},
      {"Shift-Command-S is a menu's", kKeyS, 's', cmdKey | shiftKey, HOTKEY{},
       "the menu command \xD2Save As\xC9\xD3", HOTKEY{}},
      {"Option-minus is free", kKeyMinus, '-', optionKey, HOTKEY{}, nullptr, optionMinus},
      {"Command-Option-1 is free", kKey1, '1', cmdKey | optionKey, HOTKEY{}, nullptr,
       HOTKEY{cmdKey | optionKey, kKey1, '1'}},
      {"the row's own shortcut", kKeyX, 'x', cmdKey | controlKey, HOTKEY{cmdKey | controlKey, kKeyX, 'X'},
       "an item of the user toolbar", HOTKEY{cmdKey | controlKey, kKeyX, 'X'}},
      {"a key without a modifier", kKeyA, 'a', 0, commandX, nullptr, commandX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAlerts();
    // Row 2 is set afresh for each case, so no case depends on what the one before left there. The
    // other rows stay without shortcuts.
    CEqEdit::m_EqButtonHotKey.m_keys.Set(2, &c.before, 1);
    SelectRow(2);
    Key(c.keyCode, c.character, c.modifiers);
    const HOTKEY got = KeyOfRow(2);
    EXPECT_EQ(got.modifiers, c.after.modifiers);
    EXPECT_EQ(got.key, c.after.key);
    // A zero character in `after` means it is not compared, as for Shift-Delete, where only the
    // modifiers and the key code matter.
    if (c.after.character != 0) EXPECT_EQ(got.character, c.after.character);
    // An ASSERT, since the lines below index the first alert.
    ASSERT_EQ(AlertsShown().size(), c.owner != nullptr ? 1u : 0u);
    if (c.owner != nullptr) {
      EXPECT_EQ(AlertsShown()[0].alertID, kNoteAlertID);
      EXPECT_EQ(AlertsShown()[0].params[0], "That shortcut is already in use by " + std::string(c.owner) + ".");
    }
    EXPECT_EQ(list->GetValue(), 3) << "the selection stays";
  }
}

TEST_F(ShortcutList, ANavigationKeyIsNeverAShortcut) {
  SelectRow(2);
  // Command and Option together would make a free combination with most keys, so this shows that
  // arrows are taken as navigation before a shortcut is considered.
  Key(kVK_DownArrow, 0x1F, cmdKey | optionKey);
  EXPECT_EQ(list->GetValue(), 8) << "Command goes to the last row";
  EXPECT_EQ(KeyOfRow(2).modifiers, 0u);
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(ShortcutList, WithoutASelectionKeysGoOn) {
  list->SetValue(0);
  // Command-Option-1 is free, as the table of cases above shows, so the rows stay unchanged for
  // want of a selection and not because the combination was refused.
  Key(kKey1, '1', cmdKey | optionKey);
  for (UInt32 row = 0; row < 8; ++row) EXPECT_EQ(KeyOfRow(row).modifiers, 0u) << row;
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(ShortcutList, ArrowsMoveTheSelectionAndKeepARowBelowInView) {
  SelectRow(6);  // the second to last
  Key(kVK_DownArrow, 0x1F);
  EXPECT_EQ(list->GetValue(), 8);
  // Eight rows less the five seen: rows 3 to 7 fill the pane.
  EXPECT_EQ(TopRow(), 3) << "the last row shown";
  Key(kVK_DownArrow, 0x1F);
  EXPECT_EQ(list->GetValue(), 8) << "the last row stays";
  SelectRow(0);
  // Scrolling up by far more rows than there are stops at the first, so the four presses below
  // start from a known top row.
  list->ScrollCells(0, -100);
  Key(kVK_DownArrow, 0x1F);
  Key(kVK_DownArrow, 0x1F);
  Key(kVK_DownArrow, 0x1F);
  Key(kVK_DownArrow, 0x1F);
  EXPECT_EQ(list->GetValue(), 5);
  // Four presses take the selection from row 0 to row 4, the last one seen while the top is 0.
  // Keeping row 5 in view as well moves the top to 1.
  EXPECT_EQ(TopRow(), 1) << "row 5 (from 0) in view below the selection";
  Key(kVK_UpArrow, 0x1E, cmdKey);
  EXPECT_EQ(list->GetValue(), 1);
  EXPECT_EQ(TopRow(), 0);
}

TEST_F(ShortcutList, PageAndEndKeysScrollWithoutMovingTheSelection) {
  SelectRow(1);
  list->SetValue(2);
  Key(kVK_PageDown, 0x0C);
  // A page is 5 - 1 = 4 rows, but with eight items the top can go no further than 3.
  EXPECT_EQ(TopRow(), 3) << "by the five rows seen less one, as far as the end allows";
  list->ScrollCells(0, -100);
  FillUserItems(20);
  // The items were replaced behind the list's back. Handing them over again brings its rows to
  // twenty, so that the full page of 4 and the end at 20 - 5 = 15 can be seen.
  list->set_hotkey(&CEqEdit::m_EqButtonHotKey);
  list->SetValue(2);
  Key(kVK_PageDown, 0x0C);
  EXPECT_EQ(TopRow(), 4);
  Key(kVK_PageUp, 0x0B);
  EXPECT_EQ(TopRow(), 0);
  Key(kVK_End, 0x04);
  EXPECT_EQ(TopRow(), 15);
  Key(kVK_Home, 0x01);
  EXPECT_EQ(TopRow(), 0);
  // Value 2 was set before the paging, so none of the four keys moved the selection.
  EXPECT_EQ(list->GetValue(), 2);
}

TEST_F(ShortcutList, RowsOfListsThatDisagreeDrawNothing) {
  const HOTKEY key{cmdKey | optionKey, kKey1, '1'};
  CEqEdit::m_EqButtonHotKey.m_keys.Set(0, &key, 1);
  list->Refresh();
  Run();
  SavePicture("shortcut-list");
  // Looks two pixels inside the first row, whose pane starts at (10, 10): v from 12 to 42 and h
  // from 12 to 207. This keeps the pane's edges out of the search.
  auto inkInFirstRow = [this] {
    for (SInt16 v = 12; v < 10 + kButtonRow - 2; ++v)
      for (SInt16 h = 12; h < 208; ++h)
        if (PixelAt(h, v) == kInk) return true;
    return false;
  };
  // Ink has to be found while the lists agree, or finding none later would prove nothing.
  EXPECT_TRUE(inkInFirstRow());
  // Appending to m_keys alone goes round CHotKey::Append, which adds a key, a picture and a place
  // together. Nine keys then stand against eight pictures.
  CEqEdit::m_EqButtonHotKey.m_keys.Append(&key, 1);  // one shortcut more than pictures
  list->Refresh();
  Run();
  EXPECT_FALSE(inkInFirstRow());
}

// ---- Drawing a shortcut ----

// The shortcut in the desktop's words, its right end at the edge given.
TEST(ShortcutDrawing, AllFourModifiersRightAlignedEndAtTheEdge) {
  QDResetState();
  const Rect bounds{0, 0, 60, 260};
  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  // The world is erased to white, so each pixel of another colour found below belongs to the text.
  EraseRect(&bounds);
  const HOTKEY key{cmdKey | optionKey | controlKey | shiftKey, kKeyM, 'M'};
  TextSize(9);
  const SInt16 width = CHotKey_ListBox::draw_hotkey(nullptr, 200, 40, 2, &key);
  // The expected width is measured in font 3 at the size 9 set above, so both have to match what
  // draw_hotkey uses.
  TextFont(3);
  const std::string text = "Shift+Ctrl+Alt+Super+M";
  EXPECT_EQ(width, TextWidth(text.data(), 0, SInt16(text.size())));
  // The extremes start at the opposite sides: if nothing were drawn, `left` would stay 260 and
  // fail the check against 200 - width + 2. `right` is one past the last inked column, hence h +
  // 1.
  SInt16 left = 260, right = 0;
  for (SInt16 v = 0; v < 60; ++v)
    for (SInt16 h = 0; h < 260; ++h)
      if ((QDGetPixel(world, h, v) & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, h);
        right = std::max(right, SInt16(h + 1));
      }
  EXPECT_GE(left, 200 - width) << "the text starts at the left edge";
  // Two pixels are allowed for the blank space before the first letter's ink.
  EXPECT_LE(left, 200 - width + 2);
  EXPECT_LE(right, 200) << "the character ends at h = 200";
  EXPECT_GT(right, 200 - 2 * CharWidth('M')) << "within its last character";
  EXPECT_TRUE(dztest::WritePortPng(world, dztest::TestOutputPath("toolwindows/draw-hotkey.png")));
  EXPECT_EQ(CHotKey_ListBox::draw_hotkey(nullptr, 200, 40, 2, nullptr), 0);
  DisposeGWorld(world);
  QDResetState();
}

// ---- The dialog ----

class ShortcutsDialog : public ToolWindowTest {
 protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    ResetAlerts();
    // The registrar is shared by the whole program, so it is emptied before the framework's
    // classes and the dialog's own panes are registered, and again in TearDown.
    URegistrar::Reset();
    RegisterFrameworkClasses();
    URegistrar::RegisterClass<KVMultiPanelView>(KVMultiPanelView::class_ID);
    URegistrar::RegisterClass<CButtonHotKeyListBox>(CButtonHotKeyListBox::class_ID);
    URegistrar::RegisterClass<CMacroHotKeyListBox>(CMacroHotKeyListBox::class_ID);
    InstallLayoutPanels();
    FillUserItems(3);
  }
  void TearDown() override {
    LMultiPanelView::SetPanelBuilder(nullptr);
    URegistrar::Reset();
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    ToolWindowTest::TearDown();
  }
  // Selects user item `row` and types Command-Option-1 on it.
  static DialogDriver::Step GiveRow(SInt16 row) {
    // `row` is captured by value because the step runs after GiveRow has returned. The pane found
    // is cast without a check, so the step needs the list to be present under kShortcutList.
    return [row](DialogDriver& d) {
      static_cast<CLDEF*>(d.Find(kShortcutList))->select_one_cell(Point{row, 0});
      d.Key(kKey1, '1', cmdKey | optionKey);
    };
  }
};

const HOTKEY kGiven{cmdKey | optionKey, kKey1, '1'};

TEST_F(ShortcutsDialog, ReturnAndEnterAreOKAndCancelPutsBothListsBack) {
  for (UInt8 key : {kVK_Return, kVK_ANSI_KeypadEnter}) {
    // The steps are handed over before the dialog starts, since RunShortcutsDialog returns only
    // once one of them has closed it.
    FrontWindowPerson person({GiveRow(1), [key](DialogDriver& d) { d.Key(key, 0x0D); }});
    EXPECT_TRUE(RunShortcutsDialog());
    EXPECT_TRUE(KeyOfRow(1).SameKey(kGiven));
    // Without fresh items the second round would find Command-Option-1 already on row 1, and its
    // check would pass whether or not the key was taken.
    FillUserItems(3);
  }
  FrontWindowPerson person({GiveRow(1), [](DialogDriver& d) { d.Click(901); }});
  EXPECT_FALSE(RunShortcutsDialog());
  EXPECT_EQ(KeyOfRow(1).modifiers, 0u);
}

TEST_F(ShortcutsDialog, TheMacrosTabTakesKeysForTheMacrosAndCancelPutsThemBack) {
  MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  macros.RemoveAll();
  const HOTKEY none{};
  // A Pascal string: the length byte 1, then the letter. The hex escape ends at 'm' because that
  // is no hex digit; a name beginning with a to f would be swallowed by it.
  Str255 name = "\x01m";
  Handle text = NewHandle(1);
  **text = 0;
  ASSERT_TRUE(macros.Append(&none, text, SquarePicture(), name));
  // No row is selected here: the macro list starts with its first row selected, so the key goes to
  // macro 0.
  auto typeOnMacro = [](DialogDriver& d) {
    d.ChooseTab(10000, 2);
    d.Key(kKey1, '1', cmdKey | optionKey);
  };
  FrontWindowPerson cancelled({typeOnMacro, [](DialogDriver& d) { d.Click(901); }});
  EXPECT_FALSE(RunShortcutsDialog());
  HOTKEY key;
  ASSERT_TRUE(macros.m_keys.Get(0, &key));
  EXPECT_EQ(key.modifiers, 0u);
  EXPECT_EQ(CEqEdit::m_pMacroListBox, nullptr) << "gone with the dialog";
  FrontWindowPerson kept({typeOnMacro, [](DialogDriver& d) { d.Click(900); }});
  EXPECT_TRUE(RunShortcutsDialog());
  ASSERT_TRUE(macros.m_keys.Get(0, &key));
  EXPECT_TRUE(key.SameKey(kGiven));
  // Row 0 is the one checked because the user item list also starts with its first row selected,
  // and would have taken a key sent to the wrong list.
  EXPECT_EQ(KeyOfRow(0).modifiers, 0u) << "the user items untouched";
  // Macros are static as well, and TearDown empties only the user items.
  macros.RemoveAll();
}

TEST_F(ShortcutsDialog, AGivenShortcutInsertsTheItemAndOutlivesARestart) {
  FrontWindowPerson person({GiveRow(1), [](DialogDriver& d) { d.Click(900); }});
  ASSERT_TRUE(RunShortcutsDialog());

  // Typed in a document, the shortcut inserts the item of user button 2.
  CEqEdit edit;
  edit.eq_set_view_rate(100);
  EventRecord typed{};
  typed.what = keyDown;
  // A key event's message holds the key code in bits 8 to 15 and the character in the low byte.
  typed.message = (UInt32(kKey1) << 8) | '1';
  typed.modifiers = cmdKey | optionKey;
  // Only the pointer to the root's first child is compared, which tells that the content changed
  // but not what was inserted.
  const CEq* before = edit.m_root->m_child;
  EXPECT_TRUE(do_user_hotkey(edit, &typed));
  EXPECT_NE(edit.m_root->m_child, before) << "something went in";

  // The shortcut file keeps it.
  const std::filesystem::path folder = dztest::TestOutputPath("shortcuts-dialog/data");
  // A file left by an earlier run must not be what is read back.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(WriteShortcutFile(CEqEdit::m_EqButtonHotKey, folder, kUserItemListID));
  // Emptied so that the three items counted below can have come only from the file.
  CEqEdit::m_EqButtonHotKey.RemoveAll();
  ASSERT_TRUE(ReadShortcutFile(CEqEdit::m_EqButtonHotKey, folder, kUserItemListID));
  ASSERT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), 3u);
  EXPECT_TRUE(KeyOfRow(1).SameKey(kGiven));
  EXPECT_EQ(KeyOfRow(0).modifiers, 0u);
}

}  // namespace
}  // namespace twtest
