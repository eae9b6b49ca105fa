// The document's commands and closing, the Window menu's items, the close
// box with Option, the ruler, and documents edited for a client program.
#include <gtest/gtest.h>

#include <tuple>

#include "app/window/CEqFrameWnd.h"
#include "app/document/ClientContents.h"
#include "app/DocumentWindows.h"
#include "dialogs/CStyleSetManager.h"
#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EquationFixtures.h"
#include "view/CEqView.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

constexpr CommandT kPrint = cmd_Print;

class DocumentCommands : public AppTest {
 protected:
  // Opens a copy under the given name, so a test can save over it or replace it on disk, and
  // several copies can be open under different titles.
  CEqDocument* OpenBasel(const std::string& name = "basel.kvf") {
    return Open(CopyFixture("equation-basel-problem.kvf", name));
  }
  // Writes the spacing straight into the editor, past any command, so the document is not marked
  // modified by it; tests that need the mark set it themselves.
  static void SetMaximumWidth(CEqDocument& document, float points) {
    CEqEdit& editor = *document.GetEditor();
    editor.m_spacing[size_t(Sp::kMaxLineWidth)] = HUnit(HUnit::kPoint, points);
  }
  // Matches on the message as well as on alert 128, so another question shown through the same
  // alert is not counted. Each match adds 1.
  static size_t WidthQuestions() {
    size_t n = 0;
    for (const ShownAlert& a : AlertsShown()) n += a.alertID == 128 && a.params[0] == Message(78);
    return n;
  }
  // Reads from the first window item to the end of the menu, whose items count from 1. Text and
  // command come back in pairs, so one comparison checks titles, order and numbering together.
  static std::vector<std::pair<std::string, CommandT>> WindowItems() {
    std::vector<std::pair<std::string, CommandT>> items;
    LMenu& menu = DocumentWindows::WindowMenu();
    for (SInt16 i = DocumentWindows::kFirstWindowItem; i <= menu.CountItems(); ++i)
      items.emplace_back(menu.GetItem(i).text, menu.GetItem(i).command);
    return items;
  }
};

// With a limit of 1 point the equation is too wide. Item 2 of the question refuses and item 1 goes
// on.
TEST_F(DocumentCommands, TheWidthCheckAsksBeforeSavingNotPrinting) {
  CEqDocument* document = OpenBasel();
  const std::string before = ReadFile(document->GetFile()->GetPath());
  SetMaximumWidth(*document, 1);
  document->SetModified(true);
  struct Case {
    CommandT command;
    DialogItemIndex answer;
    size_t asked;
  };
  const Case cases[] = {{cmd_Save, 2, 1}, {cmd_SaveAs, 2, 1}, {32138, 2, 1}, {32146, 2, 1}, {kPrint, 1, 0}};
  // The document is marked modified once, before the loop: a refused command must leave the mark
  // in place for the rows after it, which is checked when the loop ends.
  for (const Case& c : cases) {
    ResetAlerts();
    ScriptAlertItem(c.answer);
    document->ProcessCommand(c.command);
    EXPECT_EQ(WidthQuestions(), c.asked) << c.command;
  }
  EXPECT_EQ(ReadFile(document->GetFile()->GetPath()), before) << "a refused save writes nothing";
  EXPECT_TRUE(document->IsModified());

  // The limit is still 1 point, so the question comes once more; this time the answer lets the
  // save through and the mark goes.
  ResetAlerts();
  ScriptAlertItem(1);
  document->ProcessCommand(cmd_Save);
  EXPECT_EQ(WidthQuestions(), 1u);
  EXPECT_FALSE(document->IsModified()) << "going on saves";

  SetMaximumWidth(*document, 0);
  document->SetModified(true);
  ResetAlerts();
  document->ProcessCommand(cmd_Save);
  EXPECT_EQ(WidthQuestions(), 0u) << "a maximum width of 0 never asks";
  EXPECT_FALSE(document->IsModified());
}

