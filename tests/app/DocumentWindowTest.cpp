// The document window's commands, their menu status, its key routing and
// the information lines about the node at the caret.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/window/CEqFrameWnd.h"
#include "app/window/CurrentCharacterInfo.h"
#include "app/DocumentWindows.h"
#include "app/window/SizeItemText.h"
#include "app/window/WindowEquationQueries.h"
#include "app/window/WindowToolServices.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "model/EqBuilders.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LMenuBar.h"
#include "preferences/CEqPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "tests/support/NumericLocale.h"
#include "tests/support/TestTrees.h"
#include "view/CEqView.h"
#include "view/ViewGeometry.h"

namespace {

using apptest::AppTest;
using namespace eqtest;

// The main toolbar as the status pushes to it.
class RecordingToolbar : public MainToolbarFace {
 public:
  void SetCommandVariable(bool pushing) override { this->pushing = pushing; }
  void SetStyleIndex(SInt32 index) override { style = index; }
  void SetSizeIndex(SInt32 index) override { size = index; }
  void SetFontIndex(ConstStr255Param name) override { font = Str(name); }
  // A font given by number is recorded as no font name, which is how a test sees that the toolbar
  // shows none.
  void SetFontIndex(SInt32) override { font.clear(); }
  void UpdateButtons() override {}
  void UpdateAll() override { ++updatedAll; }
  void SetSizeMenuItemText(SInt16 item, ConstStr255Param text) override {
    // The text of item 12 is kept and other items' texts are dropped, so otherSize stays empty
    // until that item is given a text.
    if (item == 12) otherSize = Str(text);
  }
  bool pushing = false;
  SInt32 style = 0, size = 0, updatedAll = 0;
  std::string font, otherSize;
};

// The palette strips and the user toolbar as the palette keys reach them.
struct PaletteLog {
  std::vector<Point> presses;  // local points given to the strips
  std::vector<LView*> strips;
  std::string userKeys;
};
// Global because the free functions below are installed as services and have no fixture to write
// to. SetUp empties it for each test.
PaletteLog gPalettes;

// Stands in for the palette's key table. Tab returns 0 and keeps the given point, the arrows
// return 100 to 103, and the digit keys return their button with its place: buttons are 34 apart,
// so button 1 is at h = 34 * 1 - 14 = 20 and button 2 at 54. Other keys return 3212.
SInt32 ButtonOfKey(Point* out, UInt16 message, Point given) {
  const UInt8 key = UInt8(message >> 8);
  const struct {
    UInt8 key;
    SInt32 button;
  } kKeys[] = {{kVK_Tab, 0}, {kVK_LeftArrow, 100}, {kVK_RightArrow, 101}, {kVK_UpArrow, 102}, {kVK_DownArrow, 103},
               {0x12, 1},    {0x13, 2}};  // the keys "1" and "2"
  for (const auto& k : kKeys) {
    if (k.key != key) continue;
    *out = k.button == 0 ? given : Point{15, SInt16(34 * k.button - 14)};
    return k.button;
  }
  *out = {15, 20};
  return 3212;
}
// Records the press instead of performing it, so a test can check which strip was reached and at
// which local point.
void PressButton(LView& strip, const SMouseDownEvent& press) {
  gPalettes.presses.push_back(press.whereLocal);
  gPalettes.strips.push_back(&strip);
}
bool UserToolbarKey(const EventRecord& event) {
  gPalettes.userKeys += char(event.message & charCodeMask);
  return true;
}

using apptest::Key;

// Gives each test one new, empty document whose view is the command target, with a recording
// toolbar and recorded palette services in place of the real ones. Tests set up an equation with
// Show and a position with Caret, then either ask for a command's status, run it through the frame
// or send keys with Press, and read the outcome from the editor, the panes, the toolbar or
// gPalettes.
class DocumentWindow : public AppTest {
 protected:
  // The base comes first because New needs the application. The toolbar and the palette services
  // are in place before the document is made, so whatever its window pushes already lands in the
  // recorders. The size menu is chosen after the unit is set, since the unit decides which items
  // it holds.
  void SetUp() override {
    AppTest::SetUp();
    SetMainToolbar(&toolbar);
    gPalettes = {};
    PaletteKeyServices& palettes = palette_key_services();
    palettes.button_number_and_location = ButtonOfKey;
    // With 36 buttons at a spacing of 34, the last one lies at h = 34 * 36 - 14 = 1210, a number
    // the palette test relies on.
    palettes.button_count = [] { return SInt32(36); };
    palettes.pop_button_key = PressButton;
    palettes.user_toolbar_key = UserToolbarKey;
    document = New();
    frame = document->GetFrameWnd();
    view = document->GetEqView();
    edit = document->GetEditor();
    edit->m_SizeUnit = HUnit::kPoint;
    frame->SetCurrentSizeMenu(edit);
    LCommander::SwitchTarget(view);
  }
  // The global pointer to the toolbar is dropped before the base class takes the application down,
  // so closing the document's window cannot push to a recorder that is about to go with this test
  // object.
  void TearDown() override {
    SetMainToolbar(nullptr);
    palette_key_services() = {};
    ReleaseAllKeys();
    AppTest::TearDown();
  }

  // The equation root, laid out, with the caret after node in box.
  void Show(CEq* root) { edit->SetContent(root, 1); }
  // A null node means the start of the box. The style is marked stale before it is set again, so
  // that it is worked out from the new position and not kept from the last one.
  void Caret(CEq* box, CEq* node) {
    edit->ed_place_caret(box, node);
    edit->m_Status |= CEqEdit::kStatusStyleStale;
    edit->ed_set_current_index();
    edit->ed_set_current_style();
  }

  struct State {
    bool enabled = false;
    bool marked = false;
    std::string name;
  };
  // The status as the menus see it, or as the window's rules give it
  // before commands awaiting an editor operation are disabled.
  State Status(CommandT command, bool byRules = false) {
    State s;
    bool usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    if (byRules)
      frame->FindStatusByRules(command, s.enabled, usesMark, mark, name);
    else
      frame->FindCommandStatus(command, s.enabled, usesMark, mark, name);
    // A mark counts when the command says it uses marks and the mark is the check mark; either
    // alone leaves marked false.
    s.marked = usesMark && mark == kCheckMark;
    s.name = Str(name);
    return s;
  }
  SInt32 PopupValue() { return dynamic_cast<LStdPopupMenu*>(frame->FindPaneByID(FourCC("VPOP")))->GetValue(); }
  std::string PopupItem(SInt16 item) {
    return dynamic_cast<LStdPopupMenu*>(frame->FindPaneByID(FourCC("VPOP")))->GetItemText(item);
  }
  std::string Line(int n) {
    // Adding n changes the last character of the four-character code, so n = 3 gives 'ins3'. This
    // holds for the single digits 1 to 5 used here.
    auto* pane = dynamic_cast<LStaticText*>(frame->FindPaneByID(FourCC("ins0") + n));
    return pane ? pane->GetText() : "(missing)";
  }
  std::vector<std::string> Lines() {
    // Turns the lines on and leaves them on. A test that wants them off has to clear the
    // preference after its last call of Lines. Index 0 of the result is pane 'ins1', so Lines()[3]
    // is 'ins4'.
    CEqPref::sShowCurrentCharInfo = 1;
    frame->updateCurrentCharacterInfo();
    return {Line(1), Line(2), Line(3), Line(4), Line(5)};
  }
  // A key posted to the event queue and dispatched to the target, the view.
  void Press(const EventRecord& event) {
    // One event is queued and one is processed, so the queue should be empty beforehand or an
    // older event is handled in place of this one.
    QueueEventRecord(event);
    shell->ProcessNextEvent();
  }

