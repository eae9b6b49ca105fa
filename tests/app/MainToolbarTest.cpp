// The main toolbar against the real document window: the line spacing
// steps of its buttons (each an undoable change shown on button 1014), its
// pop-ups' commands, which a menu-status sweep never sends, the undo and
// redo buttons and counts, the clip window's button, and its place across
// a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/CEqFrameWnd.h"
#include "editor/core/CEqEdit.h"
#include "model/EqSpacingSlots.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/URegistrar.h"
#include "dialogs/CStyleSetManager.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/PaneDescriptions.h"
#include "tests/support/TestTrees.h"
#include "toolwindows/CMathClipWindow.h"
#include "toolwindows/LTopFloatToolbar.h"
#include "toolwindows/LineSpacingSteps.h"
#include "view/CEqView.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using eqtest::Box;
using eqtest::Char;
using eqtest::With;

// A front window that keeps the commands it is sent (a typed size: its float).
class RecordingWindow : public LWindow {
 public:
  explicit RecordingWindow(LCommander* super) : LWindow(dztest::WindowAt(100, 100, 200, 100), super) {}
  bool ObeyCommand(CommandT command, void* ioParam) override {
    commands.push_back(command);
    if (onCommand) onCommand();
    if (command == 10520 && ioParam != nullptr) typedSize = *static_cast<float*>(ioParam);
    if (command == 10115 && ioParam != nullptr) setName = std::string(PStrView(static_cast<ConstStringPtr>(ioParam)));
    return true;
  }
  std::vector<CommandT> commands;
  float typedSize = 0;
  std::string setName;
  std::function<void()> onCommand;  // while the command runs
};

// A listener that hears every broadcast of the pop-ups it is added to.
struct Ear : LListener {
  void ListenToMessage(MessageT message, void*) override { heard.push_back(message); }
  std::vector<MessageT> heard;
};

class MainToolbar : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell->ObeyCommand(12300, nullptr);
    toolbar = dynamic_cast<LTopFloatToolbar*>(::MainToolbar());
    ASSERT_NE(toolbar, nullptr);
    document = New();
    frame = document->GetFrameWnd();
    view = document->GetEqView();
    edit = document->GetEditor();
  }
  void TearDown() override {
    ReleaseAllKeys();
    AppTest::TearDown();
  }

  LControl* Control(PaneIDT id) const { return dynamic_cast<LControl*>(toolbar->FindPaneByID(id)); }
  LStdPopupMenu* Popup(PaneIDT id) const { return dynamic_cast<LStdPopupMenu*>(toolbar->FindPaneByID(id)); }
  std::string Title(PaneIDT id) const {
    Str255 title;
    Control(id)->GetDescriptor(title);
    return std::string(PStrView(title));
  }
  // A click on a button with modifier keys held.
  void Click(PaneIDT id, std::initializer_list<UInt8> keys = {}) {
    for (UInt8 key : keys) SetKeyDown(key, true);
    Control(id)->SimulateHotSpotClick(kControlButtonPart);
    ReleaseAllKeys();
  }
  // The popup's item chosen as a user chooses it.
  void Choose(PaneIDT id, SInt16 item) {
    LStdPopupMenu* popup = Popup(id);
    if (popup->GetValue() == item) {
      popup->StopBroadcasting();
      popup->SetValue(item == 1 ? 2 : 1);
      popup->StartBroadcasting();
    }
    popup->SetValue(item);
  }
  RecordingWindow& Recorder() {
    if (recorder == nullptr) recorder = new RecordingWindow(shell.get());
    recorder->Show();
    recorder->Select();
    return *recorder;
  }
  HUnit& Spacing() { return edit->m_spacing[size_t(Sp::kLineSpacing)]; }
  // Three lines of a multi-line box, the caret in line `at` (0 to 2).
  CEq* Lines(int at) {
    edit->SetContent(With(eqtest::Node(EQTYPE_MULTIBOX), {Box({Char('a')}), Box({Char('b')}), Box({Char('c')})}), 1);
    CEq* line = edit->m_root->m_child;
    for (int i = 0; i < at; ++i) line = line->m_next;
    edit->ed_place_caret(line, nullptr);
    return line;
  }

  LTopFloatToolbar* toolbar = nullptr;
  RecordingWindow* recorder = nullptr;
  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
  CEqView* view = nullptr;
  CEqEdit* edit = nullptr;
};