// A save at quit writes one document and leaves the mark of the one in front.
TEST_F(DocumentCommands, SavingClearsTheModifiedMarkOfItsOwnWindow) {
  CEqDocument* back = OpenBasel("back.kvf");
  CEqDocument* front = OpenBasel("front.kvf");
  back->SetModified(true);
  front->SetModified(true);
  // The saved document has to be the one behind. If it were in front, a save that cleared the mark
  // of the active window by mistake would pass unnoticed.
  ASSERT_TRUE(front->GetWindow()->IsActive());
  back->DoSave();
  EXPECT_FALSE(back->IsModified());
  EXPECT_FALSE(IsWindowModified(back->GetWindow()->GetMacWindow()));
  EXPECT_TRUE(front->IsModified());
  EXPECT_TRUE(IsWindowModified(front->GetWindow()->GetMacWindow()));
}

// Revert needs both a file and changes: the untouched document lacks the second and the untitled
// one the first.
TEST_F(DocumentCommands, RevertAsksAndReadsTheFileAgain) {
  CEqDocument* document = OpenBasel();
  bool enabled = true, usesMark = false;
  UInt16 mark = 0;
  document->FindCommandStatus(cmd_Revert, enabled, usesMark, mark, nullptr);
  EXPECT_FALSE(enabled) << "nothing to revert";
  CEqDocument* untitled = New();
  untitled->SetModified(true);
  untitled->FindCommandStatus(cmd_Revert, enabled, usesMark, mark, nullptr);
  EXPECT_FALSE(enabled) << "no file to revert to";

  // The file changes on disk; the document has changes of its own.
  const std::string other = ReadFile(CopyFixture("equation-binomial-theorem.kvf", "other.kvf"));
  // Replaces the file behind the document's back. A revert that really reads the disk brings the
  // binomial theorem, while one that restored a copy kept in memory would bring back the Basel
  // problem.
  fs::copy_file(folder / "other.kvf", document->GetFile()->GetPath(), fs::copy_options::overwrite_existing);
  document->SetModified(true);
  document->FindCommandStatus(cmd_Revert, enabled, usesMark, mark, nullptr);
  EXPECT_TRUE(enabled);

  const std::string mine = SavedText(*document);
  ScriptAlertItem(2);
  document->ProcessCommand(cmd_Revert);
  // FirstDifference gives an empty string when the two texts agree, so a failure shows where they
  // part.
  EXPECT_EQ(eqtest::FirstDifference(mine, SavedText(*document)), "") << "cancelled";
  EXPECT_TRUE(document->IsModified());

  ScriptAlertItem(1);
  document->ProcessCommand(cmd_Revert);
  EXPECT_EQ(eqtest::FirstDifference(ContentOf(other), ContentOf(SavedText(*document))), "");
  EXPECT_FALSE(document->IsModified());
  // The contents now come from the other equation, but the document keeps its own file and
  // therefore its title.
  EXPECT_EQ(Title(*document), "basel.kvf");
}

// A colour command is 20000 plus an index into the document's table. With 3 entries, 20000 to
// 20002 would be valid and 20003 the first one refused.
TEST_F(DocumentCommands, ColourCommandsNeedAColourOfTheTable) {
  CEqDocument* document = Open(CopyFixture("attribute-colors.kvf", "colours.kvf"));
  CEqEdit& editor = *document->GetEditor();
  ASSERT_NE(editor.m_colors, nullptr);
  const SInt32 used = editor.m_colors->getUsedCount();
  ASSERT_GT(used, 1);
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  document->FindCommandStatus(20000 + used, enabled, usesMark, mark, nullptr);
  EXPECT_FALSE(enabled) << "no such entry";
  // The command is sent although its status is disabled, since processing must hold the limit by
  // itself: the current colour stays 0.
  document->ProcessCommand(20000 + used);
  EXPECT_EQ(editor.m_current_color, 0u);

  COLOR_UNIT second;
  ASSERT_EQ(editor.m_colors->getByIndex(1, &second), 0);
  document->ProcessCommand(20001);
  // The editor keeps the entry's id, not its index, so the two must not be mixed when the command
  // number is turned into a colour.
  EXPECT_EQ(editor.m_current_color, second.id);
  document->FindCommandStatus(20001, enabled, usesMark, mark, nullptr);
  EXPECT_TRUE(enabled && usesMark);
  EXPECT_EQ(mark, kCheckMark);
  // The check mark follows the current colour, so the first entry no longer carries it.
  document->FindCommandStatus(20000, enabled, usesMark, mark, nullptr);
  EXPECT_EQ(mark, kNoMark);
}