  RecordingToolbar toolbar;
  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
  CEqView* view = nullptr;
  CEqEdit* edit = nullptr;
};

// ---- Menu status ------------------------------------------------------------------------------

TEST_F(DocumentWindow, ViewRateStatusFollowsTheRate) {
  struct Case {
    SInt16 rate;
    CommandT command;
    bool enabled;
    bool marked;
  };
  // The rate runs up to 400. Command 10208 takes 100 off, so at 199 it would give 99 and is
  // disabled, while at 200 it gives 100 and is enabled. Command 10226 adds 1, which still fits at
  // 395. The items for fixed rates, such as 10203 for 400 and 10200 for 100, are checked at their
  // own rate.
  const Case cases[] = {
      {400, 10209, false, false}, {400, 10225, false, false}, {400, 10203, true, true},
      {395, 10226, true, false},  {395, 10225, false, false}, {199, 10208, false, false},
      {200, 10208, true, false},  {100, 10200, true, true},   {100, 10239, true, false},
  };
  for (const Case& c : cases) {
    // The rate is set on the editor directly, so that the status is judged from exactly this rate
    // and not from what a command made of it.
    edit->eq_set_view_rate(c.rate);
    const State s = Status(c.command);
    EXPECT_EQ(s.enabled, c.enabled) << c.rate << " " << c.command;
    EXPECT_EQ(s.marked, c.marked) << c.rate << " " << c.command;
  }
}

TEST_F(DocumentWindow, AnEmptyEquationCannotBeSelected) {
  Show(Box());
  // 16 is the framework's Select All command. A root box without children disables it, and a
  // single character is enough to enable it.
  EXPECT_FALSE(Status(16).enabled);
  Show(With(Box(), {Char('x')}));
  EXPECT_TRUE(Status(16).enabled);
}

TEST_F(DocumentWindow, SizeStatusMarksTheItemOfTheSizeOrShowsTheOtherSize) {
  struct Case {
    const char* what;
    float points;
    bool uniform;
    SInt32 toolbarSize;
    bool twelveMarked;
    bool otherMarked;
    const char* otherText;
  };
  // Command 10513 is the 12 pt item and 10520 the one for other sizes. With mixed sizes the 12 in
  // fontSize must not check the 12 pt item, even though the text still quotes it. 12.00004 is
  // close enough to count as 12, and 10.5 has no item, so it goes to the other-size item with its
  // text.
  const Case cases[] = {
      {"mixed sizes", 12, false, 11, false, true, "12 pt"},
      {"12 pt", 12, true, 4, true, false, ""},
      {"12.00004 pt", 12.00004f, true, 4, true, false, ""},
      {"10.5 pt, no item", 10.5f, true, 12, false, true, "10.5 pt"},
  };
  LMenu* sizes = LMenuBar::GetCurrentMenuBar()->FetchMenu(134);
  ASSERT_NE(sizes, nullptr);
  for (const Case& c : cases) {
    // Emptied for each case, so that an expected empty otherSize cannot be confused with text left
    // by the case before.
    toolbar = {};
    edit->m_Style.fontSize = c.points;
    // For mixed sizes just the size bit is taken out, leaving the other attributes uniform at the
    // caret.
    edit->m_Style.uniformMask = c.uniform ? EqCurrentStyle::kUniformAtCaret : EqCurrentStyle::kUniformAtCaret & ~EqCurrentStyle::kUniformFontSize;
    LMenuBar::GetCurrentMenuBar()->UpdateMenus(frame, {});
    EXPECT_EQ(sizes->GetItem(sizes->IndexFromCommand(10513)).mark == kCheckMark, c.twelveMarked) << c.what;
    EXPECT_EQ(sizes->GetItem(sizes->IndexFromCommand(10520)).mark == kCheckMark, c.otherMarked) << c.what;
    EXPECT_TRUE(sizes->GetItem(sizes->IndexFromCommand(10513)).enabled) << c.what;
    EXPECT_EQ(toolbar.size, c.toolbarSize) << c.what;
    EXPECT_EQ(toolbar.otherSize, c.otherText) << c.what;
    EXPECT_FALSE(toolbar.pushing) << c.what << ": the toolbar is left taking commands";
  }
}

TEST_F(DocumentWindow, FaceAndStyleStatusPushTheToolbarsStyle) {
  struct Case {
    UInt32 uniform;
    SInt16 face;
    EQSTYLE style;
    CommandT command;
    bool marked;
    SInt32 toolbarStyle;
  };
  const UInt32 all = EqCurrentStyle::kUniformAtCaret;
  // A face wins over the style on the toolbar: face 1 shows item 11 and face 3 item 13, whatever
  // the style. With face 0 the style's item is shown, so style 2 gives 3 and style 0 gives 1.
  // Where the attribute asked about is mixed, its command is not checked.
  const Case cases[] = {
      {all, 1, EQSTYLE(2), 402, true, 11},
      {all, 3, EQSTYLE(2), 10411, true, 13},
      {all & ~EqCurrentStyle::kUniformFace, 1, EQSTYLE(2), 402, false, 9},
      {all, 0, EQSTYLE(2), 10402, true, 3},
      {all, 0, EQSTYLE(10), 10408, true, 9},
      {all, 0, EQSTYLE(0), 10400, true, 1},
      {all & ~EqCurrentStyle::kUniformStyle, 0, EQSTYLE(2), 10402, false, 0},
      // Plain under a style the pop-up names leaves the style shown (0: no
      // push); under Operator (no item) or mixed styles it shows "Plain".
      {all, 0, EQSTYLE(2), 401, true, 0},
      {all, 0, EQSTYLE(0), 401, true, 0},
      {all, 0, EQSTYLE(10), 401, true, 10},
      {all & ~EqCurrentStyle::kUniformStyle, 0, EQSTYLE(2), 401, true, 10},
  };
  for (const Case& c : cases) {
    // After this a toolbar style of 0 means that the status call pushed nothing.
    toolbar = {};
    edit->m_Style.uniformMask = c.uniform;
    edit->m_Style.face = c.face;
    edit->m_Style.style = c.style;
    const State s = Status(c.command);
    EXPECT_EQ(s.marked, c.marked) << c.command;
    EXPECT_EQ(toolbar.style, c.toolbarStyle) << c.command;
  }
  edit->m_Style.uniformMask = all;
  edit->m_Style.style = EQSTYLE(2);
  // Called for its side effect on the caption. The caption follows the style at the caret, 2, and
  // not the command asked about, which belongs to style 0. The face is still 0 from the last case.
  Status(10400);
  EXPECT_EQ(dynamic_cast<LStaticText*>(frame->FindPaneByID(FourCC("LCAP")))->GetText(), "Variable");
  // The whole menu sweep over a plain variable: the pop-up says "Variable".
  edit->m_Style.face = 0;
  // The sweep asks for the status of many commands, and several of them may push a style. What
  // counts is the value standing at the end: 3 for style 2, and 1 for style 0.
  toolbar = {};
  LMenuBar::GetCurrentMenuBar()->UpdateMenus(frame, {});
  EXPECT_EQ(toolbar.style, 3);
  edit->m_Style.style = EQSTYLE(0);
  toolbar = {};
  LMenuBar::GetCurrentMenuBar()->UpdateMenus(frame, {});
  EXPECT_EQ(toolbar.style, 1);
}

// A click that moves the caret into another style shows that style on the
// toolbar at once, as a key does: the click comes through the event queue.
TEST_F(DocumentWindow, AClickShowsTheCaretsStyleOnTheToolbar) {
  edit->eq_set_view_rate(100);
  CEq* function = Char('f', EQSTYLE_FUNCTION);
  CEq* variable = Char('x', EQSTYLE_VARIABLE);
  CEq* number = Char('2', EQSTYLE_NUMBER);
  Show(With(Box(), {function, variable, number}));
  // Works out the global point just inside the letter's right edge, which puts the caret after it.
  // Equation coordinates become port coordinates by adding the pane's origin and taking off the
  // scroll: with bounds.right 40, pane.left 10 and a scroll of 5, h is 40 - 1 + 10 - 5 = 44. The
  // scroll is read anew for each click, because a click may change it.
  const auto click_after = [&](CEq* letter) {
    HRect bounds, box;
    edit->eq_get_rect(letter, bounds, box);
    const HPoint scroll = view->Drawer().eq_get_scroll_origin();
    Rect pane;
    view->CalcPortFrameRect(pane);
    Point where{SInt16((bounds.top + bounds.bottom) / 2 + pane.top - scroll.v),
                SInt16(bounds.right - 1 + pane.left - scroll.h)};
    view->PortToGlobalPoint(where);
    for (EventKind what : {mouseDown, mouseUp}) {
      EventRecord e;
      e.what = what;
      e.when = TickCount();
      e.where = where;
      QueueEventRecord(e);
      shell->ProcessNextEvent();
    }
  };
  std::set<SInt32> shown;
  // The function letter comes twice, so the way back to a style already shown is tried too. The
  // set drops the repeat, which is why three values are expected from four clicks.
  for (CEq* letter : {function, variable, number, function}) {
    toolbar = {};
    click_after(letter);
    ASSERT_EQ(edit->m_Caret.node, letter) << "the click puts the caret after " << char(letter->m_value);
    // Saved before the menu sweep below, which pushes to the same toolbar field and would
    // overwrite it.
    const SInt32 afterClick = toolbar.style;
    Caret(letter->m_parent, letter);  // the style at the caret worked out afresh
    LMenuBar::GetCurrentMenuBar()->UpdateMenus(frame, {});
    EXPECT_EQ(afterClick, toolbar.style) << "after " << char(letter->m_value);
    shown.insert(afterClick);
  }
  EXPECT_EQ(shown.size(), 3u) << "each style has an item of its own";
}

TEST_F(DocumentWindow, FenceHeightItemsFollowTheStep) {
  struct Case {
    SInt16 step;
    CommandT command;
    bool enabled;
    const char* text;  // null: not checked
  };
  const Case cases[] = {
      // The steps reach 10 either way: at 9 one more is allowed.
      {10, 10654, false, "Fence Taller"}, {9, 10654, true, nullptr},
      {0, 10653, false, "Reset Fence Height"}, {2, 10653, true, "Reset Fence Height [+2]"},
      {-9, 10655, true, nullptr}, {-10, 10655, false, nullptr},
  };
  CEq* fence = eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN);
  ASSERT_NE(fence, nullptr);
  Show(With(Box(), {fence}));
  CEq* inside = nullptr;
  // The fence's children include its glyphs as well as its content, so the content box is found by
  // type. If there were several boxes the last would be taken.
  for (CEq* c = fence->m_child; c; c = c->m_next)
    if (c->m_type == EQTYPE_BOX) inside = c;
  ASSERT_NE(inside, nullptr);
  Caret(inside, nullptr);
  for (const Case& c : cases) {
    fence->SetTemplateOption(c.step);
    const State s = Status(c.command);
    EXPECT_EQ(s.enabled, c.enabled) << c.step << " " << c.command;
    if (c.text) {
      EXPECT_EQ(s.name, c.text) << c.step << " " << c.command;
    }
  }
  // The commands step the fence the items name.
  fence->SetTemplateOption(2);
  // The steps build on one another from 2: taller gives 3, shorter gives 2 again, and the reset
  // gives 0.
  for (const auto& [command, step] : {std::pair{10654, 3}, std::pair{10655, 2}, std::pair{10653, 0}}) {
    EXPECT_TRUE(frame->ProcessCommand(command)) << command;
    EXPECT_EQ(fence->GetTemplateOption(), step) << command;
  }
}

TEST_F(DocumentWindow, RememberedOptionsTurnOffOnlyWhenTheirMenuOpens) {
  // The same sweep runs after events and when a menu opens, told apart by its reason. The order of
  // the checks matters: the opening of menu 131 clears the flag, so the sweeps that must leave it
  // alone come first.
  CEqPref::sRembemberShowOptions = 1;
  LMenuBar::GetCurrentMenuBar()->UpdateMenus(frame, {});
  EXPECT_EQ(CEqPref::sRembemberShowOptions, 1) << "the sweep after an event";
  LMenuBar::GetCurrentMenuBar()->UpdateMenus(frame, {SMenuSweepReason::kMenuOpening, 130});
  EXPECT_EQ(CEqPref::sRembemberShowOptions, 1) << "another menu";
  LMenuBar::GetCurrentMenuBar()->UpdateMenus(frame, {SMenuSweepReason::kMenuOpening, 131});
  EXPECT_EQ(CEqPref::sRembemberShowOptions, 0);
}

