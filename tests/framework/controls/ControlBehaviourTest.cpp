// What particular controls promise beyond the value and its broadcast:
// radio groups, pop-up items, edit fields, tabs over panels, lists, tab
// groups and scroll bars, each driven through the dialog driver.
#include <gtest/gtest.h>

#include <memory>

#include "ControlsTestSupport.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LTabGroup.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/controls/LToggles.h"

namespace fwtest {
namespace {

using Behaviour = ControlsTest;

TEST_F(Behaviour, ARadioGroupHasExactlyOneButtonOnAfterAnyClicks) {
  auto* group = new LRadioGroup(window);
  for (PaneIDT id = 1; id <= 4; ++id)
    group->AddRadio(new LStdRadioButton(PaneAt(id, window, 10, 10 + 24 * id, 120, 20), SControlInfo{id, 0, 0, 1},
                                        PStr("Choice")));
  EXPECT_EQ(group->GetCurrentRadioID(), 1);  // a group with none on turns its first one on
  for (PaneIDT click : {3, 3, 1, 4, 2, 2, 4}) {
    Run({[&](DialogDriver& d) { d.Click(click); }});
    SInt32 on = 0;
    for (PaneIDT id = 1; id <= 4; ++id) on += driver.Value(id);
    EXPECT_EQ(on, 1) << "after a click on " << click;
    EXPECT_EQ(driver.Value(click), 1);
    EXPECT_EQ(group->GetCurrentRadioID(), click);
  }
}

TEST_F(Behaviour, APopupShowsAndReturnsAnItemWhoseTextChanged) {
  auto* popup = new LStdPopupMenu(PaneAt(200, window, 20, 20, 160, 22), SControlInfo{200, 1, 1, 1}, PStr("Zoom:"),
                                  50, 0);
  for (const char* item : {"50%", "75%", "100%", "125%", "150%", "200%", "400%"}) popup->AppendItem(item);
  popup->DisableItem(5);
  popup->SetMenuItemText(6, PStr("101%"));
  Run({[](DialogDriver& d) { d.Choose(200, 6); }});
  EXPECT_EQ(driver.Value(200), 6);
  EXPECT_EQ(driver.Text(200), "101%");
  SavePicture(window, "controls_popup_101");
  // A disabled item cannot be chosen; the choice stays.
  Run({[](DialogDriver& d) { d.Choose(200, 5); }});
  EXPECT_EQ(driver.Value(200), 6);
}

// A pop-up held open, for a picture of its marks.
struct OpenPopup : LStdPopupMenu {
  using LStdPopupMenu::LStdPopupMenu;
  void Open() {
    mMenuOpen = true;
    DrawNow();
  }
};

// The current item carries the check mark, which moves with the value
// however it changes; marks an owner put on other items stay.
TEST_F(Behaviour, APopupChecksItsCurrentItemAndKeepsOtherMarks) {
  auto* popup = new OpenPopup(PaneAt(200, window, 20, 60, 160, 22), SControlInfo{200, 1, 1, 1}, PStr(""), 0, 0);
  const auto marks = [&] {
    std::string m;
    for (SInt16 item = 1; item <= popup->CountItems(); ++item) m += popup->GetItemMark(item) == kCheckMark ? 'v' : '.';
    return m;
  };
  for (const char* item : {"pt", "mm", "in", "pc"}) popup->AppendItem(item);
  EXPECT_EQ(marks(), "v...");
  Run({[](DialogDriver& d) { d.Choose(200, 2); }});
  EXPECT_EQ(marks(), ".v..");
  popup->SetItemMark(4, kCheckMark);
  Run({[](DialogDriver& d) { d.Choose(200, 1); }});
  EXPECT_EQ(marks(), "v..v");
  popup->SetValue(3);
  EXPECT_EQ(marks(), "..vv");
  popup->SetValue(9);  // past the last item: the last
  EXPECT_EQ(marks(), "...v");
  popup->SetItemMark(0, kCheckMark);  // no such items: nothing happens
  popup->SetItemMark(5, kCheckMark);
  EXPECT_EQ(popup->GetItemMark(5), kNoMark);
  popup->SetValue(2);
  popup->Open();
  SavePicture(window, "controls_popup_marks");  // a tick before "mm"
}

TEST_F(Behaviour, ReadsMenuItemsFromMenuBytesWithinTheirLength) {
  // 'MENU' 300: title "Size", items "Small" (enabled), "Large" (disabled by its bit).
  // "Large" carries the check mark (its third byte after the text).
  const UInt8 menu[] = {0x01, 0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x03, 4, 'S', 'i', 'z', 'e',
                        5, 'S', 'm', 'a', 'l', 'l', 0, 0, 0, 0, 5, 'L', 'a', 'r', 'g', 'e', 0, 0, 18, 0, 0};
  std::vector<SPopupItem> items;
  ASSERT_TRUE(ReadMenuItems(menu, sizeof menu, items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "Small");
  EXPECT_TRUE(items[0].enabled);
  EXPECT_FALSE(items[1].enabled);
  EXPECT_EQ(items[0].mark, kNoMark);
  EXPECT_EQ(items[1].mark, kCheckMark);
  for (size_t cut = 0; cut < sizeof menu; ++cut) {  // every shorter block is refused, never over-read
    std::vector<SPopupItem> partial;
    EXPECT_FALSE(ReadMenuItems(menu, cut, partial)) << cut;
  }
}

class EditField : public ControlsTest {
 protected:
  LEditText* Field(SInt16 maxChars, KeyFilterFunc filter = PrintingCharFilter) {
    auto* field = new LEditText(PaneAt(300, window, 20, 20, 160, 22), 300, "", maxChars, filter);
    field->AddListener(&heard);
    return field;
  }
  Recorder heard{{300}};
};

TEST_F(EditField, TypedTextReadsBackAsMacRoman) {
  Field(40);
  Run({[](DialogDriver& d) { d.Type(300, "Caf\u00e9 \u03c0"); }});  // π is in Mac OS Roman too
  EXPECT_EQ(driver.Text(300), "Caf\x8E \xB9");
  EXPECT_EQ(heard.Of(300).size(), 6u);  // one broadcast a character
  EXPECT_EQ(BeepCount(), 0);
}

TEST_F(EditField, ACharacterMacOSRomanLacksBeepsAndKeepsTheText) {
  Field(40);
  Run({[](DialogDriver& d) { d.Type(300, "a\u03b1b"); }});  // α
  EXPECT_EQ(driver.Text(300), "ab");
  EXPECT_EQ(BeepCount(), 1);
}

TEST_F(EditField, EditingKeysMoveTheCaretAndDelete) {
  Field(40);
  Run({[](DialogDriver& d) { d.Type(300, "abcd"); },
       [](DialogDriver& d) {
         d.Key(kVK_LeftArrow);
         d.Key(kVK_LeftArrow, 0, shiftKey);  // selects "c"
         d.Key(kVK_Delete, 0x08);
         d.Key(kVK_Home);
         d.Key(kVK_ForwardDelete, 0x7F);
         d.Key(kVK_End);
         d.Type(300, "!");
       }});
  EXPECT_EQ(driver.Text(300), "bd!");
}

// Select All's menu key selects the field's text, so that typing replaces it.
TEST_F(EditField, SelectAllsKeySelectsTheWholeText) {
  LMenuBar bar;
  auto edit = std::make_unique<LMenu>(130, "Edit");
  SMenuItem selectAll;
  selectAll.text = "Select All";
  selectAll.key = 'A';
  selectAll.command = cmd_SelectAll;
  edit->InsertItem(selectAll, 0);
  bar.InstallMenu(std::move(edit), 0);
  Field(40);
  Run({[](DialogDriver& d) { d.Type(300, "abcd"); },
       [](DialogDriver& d) {
         d.Key(0x00, 'a', cmdKey);
         d.Type(300, "x");
       }});
  EXPECT_EQ(driver.Text(300), "x");
}

TEST_F(EditField, TypingPastTheMaximumLengthBeepsAndKeepsTheText) {
  Field(3);
  Run({[](DialogDriver& d) { d.Type(300, "abcd"); }});
  EXPECT_EQ(driver.Text(300), "abc");
  EXPECT_EQ(BeepCount(), 1);
}

TEST_F(EditField, AKeyFilterThatRefusesLettersBeepsAndKeepsTheText) {
  Field(10, IntegerFilter);
  Run({[](DialogDriver& d) { d.Type(300, "12x3"); }});
  EXPECT_EQ(driver.Text(300), "123");
  EXPECT_EQ(driver.Value(300), 123);
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(heard.Of(300).size(), 3u);
}

// A derived field changes the keys it takes through FilterKey, as the
// program's unit fields do; the framework does not care which class it is.
class UpperCaseField : public LEditText {
 public:
  using LEditText::LEditText;

 protected:
  EKeyStatus FilterKey(const EventRecord& event, UInt8& ioChar) override {
    if (ioChar >= 'a' && ioChar <= 'z') ioChar = UInt8(ioChar - 'a' + 'A');
    return LEditText::FilterKey(event, ioChar);
  }
};

TEST_F(EditField, WorksAsABase) {
  new UpperCaseField(PaneAt(301, window, 20, 60, 160, 22), 301, "", 20);
  Run({[](DialogDriver& d) { d.Type(301, "pt 12"); }});
  EXPECT_EQ(driver.Text(301), "PT 12");
}

TEST_F(EditField, TheCaretBlinksWhileIdle) {
  LEditText* field = Field(10);
  Run({[](DialogDriver& d) { d.Click(300); }});
  ASSERT_TRUE(field->IsTarget());
  const bool shown = field->IsCaretShown();
  AdvanceTickCount(GetCaretTime());
  app->ProcessNextEvent();  // no event: the idlers get time
  EXPECT_NE(field->IsCaretShown(), shown);
}

TEST_F(Behaviour, TabsShowTheirPanelOnlyAndHiddenPanesAreStillFound) {
  auto* tabs = new LTabsControl(PaneAt(10000, window, 10, 10, 300, 200), SControlInfo{10000, 1, 1, 3},
                                {"General", "Spacing", "Fonts"});
  auto* panels = new LMultiPanelView(PaneAt(10001, window, 20, 40, 280, 160), ImageOf(280, 160));
  for (PaneIDT panel = 1; panel <= 3; ++panel) {
    auto* view = new LView(PaneAt(100 * panel, panels, 0, 0, 280, 160), ImageOf(280, 160));
    new LStdCheckBox(PaneAt(100 * panel + 1, view, 10, 10, 120, 20), SControlInfo{100 * panel + 1, 0, 0, 1},
                     PStr("Option"));
    panels->AddPanel(view);
  }
  panels->ListenToSwitch(tabs);
  Run({[&](DialogDriver& d) {
    const Rect tab = tabs->TabRect(3);
    d.ClickAt(10000, Point{SInt16(tab.top + 5 - 10), SInt16(tab.left + 10 - 10)});
  }});
  EXPECT_EQ(driver.Value(10000), 3);
  EXPECT_EQ(panels->GetCurrentIndex(), 3);
  EXPECT_FALSE(driver.IsVisible(100));
  EXPECT_FALSE(driver.IsVisible(200));
  EXPECT_TRUE(driver.IsVisible(300));
  EXPECT_FALSE(driver.IsVisible(101));  // found, though its panel is hidden
  EXPECT_EQ(driver.Value(201), 0);
  // A click where a hidden panel's check box lies reaches the shown panel only.
  Run({[](DialogDriver& d) { d.Click(301); }});
  EXPECT_EQ(driver.Value(301), 1);
  EXPECT_EQ(driver.Value(101) + driver.Value(201), 0);
  SavePicture(window, "controls_tabs_panel3");
}

TEST_F(Behaviour, ListArrowKeysMoveTheSelectionAndADoubleClickSendsItsMessage) {
  constexpr MessageT kOpen = 4242;
  auto* list = new LListBox(PaneAt(400, window, 20, 20, 120, 90), 400, kOpen, {"Roman", "Italic", "Bold", "Script"});
  Recorder heard{{400}};
  list->AddListener(&heard);
  Run({[](DialogDriver& d) { d.ClickAt(400, Point{9, 30}); }});  // the first row; the list takes the keys
  EXPECT_EQ(driver.Value(400), 1);
  EXPECT_TRUE(list->IsTarget());
  Run({[](DialogDriver& d) { d.Key(kVK_DownArrow); },
       [](DialogDriver& d) { d.Key(kVK_DownArrow); },
       [](DialogDriver& d) { d.Key(kVK_UpArrow); }});
  EXPECT_EQ(driver.Value(400), 2);
  Run({[](DialogDriver& d) {
    for (int i = 0; i < 5; ++i) d.Key(kVK_DownArrow);  // stops at the last row
  }});
  EXPECT_EQ(driver.Value(400), 4);
  EXPECT_EQ(driver.Text(400), "Script");
  EXPECT_TRUE(heard.Of(kOpen).empty());
  Run({[](DialogDriver& d) { d.DoubleClick(400); }});  // the centre: the third row
  EXPECT_EQ(driver.Value(400), 3);
  EXPECT_EQ(heard.Of(kOpen).size(), 1u);
}

// A grid's selection is one cell, its value the cell's index along the rows;
// it stays on its cell while rows and columns come and go around it.
TEST_F(Behaviour, AGridSelectsOneCellNumberedAlongTheRows) {
  constexpr PaneIDT kGrid = 450;
  auto* grid = new LTableView(PaneAt(kGrid, window, 10, 10, 240, 150), kGrid, msg_Nothing,
                              2, 3, 60, 40);
  EXPECT_EQ(grid->GetFirstSelectedCell().row, 0);
  struct Indexing {
    STableCell cell;
    SInt32 index;
  };
  for (const Indexing& c : {Indexing{{1, 1}, 1}, {{1, 3}, 3}, {{2, 1}, 4}, {{2, 3}, 6}, {{3, 1}, 0}, {{1, 4}, 0},
                            {{0, 1}, 0}, {{1, 0}, 0}}) {
    EXPECT_EQ(grid->CellToIndex(c.cell), c.index) << c.cell.row << "," << c.cell.col;
    if (c.index != 0) EXPECT_EQ(grid->IndexToCell(c.index), c.cell);
  }
  EXPECT_EQ(grid->IndexToCell(7), STableCell{});
  // A click selects the cell under it (row 2, column 2).
  Run({[](DialogDriver& d) { d.ClickAt(kGrid, Point{50, 70}); }});
  EXPECT_EQ(grid->GetFirstSelectedCell(), (STableCell{2, 2}));
  EXPECT_EQ(driver.Value(kGrid), 5);
  Run({[](DialogDriver& d) { d.ClickAt(kGrid, Point{20, 200}); }});  // right of the last column
  EXPECT_EQ(driver.Value(kGrid), 5);
  Run({[](DialogDriver& d) { d.Key(kVK_UpArrow); }});  // a row up, the same column
  EXPECT_EQ(grid->GetFirstSelectedCell(), (STableCell{1, 2}));
  grid->InsertCols(1, 0);
  EXPECT_EQ(grid->GetFirstSelectedCell(), (STableCell{1, 3}));
  EXPECT_EQ(driver.Value(kGrid), 3);
  grid->InsertRows(1, 0);
  EXPECT_EQ(grid->GetFirstSelectedCell(), (STableCell{2, 3}));
  EXPECT_EQ(driver.Value(kGrid), 7);
  grid->RemoveCols(2, 1);
  EXPECT_EQ(grid->GetFirstSelectedCell(), (STableCell{2, 1}));
  grid->RemoveCols(1, 1);  // the selected cell's column goes: nothing is selected
  EXPECT_EQ(grid->GetFirstSelectedCell(), STableCell{});
  EXPECT_EQ(driver.Value(kGrid), 0);
  grid->SelectCell({1, 1});
  EXPECT_EQ(driver.Value(kGrid), 1);
  grid->SelectCell({9, 9});
  EXPECT_EQ(driver.Value(kGrid), 0);
}

TEST_F(Behaviour, TabAndShiftTabMoveTheFocusRoundTheGroup) {
  auto* group = new LTabGroupView(PaneAt(500, window, 0, 0, 400, 300), ImageOf(400, 300));
  LCommander::SetDefaultCommander(app);
  LPane::SetDefaultView(nullptr);
  for (PaneIDT id = 501; id <= 503; ++id) {
    auto* field = new LEditText(PaneAt(id, group, 20, 30 * (id - 500), 120, 22), id, "", 20);
    field->SetSuperCommander(group);
  }
  dynamic_cast<LEditText*>(group->FindPaneByID(502))->Disable();  // skipped
  Run({[](DialogDriver& d) { d.Type(501, "one"); },
       [](DialogDriver& d) { d.Key(kVK_Tab, '\t'); }});
  auto* third = dynamic_cast<LEditText*>(driver.Find(503));
  EXPECT_TRUE(third->IsTarget());
  Run({[](DialogDriver& d) { d.Key(kVK_Tab, '\t'); }});  // round the end
  auto* first = dynamic_cast<LEditText*>(driver.Find(501));
  EXPECT_TRUE(first->IsTarget());
  EXPECT_EQ(first->GetSelectionStart(), 0);  // the field reached has its text selected
  EXPECT_EQ(first->GetSelectionEnd(), 3);
  Run({[](DialogDriver& d) { d.Key(kVK_Tab, '\t', shiftKey); }});
  EXPECT_TRUE(third->IsTarget());
}

TEST_F(Behaviour, AScrollBarStepsByArrowPageAndThumbAndSendsTheScrollAction) {
  auto* bar = new LScrollBar(PaneAt(600, window, 20, 20, 16, 200), SControlInfo{600, 0, 0, 100}, 10);
  Recorder heard{{600}};
  bar->AddListener(&heard);
  struct Use {
    Point from, to;  // offsets in the bar
    SInt16 part;
    SInt32 value;
  };
  const Use uses[] = {
      {{195, 8}, {195, 8}, kControlDownButtonPart, 1},   // the lower arrow
      {{150, 8}, {150, 8}, kControlPageDownPart, 11},    // below the thumb
      {{5, 8}, {5, 8}, kControlUpButtonPart, 10},        // the upper arrow
      {{24, 8}, {24, 8}, kControlPageUpPart, 0},         // above the thumb, at 10
  };
  for (const Use& use : uses) {
    heard.heard.clear();
    Run({[&](DialogDriver& d) { d.ClickAt(600, use.from); }});
    EXPECT_EQ(driver.Value(600), use.value);
    ASSERT_EQ(heard.Of(msg_ScrollAction).size(), 1u);
  }
  // The thumb dragged to the far end gives the maximum.
  const Rect thumb = bar->PartRect(kControlIndicatorPart);
  Run({[&](DialogDriver& d) { d.Drag(600, Point{SInt16(thumb.top - 20 + 4), 8}, Point{199, 8}); }});
  EXPECT_EQ(driver.Value(600), 100);
  EXPECT_EQ(heard.Of(600).back(), (Heard{600, 100}));
}

}  // namespace
}  // namespace fwtest