// The document's line spacing: a step of its unit (Control: the fine step)
// up to the unit's maximum, down to 0, never a beep; shown on button 1014;
// a change is one step of Undo.
TEST_F(MainToolbar, LineSpacingButtonsStepTheDocumentsSpacingInItsUnit) {
  struct Case {
    char unit;
    float start;
    PaneIDT button;
    bool control;
    float expected;
    const char* text;
  };
  constexpr PaneIDT kUp = LTopFloatToolbar::kSpacingUp, kDown = LTopFloatToolbar::kSpacingDown;
  const Case cases[] = {
      {HUnit::kPercent, 1000, kUp, false, 1000, "1000%"}, {HUnit::kPercent, 5, kDown, true, 4, "4%"},
      {HUnit::kPercent, 5, kDown, false, 0, "0%"},        {HUnit::kPoint, 12, kUp, true, 12.1f, "12.1pt"},
      {HUnit::kPica, 1, kUp, false, 1 + 1.0f / 12, "1.083pc"}, {9, 0.05f, kDown, false, 0, "0 "},
  };
  edit->ed_place_caret(edit->m_root, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Spacing() = HUnit(c.unit, c.start);
    const long beeps = BeepCount();
    const UInt32 undos = edit->m_ActionMgr.m_UndoCount;
    Click(c.button, c.control ? std::initializer_list<UInt8>{kVK_Control} : std::initializer_list<UInt8>{});
    EXPECT_FLOAT_EQ(Spacing().value(), c.expected);
    EXPECT_EQ(Spacing().unit(), c.unit);
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_EQ(Title(LTopFloatToolbar::kSpacingButton), c.text);
    if (c.expected == c.start) {
      EXPECT_EQ(edit->m_ActionMgr.m_UndoCount, undos) << "nothing changed, nothing to undo";
      continue;
    }
    Click(LTopFloatToolbar::kUndo);
    EXPECT_FLOAT_EQ(Spacing().value(), c.start);
  }
}

// Shift steps the space above the caret's line, Option the space below,
// in the line's own unit; a first line's space above and a last line's
// space below stop at 0 with a beep; outside a multi-line box both beep.
TEST_F(MainToolbar, ShiftAndOptionStepTheSpaceAroundTheCaretsLine) {
  struct Case {
    int line;
    UInt8 key;
    bool beep;
    SInt32 which;  // 1 above, 2 below
  };
  for (const Case c : {Case{2, kVK_Option, true, 2}, Case{0, kVK_Shift, true, 1}, Case{1, kVK_Option, false, 2},
                       Case{1, kVK_Shift, false, 1}}) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " which " << c.which);
    CEq* line = Lines(c.line);
    const HUnit before = line->GetLineSpacing(c.which);
    ASSERT_EQ(before.value(), 0);
    const long beeps = BeepCount();
    Click(LTopFloatToolbar::kSpacingDown, {c.key});
    line = edit->m_Caret.box;
    EXPECT_EQ(BeepCount(), beeps + (c.beep ? 1 : 0));
    // A line's space never set is in points.
    const float expected = c.beep ? 0 : -1;
    EXPECT_FLOAT_EQ(line->GetLineSpacing(c.which).value(), expected);
    if (c.beep) continue;
    // The marks: the sign of the space above, then of the space below.
    const std::string marks = c.which == 1 ? " -=" : " =-";
    const std::string title = Title(LTopFloatToolbar::kSpacingButton);
    EXPECT_EQ(title.substr(title.size() - 3), marks);
    Click(LTopFloatToolbar::kUndo);
    EXPECT_FLOAT_EQ(edit->m_Caret.box->GetLineSpacing(c.which).value(), 0);
  }
  edit->SetContent(Box({Char('x')}), 1);
  edit->ed_place_caret(edit->m_root, nullptr);
  const HUnit document = Spacing();
  const long beeps = BeepCount();
  Click(LTopFloatToolbar::kSpacingUp, {kVK_Shift});
  EXPECT_EQ(BeepCount(), beeps + 1) << "not a line of a multi-line box";
  EXPECT_EQ(Spacing(), document);
}