// ---- Commands ---------------------------------------------------------------------------------

TEST_F(DocumentWindow, ViewRateCommandsSetThePopUp) {
  struct Step {
    CommandT command;
    SInt16 rate;
    SInt32 value;
  };
  frame->ProcessCommand(10200);
  // Each step starts from the rate the last one left, beginning at 100: up 1 to 101, back to 100,
  // on to 400, no further than 400, then down 10 to 390. The pop-up has items for 100 (item 1) and
  // 400 (item 5); rates without one, such as 101 and 390, use item 6.
  const Step steps[] = {{10226, 101, 6}, {10236, 100, 1}, {10203, 400, 5}, {10209, 400, 5}, {10235, 390, 6}};
  for (const Step& s : steps) {
    frame->ProcessCommand(s.command);
    EXPECT_EQ(edit->m_view_rate, s.rate) << s.command;
    EXPECT_EQ(PopupValue(), s.value) << s.command;
  }
  // From 390 this takes 100 off, and item 6 must be rewritten with the new rate as its text.
  frame->ProcessCommand(10208);
  EXPECT_EQ(PopupItem(6), "290%");
}

TEST_F(DocumentWindow, SizeItemsReadAsInTheCLocale) {
  // Held for the whole test. Under a decimal comma, the C library's locale-dependent functions
  // would stop reading "12.5" after the 12 and would write "10,5".
  eqtest::DecimalCommaLocale comma;
  struct Case {
    const char* text;
    std::optional<float> size;
  };
  // The part after "p" counts points, twelve to a pica: "1p6" is 1 + 6/12 = 1.5 and "0p10" is
  // 10/12. Text without a number gives no value, which is different from a size of zero.
  const Case items[] = {{"1p6", 1.5f}, {"12.5pt", 12.5f}, {"12", 12.0f}, {"0p10", 10.0f / 12}, {"Other", {}}};
  for (const Case& c : items) EXPECT_EQ(sizetext::item_size(c.text), c.size) << c.text;
  EXPECT_EQ(sizetext::item_step("+1 pt"), 1.0f);
  EXPECT_EQ(sizetext::item_step("-0.1"), -0.1f);
  EXPECT_EQ(sizetext::other_size(10.5f, HUnit::kPoint), "10.5 pt");
  EXPECT_EQ(sizetext::other_size(12, HUnit::kPoint), "12 pt");
  EXPECT_EQ(sizetext::other_size(1.5f, HUnit::kPica), "1p6");
  // At most two decimals are written and trailing zeros are dropped: 3.14159 becomes "3.14", while
  // 12 above stays "12". A size of zero gives a single space and not an empty text.
  EXPECT_EQ(sizetext::other_size(3.14159f, HUnit::kMillimetre), "3.14 mm");
  EXPECT_EQ(sizetext::other_size(0, HUnit::kPoint), " ");
}

TEST_F(DocumentWindow, AStepWithoutASizeChangesNothing) {
  Show(With(Box(), {Char('x')}));
  const std::string before = SavedText(*document);
  // With no selection there is no size to step from. The command is run directly, although its
  // status is disabled, to show that the handler itself leaves the equation as it was.
  frame->ProcessCommand(10525);
  EXPECT_EQ(SavedText(*document), before);
  EXPECT_FALSE(Status(10525).enabled);
}

TEST_F(DocumentWindow, ConvertTypedTexSelectsFromItsStart) {
  struct Case {
    const char* typed;
    int firstSelected;  // index of the first node selected, -1: nothing selected
  };
  // "x^2" is TeX from its first character. In "a\alpha" the selection starts at the backslash,
  // index 1, and leaves the "a" out. "ab" holds nothing to convert, so the command is disabled and
  // selects nothing.
  const Case cases[] = {{"x^2", 0}, {"a\\alpha", 1}, {"ab", -1}};
  // Without the LaTeX reader the conversion stops after selecting: the
  // selection it made stays to be seen.
  const auto reader = eq_editor_services().read_latex;
  eq_editor_services().read_latex = nullptr;
  for (const Case& c : cases) {
    CEq* root = Box();
    Text(root, c.typed);
    Show(root);
    CEq* last = root->m_child;
    while (last->m_next) last = last->m_next;
    Caret(root, last);
    EXPECT_EQ(Status(10124).enabled, c.firstSelected >= 0) << c.typed;
    frame->ProcessCommand(10124);
    if (c.firstSelected < 0) {
      EXPECT_EQ(edit->m_Selection.active, 0) << c.typed;
      continue;
    }
    ASSERT_NE(edit->m_Selection.active, 0) << c.typed;
    // A selection's start names the node before the first one selected, and null stands for the
    // start of the box. For "a\alpha" that is the "a", Child(root, 0).
    EXPECT_EQ(edit->m_Selection.start.node, c.firstSelected == 0 ? nullptr : Child(root, c.firstSelected - 1)) << c.typed;
    EXPECT_EQ(edit->m_Selection.end.node, last) << c.typed;
  }
  // The services are shared by the whole process, so the reader has to be put back for the tests
  // that follow.
  eq_editor_services().read_latex = reader;
}

TEST_F(DocumentWindow, NextFenceAlignmentCycles) {
  struct Case {
    EQVARIABLE glyph;
    SInt32 stored;
    EQALIGN_FENCE next;
  };
  // The same stored value leads to different successors depending on the glyph: from 7 a line goes
  // to 3 and a parenthesis to 0. For a parenthesis 5 wraps round to 0, and 0 moves on to 1.
  const Case cases[] = {{EQVARIABLE_LINE, 7, 3}, {EQVARIABLE_LPAREN, 7, 0}, {EQVARIABLE_LINE, 2, 3},
                        {EQVARIABLE_LPAREN, 5, 0}, {EQVARIABLE_LPAREN, 0, 1}};
  for (const Case& c : cases) {
    CEq* fence = eq_make_left_right(c.glyph, c.glyph);
    fence->SetTemplateAlign(c.stored);
    EXPECT_EQ(wndquery::next_fence_alignment(fence), c.next) << c.glyph << " " << c.stored;
    // This fence never becomes part of a document, so nothing else would free it.
    eq_delete_all(fence);
  }
}

TEST_F(DocumentWindow, CloseAllClosesTheOthersLastFirstThenThisOne) {
  // A modified document asks before it closes, and these questions are what reveals the order of
  // closing.
  document->SetModified(true);
  std::vector<CEqDocument*> others;
  for (int i = 0; i < 2; ++i) {
    others.push_back(New());
    others.back()->SetModified(true);
  }
  // Read before the command, because the documents are gone after it. The expected order is the
  // newest document first and the one that received the command last.
  const std::vector<std::string> titles = {Title(*others[1]), Title(*others[0]), Title(*document)};
  ResetAlerts();
  // One scripted answer for each of the three questions. "Don't Save" lets the closing go on
  // without a Save As dialog.
  for (int i = 0; i < 3; ++i) ScriptAlertItem(kSaveChangesDontSave);
  frame->ProcessCommand(32110);
  std::vector<std::string> asked;
  for (const ShownAlert& a : AlertsShown()) asked.push_back(a.params[0]);
  EXPECT_EQ(asked, titles);
  EXPECT_TRUE(DocumentWindows::List().empty());
}

TEST_F(DocumentWindow, LargeSymbolsTurnBoldAndBack) {
  CEq* fence = eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN);
  Show(With(Box(), {fence}));
  CEq* inside = nullptr;
  for (CEq* c = fence->m_child; c; c = c->m_next)
    if (c->m_type == EQTYPE_BOX) inside = c;
  Caret(inside, nullptr);
  EXPECT_TRUE(Status(10413).marked);
  frame->ProcessCommand(10414);
  EXPECT_TRUE(Status(10414).marked);
  EXPECT_FALSE(Status(10413).marked);
  // Both fence glyphs must carry the full set of face bits. The content box is skipped, since it
  // is not a symbol.
  for (CEq* c = fence->m_child; c; c = c->m_next)
    if (c->m_type == EQTYPE_VARIABLE) {
      EXPECT_EQ(c->m_flags & EQFLAG_FACE, UInt32(EQFLAG_FACE));
    }
  frame->ProcessCommand(10413);
  EXPECT_TRUE(Status(10413).marked);
}