// A colour chosen with a selection colours it as one step of Undo and is
// the colour typed next.
TEST_F(DocumentCommands, AColourColoursTheSelectionAsOneStep) {
  CEqDocument* document = Open(CopyFixture("attribute-colors.kvf", "colours.kvf"));
  CEqEdit& editor = *document->GetEditor();
  CEqFrameWnd& frame = *document->GetFrameWnd();
  COLOR_UNIT second;
  ASSERT_EQ(editor.m_colors->getByIndex(1, &second), 0);
  const std::string before = ContentOf(SavedText(*document));
  frame.ProcessCommand(cmd_SelectAll);
  // Taken after Select All, so the difference of 1 measured below belongs to the colour command
  // alone.
  const UInt32 undos = editor.m_ActionMgr.m_UndoCount;
  EXPECT_TRUE(frame.ProcessCommand(20001));
  EXPECT_EQ(editor.m_ActionMgr.m_UndoCount, undos + 1);
  EXPECT_EQ(editor.m_current_color, second.id);
  unsigned common = 0;
  EXPECT_TRUE(editor.ed_block_get_color(common));
  EXPECT_EQ(common, second.id);
  EXPECT_NE(ContentOf(SavedText(*document)), before);
  // Command 10212 undoes one step, and that one step must bring back the whole earlier content.
  frame.ProcessCommand(10212);
  EXPECT_EQ(ContentOf(SavedText(*document)), before) << "undone";
}

// The style-set command runs its dialog on the document; the list behind
// the toolbar's pop-up is read again afterwards. The Save item names itself.
TEST_F(DocumentCommands, TheStyleSetCommandRunsItsDialogAndTheListIsReadAgain) {
  CEqDocument* document = New();
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  document->FindCommandStatus(10112, enabled, usesMark, mark, nullptr);
  EXPECT_TRUE(enabled);
  // The steps are given before the command is sent, because ProcessCommand returns after the
  // dialog has run. They go in order: a click on 13020, the name typed, then clicks on 900 and
  // 901. IsDone below shows that none was left over.
  FrontWindowPerson person({[](DialogDriver& d) { d.Click(13020); },
                            [](DialogDriver& d) { d.Type(FourCC("ssna"), "Display"); },
                            [](DialogDriver& d) { d.Click(900); }, [](DialogDriver& d) { d.Click(901); }});
  EXPECT_TRUE(document->ProcessCommand(10112));
  EXPECT_TRUE(person.IsDone());
  ASSERT_EQ(shell->StyleSetManager().StyleSets().size(), 1u);
  EXPECT_EQ(FSpFileName(shell->StyleSetManager().StyleSets()[0]), "Display.KVS");

  // The status call fills in a Pascal string: name[0] holds the length and the characters start at
  // name + 1. The flag is reset first so that the earlier true cannot pass for this answer.
  Str255 name{};
  enabled = false;
  document->FindCommandStatus(cmd_Save, enabled, usesMark, mark, name);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), Message(51));
}