// Each pop-up's choice is a command to the front window.
TEST_F(MainToolbar, PopupChoicesSendTheirCommandsToTheFrontWindow) {
  struct Case {
    PaneIDT popup;
    SInt16 item;
    CommandT command;
  };
  constexpr PaneIDT kSize = LTopFloatToolbar::kSizePopup, kStyle = LTopFloatToolbar::kStylePopup,
                    kSets = LTopFloatToolbar::kStyleSetPopup;
  RecordingWindow& front = Recorder();
  for (const Case c : {Case{kSize, 3, 10512}, Case{kSize, 10, 10519}, Case{kStyle, 2, 10401}, Case{kStyle, 9, 0},
                       Case{kStyle, 13, 10411}, Case{kSets, 2, 10113}, Case{kSets, 3, 10114}, Case{kSets, 4, 10112}}) {
    SCOPED_TRACE(testing::Message() << c.popup << " item " << c.item);
    front.commands.clear();
    Choose(c.popup, c.item);
    EXPECT_EQ(front.commands, std::vector<CommandT>{c.command});
  }
  // Item 12 of the size pop-up: a size typed before, or the dialog's word.
  for (const auto& [text, size] : {std::pair{"13.5pt", 13.5f}, std::pair{"Other\xC9", -1.0f}}) {
    Str255 item;
    PStrSet(item, text, 255);
    toolbar->SetSizeMenuItemText(12, item);
    front.commands.clear();
    Choose(kSize, 12);
    EXPECT_EQ(front.commands, std::vector<CommandT>{10520});
    EXPECT_FLOAT_EQ(front.typedSize, size);
  }
  // Every font family can be chosen (the blank last item stands for several).
  LStdPopupMenu* font = Popup(LTopFloatToolbar::kFontPopup);
  ASSERT_GT(font->CountItems(), 1);
  for (SInt16 i = 1; i < font->CountItems(); ++i) EXPECT_TRUE(font->IsItemEnabled(i)) << font->GetItemText(i);
  EXPECT_FALSE(font->IsItemEnabled(font->CountItems()));
  // Set by the document window first: the echo of its own change is ignored.
  toolbar->SetCommandVariable(true);
  front.commands.clear();
  Choose(kStyle, 3);
  EXPECT_TRUE(front.commands.empty());
  Choose(kStyle, 4);
  EXPECT_EQ(front.commands, std::vector<CommandT>{10403});
}

// The style-set pop-up's dialog item is a command, not a set: the pop-up
// keeps naming the settings it showed while the dialog runs and after it;
// so does an item chosen with no document to take it.
TEST_F(MainToolbar, TheStyleSetPopupNeverStaysOnACommand) {
  LStdPopupMenu* sets = Popup(LTopFloatToolbar::kStyleSetPopup);
  toolbar->checkCurrentStyles();  // the document's settings
  const SInt32 shown = sets->GetValue();
  ASSERT_NE(shown, 4);
  RecordingWindow& front = Recorder();  // no document in front
  for (const SInt16 item : {4, 3}) {  // the dialog, the factory settings
    SCOPED_TRACE(item);
    SInt32 whileRunning = 0;
    front.onCommand = [&] { whileRunning = sets->GetValue(); };
    Choose(LTopFloatToolbar::kStyleSetPopup, item);
    EXPECT_EQ(front.commands.size(), 1u);
    front.commands.clear();
    if (item == 4) EXPECT_EQ(whileRunning, shown);
    EXPECT_EQ(sets->GetValue(), shown);
  }
}

TEST_F(MainToolbar, ConvertIndex2CommandIsZeroOutsideItsTable) {
  EXPECT_EQ(LTopFloatToolbar::ConvertIndex2Command(13, 1), 10520);
  EXPECT_EQ(LTopFloatToolbar::ConvertIndex2Command(11, 1), 0);
  EXPECT_EQ(LTopFloatToolbar::ConvertIndex2Command(10, 2), 401);
  for (const auto& [index, kind] : {std::pair{0, 1}, std::pair{14, 1}, std::pair{1, 3}, std::pair{-1, 2}})
    EXPECT_EQ(LTopFloatToolbar::ConvertIndex2Command(SInt16(index), SInt16(kind)), 0) << index << " " << kind;
}