TEST_F(DocumentWindow, AttributeCommandsChangeTheSelection) {
  struct Case {
    const char* what;
    UInt8 unit;
    std::vector<CommandT> commands;
    SInt16 face;
    EQSTYLE style;
    EQSIZE size;
    float points;
  };
  const UInt8 pt = HUnit::kPoint, q = HUnit::kQ, mm = HUnit::kMillimetre, in = HUnit::kInch, pc = HUnit::kPica;
  const EQSTYLE math = EQSTYLE_MATH;
  // A size command names an item of the size menu, and the unit decides what that item says: 10513
  // is 12 pt in the point menu but 16q in the q menu. Expected sizes are in points. 1p6 is 1.5
  // picas of 12 points, 18; 16q is 4 mm, and 4 * 72 / 25.4 is about 11.34; half an inch is 36. The
  // steps +1 and -0.1 stay in points in the pica, millimetre and inch menus.
  const Case cases[] = {
      {"bold", pt, {402}, 1, math, EQSIZE_FULL, 12},
      {"bold twice: the second sees the bold face and toggles it off", pt, {402, 402}, 0, math, EQSIZE_FULL, 12},
      {"italic, then bold italic toggles both on", pt, {403, 10411}, 3, math, EQSIZE_FULL, 12},
      {"bold italic, then plain", pt, {10411, 401}, 0, math, EQSIZE_FULL, 12},
      {"variable style", pt, {10402}, 0, EQSTYLE(2), EQSIZE_FULL, 12},
      {"operator style", pt, {10408}, 0, EQSTYLE(10), EQSIZE_FULL, 12},
      {"blackboard bold", pt, {10451}, 0, EQSTYLE(33), EQSIZE_FULL, 12},
      {"subscript size", pt, {10501}, 0, math, EQSIZE(1), 6},
      {"the 36pt item", pt, {10519}, 0, math, EQSIZE_FULL, 36},
      {"1p6 in the pica menu", pc, {10514}, 0, math, EQSIZE_FULL, 18},
      {"+1 pt", pt, {10523}, 0, math, EQSIZE_FULL, 13},
      {"-0.1 pt twice", pt, {10526, 10526}, 0, math, EQSIZE_FULL, 11.8f},
      {"+1 in the pica menu is a point", pc, {10523}, 0, math, EQSIZE_FULL, 13},
      {"16q in the q menu", q, {10513}, 0, math, EQSIZE_FULL, 4 * 72 / 25.4f},
      {"12mm in the mm menu", mm, {10519}, 0, math, EQSIZE_FULL, 12 * 72 / 25.4f},
      {"+1 in the mm menu is a point", mm, {10523}, 0, math, EQSIZE_FULL, 13},
      {"0.5in in the inch menu", in, {10519}, 0, math, EQSIZE_FULL, 36},
      {"-0.1 in the inch menu is a tenth of a point", in, {10526}, 0, math, EQSIZE_FULL, 11.9f},
  };
  for (const Case& c : cases) {
    // A new equation for each case, so that no face, style or size carries over from the one
    // before.
    Show(With(Box(), {Char('x')}));
    edit->m_SizeUnit = c.unit;
    frame->SetCurrentSizeMenu(edit);
    frame->ProcessCommand(cmd_SelectAll);
    for (CommandT command : c.commands) EXPECT_TRUE(frame->ProcessCommand(command)) << c.what;
    CEq* x = edit->m_root->m_child;  // the commands may replace the node
    EXPECT_EQ(edit->eq_get_font_face(x), c.face) << c.what;
    EXPECT_EQ(x->m_style, c.style) << c.what;
    EXPECT_EQ(x->m_size, c.size) << c.what;
    // Compared with a tolerance, because sizes converted from millimetres or q are not exact in a
    // float.
    EXPECT_NEAR(edit->eq_get_font_size(x), c.points, 1e-4) << c.what;
  }
  // The toolbar's size field sends the size in points.
  Show(With(Box(), {Char('x')}));
  frame->ProcessCommand(cmd_SelectAll);
  float typed = 10.5f;
  // The command's parameter points to a float that holds the size, so the variable has to outlive
  // the call.
  frame->ProcessCommand(10522, &typed);
  EXPECT_FLOAT_EQ(edit->eq_get_font_size(edit->m_root->m_child), 10.5f);
  frame->ProcessCommand(10212);
  EXPECT_FLOAT_EQ(edit->eq_get_font_size(edit->m_root->m_child), 12) << "undone";
}

// Format's alignment items: the horizontal ones in the lines of a multibox
// or a matrix column, checked by the alignment at the caret or common to
// the selection; the vertical ones in a matrix, checked by its alignment.
TEST_F(DocumentWindow, AlignmentItemsFollowTheCaretAndTheSelection) {
  const auto lines = [](EQALIGN_H h, std::initializer_list<CEq*> boxes) {
    CEq* multibox = With(Node(EQTYPE_MULTIBOX), boxes);
    multibox->SetAlign(h, EQALIGN_V_BASELINE);
    return multibox;
  };
  struct Case {
    const char* what;
    bool select;          // all of it, else the caret in the box of 'q'
    bool horizontal;      // 10600 to 10606 enabled
    SInt32 markedH;       // the one checked, -1 none
    bool vertical;        // 10610 to 10612 enabled
    CommandT markedV;     // the one checked, 0 none
    // A plain function pointer, which the capture-free lambdas below convert to. That is why the
    // lines helper is handed in as an argument. The tree is built when its case runs, so no unused
    // tree is left over.
    CEq* (*make)(decltype(lines)&);
  };
  const Case cases[] = {
      {"a plain line", false, false, -1, false, 0,
       [](decltype(lines)&) { return With(Box(), {Char('p'), Char('q')}); }},
      // Not a matrix: the vertical items are disabled, yet show the lines' alignment.
      {"a line of centred lines", false, true, EQALIGN_H_CENTER, false, 10611,
       [](decltype(lines)& l) { return l(EQALIGN_H_CENTER, {With(Box(), {Char('p')}), With(Box(), {Char('q')})}); }},
      {"a cell of a matrix aligned right and at the top", false, true, EQALIGN_H_RIGHT, true, 10610,
       [](decltype(lines)&) {
         // The matrix's first child holds its cells, and that child's own first child is the first
         // cell, where 'q' goes.
         CEq* matrix = eq_make_matrix(2, 1, EQALIGN_H_RIGHT, EQALIGN_V_TOP);
         Append(matrix->m_child->m_child, Char('q'));
         return With(Box(), {matrix});
       }},
      {"a cell of a matrix aligned at the bottom", false, true, EQALIGN_H_LEFT, true, 10612,
       [](decltype(lines)&) {
         CEq* matrix = eq_make_matrix(1, 2, EQALIGN_H_LEFT, EQALIGN_V_BOTTOM);
         Append(matrix->m_child->m_child, Char('q'));
         return With(Box(), {matrix});
       }},
      {"all of two lines alike", true, true, EQALIGN_H_RIGHT, false, 0,
       [](decltype(lines)& l) { return l(EQALIGN_H_RIGHT, {With(Box(), {Char('p')}), With(Box(), {Char('q')})}); }},
      {"all of lines holding lines aligned otherwise", true, true, -1, false, 0,
       [](decltype(lines)& l) {
         // The outer lines are aligned right and the lines inside the template are centred, so the
         // selection has no common alignment and no item may be checked, though the items stay
         // enabled.
         return l(EQALIGN_H_RIGHT, {With(Box(), {Char('p')}),
                                    With(Box(), {Template(EQTEMP_TEMP_BOX, {l(EQALIGN_H_CENTER, {With(Box(), {Char('q')}),
                                                                                                   Box()})})})});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.make(lines));
    if (c.select) {
      frame->ProcessCommand(cmd_SelectAll);
    } else {
      CEq* q = nullptr;
      // Searches depth first and stops at the first 'q'. It is a std::function because the lambda
      // calls itself.
      std::function<void(CEq*)> find = [&](CEq* n) {
        for (; n != nullptr && q == nullptr; n = n->m_next) {
          if (n->m_type == EQTYPE_CHAR && n->m_value == 'q') q = n;
          find(n->m_child);
        }
      };
      find(edit->m_root);
      ASSERT_NE(q, nullptr);
      Caret(q->m_parent, q);
    }
    for (CommandT command = 10600; command <= 10606; ++command) {
      const State s = Status(command);
      EXPECT_EQ(s.enabled, c.horizontal) << command;
      // The horizontal commands follow the order of the alignment values, so the command minus
      // 10600 is the alignment. A markedH of -1 equals none of them and therefore demands that all
      // seven are unchecked.
      EXPECT_EQ(s.marked, SInt32(command - 10600) == c.markedH) << command;
    }
    for (CommandT command = 10610; command <= 10612; ++command) {
      const State s = Status(command);
      EXPECT_EQ(s.enabled, c.vertical) << command;
      EXPECT_EQ(s.marked, command == c.markedV) << command;
    }
  }
}

// Align Top in a matrix: the item is enabled, choosing it moves the cells'
// contents and is one step of Undo; the check mark moves to it.
TEST_F(DocumentWindow, AlignTopInAMatrixChangesTheLayout) {
  CEq* matrix = eq_make_matrix(2, 1, EQALIGN_H_CENTER, EQALIGN_V_BASELINE);
  CEq* tall = eq_make_vertical_fraction(EQVARIABLE_LINE2);
  // The fraction's first child is its numerator and the next one its denominator. Filling both
  // makes this cell clearly taller than the one with x, so that top and baseline alignment give x
  // different places.
  Append(tall->m_child, Char('1'));
  Append(tall->m_child->m_next, Char('2'));
  Append(matrix->m_child->m_child, tall);
  CEq* x = Char('x');
  Append(matrix->m_child->m_next->m_child, x);
  Show(With(Box(), {matrix}));
  Caret(x->m_parent, x);
  EXPECT_TRUE(Status(10611).marked);
  const std::string before = SavedText(*document);
  const auto top_of_x = [&] {  // of its cell, which the layout moves
    HRect bounds, box;
    edit->eq_get_rect(x->m_parent, bounds, box);
    return bounds.top;
  };
  const SInt32 top = top_of_x();
  ASSERT_TRUE(Status(10610).enabled);
  EXPECT_TRUE(frame->ProcessCommand(10610));
  // Vertical coordinates grow downwards, so a smaller top means higher up.
  EXPECT_LT(top_of_x(), top) << "x moves up to the fraction's top";
  EXPECT_TRUE(Status(10610).marked);
  EXPECT_FALSE(Status(10611).marked);
  frame->ProcessCommand(10212);
  EXPECT_EQ(SavedText(*document), before);
  EXPECT_TRUE(Status(10611).marked);
}

TEST_F(DocumentWindow, SizeStepsKeepTheSizeInItsBounds) {
  struct Case {
    float points;
    bool selected;
    CommandT command;
    bool enabled;
  };
  // The steps are +1 (10523), +0.1 (10524), -1 (10525) and -0.1 (10526), and a step is disabled if
  // its result leaves the bounds. 127 + 1 = 128 is refused and 127.1 accepted; 127.9 + 0.1 is
  // refused as well. Downwards 4 - 1 = 3 is accepted and 3.5 - 1 = 2.5 refused. Without a
  // selection a step is disabled even at 12.
  const Case cases[] = {
      {12, true, 10523, true},      {12, false, 10523, false},  {127, true, 10523, false},
      {127, true, 10524, true},     {3.5f, true, 10525, false}, {3.5f, true, 10526, true},
      {127.9f, true, 10524, false}, {4, true, 10525, true},
  };
  for (const Case& c : cases) {
    CEq* x = Char('x');
    Show(With(Box(), {x}));
    edit->ESelect_All();
    edit->EFont_Size(c.points, false);
    if (!c.selected) Caret(edit->m_root, x);
    EXPECT_EQ(Status(c.command).enabled, c.enabled) << c.points << " " << c.command;
  }
  // Sizes that differ: judged by the first.
  CEq* x = Char('x');
  CEq* y = Char('y');
  Show(With(Box(), {x, y}));
  edit->ESelect_All();
  edit->EFont_Size(127.5f, false);
  edit->ed_place_caret(edit->m_root, x);
  edit->EFont_Size(0, false);
  edit->ESelect_All();
  edit->ed_set_current_style();
  // The first character has 127.5: adding 1 gives 128.5, past the bound, while adding 0.1 gives
  // 127.6, which fits.
  EXPECT_FALSE(Status(10523).enabled);
  EXPECT_TRUE(Status(10524).enabled);
}

TEST_F(DocumentWindow, FontMenuChoicesSetTheFamilyAndFace) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  // Menu items count from 1, so 0 can stand for "not found".
  const auto item_of = [](const LMenu& menu, const std::string& text) {
    for (SInt16 i = 1; i <= menu.CountItems(); ++i)
      if (menu.GetItem(i).text == text) return i;
    return SInt16(0);
  };
  CEq* x = Char('x');
  Show(With(Box(), {x}));
  edit->ESelect_All();
  const SInt16 greek = item_of(*bar->FetchMenu(132), "KVCenturyOldGreek");
  ASSERT_NE(greek, 0);
  // Font items have no command number of their own. A synthetic command carries the menu's ID and
  // the item's position instead.
  frame->ProcessCommand(LMenu::SyntheticCommand(132, greek));
  EXPECT_EQ(Str(edit->eq_get_font_name(x)), "KVCenturyOldGreek");
  EXPECT_EQ(edit->eq_get_font_face(x), 0);
  EXPECT_TRUE(Status(LMenu::SyntheticCommand(132, greek)).marked);
  EXPECT_EQ(toolbar.font, "KVCenturyOldGreek");

  // With the faces listed, a family's submenu item sets its face too.
  CEqPref::sFontMenuOption = 1;
  // The option takes effect when the font menu is rebuilt, so the family submenus are looked up
  // after this call and not before.
  shell->MakeDezodavovFontMenu();
  const LMenu* faces = nullptr;
  for (const auto& menu : bar->GetMenus())
    if (menu->GetMenuID() >= 25000 && menu->GetTitle() == "KVCenturyNew") faces = menu.get();
  ASSERT_NE(faces, nullptr);
  const SInt16 bold = item_of(*faces, "Bold");
  ASSERT_NE(bold, 0);
  frame->ProcessCommand(LMenu::SyntheticCommand(faces->GetMenuID(), bold));
  // Fetched from the tree again, because a command may replace the node that x pointed to.
  x = edit->m_root->m_child;
  EXPECT_EQ(Str(edit->eq_get_font_name(x)), "KVCenturyNew");
  EXPECT_EQ(edit->eq_get_font_face(x), 1);

  // A full name of a family's face marks the face in the family's submenu
  // and the family in the font menu; the faces of other families are left.
  const LMenu* fonts = bar->FetchMenu(132);
  const SInt16 family = item_of(*fonts, "KVCenturyNew");
  // Set on the current style directly, since the case needs a full face name in fontName together
  // with face 0.
  edit->m_Style.fontName = HString("KVCenturyNew Bold");
  edit->m_Style.face = 0;
  edit->m_Style.uniformMask = EqCurrentStyle::kUniformAtCaret;
  bar->UpdateMenus(frame, {});
  for (SInt16 i = 1; i <= faces->CountItems(); ++i) {
    EXPECT_EQ(faces->GetItem(i).mark == kCheckMark, i == bold) << faces->GetItem(i).text;
    EXPECT_TRUE(faces->GetItem(i).enabled) << faces->GetItem(i).text;
  }
  for (SInt16 i = 1; i <= fonts->CountItems(); ++i)
    EXPECT_EQ(fonts->GetItem(i).mark == kCheckMark, i == family) << fonts->GetItem(i).text;
  EXPECT_EQ(toolbar.font, "KVCenturyNew") << "the toolbar shows the family the menu checks";
  // A name no menu holds marks nothing.
  edit->m_Style.fontName = HString("Nowhere Bold");
  bar->UpdateMenus(frame, {});
  EXPECT_EQ(faces->GetItem(bold).mark, kNoMark);
  EXPECT_EQ(fonts->GetItem(family).mark, kNoMark);
  EXPECT_EQ(toolbar.font, "") << "the toolbar shows no font";
  CEqPref::sFontMenuOption = 0;
  // The menus are rebuilt again here, so the faces and fonts pointers taken above are not used
  // past this point.
  shell->MakeDezodavovFontMenu();
  // Without the faces listed, a variable's font (a face's full name) shows
  // its family too.
  edit->m_Style.fontName = HString("KVCenturyNew Italic");
  bar->UpdateMenus(frame, {});
  EXPECT_EQ(toolbar.font, "KVCenturyNew");
}