// The default and factory settings come on the front document as one undo
// step, and the text saved names the set put on it.
TEST_F(DocumentCommands, TheDefaultAndFactorySettingsComeOnTheFrontDocument) {
  CEqDocument* document = New();
  CEqEdit& editor = *document->GetEditor();
  // Makes the default differ from the factory value of 3, so the two commands can be told apart by
  // the sum symbol they set.
  CEqnTables::m_DefaultSumSymbolIdx = 5;
  for (const auto& [command, sum, setName] :
       {std::tuple{CommandT(10113), 5, "Default Settings"}, std::tuple{CommandT(10114), 3, "Factory Settings"}}) {
    SCOPED_TRACE(command);
    bool enabled = false, usesMark = false;
    UInt16 mark = 0;
    document->FindCommandStatus(command, enabled, usesMark, mark, nullptr);
    EXPECT_TRUE(enabled);
    // Both rows use the same document. The second therefore starts from the 5 that the first row's
    // Redo left, and its Undo must return to 5, not to the value of a new document.
    const SInt16 before = editor.m_sum_index;
    EXPECT_TRUE(document->ProcessCommand(command));
    EXPECT_EQ(editor.m_sum_index, sum);
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(editor.m_ActionMgr.Undo(), 1);
    EXPECT_EQ(editor.m_sum_index, before);
    // Puts the settings back after the Undo, so the saved text can be searched for the set's name
    // and the next row starts from them.
    ASSERT_EQ(editor.m_ActionMgr.Redo(), 1);
    EXPECT_NE(SavedText(*document).find(std::string("\\SSNAME(") + setName + ")"), std::string::npos);
  }
}

// A window's command is 40000 plus its place in the list, counted from 1. The number belongs to
// the place and not to the window: after two.kvf closes, 40002 means three.kvf.
TEST_F(DocumentCommands, ClosingAWindowNumbersTheWindowItemsAgain) {
  CEqDocument* first = OpenBasel("one.kvf");
  CEqDocument* second = OpenBasel("two.kvf");
  CEqDocument* third = OpenBasel("three.kvf");
  using Items = std::vector<std::pair<std::string, CommandT>>;
  EXPECT_EQ(WindowItems(), (Items{{"one.kvf", 40001}, {"two.kvf", 40002}, {"three.kvf", 40003}}));
  shell->ProcessCommand(40002);
  EXPECT_TRUE(second->GetWindow()->IsActive()) << "a window item selects its window";

  second->ProcessCommand(cmd_Close);
  EXPECT_EQ(WindowItems(), (Items{{"one.kvf", 40001}, {"three.kvf", 40002}}));
  shell->ProcessCommand(40002);
  EXPECT_TRUE(third->GetWindow()->IsActive());
  shell->ProcessCommand(40001);
  EXPECT_TRUE(first->GetWindow()->IsActive());

  // Saving under a new name changes the item's text but keeps its place and number.
  ScriptSaveAs(folder / "renamed.kvf");
  first->ProcessCommand(cmd_SaveAs);
  EXPECT_EQ(WindowItems(), (Items{{"renamed.kvf", 40001}, {"three.kvf", 40002}}));
}

// The save question names each document as it closes.
TEST_F(DocumentCommands, OptionAloneOnTheCloseBoxClosesEveryWindowLastFirst) {
  // The keys held during the click, and the document names the save question must show, in order.
  // Those names also tell which windows close.
  struct Case {
    std::vector<UInt8> keys;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {{58}, {"c.kvf", "b.kvf", "a.kvf"}},
      {{58, 56}, {"a.kvf"}},  // with Shift: this window only
      {{58, 55}, {"a.kvf"}},  // with Command
      {{}, {"a.kvf"}},
  };
  for (const Case& c : cases) {
    ResetAlerts();
    std::vector<CEqDocument*> documents;
    for (const char* name : {"a.kvf", "b.kvf", "c.kvf"}) {
      documents.push_back(OpenBasel(name));
      documents.back()->SetModified(true);
      // Each document gets an answer, enough for the row where three questions come one after
      // another.
      ScriptAlertItem(kSaveChangesDontSave);
    }
    for (UInt8 key : c.keys) SetKeyDown(key, true);
    Rect box;
    GetWindowBounds(documents[0]->GetWindow()->GetMacWindow(), kWindowCloseBoxRgn, &box);
    EventRecord release{};
    // The release is queued before the click is handled, at a point 2 pixels inside the close box,
    // so the tracking of the mouse finds its end at once and counts as a hit.
    release.what = mouseUp;
    release.where = Point{SInt16(box.top + 2), SInt16(box.left + 2)};
    QueueEventRecord(release);
    static_cast<CEqFrameWnd*>(documents[0]->GetWindow())->ClickInGoAway(release);
    ReleaseAllKeys();
    std::vector<std::string> asked;
    for (const ShownAlert& a : AlertsShown()) asked.push_back(a.params[0]);
    EXPECT_EQ(asked, c.asked);
    // What was asked about has closed: 3 - 3 = 0 windows remain with Option alone, and 3 - 1 = 2
    // in the other rows.
    EXPECT_EQ(DocumentWindows::List().size(), 3 - c.asked.size());
    ResetAlerts();
    // Walks a copy of the list, because a deleted commander takes itself out of the shell's own
    // list during the loop. This clears the documents left open before the next row.
    for (LCommander* sub : std::vector<LCommander*>(shell->GetSubCommanders())) delete sub;
  }
}