// The document window brings the pop-ups up to date in a menu-status sweep:
// nothing it sets comes back as a command.
TEST_F(MainToolbar, AMenuSweepSendsNoCommand) {
  view->RunCommand([](CEqEdit& e) { return e.ESymbol(18, 3); });
  edit->ed_select_all();
  Ear ear;
  for (PaneIDT id : {LTopFloatToolbar::kFontPopup, LTopFloatToolbar::kSizePopup, LTopFloatToolbar::kStylePopup,
                     LTopFloatToolbar::kStyleSetPopup})
    Popup(id)->AddListener(&ear);
  const std::string before = SavedText(*document);
  const UInt32 undos = edit->m_ActionMgr.m_UndoCount;
  LMenuBar::GetCurrentMenuBar()->UpdateMenus(view, SMenuSweepReason{});
  EXPECT_TRUE(ear.heard.empty());
  EXPECT_EQ(SavedText(*document), before);
  EXPECT_EQ(edit->m_ActionMgr.m_UndoCount, undos);
}

// The counts follow the front document's undo stack; the buttons undo and
// redo; a document behind does not change them.
TEST_F(MainToolbar, UndoRedoButtonsAndTheirCounts) {
  const auto counts = [this] { return std::pair{Title(LTopFloatToolbar::kUndoCount), Title(LTopFloatToolbar::kRedoCount)}; };
  using Counts = std::pair<std::string, std::string>;
  view->RunCommand([](CEqEdit& e) { return e.ESymbol(18, 3); });
  EXPECT_EQ(counts(), (Counts{"1", "0"}));
  const std::string one = SavedText(*document);
  Click(LTopFloatToolbar::kUndo);
  EXPECT_EQ(counts(), (Counts{"0", "1"}));
  EXPECT_NE(SavedText(*document), one);
  Click(LTopFloatToolbar::kRedo);
  EXPECT_EQ(SavedText(*document), one);
  EXPECT_EQ(counts(), (Counts{"1", "0"}));

  CEqDocument* other = New();
  EXPECT_EQ(counts(), (Counts{"0", "0"})) << "the new front document's";
  view->RunCommand([](CEqEdit& e) { return e.ESymbol(18, 3); });  // the one behind
  EXPECT_EQ(counts(), (Counts{"0", "0"}));
  other->GetFrameWnd()->ProcessCommand(cmd_Close, nullptr);
}

// 1010 shows and hides the clip window and keeps its state; 1011 the user
// toolbar the application names.
TEST_F(MainToolbar, WindowButtonsToggleTheirWindows) {
  shell->ObeyCommand(12302, nullptr);
  CMathClipWindow* clip = shell->ClipWindow();
  ASSERT_NE(clip, nullptr);
  const bool shown = clip->IsVisible();
  Click(LTopFloatToolbar::kClipWindow);
  EXPECT_EQ(clip->IsVisible(), !shown);
  EXPECT_EQ(CEqPref::sFloatWinState[2], shown ? 0 : 1);
  Click(LTopFloatToolbar::kClipWindow);
  EXPECT_EQ(clip->IsVisible(), shown);
  // The user toolbar the application names (a stand-in until it is built).
  static LWindow* userToolbar = nullptr;
  userToolbar = &Recorder();
  main_toolbar_services().user_toolbar = [] { return userToolbar; };
  Click(LTopFloatToolbar::kUserToolbar);
  EXPECT_FALSE(userToolbar->IsVisible());
  EXPECT_EQ(CEqPref::sFloatWinState[1], 0);
  Click(LTopFloatToolbar::kUserToolbar);
  EXPECT_TRUE(userToolbar->IsVisible());
  EXPECT_EQ(CEqPref::sFloatWinState[1], 1);
  main_toolbar_services().user_toolbar = nullptr;
  EXPECT_FALSE(Control(LTopFloatToolbar::kSpareA)->IsEnabled());
  EXPECT_FALSE(Control(LTopFloatToolbar::kSpareB)->IsEnabled());
  // 2212 hides and shows the toolbar itself.
  const bool toolbarShown = toolbar->IsVisible();
  shell->ObeyCommand(2212, nullptr);
  EXPECT_EQ(toolbar->IsVisible(), !toolbarShown);
  EXPECT_EQ(CEqPref::sFloatWinState[0], toolbarShown ? 0 : 1);
}