TEST_F(DocumentWindow, AddMacroTakesTheSelection) {
  // The macro table is static and shared by all editors, so it is emptied first to make the counts
  // below exact, and again at the end.
  CEqEdit::m_EqMacroHotKey.RemoveAll();
  Show(With(Box(), {Char('x')}));
  EXPECT_FALSE(Status(10100).enabled) << "nothing selected";
  // Run in spite of the disabled status: without a selection the handler must add nothing.
  frame->ProcessCommand(10100);
  EXPECT_EQ(CEqEdit::m_EqMacroHotKey.GetCount(), 0u);
  frame->ProcessCommand(cmd_SelectAll);
  EXPECT_TRUE(Status(10100).enabled);
  frame->ProcessCommand(10100);
  EXPECT_EQ(CEqEdit::m_EqMacroHotKey.GetCount(), 1u);
  CEqEdit::m_EqMacroHotKey.RemoveAll();
}

TEST_F(DocumentWindow, UprightCapitalVariablesSwitchTheDocumentAndThePreference) {
  // Bit 0x80 of the preference is what the command switches, so 0x07 becomes 0x87 and then 0x07
  // again, with the lower bits untouched. The document's flag starts at 0 to agree with the
  // cleared bit.
  CEqPref::sAutoApplyStyle = 0x07;
  edit->m_no_uc_variable = 0;
  EXPECT_TRUE(Status(10437).enabled);
  // Making the window may already have refreshed the toolbar, so the count starts afresh just
  // before the command.
  toolbar.updatedAll = 0;
  frame->ProcessCommand(10437);
  EXPECT_EQ(edit->m_no_uc_variable, 1);
  EXPECT_EQ(CEqPref::sAutoApplyStyle, 0x87);
  EXPECT_TRUE(Status(10437).marked);
  EXPECT_EQ(toolbar.updatedAll, 1);
  EXPECT_NE(edit->m_Status & CEqEdit::kStatusModified, 0);
  frame->ProcessCommand(10437);
  EXPECT_EQ(CEqPref::sAutoApplyStyle, 0x07);
  CEqPref::sAutoApplyStyle = 0x05;  // without automatic variables
  EXPECT_FALSE(Status(10437).enabled);
}

// The underline commands act on the box before the caret's (10641, 10643,
// 10644) or on the caret's own (10645, 10647, 10648); 10641 and 10645 toggle,
// to kind 4 in a multibox aligned by alignment 2, else kind 8. Each is one
// step of Undo.
TEST_F(DocumentWindow, BoxUnderlineCommandsUnderlineTheBoxBeforeOrTheCaretsOwn) {
  struct Case {
    CommandT command;
    SInt32 alignH;
    UInt32 firstBefore;
    UInt32 first, second;  // underline flags after the command
  };
  constexpr UInt32 k4 = EQFLAG_UNDERLINE4, k8 = EQFLAG_UNDERLINE8;
  // A toggling command takes away an underline that is there: 10641 on a box with kind 4 leaves
  // none. 10643 and 10644 set kinds 4 and 8 and replace the other kind. The commands from 10645 on
  // leave the first box alone and change the second, which holds the caret.
  for (const Case c : {Case{10641, 0, 0, k8, 0}, Case{10641, 2, 0, k4, 0}, Case{10641, 0, k4, 0, 0},
                       Case{10643, 0, k8, k4, 0}, Case{10644, 0, k4, k8, 0}, Case{10645, 0, 0, 0, k8},
                       Case{10647, 0, 0, 0, k4}, Case{10648, 0, 0, 0, k8}}) {
    SCOPED_TRACE(c.command);
    CEq* first = Box({Char('a')});
    CEq* second = Box({Char('b')});
    CEq* third = Box({Char('c')});
    CEq* lines = With(eqtest::Node(EQTYPE_MULTIBOX), {first, second, third});
    lines->SetAlign(c.alignH, 0);
    first->m_flags |= c.firstBefore;
    Show(lines);
    // The boxes are fetched from the editor's own tree after Show. The caret goes into the second
    // box, so "the box before" is the first one.
    first = edit->m_root->m_child;
    second = first->m_next;
    Caret(second, nullptr);
    const std::string before = SavedText(*document);
    EXPECT_TRUE(frame->ProcessCommand(c.command));
    EXPECT_EQ(wndquery::underline_of(first), c.first);
    EXPECT_EQ(wndquery::underline_of(second), c.second);
    // A single Undo has to bring back the very same saved text, which shows that the command was
    // recorded as one step.
    edit->m_ActionMgr.Undo();
    EXPECT_EQ(SavedText(*document), before);
  }
  // Outside a multibox, or without a box before, nothing changes.
  Show(With(Box(), {Char('x')}));
  const std::string before = SavedText(*document);
  for (CommandT command : {10641, 10643, 10644}) {
    EXPECT_FALSE(Status(command).enabled) << command;
    // The command still reports itself as handled, although it finds no box to underline.
    EXPECT_TRUE(frame->ProcessCommand(command)) << command;
  }
  EXPECT_EQ(SavedText(*document), before);
}