// Closing stores the window's place in the preferences and the next untitled window takes it. The
// last two checks use the literal 300 and 200, so they also fail if the stored place and the new
// one agree on a wrong value.
TEST_F(DocumentCommands, ANewUntitledDocumentLeavesItsPlaceToTheNext) {
  CEqPref::sRemberWinLoc = 1;
  CEqDocument* document = New();
  document->GetWindow()->MoveWindowTo(300, 200);
  Rect place;
  document->GetWindow()->GetGlobalBounds(place);
  document->ProcessCommand(cmd_Close);
  EXPECT_EQ(CEqPref::sNewWinLocation.left, place.left);
  EXPECT_EQ(CEqPref::sNewWinLocation.top, place.top);
  Rect next;
  New()->GetWindow()->GetGlobalBounds(next);
  EXPECT_EQ(next.left, 300);
  EXPECT_EQ(next.top, 200);
}

// A window that is not in the list while others are goes quietly.
TEST_F(DocumentCommands, AWindowOutsideTheListIsDestroyedWithoutAnException) {
  OpenBasel();
  auto* stray = UReanimator::CreateObject<CEqFrameWnd>(CEqFrameWnd::kLayoutID, shell.get());
  EXPECT_NO_THROW(delete stray);
  EXPECT_EQ(DocumentWindows::List().size(), 1u);
}