// The first text of button 1014 is the default of new documents in its own
// unit; the size pop-up follows the document's size unit.
// A document a launch opens (a system event the loop takes after its pass)
// shows its caret's style, size and font before the user does anything; a
// menu item chosen (a command the loop runs before its pass) shows what it
// changed as soon as it ran.
TEST_F(MainToolbar, WhatALaunchOrAMenuItemChangedShowsAtOnce) {
  AppleEvent open;
  open.number = ae_OpenDoc;
  open.PutFiles(keyDirectObject, {FSSpec{WriteFile("x.tex", "$$x$$").string()}});
  shell->PostAppleEvent(open);
  shell->ProcessNextEvent();
  ASSERT_NE(shell->FrontDocument(), document) << "the file opened in a window of its own";
  const LStdPopupMenu* style = Popup(LTopFloatToolbar::kStylePopup);
  EXPECT_EQ(style->GetItemText(style->GetValue()), "Variable");
  const LStdPopupMenu* size = Popup(LTopFloatToolbar::kSizePopup);
  EXPECT_EQ(size->GetItemText(size->GetValue()), "12 pt");
  const LStdPopupMenu* font = Popup(LTopFloatToolbar::kFontPopup);
  EXPECT_EQ(font->GetItemText(font->GetValue()), "KVCenturyNew");

  shell->PostMenuChoice(cmd_SelectAll);
  shell->PostMenuChoice(10401);  // Style > Function
  shell->ProcessNextEvent();
  EXPECT_EQ(style->GetItemText(style->GetValue()), "Function");
}

TEST_F(MainToolbar, TheSpacingButtonAndSizePopupFollowTheDocument) {
  const HUnit saved = CEqn::m_DefaultEqDefineSpaceTbl[size_t(Sp::kLineSpacing)];
  CEqn::m_DefaultEqDefineSpaceTbl[size_t(Sp::kLineSpacing)] = HUnit(HUnit::kPoint, 12);
  auto* another = UReanimator::CreateObject<LTopFloatToolbar>(LTopFloatToolbar::kLayoutID, shell.get());
  CEqn::m_DefaultEqDefineSpaceTbl[size_t(Sp::kLineSpacing)] = saved;
  Str255 title;
  dynamic_cast<LControl*>(another->FindPaneByID(LTopFloatToolbar::kSpacingButton))->GetDescriptor(title);
  EXPECT_EQ(PStrView(title), "12pt") << "in its own unit";
  delete another;

  edit->m_SizeUnit = HUnit::kPica;
  document->GetFrameWnd()->SetCurrentSizeMenu(edit);
  EXPECT_EQ(Popup(LTopFloatToolbar::kSizePopup)->GetItemText(5), "1p6");
}

// Moved by the desktop, the toolbar is where it was left at the next start.
// A damaged style set never brings a note back: the toolbar's pass runs on
// every activation and update (as windows close at Quit), reads the set
// once and says nothing.
TEST_F(MainToolbar, ADamagedStyleSetIsReadOnceAndNeverTold) {
  const fs::path sets = g_kvUserDataPath / "StyleSets";
  fs::create_directories(sets);
  std::ofstream(sets / "Broken.kvs") << "\\INFORMATION{\\VERSION(7, 3, 0)}\\SETTING{\\SIZE(0, 2, 12) ";
  ASSERT_TRUE(shell->StyleSetManager().updateStyleSetList());
  std::vector<CEqDocument*> documents = {New(), New(), New()};
  ResetAlerts();
  for (int update = 0; update < 50; ++update) toolbar->UpdateAll();
  for (CEqDocument* d : documents) d->Close();
  document->GetFrameWnd()->Activate();
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(shell->StyleSetManager().SetFileReads(), 1u);
}

TEST_F(MainToolbar, TheToolbarComesBackWhereItWasLeft) {
  toolbar->MoveWindowTo(40, 300);
  Rect left;
  toolbar->GetGlobalBounds(left);
  Restart();
  auto* again = dynamic_cast<LTopFloatToolbar*>(::MainToolbar());
  ASSERT_NE(again, nullptr);
  Rect bounds;
  again->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds.top, left.top);
  EXPECT_EQ(bounds.left, left.left);
}

}  // namespace