// The matrix commands reach the editor: a row or column before or after the
// caret's, or the caret's taken away; each one step of Undo.
TEST_F(DocumentWindow, MatrixCommandsChangeTheMatrixAroundTheCaret) {
  struct Case {
    CommandT command;
    SInt32 rows, columns;
  };
  // Starting from two by two: 10680 and 10681 add a row, 10682 and 10683 a column, 10684 takes a
  // row away and 10685 a column. The counts are compared, so adding before and adding after expect
  // the same numbers.
  for (const Case c : {Case{10680, 3, 2}, Case{10681, 3, 2}, Case{10682, 2, 3}, Case{10683, 2, 3},
                       Case{10684, 1, 2}, Case{10685, 2, 1}}) {
    CEq* matrix = eq_make_matrix(2, 2, EQALIGN_H(1), EQALIGN_V(0));
    ASSERT_NE(matrix, nullptr);
    Show(With(Box(), {matrix}));
    Caret(matrix->m_child->m_child, nullptr);
    const std::string before = SavedText(*document);
    EXPECT_TRUE(Status(c.command).enabled) << c.command;
    EXPECT_TRUE(frame->ProcessCommand(c.command)) << c.command;
    // The record is looked up from the root again, because the command may have put another matrix
    // node in place of the one made above.
    const CEqMatrixRecord& record = *edit->m_root->m_child->FindMatrixInfo();
    EXPECT_EQ(record.m_rows, c.rows) << c.command;
    EXPECT_EQ(record.m_columns, c.columns) << c.command;
    edit->m_ActionMgr.Undo();
    EXPECT_EQ(SavedText(*document), before) << c.command;
  }
}

TEST_F(DocumentWindow, AddMacroMakesOneOfTheSelectionNamedAfterTheWindow) {
  Show(With(Box(), {Char('x')}));
  CEqEdit::m_EqMacroHotKey.RemoveAll();
  EXPECT_FALSE(Status(10100).enabled) << "nothing selected";
  edit->ESelect_All();
  EXPECT_TRUE(Status(10100).enabled);
  EXPECT_TRUE(frame->ProcessCommand(10100));
  ASSERT_EQ(CEqEdit::m_EqMacroHotKey.GetCount(), 1u);
  const unsigned char* name = CEqEdit::m_EqMacroHotKey.m_names.Element(0)->text;
  // The macro's name is the window's title with "-1" added. It is stored as a Pascal string, with
  // its length in byte 0.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), Title(*document) + "-1");
  CEqEdit::m_EqMacroHotKey.RemoveAll();
}

// ---- Keys -------------------------------------------------------------------------------------

TEST_F(DocumentWindow, TypedKeysGoToTheCaret) {
  Show(With(Box(), {Char('a'), Char('b')}));
  Caret(edit->m_root, edit->m_root->m_child);  // between a and b
  // The key code is 0 for each of these, so the character alone decides what is typed.
  for (char c : std::string("x+1")) Press(Key(0, UInt8(c)));
  std::string typed;
  // A typed plus is stored as a symbol with a value of its own and not as ASCII, so it is turned
  // back into '+' for the comparison.
  for (CEq* n = edit->m_root->m_child; n; n = n->m_next)
    typed += n->m_subtype == EQCHAR_SYMBOL && n->m_value == kSymbolPlus ? '+' : char(n->m_value);
  EXPECT_EQ(typed, "ax+1b");
  // The children are now a, x, +, 1, b, and index 3 is the "1" typed last.
  EXPECT_EQ(edit->m_Caret.node, Child(edit->m_root, 3)) << "the caret follows the typing";
}

TEST_F(DocumentWindow, EveryKeyRedrawsAndSetsTheToolTipTick) {
  // A fixed clock makes the recorded tick predictable. The status flag is lowered as well, so that
  // finding it raised can be put down to the key.
  SetManualTickCount(1000);
  LCommander::SetUpdateCommandStatus(false);
  view->ProcessKeyPress(Key(0x35, 0x1B));  // Escape: nothing takes it
  EXPECT_EQ(frame->ToolTipTick(), 1000u);
  EXPECT_TRUE(LCommander::GetUpdateCommandStatus()) << "the menus are asked again";
  UseSystemTickCount();
}

// The first box below node, in the order the tree is read; null for none.
CEq* first_box_below(CEq* node) {
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) {
    // A child is tested before its descendants, and its subtree before its next sibling, which
    // gives reading order.
    if (child->m_type == EQTYPE_BOX) return child;
    if (CEq* box = first_box_below(child)) return box;
  }
  return nullptr;
}

// Where first boxes inside one another lead from node.
CEq* innermost_box(CEq* node) {
  // The search goes on from the box just found, so each round is one level deeper. In a box
  // holding a fraction whose numerator is a box of plain characters, the numerator is returned. If
  // there is no box below, node itself is.
  for (CEq* box = first_box_below(node); box != nullptr; box = first_box_below(box)) node = box;
  return node;
}

// Keys pressed into a document window as the user presses them: after each
// one the window shows what drawing the whole equation anew shows. Typing
// (a word that turns upright as it is completed), a new line, deletions,
// moves and a growing selection, at the start of a row (everything after
// the key moves) and deep in a nest of fractions.
TEST_F(DocumentWindow, EveryKeyLooksAsAFullRedraw) {
  CEqPref::sAutoApplyStyle = 0x9F;
  // Inside this test the name hides the fixture's Caret function, which is why the caret is placed
  // through the editor below.
  enum class Caret { kEndOfRow, kStartOfRow, kStartOfInnermostRow };
  const struct Fixture {
    const char* file;
    Caret caret;
    std::vector<EventRecord> keys;
  } fixtures[] = {
      {"equation-quadratic-formula.kvf", Caret::kEndOfRow,
       {Key(0, '+'), Key(0, 's'), Key(0, 'i'), Key(0, 'n'), Key(0, 'x'), Key(kVK_Return, '\r'), Key(0, '2'),
        Key(kVK_Delete, 0x08), Key(kVK_Delete, 0x08), Key(kVK_LeftArrow, 0x1C), Key(kVK_LeftArrow, 0x1C, shiftKey),
        Key(kVK_LeftArrow, 0x1C, shiftKey), Key(0, 'q'), Key(kVK_UpArrow, 0x1E), Key(0, 'w')}},
      {"equation-quadratic-formula.kvf", Caret::kStartOfRow,
       {Key(0, 'y'), Key(0, '='), Key(kVK_ForwardDelete, 0x7F), Key(kVK_Tab, '\t')}},
      {"stress-fractions-30-deep.kvf", Caret::kStartOfInnermostRow,
       {Key(0, 'a'), Key(0, '+'), Key(kVK_Delete, 0x08), Key(kVK_Return, '\r')}},
  };
  for (const Fixture& fixture : fixtures) {
    // These locals hide the fixture's document. Each round copies its fixture over the same
    // keys.kvf, and the document is closed at the end of the round before the next copy is made.
    CEqDocument* document = Open(CopyFixture(fixture.file, "keys.kvf"));
    CEqFrameWnd* window = document->GetFrameWnd();
    CEqView* pane = document->GetEqView();
    CEqEdit* equation = document->GetEditor();
    // Keys go to the current target, which SetUp had set to the view of the fixture's own
    // document.
    LCommander::SwitchTarget(pane);
    CEq* row = fixture.caret == Caret::kStartOfInnermostRow ? innermost_box(equation->m_root) : equation->m_root;
    // Null is the start of the row, which suits the two start cases as it stands. For the end of
    // the row the loop walks to the last child.
    CEq* after = nullptr;
    if (fixture.caret == Caret::kEndOfRow)
      for (after = row->m_child; after->m_next != nullptr;) after = after->m_next;
    pane->RunCommand([&](CEqEdit& e) {
      e.ed_place_caret(row, after);
      return UInt8(1);
    });
    for (size_t i = 0; i < fixture.keys.size(); ++i) {
      Press(fixture.keys[i]);
      // The caret is hidden first, so that neither of the two pictures contains it.
      equation->ed_hide_caret();
      // The picture left by the key's own drawing has to be taken before the full redraw below
      // paints over it.
      const std::vector<UInt32> typed = dztest::PortPixels(window->GetMacPort());
      // Clearing the drawn flag on the whole tree makes the next drawing paint each node and not
      // skip those marked as done.
      equation->eq_set_all_flag(equation->m_root, EQFLAG_DRAWN, 0);
      pane->Drawer().eq_draw_equation(pane->IsActive() ? 1 : 0);
      // Compared as a bool, so that a failure does not print two whole pictures of pixel values.
      EXPECT_TRUE(dztest::PortPixels(window->GetMacPort()) == typed) << fixture.file << ", key " << i;
    }
    // The file name carries the number of the caret case, which differs in each fixture, so the
    // pictures do not overwrite one another.
    EXPECT_TRUE(dztest::WritePortPng(window->GetMacPort(), dztest::TestOutputPath(
                                                               "app/keys-" + std::to_string(int(fixture.caret)) + ".png")));
    document->Close();
  }
}