// The ruler is built from a stream in the order its constructor reads: pane data, then view data.
// The marker goes back to 0 because writing left it at the end.
TEST_F(DocumentCommands, TheRulerTicksEveryTenPixels) {
  LHandleStream stream;
  SPaneInfo pane;
  pane.paneID = FourCC("rulr");
  pane.width = 95;
  pane.height = 12;
  pane.left = 0;
  pane.top = 0;
  pane.visible = pane.enabled = true;
  stream << pane << SViewInfo{};
  stream.SetMarker(0);
  SWindowInfo info;
  // Top, left, bottom, right: 62 - 50 = 12 high and 145 - 50 = 95 wide, the size given to the
  // pane.
  info.bounds = Rect{50, 50, 62, 145};
  LWindow window(info);
  // The default view is what the ruler attaches to while it is constructed, and it is cleared
  // straight after so that later panes do not land in this window. The ruler is declared after the
  // window, so it is destroyed first, while the window still exists.
  LPane::SetDefaultView(&window);
  CEqRuler ruler(&stream);
  LPane::SetDefaultView(nullptr);
  window.Show();
  ASSERT_TRUE(ruler.FocusDraw());
  const Rect frame{0, 0, 12, 95};
  // Starts from white, so a pixel of another colour found below was drawn by the ruler.
  EraseRect(&frame);
  ruler.DrawSelf();
  std::vector<int> longTicks, shortTicks;
  for (SInt16 x = 0; x < 95; ++x) {
    // Row 6 is reached by long ticks alone, row 3 by short ones too. Testing row 6 first keeps a
    // long tick out of the short list.
    if (QDGetPixel(window.GetMacPort(), x, 6) != 0x00FFFFFFu) longTicks.push_back(x);
    else if (QDGetPixel(window.GetMacPort(), x, 3) != 0x00FFFFFFu) shortTicks.push_back(x);
  }
  EXPECT_EQ(longTicks, std::vector<int>{0});
  EXPECT_EQ(shortTicks, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

// ---- Documents edited for another program -----------------------------------------------------

class ClientDocuments : public AppTest {
 protected:
  // Sets the slot up as a client that is running and waits for contents before the document is
  // made for it. The document has the shell as its commander and no file.
  CEqDocument* MakeClientDocument(int slot) {
    ClientSlot(slot)->running = true;
    ClientSlot(slot)->waiting = true;
    return new CEqDocument(shell.get(), nullptr, slot);
  }
};

// Slots run from 0 to kClientSlotCount - 1, and the two values tried lie just outside. Such a slot
// reports its client as ended, so nothing would wait for it; inside the table the answer follows
// the running flag.
TEST_F(ClientDocuments, TheTableIgnoresSlotsOutsideIt) {
  sendContentsToClients(-1, nullptr, nullptr);
  sendContentsToClients(kClientSlotCount, nullptr, nullptr);
  EXPECT_TRUE(isThreadEnded(-1));
  EXPECT_TRUE(isThreadEnded(kClientSlotCount));
  EXPECT_TRUE(isThreadEnded(0));
  ClientSlot(399)->running = true;
  EXPECT_FALSE(isThreadEnded(399));
}

TEST_F(ClientDocuments, ClosingHandsOverAndWaitsForTheClientToEnd) {
  CEqDocument* document = MakeClientDocument(7);
  EXPECT_TRUE(document->IsMadeFromOutside());
  int passes = 0;
  // The work runs once in each pass of the wait. The client ends during the third pass, so a count
  // of exactly 3 shows that the flag is looked at again after each pass.
  SetClientWork([&] {
    if (++passes == 3) ClientSlot(7)->running = false;
  });
  document->ProcessCommand(cmd_Close);
  EXPECT_FALSE(ClientSlot(7)->waiting);
  EXPECT_EQ(passes, 3) << "one pass at a time until the client ends";
  EXPECT_TRUE(DocumentWindows::List().empty());
}

TEST_F(ClientDocuments, AClientThatNeverEndsIsWaitedForThreeHundredTicks) {
  // The clock is set by hand, so the limit does not depend on the machine's speed. Each pass adds
  // 10 ticks and running is never cleared, so the wait gives up after 300 / 10 = 30 passes.
  SetManualTickCount(1000);
  CEqDocument* document = MakeClientDocument(3);
  int passes = 0;
  SetClientWork([&] {
    ++passes;
    AdvanceTickCount(10);
  });
  document->ProcessCommand(cmd_Close);
  EXPECT_EQ(passes, 30);
  UseSystemTickCount();
}

// Quitting follows the close rule: a cancel keeps the document; Don't Save
// hands nothing over.
TEST_F(ClientDocuments, QuittingAsksAsClosingDoes) {
  CEqDocument* document = MakeClientDocument(5);
  document->SetModified(true);
  ScriptAlertItem(kSaveChangesCancel);
  EXPECT_FALSE(document->AttemptQuitSelf(SInt32(kAEAsk)));
  EXPECT_TRUE(ClientSlot(5)->waiting) << "nothing handed over on a cancel";
  // Ended beforehand, so the second attempt has no client to wait for.
  ClientSlot(5)->running = false;
  ScriptAlertItem(kSaveChangesDontSave);
  EXPECT_TRUE(document->AttemptQuitSelf(SInt32(kAEAsk)));
  // The client is released even though nothing was saved; the empty eps and picture are how it
  // learns that there are no new contents.
  EXPECT_FALSE(ClientSlot(5)->waiting);
  EXPECT_EQ(ClientSlot(5)->eps, nullptr);
  EXPECT_EQ(ClientSlot(5)->picture, nullptr);
}

}  // namespace

// ---- The window's idle time and activation ---------------------------------------------------

namespace {

// Kept at namespace level because the hook is a plain function that has no fixture to write to;
// SetUp resets both values for each test.
int gHintCalls = 0;
bool gHintsShown = false;

// Called once for each strip, so one change of state counts as 2.
void RecordHints(LView&, bool show, bool) {
  ++gHintCalls;
  gHintsShown = show;
}

class FrameWindow : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    gHintCalls = 0;
    gHintsShown = false;
    CEqFrameWnd::SetPaletteHints(RecordHints);
    document = New();
    frame = document->GetFrameWnd();
  }
  void TearDown() override {
    // The hook is static and outlives the fixture. It is taken out before the base class tears
    // down, so that closing windows cannot call it and later tests do not inherit it.
    CEqFrameWnd::SetPaletteHints(nullptr);
    AppTest::TearDown();
  }
  // One idle pass with the given modifier keys; the rest of the event is zero.
  void Idle(UInt16 modifiers) {
    EventRecord event{};
    event.modifiers = modifiers;
    frame->SpendTime(event);
  }

  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
};