TEST_F(DocumentWindow, PaletteKeysWalkTheButtons) {
  CEqPref::sMagicShortcutKeyON = 1;
  // The walk lasts as long as Control is held, so the key state is set in addition to the modifier
  // in each event.
  SetKeyDown(kVK_Control, true);
  // Three right arrows: the remembered button, then two steps.
  for (int i = 0; i < 3; ++i) Press(Key(kVK_RightArrow, 0x1D, controlKey));
  // The first press shows the remembered button at h = 20 and the next two move on by 34 each: 20
  // + 2 * 34 = 88.
  ASSERT_EQ(gPalettes.presses.size(), 3u);
  EXPECT_EQ(gPalettes.presses[0].h, 20);
  EXPECT_EQ(gPalettes.presses[2].h, 88);
  EXPECT_FALSE(frame->IsPanelKeyFresh());

  // Control-Shift-Tab at the first template button wraps to the symbol strip.
  SetKeyDown(kVK_Control, false);
  Press(Key(kVK_Tab, '\t', controlKey));  // ends the run: the next starts fresh
  SetKeyDown(kVK_Control, true);
  gPalettes = {};
  Press(Key(kVK_LeftArrow, 0x1C, controlKey));  // shows the remembered button
  while (frame->PanelKeyPoint().h > 20) Press(Key(kVK_LeftArrow, 0x1C, controlKey));
  Press(Key(kVK_Tab, '\t', controlKey | shiftKey));
  // The panel point runs across both strips, so the last of the 36 buttons is at 34 * 36 - 14 =
  // 1210. The strip gets a local point: the symbol strip begins after 18 buttons, and 1210 - 18 *
  // 34 = 598.
  EXPECT_EQ(frame->PanelKeyPoint().h, 1210);
  EXPECT_EQ(gPalettes.presses.back().h, 598);
  EXPECT_EQ(gPalettes.strips.back(),
            dynamic_cast<LMultiPanelView*>(frame->FindPaneByID(FourCC("EQPs")))->GetPanel(1));
  // Control-Tab at the last symbol button wraps to the first template button.
  Press(Key(kVK_Tab, '\t', controlKey));
  EXPECT_EQ(frame->PanelKeyPoint().h, 20);
  EXPECT_EQ(gPalettes.presses.back().h, 20);
}

TEST_F(DocumentWindow, KeysThatAreNotPaletteKeysGoOn) {
  struct Case {
    const char* what;
    UInt8 magic;
    EventRecord key;
    size_t presses;
    const char* userKeys;
  };
  // The presses column counts what reached the strips, and userKeys what reached the user toolbar.
  // A repeating key (autoKey) and an arrow with Command and Option reach neither. A Control-digit
  // needs the shortcut option: with 0 it presses nothing, with 1 it presses one button.
  const Case cases[] = {
      {"Control-Shift-A to the user toolbar", 1, Key(0x00, 'A', controlKey | shiftKey), 0, "A"},
      {"a held Control-arrow", 1, Key(kVK_RightArrow, 0x1D, controlKey, autoKey), 0, ""},
      {"Command-Option-arrow", 1, Key(kVK_RightArrow, 0x1D, cmdKey | optionKey), 0, ""},
      {"Control-digit without the option", 0, Key(0x12, '1', controlKey), 0, ""},
      {"Control-digit", 1, Key(0x12, '1', controlKey), 1, ""},
  };
  for (const Case& c : cases) {
    gPalettes = {};
    CEqPref::sMagicShortcutKeyON = c.magic;
    Press(c.key);
    EXPECT_EQ(gPalettes.presses.size(), c.presses) << c.what;
    EXPECT_EQ(gPalettes.userKeys, c.userKeys) << c.what;
  }
}

TEST_F(DocumentWindow, OptionArrowsAreNudgeCommandsFirst) {
  // No commander takes the nudge command, so the key goes on to the editor.
  Show(With(Box(), {Char('a'), Char('b')}));
  Caret(edit->m_root, edit->m_root->m_child);
  // Called directly, since its result is the point: false means the key was not used up and may go
  // on to the editor. The last call passes a key that is not an arrow.
  EXPECT_FALSE(frame->do_nudge_key(Key(kVK_RightArrow, 0x1D, optionKey)));
  EXPECT_FALSE(frame->do_nudge_key(Key(kVK_RightArrow, 0x1D, optionKey | cmdKey)));
  EXPECT_FALSE(frame->do_nudge_key(Key(0x00, 'a', optionKey)));
}

// ---- The information lines --------------------------------------------------------------------

TEST_F(DocumentWindow, InformationLinesDescribeTheNodeAtTheCaret) {
  CEq* x = Char('x');
  Show(With(Box(), {x}));
  // At a view rate of 200 the 12 pt character appears at 24 pt, which is what the third line has
  // to say. The layout is calculated again because the bounds in that line depend on the rate.
  edit->EView(200);
  edit->eq_calc_all(edit->m_root);
  Caret(edit->m_root, x);
  const std::vector<std::string> lines = Lines();
  // rfind with position 0 matches at the start of the line only. The measurements that follow
  // depend on the font and are not compared.
  EXPECT_EQ(lines[2].rfind("12 pt  (View size: 24 pt, Bound H x W: ", 0), 0u) << lines[2];
  EXPECT_NE(lines[3].find("ASCII: 120, Hexa: 0x78)"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[3], "'x'  (Character :  ASCII: 120, Hexa: 0x78)");
  EXPECT_EQ(lines[4], "Equation Box");
  EXPECT_NE(lines[1].find("Full Size ("), std::string::npos) << lines[1];
}

TEST_F(DocumentWindow, InformationContextNamesTheTemplate) {
  CEq* fence = eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN);
  CEq* fraction = eq_make_vertical_fraction(EQVARIABLE_LINE2);
  ASSERT_NE(fence, nullptr);
  ASSERT_NE(fraction, nullptr);
  Show(With(Box(), {fence, fraction}));
  const auto first_box = [](CEq* t) {
    for (CEq* c = t->m_child; c; c = c->m_next)
      if (c->m_type == EQTYPE_BOX) return c;
    return static_cast<CEq*>(nullptr);
  };
  CEq* inFence = first_box(fence);
  CEq* a = Char('a');
  eq_set_leaf(inFence, a);
  CEq* numerator = first_box(fraction);
  CEq* b = Char('b');
  eq_set_leaf(numerator, b);
  // The characters were put into the tree after Show had laid it out, so the arrays, the state
  // flags and the layout are brought up to date by hand before the caret goes to them.
  edit->eq_reset_all_array(edit->m_root);
  edit->eq_set_all_flag(edit->m_root, kEqStateNew, 1);
  edit->eq_calc_all(edit->m_root);
  fence->SetTemplateOption(2);
  Caret(inFence, a);
  EXPECT_EQ(Lines()[4], "Left Right Fence (Height Level: +2)");
  Caret(numerator, b);
  EXPECT_EQ(Lines()[4], "Vertical Fraction");
  // In the template's empty box, the hint names the key pressed here.
  CEq* denominator = numerator->m_next;
  while (denominator != nullptr && denominator->m_type != EQTYPE_BOX) denominator = denominator->m_next;
  // The empty denominator is the next box after the numerator; nodes of other kinds between them
  // are skipped. With a null node in an empty box, the third line gives a hint in place of a size.
  ASSERT_NE(denominator, nullptr);
  Caret(denominator, nullptr);
  EXPECT_EQ(Lines()[2], "(Alt-click on a Template symbol to select it)");
  EXPECT_EQ(Lines()[4], "Vertical Fraction");
}

TEST_F(DocumentWindow, InformationAtTheStartOfAnEmptyBox) {
  Show(Box());
  Caret(edit->m_root, nullptr);
  // With no node at the caret, the first four lines are empty and just the context line says
  // something.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", "", "", "Equation Box"}));
}

TEST_F(DocumentWindow, InformationLinesTakeTheBottomOfTheViewWhileShown) {
  const auto frame_of = [this](PaneIDT id) {
    Rect r{};
    frame->FindPaneByID(id)->CalcPortFrameRect(r);
    return r;
  };
  // Command 10234 is a toggle, so the lines start from a known off state for the first use to turn
  // them on.
  CEqPref::sShowCurrentCharInfo = 0;
  frame->ProcessCommand(10234);  // on
  ASSERT_TRUE(frame->FindPaneByID(FourCC("ins1"))->IsVisible());
  const Rect scroller = frame_of(FourCC("EQSR"));
  for (PaneIDT line : {FourCC("ins1"), FourCC("ins2"), FourCC("ins3"), FourCC("ins4"), FourCC("ins5")}) {
    EXPECT_GE(frame_of(line).top, scroller.bottom) << line << " under the view";
    EXPECT_GE(frame_of(line).right - frame_of(line).left, 400) << line << " as wide as the window";
  }
  frame->ProcessCommand(10234);  // off
  EXPECT_FALSE(frame->FindPaneByID(FourCC("ins1"))->IsVisible());
  // The lines take 70 from the bottom of the view while they are shown. Turning them on once more
  // must give the same bottom as the first time, so repeated toggling does not shift the view.
  EXPECT_EQ(frame_of(FourCC("EQSR")).bottom, scroller.bottom + 70) << "the view has its room back";
  frame->ProcessCommand(10234);
  EXPECT_EQ(frame_of(FourCC("EQSR")).bottom, scroller.bottom);
}

TEST_F(DocumentWindow, InformationNamesUnknownKindsAndStyles) {
  // No name exists for a variable of value 95 nor for style 20, so the lines have to fall back on
  // their general wording.
  CEq* stretchy = Node(EQTYPE_VARIABLE, 95);
  CEq* odd = Char('x', EQSTYLE(20));
  edit->SetContent(With(Box(), {stretchy, odd}), 0);
  Caret(edit->m_root, stretchy);
  EXPECT_EQ(Lines()[3], "Variable symbol or Direct drawing (Unknown name)");
  Caret(edit->m_root, odd);
  EXPECT_NE(Lines()[1].find("  /  Other Style (20) "), std::string::npos) << Lines()[1];
  // Cleared after the last use of Lines, which would turn the lines on again. For the same reason
  // the update is called directly and the pane read with Line.
  CEqPref::sShowCurrentCharInfo = 0;
  Caret(edit->m_root, nullptr);
  frame->updateCurrentCharacterInfo();
  EXPECT_NE(Line(2), "") << "the lines stay as they were while they are off";
}

// ---- The caret in view -----------------------------------------------------------------------

// Typing past the window's edge scrolls as little as keeps the caret, with
// the character before it, inside the window; so does the moving end of a
// selection, and Home brings the start back.
TEST_F(DocumentWindow, TheCaretAndTheSelectionsMovingEndStayInView) {
  using eqview::height_of;
  using eqview::width_of;
  // The target and the scroll are both in image coordinates, so the visible part runs from x to x
  // plus the window's width, and likewise downwards. A missing target counts as not in view.
  const auto inView = [&] {
    const std::optional<HRect> target = view->CaretTarget();
    const HRect& work = edit->m_rect1;
    const SInt32 x = view->Drawer().m_scroll_x, y = view->Drawer().m_scroll_y;
    return target && x <= target->left && target->right <= x + width_of(work) && y <= target->top &&
           target->bottom <= y + height_of(work);
  };
  for (int i = 0; i < 80; ++i) {
    // The check follows each single key, so a failure tells at which character the caret left the
    // window.
    Press(Key(0, UInt8('a' + i % 26)));
    ASSERT_TRUE(inView()) << "after " << i + 1 << " characters";
  }
  const SInt32 typedTo = view->Drawer().m_scroll_x;
  // The furthest useful scroll is the equation's width less one window width, and the scroll may
  // fall short of that by less than one window. With an equation 2000 wide and a window of 600, it
  // must exceed 800.
  EXPECT_GT(typedTo, width_of(edit->m_root->m_bounds) - 2 * width_of(edit->m_rect1))
      << "the end of the equation is in view";
  SPoint32 image;
  view->GetScrollPosition(image);
  EXPECT_EQ(image.h, typedTo) << "the framework's scroll position moved with it";

  // Shift-left moves the far end of the selection back towards the start, so the view has to
  // follow it to the left.
  for (int i = 0; i < 60; ++i) Press(Key(kVK_LeftArrow, 0x1C, shiftKey));
  ASSERT_NE(edit->m_Selection.active, 0);
  EXPECT_TRUE(inView()) << "the selection's end";
  EXPECT_LT(view->Drawer().m_scroll_x, typedTo);

  Press(Key(kVK_Home, 0x01));  // ends the selection at its start
  Press(Key(kVK_Home, 0x01));
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  EXPECT_EQ(view->Drawer().m_scroll_x, 0);
}

// Whatever grows the window or shrinks the equation, the scroll stays
// within the image: scrolled to the far corner of a large equation, the
// window enlarged and the equation zoomed out, the equation is still in view
// (no blank window past its end), and the framework's scroll position
// follows the drawer's.
TEST_F(DocumentWindow, TheScrollStaysWithinTheEquationAfterResizesAndZooms) {
  using eqview::height_of;
  using eqview::width_of;
  CEqDocument* tall = Open(CopyFixture("stress-matrix-32x32.kvf", "tall.kvf"));
  CEqFrameWnd* window = tall->GetFrameWnd();
  CEqView* pane = tall->GetEqView();
  CEqEdit* equation = tall->GetEditor();
  // The caret at the equation's end may stand its pen's width past the image.
  constexpr SInt32 kCaretPen = 3;
  // The scroll may go as far as the image exceeds the window and is 0 when the image fits.
  // Sideways the caret's pen is allowed on top: an image 1000 wide in a window of 400 may scroll
  // to 603. The framework's scroll position must agree with the drawer's at the same time.
  const auto withinImage = [&] {
    const HRect& root = equation->m_root->m_bounds;
    const HRect& work = equation->m_rect1;
    const SInt32 x = pane->Drawer().m_scroll_x, y = pane->Drawer().m_scroll_y;
    SPoint32 image;
    pane->GetScrollPosition(image);
    return x >= 0 && y >= 0 && x <= std::max<SInt32>(width_of(root) - width_of(work), 0) + kCaretPen &&
           y <= std::max<SInt32>(height_of(root) - height_of(work), 0) && image.h == x && image.v == y;
  };
  window->ProcessCommand(10203);  // 400 %
  // Far more than the image offers, so the scroll has to be held at the corner. The check that
  // follows makes sure there was something to scroll, since a scroll of 0 would pass withinImage
  // at once.
  pane->OffsetScroll(100000, 100000);
  ASSERT_GT(pane->Drawer().m_scroll_y, 0);
  ASSERT_TRUE(withinImage());

  Rect bounds;
  window->GetGlobalBounds(bounds);
  // Enlarging the window shortens the furthest scroll by the same amount, so the old position now
  // lies past the end and must be pulled back.
  bounds.right = SInt16(bounds.right + 300);
  bounds.bottom = SInt16(bounds.bottom + 200);
  window->DoSetBounds(bounds);
  EXPECT_TRUE(withinImage()) << "enlarged";
  // The view draws with (0, 0) at its frame's top-left and subtracts the
  // scroll itself: the framework working the origin out from the scrolled
  // image location would shift the drawing by the scroll once more.
  pane->AdaptToSuperImageMove(0, 0);
  // The port's origin is compared after focusing, because focusing is what sets it. It has to be
  // the negative of the frame's location, with no scroll in it.
  ASSERT_TRUE(pane->FocusDraw());
  SPoint32 frameAt;
  pane->GetFrameLocation(frameAt);
  EXPECT_EQ(pane->GetPortOrigin(), (Point{SInt16(-frameAt.v), SInt16(-frameAt.h)}));
  // The rate falls with each round, so the image shrinks below a scroll that was valid a moment
  // before.
  for (CommandT zoom : {10202, 10201, 10200}) {  // 300, 200, 100 %
    window->ProcessCommand(zoom);
    EXPECT_TRUE(withinImage()) << "zoomed out by " << zoom;
  }
  EXPECT_EQ(pane->Drawer().m_scroll_y, 0) << "at 100 % the whole height fits";
}

// Beside a matrix taller than the window the caret's line is taller than the
// window too: what was typed, down on the baseline, is what comes into view.
TEST_F(DocumentWindow, TypingBesideATallMatrixShowsWhatWasTyped) {
  CEqDocument* tall = Open(CopyFixture("stress-matrix-32x32.kvf", "tall.kvf"));
  CEqFrameWnd* window = tall->GetFrameWnd();
  CEqView* pane = tall->GetEqView();
  CEqEdit* equation = tall->GetEditor();
  LCommander::SwitchTarget(pane);
  window->ProcessCommand(10203);  // 400 %
  CEq* last = equation->m_root->m_child;
  while (last->m_next != nullptr) last = last->m_next;
  equation->ed_place_caret(equation->m_root, last);
  // Scrolled to the top left, so that the typed character at the equation's end is out of view and
  // the key itself has to bring it in.
  pane->OffsetScroll(-100000, -100000);  // the top left of the equation in view
  Press(Key(0, 'x'));
  CEq* typed = equation->m_Caret.node;
  ASSERT_NE(typed, nullptr);
  // A new node at the caret proves that the key was inserted, and that the check below is not made
  // on the old last node.
  ASSERT_NE(typed, last);
  HRect box, frameRect;
  equation->eq_get_frame_nudge(equation->m_Caret.box, box, frameRect);
  ASSERT_GT(eqview::height_of(frameRect), eqview::height_of(equation->m_rect1)) << "the line is taller than the window";
  // The character's bounds are relative to its box, so the top of the box is added to get image
  // coordinates that compare with the scroll.
  const SInt32 top = box.top + typed->m_bounds.top, bottom = box.top + typed->m_bounds.bottom;
  const SInt32 y = pane->Drawer().m_scroll_y;
  EXPECT_LE(y, top);
  EXPECT_LE(bottom, y + eqview::height_of(equation->m_rect1));
  EXPECT_TRUE(dztest::WritePortPng(window->GetMacPort(), dztest::TestOutputPath("app/typed_beside_tall_matrix.png")));
}

// The information lines stretch with the window and stay beside their
// captions; the band keeps to the window's bottom.
TEST_F(DocumentWindow, InformationLinesStayBesideTheirCaptionsAsTheWindowResizes) {
  struct Place {
    SPoint32 at;
    SDimension16 size;
  };
  const auto place = [&](PaneIDT id) {
    Place p;
    LPane* pane = frame->FindPaneByID(id);
    // The lambda returns a value, which rules out the ASSERT macros, so a missing pane is reported
    // here and then skipped by the test below.
    EXPECT_NE(pane, nullptr);
    if (pane) {
      pane->GetFrameLocation(p.at);
      pane->GetFrameSize(p.size);
    }
    return p;
  };
  std::vector<Place> before;
  // Stored from index 0, so line n is found at before[n - 1].
  for (int n = 1; n <= 5; ++n) before.push_back(place(FourCC("ins0") + n));
  const Place caption = place(FourCC("inf1"));
  Rect bounds;
  frame->GetGlobalBounds(bounds);
  bounds.right = SInt16(bounds.right + 200);
  bounds.bottom = SInt16(bounds.bottom + 50);
  frame->DoSetBounds(bounds);
  // The caption keeps its size and its distance from the left and moves down by the 50 the window
  // grew. The lines move down equally and take up the whole 200 of added width, while their left
  // edges stay beside the captions.
  EXPECT_EQ(place(FourCC("inf1")).at.h, caption.at.h);
  EXPECT_EQ(place(FourCC("inf1")).at.v, caption.at.v + 50);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const Place after = place(FourCC("ins0") + n);
    EXPECT_EQ(after.at.h, before[size_t(n - 1)].at.h) << "beside the caption";
    EXPECT_EQ(after.at.v, before[size_t(n - 1)].at.v + 50);
    EXPECT_EQ(after.size.width, before[size_t(n - 1)].size.width + 200);
  }
}

}  // namespace