// Idle passes repeat while the key is held, so the strips may be told only when the state changes.
// The first pass makes 2 calls and the next two none; adding Shift is no longer Control alone and
// hides the numbers with 2 more, which makes 4.
TEST_F(FrameWindow, ControlAloneShowsTheShortcutNumbersOnce) {
  CEqPref::sMagicShortcutKeyON = 1;
  Idle(controlKey);
  Idle(controlKey);
  Idle(controlKey);
  EXPECT_EQ(gHintCalls, 2) << "both strips, once";
  EXPECT_TRUE(gHintsShown);
  Idle(controlKey | shiftKey);
  EXPECT_EQ(gHintCalls, 4);
  EXPECT_FALSE(gHintsShown);
  Idle(0);
  EXPECT_EQ(gHintCalls, 4) << "hidden already";
}

TEST_F(FrameWindow, WithoutTheOptionControlShowsNothing) {
  CEqPref::sMagicShortcutKeyON = 0;
  Idle(controlKey);
  EXPECT_EQ(gHintCalls, 0);
}

TEST_F(FrameWindow, ActivationShowsTheInformationLinesByThePreference) {
  // A colour other than 0, so that the reset to 0 made by activation can be seen at the end.
  document->GetEditor()->m_current_color = 5;
  for (UInt8 show : {0, 1}) {
    CEqPref::sShowCurrentCharInfo = show;
    // Without another window in front, Select would find this one active already and the changed
    // preference would not be applied.
    New();  // the first window goes behind
    frame->Select();
    ASSERT_TRUE(frame->IsActive());
    for (PaneIDT id : {FourCC("inf1"), FourCC("ins5")}) {
      LPane* pane = frame->FindPaneByID(id);
      ASSERT_NE(pane, nullptr);
      EXPECT_EQ(pane->IsVisible(), show != 0) << id;
    }
  }
  EXPECT_EQ(document->GetEditor()->m_current_color, 0u);
  EXPECT_TRUE(frame->IsIdling());
}

// The commands do not follow from the item number by a sum: items 1 and 2 give 10200 and 10239.
// Item 11 has no command and percent has no size menu, and both answer 0.
TEST_F(FrameWindow, TheViewScalePopUpAsksForTheViewRateCommands) {
  EXPECT_EQ(CEqFrameWnd::ViewScaleCommand(1), 10200);
  EXPECT_EQ(CEqFrameWnd::ViewScaleCommand(2), 10239);
  EXPECT_EQ(CEqFrameWnd::ViewScaleCommand(6), 10240);
  EXPECT_EQ(CEqFrameWnd::ViewScaleCommand(10), 10207);
  EXPECT_EQ(CEqFrameWnd::ViewScaleCommand(11), 0);
  EXPECT_EQ(SizeMenuOfUnit(HUnit::kPoint), 134);
  EXPECT_EQ(SizeMenuOfUnit(HUnit::kPica), 153);
  EXPECT_EQ(SizeMenuOfUnit(HUnit::kPercent), 0);
}

}  // namespace
