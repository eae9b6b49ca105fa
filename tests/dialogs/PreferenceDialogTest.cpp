// The preference dialog as a person meets it, bound to a document window:
// where it opens and what takes the keys, the general settings that change
// at once and come back on Cancel, the document's tables that change only
// through OK or Apply as one undoable step, the defaults, and what the
// preference file keeps after a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ArrowGlyphs.h"
#include "dialogs/CEqPrefSpaceAddition.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/PicturePanes.h"
#include "dialogs/SpacingFields.h"
#include "editor/core/CEqEdit.h"
#include "layout/EqLayout.h"
#include "model/StyleSetSettings.h"
#include "platform/alerts/Alerts.h"
#include "platform/display/Screens.h"
#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LPicture.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/resources/Resources.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EqnTestSupport.h"
#include "view/CEqView.h"

namespace dlgtest {
namespace {

using Step = DialogDriver::Step;
using Dialog = CEqPreferenceDialog;

// Steps run later, inside DialogDriver::Run, so the arguments are captured by value; references to
// these parameters would dangle by then.
Step key(UInt8 code, UInt8 character, EventModifiers modifiers = 0) {
  return [=](DialogDriver& d) { d.Key(code, character, modifiers); };
}

// The fifteen general settings, in the order the dialog keeps them.
std::vector<UInt8*> GeneralSettings() {
  using P = CEqPref;
  // These are pointers to the live static settings, so writing through them changes what the
  // dialog reads. The order is a contract: the factory arrays further down are matched to it by
  // position, for example entry 3 (sViewRateStatus) with the factory value 4.
  return {&P::sKindOfSpace,        &P::sKindOfSpace_Shift,    &P::sKindOfSpace_Ctrl,   &P::sViewRateStatus,
          &P::sGroupButtonsStatus, &P::sToolbarStatus,        &P::sAutoRecoveryON,     &P::sCursorMove,
          &P::sPreferredFontSizeUnit, &P::sKeepSelection,     &P::sAlertDifferentFormat, &P::sCheckMissingFonts,
          &P::sAutoSaveWhenSuspended, &P::sCheckUpdate,       &P::sTurnOffAntiAlias};
}
// Copies the values out of the statics, so a snapshot taken before a dialog opens stays as it was
// while the dialog writes to the settings.
std::vector<UInt8> GeneralValues() {
  std::vector<UInt8> values;
  for (UInt8* setting : GeneralSettings()) values.push_back(*setting);
  return values;
}

// The toolbox call also hands back the smallest size that is smoothed. These tests care about the
// switch alone, so that size is dropped.
bool AntiAliased() {
  SInt16 from = 0;
  return IsAntiAliasedTextEnabled(&from);
}

// A general control changed by a person and the setting it writes.
struct GeneralCase {
  const char* what;
  // The step must leave the dialog open, because one test reads the setting while the dialog still
  // runs and another adds the click on OK itself.
  Step change;
  // Points at the live setting. It can be read after the dialog has closed, and again after the
  // statics were reset and loaded from the file.
  UInt8* setting;
  UInt8 expected;
  // Most cases sit on the general tab and leave this out; the three kinds of space name the arrow
  // tab, where their menus are.
  SInt16 tab = Dialog::kGeneralTab;
};

// Each expected value differs from the factory value that SetUp puts in, so a control that writes
// nothing fails its case. Auto recovery, for instance, starts at 1 and one click makes it 0. Three
// of the fifteen settings have no case here: the group buttons, the toolbar and the preferred size
// unit.
std::vector<GeneralCase> GeneralCases() {
  using P = CEqPref;
  // A menu's item number is not the kind it stores: item 3 writes 25, item 21 writes 0 and item 42
  // writes 39. Other tests here rely on the same pairs.
  return {
      {"space key's kind", choose(4530, 3), &P::sKindOfSpace, 25, Dialog::kArrowTab},
      {"shift-space's kind", choose(4531, 21), &P::sKindOfSpace_Shift, 0, Dialog::kArrowTab},
      {"control-space's kind", choose(4532, 42), &P::sKindOfSpace_Ctrl, 39, Dialog::kArrowTab},
      {"view rate", choose(5009, 7), &P::sViewRateStatus, 7},
      {"auto recovery", click(5012), &P::sAutoRecoveryON, 0},
      {"different format alert", click(5013), &P::sAlertDifferentFormat, 1},
      {"keep selection", click(5014), &P::sKeepSelection, 0},
      {"caret by item", click(5022), &P::sCursorMove, 2},
      {"missing fonts", click(5023), &P::sCheckMissingFonts, 0},
      {"save when suspended", click(5024), &P::sAutoSaveWhenSuspended, 1},
      {"update check", click(5025), &P::sCheckUpdate, 0},
      {"anti-aliasing off", click(5031), &P::sTurnOffAntiAlias, 1},
  };
}

class PreferenceDialog : public DialogsTest {
 protected:
  // Puts all process-wide state back to a known start before the document window is made, since
  // that state outlives a single test. The window comes last, so its document is built on the
  // factory defaults and with the layout driver in place.
  void SetUp() override {
    DialogsTest::SetUp();
    // The user colours go to the documents folder: this test's own.
    oldHome = getenv("HOME") ? getenv("HOME") : "";
    // The third argument makes setenv overwrite the HOME that is already there; with 0 the old
    // folder would stay in use.
    setenv("HOME", folder.c_str(), 1);
    CEqn::ResetClassState();
    CEqnTables::ResetDefaults();
    eqtest::UseFactoryDefaults();
    eq_model_services().read_settings = eqtest::ReadSettings;
    eq_use_layout_driver();
    PutFactoryGeneralSettings();
    // Matches the factory value 0 of sTurnOffAntiAlias. The text switch is separate state from
    // that setting, so both have to be put in step.
    SetAntiAliasedTextEnabled(true, 6);
    const DocumentWindow made = MakeDocumentWindow();
    window = made.window;
    view = made.view;
  }
  // The order matters: the dialog was given the document window as its destination, so the handler
  // and its dialog go first, then the window. The statics and model services are cleared after
  // both, when no dialog or document of this test is left to use them.
  void TearDown() override {
    handler.reset();
    delete window;
    SetAntiAliasedTextEnabled(true, 6);
    CEqPref::ResetStatics();
    eq_model_services() = {};
    CEqn::ResetClassState();
    CEqnTables::ResetDefaults();
    setenv("HOME", oldHome.c_str(), 1);
    DialogsTest::TearDown();
  }

  static void PutFactoryGeneralSettings() {
    // In the order of GeneralSettings(), one value for each pointer there. The loop runs to the
    // length of that list, so a setting added there needs a value here as well, or the loop reads
    // past this array.
    const UInt8 factory[] = {5, 6, 0, 4, 1, 0, 1, 1, 2, 1, 0, 1, 0, 1, 0};
    const std::vector<UInt8*> settings = GeneralSettings();
    for (size_t i = 0; i < settings.size(); ++i) *settings[i] = factory[i];
  }

  // Brings the dialog up in the order its caller needs: tab, destination window and place are all
  // set before Show. To open a second dialog, reset the handler first: the new handler is built
  // before the assignment destroys the old one, so two dialogs would otherwise exist at once.
  Dialog* Open(SInt16 tab) {
    handler = std::make_unique<StDialogHandler>(Dialog::kLayoutID, nullptr);
    dialog = dynamic_cast<Dialog*>(handler->GetDialog());
    EXPECT_NE(dialog, nullptr);
    // The tab is chosen through the control's value, before the dialog has a document window or is
    // visible, so it is already on that tab when it appears.
    RequirePane<LControl>(*dialog, Dialog::kTabs)->SetValue(tab);
    dialog->SetDestinationWindow(window);
    dialog->MoveWindowToPreviousLoc();
    dialog->Show();
    driver = DialogDriver(dialog);
    return dialog;
  }
  // Can be called again on the same open dialog. Tests use this to look at the state between two
  // groups of steps, and compare the result with msg_OK or msg_Cancel to learn whether and how the
  // dialog was answered.
  MessageT Run(const std::vector<Step>& steps) { return driver.Run(*handler, steps); }

  CEqEdit& Doc() { return *view->GetEditor(); }
  // Takes a new snapshot of the document's tables at each call. A test keeps one from before its
  // steps and compares it with another afterwards.
  StyleSetSettings Tables() { return StyleSetSettings::OfDocument(Doc()); }
  // The cast to a signed type lets the count be compared with plain integer literals without a
  // signed and unsigned mix.
  SInt32 UndoSteps() { return SInt32(Doc().m_ActionMgr.m_UndoCount); }

  // HOME as it was before the test, put back by TearDown; empty if it was not set.
  std::string oldHome;
  // Owned by the fixture through a plain pointer and deleted in TearDown, after the handler.
  LWindow* window = nullptr;
  CEqView* view = nullptr;
  // Owns the dialog's run: resetting it ends the dialog, after which dialog and driver must not be
  // used until the next Open.
  std::unique_ptr<StDialogHandler> handler;
  Dialog* dialog = nullptr;
  DialogDriver driver;
};

// ---- Opening ----

TEST_F(PreferenceDialog, OpensOnItsTabWithThatTabsFirstFieldSelected) {
  struct Case {
    SInt16 tab;
    PaneIDT field;  // 0: no field takes the keys
  };
  for (const Case& c : {Case{Dialog::kSpacingTab, Dialog::kFirstSpacingField}, Case{Dialog::kStyleTab, 0},
                        Case{Dialog::kSizeTab, Dialog::kFullSizeField}, Case{Dialog::kArrowTab, 0},
                        Case{Dialog::kGeneralTab, 0}}) {
    SCOPED_TRACE(c.tab);
    Open(c.tab);
    // Read straight after Open, before any step has run, so this is the target that opening alone
    // has set. The cast gives null both when there is no target and when the target is something
    // other than an edit field.
    auto* field = dynamic_cast<LEditText*>(LCommander::GetTarget());
    if (c.field == 0) {
      // The streamed part is evaluated only if the check fails, and then field is not null, so the
      // dereference cannot hit a null pointer.
      EXPECT_EQ(field, nullptr) << field->GetPaneID();
    } else {
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->GetPaneID(), c.field);
      EXPECT_FALSE(field->GetText().empty());
      EXPECT_EQ(field->GetSelectionStart(), 0);
      // The selection runs from 0 to the length of the text, so the first key typed replaces the
      // whole number.
      EXPECT_EQ(field->GetSelectionEnd(), SInt16(field->GetText().size()));
    }
    // An empty run lets the dialog handle what is pending before its picture is saved.
    Run({});
    SavePicture(dialog, "preferences-tab-" + std::to_string(c.tab));
    handler.reset();
  }
}

TEST_F(PreferenceDialog, OpensAtItsRememberedPlaceOrBelowTheMainScreensCorner) {
  // A single screen with its corner at 0, 0 makes the expected place the plain offset: 200 to the
  // right and 100 down.
  SetScreenRects({Rect{0, 0, 900, 1280}});
  Open(Dialog::kGeneralTab);
  Rect bounds;
  dialog->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds.left, 200);
  EXPECT_EQ(bounds.top, 100);
  handler.reset();

  // A Rect lists top, left, bottom, right, so this place is 300 down and 150 across. The values
  // differ from the default corner in both directions, and from each other, so swapped coordinates
  // would show.
  CEqPref::sPrefWinLocation = Rect{300, 150, 770, 810};
  Open(Dialog::kGeneralTab);
  dialog->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds.left, 150);
  EXPECT_EQ(bounds.top, 300);
}

TEST_F(PreferenceDialog, TheCallersRunRemembersTheTabAndThePlace) {
  // RunPreferenceDialog runs its own loop and returns only once the dialog is answered, so the
  // person's steps have to be queued before the call.
  FrontWindowPerson person({[](DialogDriver& d) { d.ChooseTab(Dialog::kTabs, Dialog::kGeneralTab); },
                            [](DialogDriver& d) { d.Click(Dialog::kOKButton); }});
  RunPreferenceDialog(window, Dialog::kSizeTab);
  EXPECT_TRUE(person.IsDone());
  // The dialog was opened on the size tab and left on the general tab; it is the tab at closing
  // that is kept.
  EXPECT_EQ(CEqPref::sPrefWinTab, Dialog::kGeneralTab);
  // Nobody moved the window, so the place kept is the one it opened at.
  EXPECT_EQ(CEqPref::sPrefWinLocation.left, 200);
  EXPECT_EQ(CEqPref::sPrefWinLocation.top, 100);
}

TEST_F(PreferenceDialog, ReturnAndEnterAnswerOKEscapeAndCommandPeriodCancelAndEveryKeyIsTaken) {
  struct Case {
    const char* what;
    UInt8 code, character;
    EventModifiers modifiers;
    MessageT answer;
  };
  // Each row pairs a virtual key code with the character that key sends. Command-period needs the
  // modifier as well, since a bare period is ordinary text.
  const Case cases[] = {
      {"Return", 0x24, 0x0D, 0, msg_OK},
      {"Enter", 0x4C, 0x03, 0, msg_OK},
      {"Escape", 0x35, 0x1B, 0, msg_Cancel},
      {"Command-period", 0x2F, '.', cmdKey, msg_Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An answer ends the dialog's run, so each key gets a dialog of its own.
    Open(Dialog::kGeneralTab);
    EXPECT_EQ(Run({key(c.code, c.character, c.modifiers)}), c.answer);
    handler.reset();
  }
  Open(Dialog::kGeneralTab);
  EventRecord other{};
  other.what = keyDown;
  // A key event's message holds the key code in bits 8 to 15 and the character in the low byte:
  // 0x07 and 'x' (0x78) give 0x0778.
  other.message = (0x07 << 8) | 'x';
  // The general tab has no field to take the letter, yet the dialog reports the key as handled, so
  // it is not passed on.
  EXPECT_TRUE(dialog->HandleKeyPress(other));
}

TEST_F(PreferenceDialog, TheGeneralTabHasNoDefaultsButtons) {
  Open(Dialog::kGeneralTab);
  EXPECT_FALSE(driver.IsEnabled(Dialog::kSetAsDefaultButton));
  EXPECT_FALSE(driver.IsEnabled(Dialog::kUseDefaultsButton));
  Run({[](DialogDriver& d) { d.ChooseTab(Dialog::kTabs, Dialog::kStyleTab); }});
  EXPECT_TRUE(driver.IsEnabled(Dialog::kSetAsDefaultButton));
  EXPECT_TRUE(driver.IsEnabled(Dialog::kUseDefaultsButton));
}

// ---- General settings ----

TEST_F(PreferenceDialog, EachGeneralSettingChangesAtOnceAndCancelPutsAllFifteenBack) {
  // All fifteen values are kept, not just the one a case changes, so a Cancel that disturbs a
  // neighbouring setting is caught too.
  const std::vector<UInt8> before = GeneralValues();
  for (const GeneralCase& c : GeneralCases()) {
    SCOPED_TRACE(c.what);
    Open(c.tab);
    // This run does not answer the dialog. The setting is therefore read while the dialog is still
    // open, which shows that the change did not wait for OK.
    Run({c.change});
    EXPECT_EQ(*c.setting, c.expected);
    // This setting has an effect outside the record as well: the text switch itself must go off at
    // once, and come on again after Cancel.
    if (c.setting == &CEqPref::sTurnOffAntiAlias) EXPECT_FALSE(AntiAliased());
    EXPECT_EQ(Run({click(Dialog::kCancelButton)}), msg_Cancel);
    EXPECT_EQ(GeneralValues(), before);
    EXPECT_TRUE(AntiAliased());
    handler.reset();
  }
}

TEST_F(PreferenceDialog, FactorySettingsPutEveryGeneralSettingBackButTheFontMenuOption) {
  // 3 is the factory value of none of the fifteen, so any setting the button misses still reads 3
  // and fails the comparison.
  for (UInt8* setting : GeneralSettings()) *setting = 3;
  // This option is not among the fifteen. It is set to 1 here so that a button that reset it to
  // something else would be noticed.
  CEqPref::sFontMenuOption = 1;
  SetAntiAliasedTextEnabled(false, 6);
  Open(Dialog::kGeneralTab);
  Run({click(Dialog::kFactoryButton)});
  const std::vector<UInt8> factory = {5, 6, 0, 4, 1, 0, 1, 1, 2, 1, 0, 1, 0, 1, 0};
  EXPECT_EQ(GeneralValues(), factory);
  EXPECT_TRUE(AntiAliased());
  EXPECT_EQ(CEqPref::sFontMenuOption, 1);
  // The controls must follow the settings as well: the view rate menu shows 4, which is the
  // factory value at entry 3.
  EXPECT_EQ(driver.Value(5009), 4);
  EXPECT_EQ(driver.Value(5021), 1);
}

// A kind the menus lack shows as their first item, yet only a person's
// choice writes a kind.
TEST_F(PreferenceDialog, AKindOfSpaceTheMenuLacksIsKeptUntilThePersonChoosesOne) {
  // 27 and 40 are kinds the menus do not list. Both show as item 1, so an OK that wrote back what
  // the menus show would destroy them.
  CEqPref::sKindOfSpace = 27;
  CEqPref::sKindOfSpace_Shift = 40;
  CEqPref::sCursorMove = 0;
  Open(Dialog::kArrowTab);
  EXPECT_EQ(driver.Value(4530), 1);
  EXPECT_EQ(driver.Value(4531), 1);
  // The control-space menu does list its stored kind: the factory value 0 is item 21, the same
  // pair as in GeneralCases.
  EXPECT_EQ(driver.Value(4532), 21);
  EXPECT_EQ(CEqPref::sCursorMove, 0) << "a move setting the radio buttons cannot show stays";
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(CEqPref::sKindOfSpace, 27);
  EXPECT_EQ(CEqPref::sKindOfSpace_Shift, 40);
}

// The options dialog changes the record on its own OK; the preference
// dialog's OK saves it.
TEST_F(PreferenceDialog, TheImportExportOptionsChangeOnTheirOKAndAreSavedByThePreferencesOK) {
  struct Case {
    const char* what;
    PaneIDT optionsAnswer, preferencesAnswer;
    bool changed, saved;
  };
  // The first two rows pull the two results apart: cancelled options leave the record alone
  // although the file is still written, and kept options change the record although a cancelled
  // preference dialog writes no file.
  const Case cases[] = {
      {"options cancelled", 901, Dialog::kOKButton, false, true},
      {"options kept, preferences cancelled", 900, Dialog::kCancelButton, true, false},
      {"both kept", 900, Dialog::kOKButton, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With the file gone beforehand, its mere existence afterwards shows that this round saved it.
    std::filesystem::remove(DomainFile());
    // Starts from 0 in each round, so that the click on 1005 turns the option on and a kept change
    // reads 1.
    CEqPref::sImpExpOptions->clipPutPICT = 0;
    // The steps follow the window in front: the first opens the options dialog over the
    // preferences, the next two act in that dialog, and the last answers the preference dialog
    // once it is in front again.
    FrontWindowPerson person({[](DialogDriver& d) { d.Click(Dialog::kImportExportButton); },
                              [](DialogDriver& d) { d.Click(1005); },
                              [&](DialogDriver& d) { d.Click(c.optionsAnswer); },
                              [&](DialogDriver& d) { d.Click(c.preferencesAnswer); }});
    RunPreferenceDialog(window, Dialog::kGeneralTab);
    EXPECT_TRUE(person.IsDone());
    EXPECT_EQ(CEqPref::sImpExpOptions->clipPutPICT, c.changed ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(DomainFile()), c.saved);
  }
}

// ---- The document's tables ----

TEST_F(PreferenceDialog, OKWithNothingChangedTakesNoUndoStep) {
  // Values the fields show rounded to four decimals.
  Doc().m_size[1] = HUnit(HUnit::kPoint, 12.345678f);
  // This value shows as 0.1235, and the size above as 12.3457. If OK read untouched fields back
  // from their text, both entries would change and an undo step would be taken.
  Doc().m_spacing[0] = HUnit(HUnit::kPoint, 0.123456f);
  const StyleSetSettings before = Tables();
  Open(Dialog::kSizeTab);
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
}

TEST_F(PreferenceDialog, ApplyThenCancelPutsTheTablesBackByANewUndoStep) {
  const StyleSetSettings before = Tables();
  Open(Dialog::kSizeTab);
  Run({retype(Dialog::kFullSizeField, "10"), click(Dialog::kApplyButton)});
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_FLOAT_EQ(Doc().eq_get_size_full(), 10);
  // Apply has already put the size on the document. Cancel does not remove that step but adds one
  // that restores the old tables, so the count goes from 1 to 2.
  EXPECT_EQ(Run({click(Dialog::kCancelButton)}), msg_Cancel);
  EXPECT_EQ(UndoSteps(), 2);
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
  // Undoing the revert brings back what was applied.
  Doc().m_ActionMgr.Undo();
  EXPECT_FLOAT_EQ(Doc().eq_get_size_full(), 10);
}

TEST_F(PreferenceDialog, AFullSizeOfZeroFromTheDocumentIsRefusedAtOK) {
  // The zero is put in the document directly, not typed, so the check at OK must also cover a
  // value the person never touched.
  Doc().m_size[0] = HUnit(HUnit::kPoint, 0);
  Open(Dialog::kSizeTab);
  // The refusal leaves the dialog open, and the next run carries on in the same one.
  EXPECT_NE(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_EQ(Run({retype(Dialog::kFullSizeField, "11"), click(Dialog::kOKButton)}), msg_OK);
  EXPECT_FLOAT_EQ(Doc().eq_get_size_full(), 11);
}

TEST_F(PreferenceDialog, AFullSizeTheDocumentCannotTakeIsRefusedAtOK) {
  for (const char* typed : {"0", "128"}) {
    SCOPED_TRACE(typed);
    Open(Dialog::kSizeTab);
    const long beeps = BeepCount();
    EXPECT_NE(Run({retype(Dialog::kFullSizeField, typed), click(Dialog::kOKButton)}), msg_OK);
    EXPECT_GT(BeepCount(), beeps);
    // The refusal also hands the keys back to the field at fault. The driver finds panes while the
    // target is a commander, so the pane is cast across to the commander base before the pointers
    // are compared.
    EXPECT_EQ(LCommander::GetTarget(), dynamic_cast<LCommander*>(driver.Find(Dialog::kFullSizeField)));
    EXPECT_EQ(UndoSteps(), 0);
    handler.reset();
  }
}

TEST_F(PreferenceDialog, UseDefaultsReachesTheDocumentOnlyThroughOKAndCancelLeavesItsFonts) {
  // A Pascal string: the length byte 4 and four letters, five bytes in all. It makes the default
  // font differ from the document's, so using the defaults has something to change.
  std::memcpy(CEqnTables::m_DefaultEqFontTbl[0], "\x04Zapf", 5);
  const StyleSetSettings before = Tables();
  Open(Dialog::kStyleTab);
  Run({click(Dialog::kUseDefaultsButton)});
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before)) << "nothing reaches the document before OK";
  EXPECT_EQ(Run({click(Dialog::kCancelButton)}), msg_Cancel);
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
  EXPECT_EQ(UndoSteps(), 0);
  handler.reset();

  Open(Dialog::kStyleTab);
  // Both clicks go in one run this time: the same button that changed nothing after Cancel now
  // reaches the document, as a single step.
  EXPECT_EQ(Run({click(Dialog::kUseDefaultsButton), click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Doc().m_font[0]), 5), "\x04Zapf");
}

// The symbol choices and arrows travel with the tables: one undo step takes
// back everything OK put on the document.
TEST_F(PreferenceDialog, FactorySettingsReachTheDocumentAsOneUndoStepWithTheSymbolChoices) {
  // These choices, and the shifted arrow piece below, are unlike the factory values 3 and 1
  // checked later, so the button has something to undo in the symbols as well as in the tables.
  Doc().m_sum_index = 6;
  Doc().m_int_index = 4;
  Doc().m_left_arrow_pieces[0].x += 7;
  const StyleSetSettings before = Tables();
  Open(Dialog::kArrowTab);
  Run({click(Dialog::kFactoryButton)});
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before)) << "nothing reaches the document before OK";
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(Doc().m_sum_index, 3);
  EXPECT_EQ(Doc().m_int_index, 1);
  EXPECT_EQ(Doc().m_left_arrow_pieces[0].x, CEqnTables::m_FactoryLeftArrowGlyphTbl[0].x);
  Doc().m_ActionMgr.Undo();
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
}

TEST_F(PreferenceDialog, SetAsDefaultChangesOnlyTheDefaultsAndOKThenTakesOneUndoStep) {
  const StyleSetSettings before = Tables();
  Open(Dialog::kSizeTab);
  Run({retype(Dialog::kFullSizeField, "14"), click(Dialog::kSetAsDefaultButton)});
  // The typed 14 is in the defaults while the document still has its old tables and no undo step:
  // the button writes to the defaults alone.
  EXPECT_FLOAT_EQ(CEqnTables::m_DefaultEqDefineSizeTbl[0].to_point(0), 14);
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
  EXPECT_EQ(UndoSteps(), 0);
  // The typed size is still pending in the dialog after it became the default, so OK puts it on
  // the document too.
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_FLOAT_EQ(Doc().eq_get_size_full(), 14);
}

// ---- Styles ----

std::string PascalText(const Str63& name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }
// The text must fit the 63 characters a Str63 holds after its length byte; nothing here checks
// that. Bytes behind the new name keep their old content.
void PutPascal(const char* text, Str63& name) {
  name[0] = UInt8(std::strlen(text));
  std::memcpy(name + 1, text, name[0]);
}

TEST_F(PreferenceDialog, AFontTheMenuLacksShowsAsTheBlankItemAndViewingEveryGroupChangesNoByte) {
  PutPascal("NoSuchFont", Doc().m_style[2].name);
  Doc().m_style[2].face = 3;
  PutPascal("NoSuchFont Either", Doc().m_style[13].name);
  // A raw copy of the style table. The comparison at the end covers each byte of it, including
  // what lies behind the end of a name, which a comparison by name would miss.
  STYLE_TABLE before[kStyleTableCount];
  std::memcpy(before, Doc().m_style, sizeof before);
  Open(Dialog::kStyleTab);
  auto* popup = dynamic_cast<LStdPopupMenu*>(driver.Find(3002));
  ASSERT_NE(popup, nullptr);
  // The blank item is the menu's last, so its number equals the item count.
  EXPECT_EQ(driver.Value(3002), popup->CountItems());
  EXPECT_EQ(driver.Text(3002), "  ");
  // Visits the other two groups and returns, since each switch of group fills the rows again and
  // could write back what the menus show. The second unknown font, in entry 13, is there for this.
  EXPECT_EQ(Run({choose(3060, 2), choose(3060, 3), choose(3060, 1), click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(std::memcmp(Doc().m_style, before, sizeof before), 0);
  EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(PreferenceDialog, OnlyTheFirstGroupCanBeChangedAndItsEditsOutliveASwitchOfGroup) {
  Open(Dialog::kStyleTab);
  auto* popup = dynamic_cast<LStdPopupMenu*>(driver.Find(3000));
  ASSERT_NE(popup, nullptr);
  // Picks an item other than the one showing, 2 if item 1 is up and 1 otherwise, so the choice is
  // a real change whatever font the document starts with.
  const SInt16 item = SInt16(driver.Value(3000) == 1 ? 2 : 1);
  const std::string chosen = popup->GetItemText(item);
  // Changes the font and a box in the first group, then leaves for the second without OK. The edit
  // must be held by the dialog meanwhile, because the same rows now serve another group.
  Run({choose(3000, item), click(3020), choose(3060, 2)});
  EXPECT_FALSE(driver.IsEnabled(3000));
  EXPECT_FALSE(driver.IsEnabled(3020));
  EXPECT_FALSE(driver.IsEnabled(3008)) << "the user styles' rows never";
  Run({choose(3060, 1)});
  EXPECT_TRUE(driver.IsEnabled(3000));
  EXPECT_FALSE(driver.IsEnabled(3008));
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  // The name chosen before the switch of group is the one that arrives, and the font and the box
  // together take one undo step.
  EXPECT_EQ(PascalText(Doc().m_style[0].name), chosen);
  EXPECT_EQ(UndoSteps(), 1);
}

// Its face is in its full name ("KVCenturyNew Bold Italic"); the menus list
// families, so the row shows the family's item, the boxes off and shut.
TEST_F(PreferenceDialog, AProgramFontWithAFaceShowsItsFamilyWithTheBoxesOff) {
  PutPascal("KVCenturyNew", Doc().m_style[1].name);
  Doc().m_style[1].face = 3;
  Open(Dialog::kStyleTab);
  EXPECT_EQ(driver.Text(3001), "KVCenturyNew");
  EXPECT_EQ(driver.Value(3021), 0);
  EXPECT_EQ(driver.Value(3041), 0);
  EXPECT_FALSE(driver.IsEnabled(3021));
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(UndoSteps(), 0) << "viewing changes nothing";
}

// ---- Sizes ----

TEST_F(PreferenceDialog, AUnitChosenConvertsTheSizeByTheFullSizeAsTyped) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    PaneIDT field;
    const char* text;
    const char* line;
  };
  // Worked from a full size of 12 points and shares of 50 per cent: size 1 in points is 6. With 10
  // typed as the full size it is 5, before any OK, so the typed value counts and not the
  // document's. 12 points are one pica, shown as 1p0 in the field, and 25 per cent of 12 is 3
  // points.
  const Case cases[] = {
      {"size 1 to points", {choose(4001, HUnit::kPoint)}, 4006, "6", "6 pt = 6 pt"},
      {"full size typed, then size 1 to points",
       {retype(Dialog::kFullSizeField, "10"), choose(4001, HUnit::kPoint)}, 4006, "5", "5 pt = 5 pt"},
      {"size 10 to points", {choose(4021, HUnit::kPoint)}, 4022, "6", "6 pt = 6 pt"},
      {"full size to picas", {choose(4000, HUnit::kPica)}, Dialog::kFullSizeField, "1p0", "1 pc = 1 pc"},
      {"size 1 typed", {retype(4006, "25")}, 4006, "25", "25 % = 3 pt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, so every row starts from the same three sizes.
    Doc().m_size[0] = HUnit(HUnit::kPoint, 12);
    Doc().m_size[1] = HUnit(HUnit::kPercent, 50);
    Doc().m_size[10] = HUnit(HUnit::kPercent, 50);
    Open(Dialog::kSizeTab);
    Run(c.steps);
    EXPECT_EQ(driver.Text(c.field), c.text);
    // Pane 4023 spells out the size last touched, as entered and in points.
    EXPECT_EQ(driver.Text(4023), c.line);
    handler.reset();
  }
}

TEST_F(PreferenceDialog, ShowingTheSizesChangesNoSettingAndAFullSizeInPerCentIsRefused) {
  // A unit unlike the one the fields show, so a stray write from filling or changing the pop-ups
  // would be visible.
  CEqPref::sPreferredFontSizeUnit = HUnit::kMillimetre;
  Doc().m_size[0] = HUnit(HUnit::kPoint, 12);
  Doc().m_size[2] = HUnit(9, 40);  // a unit no pop-up lists
  Open(Dialog::kSizeTab);
  EXPECT_EQ(driver.Value(4000), HUnit::kPoint);
  EXPECT_EQ(driver.Value(4002), HUnit::kPoint);
  const long beeps = BeepCount();
  // The other sizes may be shares of the full size, but the full size has nothing to be a share
  // of. The choice is refused with a beep and the pop-up goes back to points.
  Run({choose(4000, HUnit::kPercent)});
  EXPECT_GT(BeepCount(), beeps);
  EXPECT_EQ(driver.Value(4000), HUnit::kPoint);
  EXPECT_EQ(CEqPref::sPreferredFontSizeUnit, HUnit::kMillimetre);
  EXPECT_EQ(Run({click(Dialog::kCancelButton)}), msg_Cancel);
  EXPECT_EQ(CEqPref::sPreferredFontSizeUnit, HUnit::kMillimetre);
  EXPECT_EQ(UndoSteps(), 0);
}

// The sizes show in the unit the document's size menus count in; a share of
// the full size stays a share, and a size left alone keeps its entry.
TEST_F(PreferenceDialog, TheSizesShowInTheDocumentsUnit) {
  struct Case {
    UInt8 unit;
    const char* fullSize;
  };
  // All five are 12 points: 12/72 inch is 0.1667 inch, times 25.4 is 4.2333 mm, and four Q to the
  // millimetre make 16.9333. Twelve points are one pica and no points, written 1p0.
  const Case cases[] = {{HUnit::kPoint, "12"},      {HUnit::kMillimetre, "4.2333"}, {HUnit::kInch, "0.1667"},
                        {HUnit::kPica, "1p0"},      {HUnit::kQ, "16.9333"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullSize);
    Doc().m_SizeUnit = c.unit;
    Doc().m_size[0] = HUnit(HUnit::kPoint, 12);
    Doc().m_size[1] = HUnit(HUnit::kPercent, 50);
    Doc().m_size[3] = HUnit(HUnit::kPoint, 18);
    Open(Dialog::kSizeTab);
    EXPECT_EQ(driver.Text(Dialog::kFullSizeField), c.fullSize);
    EXPECT_EQ(driver.Value(4000), c.unit);
    EXPECT_EQ(driver.Value(4003), c.unit) << "an absolute size 3";
    EXPECT_EQ(driver.Text(4006), "50");
    EXPECT_EQ(driver.Value(4001), HUnit::kPercent);
    EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
    // The entry must still be exactly 12 points, although the field showed a rounded value in
    // another unit.
    EXPECT_EQ(Doc().m_size[0], HUnit(HUnit::kPoint, 12));
    EXPECT_EQ(Doc().m_size[3], HUnit(HUnit::kPoint, 18));
    EXPECT_EQ(UndoSteps(), 0);
    handler.reset();
  }
  // In millimetres, back to points from the entry itself, and typed.
  Doc().m_SizeUnit = HUnit::kMillimetre;
  Open(Dialog::kSizeTab);
  Run({choose(4000, HUnit::kPoint)});
  // Working back from the shown 4.2333 mm would give 11.9999. The plain 12 shows that the
  // conversion starts from the stored entry.
  EXPECT_EQ(driver.Text(Dialog::kFullSizeField), "12");
  handler.reset();
  Open(Dialog::kSizeTab);
  EXPECT_EQ(Run({retype(Dialog::kFullSizeField, "5"), click(Dialog::kOKButton)}), msg_OK);
  // A number typed in millimetres is stored as 5 millimetres, with its unit, and not turned into
  // points.
  EXPECT_EQ(Doc().m_size[0], HUnit(HUnit::kMillimetre, 5));
}

TEST_F(PreferenceDialog, OKCollectsTheSizesInTheirUnitsAndAnEmptyFieldAsTheFactorySize) {
  Open(Dialog::kSizeTab);
  // 4006 and 4007 are the fields of sizes 1 and 2, and 4001 is the unit pop-up of size 1. The
  // second field is left empty on purpose.
  Run({retype(4006, "7"), choose(4001, HUnit::kMillimetre), retype(4007, ""), click(Dialog::kOKButton)});
  EXPECT_EQ(Doc().m_size[1].unit(), HUnit::kMillimetre);
  EXPECT_EQ(Doc().m_size[2], CEqnTables::m_FactoryEqDefineSizeTbl[2]);
}

// ---- Spacing and gaps ----

constexpr PaneIDT kPicker = Dialog::kGroupPicker;

// Ties a spacing field to the group whose panel holds it and to its slot in the document's
// m_spacing table. The unit pop-up of a field has the field's number plus 1000.
struct SpacingCase {
  SInt16 group;
  PaneIDT field;
  SInt16 slot;
};
// The rows come from an included list, so the lookup test and the typing test work from the same
// table.
constexpr SpacingCase kSpacingCases[] = {
#include "tests/dialogs/SpacingFieldCases.inc"
};

// A click on the picker's button for a group: 30-pixel pictures 34 apart
// from x = 10, nine to a row, the rows at y = 1 and 35.
Point PickerButtonCentre(SInt16 group) {
  // Groups count from 1 and the grid from 0. Group 11 gives b = 10, second row and second column,
  // so the centre is v = 35 + 15 = 50 and h = 10 + 34 + 15 = 59. A Point takes v first.
  const SInt16 b = SInt16(group - 1);
  return Point{SInt16((b < 9 ? 1 : 35) + 15), SInt16(10 + 34 * (b % 9) + 15)};
}
Step pick(SInt16 group) {
  return [=](DialogDriver& d) { d.ClickAt(kPicker, PickerButtonCentre(group)); };
}

SInt16 ShownGroup(Dialog& dialog) {
  // The panels are nested: the outer view has one panel per tab, numbered as the tabs are, and the
  // spacing panel holds a second view with one panel per group.
  LView* spacing = RequirePane<LMultiPanelView>(dialog, Dialog::kPanels)->GetPanel(Dialog::kSpacingTab);
  return RequirePane<LMultiPanelView>(*spacing, Dialog::kGroupPanels)->GetCurrentIndex();
}
// Gives 0 when the keys go to no edit field, which is the expected answer for a group without
// fields.
PaneIDT TargetField() {
  auto* field = dynamic_cast<LEditText*>(LCommander::GetTarget());
  return field ? field->GetPaneID() : 0;
}

TEST(SpacingMessages, EveryFieldAndUnitPopupFindsItsSlot) {
  for (const SpacingCase& c : kSpacingCases) {
    EXPECT_EQ(Get_DefineSpace_Idx_from_Msg(c.field), c.slot) << c.field;
    EXPECT_EQ(Get_DefineSpace_Idx_from_Msg(c.field + 1000), c.slot) << c.field + 1000;
  }
  // Guards the included list: a row lost from it would otherwise just mean fewer checks in the
  // loop above.
  EXPECT_EQ(std::size(kSpacingCases), 137u);
  EXPECT_EQ(Get_DefineSpace_Idx_from_Msg(0), 38) << "the first slot without a field";
  for (SInt32 none : {1009, 2009, 1136, 3000, -1}) EXPECT_EQ(Get_DefineSpace_Idx_from_Msg(none), -1) << none;
}

// Each field typed reaches its own slot in the unit chosen: a value per
// field, so that two fields crossed over show. The three shares of a
// height are per cent and must fit together.
TEST_F(PreferenceDialog, EverySpacingFieldTypedReachesItsSlotOnOK) {
  Doc().m_spacing[133] = HUnit(HUnit::kPoint, 1);  // field 1007 is open only then
  // Gives the value for row i, both when typing and when checking. Points run from 1 to 5 in
  // quarters and repeat after 17 rows; quarters are exact in a float and in the printed text, so
  // the results can be compared for equality. Of the shares, 50 stays within 100 - 45 = 55 and 40
  // within 45, so the dialog does not adjust them.
  const auto typed = [](size_t i, PaneIDT field) -> HUnit {
    switch (field) {
      case 1124: return HUnit(HUnit::kPercent, 45);
      case 1125: return HUnit(HUnit::kPercent, 50);
      case 1126: return HUnit(HUnit::kPercent, 40);
      default: return HUnit(HUnit::kPoint, 1.0f + float(i % 17) * 0.25f);
    }
  };
  // Three fields the test does not type into; they are left out of both loops, so their slots are
  // not checked here.
  const auto shut = [](PaneIDT field) { return field == 1134 || field == 1135 || field == 1138; };
  Open(Dialog::kSpacingTab);
  std::vector<Step> steps;
  for (size_t i = 0; i < std::size(kSpacingCases); ++i) {
    const SpacingCase& c = kSpacingCases[i];
    if (shut(c.field)) continue;
    const HUnit value = typed(i, c.field);
    char text[16];
    std::snprintf(text, sizeof text, "%g", double(value.value()));
    // The order counts: the group must be showing before its field can be used, and the unit is
    // chosen before the number, because choosing a unit converts the number already in the field.
    steps.push_back(pick(c.group));
    steps.push_back(choose(c.field + 1000, value.unit()));
    steps.push_back(retype(c.field, text));
  }
  steps.push_back(click(Dialog::kOKButton));
  EXPECT_EQ(Run(steps), msg_OK);
  for (size_t i = 0; i < std::size(kSpacingCases); ++i) {
    const SpacingCase& c = kSpacingCases[i];
    if (!shut(c.field)) EXPECT_EQ(Doc().m_spacing[c.slot], typed(i, c.field)) << c.field;
  }
  // All the typed fields together make one undo step, however many groups were visited.
  EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(PreferenceDialog, AFieldWithAPositiveMinimumTakesANumberTypedFromEmpty) {
  Doc().m_spacing[114] = HUnit(HUnit::kPercent, 100);
  Open(Dialog::kSpacingTab);
  // On the way to 150 the field holds nothing, then 1, then 15. A minimum enforced at each key
  // would refuse these, so it may only count once the number is complete.
  EXPECT_EQ(Run({pick(8), retype(1055, "150"), click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(Doc().m_spacing[114], HUnit(HUnit::kPercent, 150));
}

// A unit chosen converts by the full size; 2280 (field 1280) lies outside
// the run of the others' numbers and converts all the same.
TEST_F(PreferenceDialog, AUnitChosenConvertsTheSpacingByTheFullSize) {
  struct Case {
    SInt16 group;
    PaneIDT field;
    SInt16 slot;
    const char* converted;
  };
  // 3 points of a 12 point full size are 25 per cent, in both slots.
  for (const Case& c : {Case{1, 1000, 0, "25"}, Case{11, 1280, 142, "25"}}) {
    SCOPED_TRACE(c.field);
    Doc().m_size[0] = HUnit(HUnit::kPoint, 12);
    Doc().m_spacing[c.slot] = HUnit(HUnit::kPoint, 3);
    Open(Dialog::kSpacingTab);
    Run({pick(c.group), choose(c.field + 1000, HUnit::kPercent)});
    EXPECT_EQ(driver.Text(c.field), c.converted);
    EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
    EXPECT_EQ(Doc().m_spacing[c.slot], HUnit(HUnit::kPercent, 25));
    handler.reset();
    // OK changed the document, so the step is taken back before the next case begins.
    Doc().m_ActionMgr.Undo();
  }
}

TEST_F(PreferenceDialog, TheBracketLinesSwitchShutsTheArmFieldAndReachesItsSlot) {
  // A slot that is not zero makes the switch show as on, which in turn opens field 1007.
  Doc().m_spacing[133] = HUnit(HUnit::kPoint, 1);
  Open(Dialog::kSpacingTab);
  EXPECT_EQ(driver.Value(2209), 1);
  EXPECT_TRUE(driver.IsEnabled(1007));
  Run({click(2209)});
  EXPECT_FALSE(driver.IsEnabled(1007));
  EXPECT_FALSE(driver.IsEnabled(2007));
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  // The switch has no entry of its own in the table: off is stored as 0 points in slot 133.
  EXPECT_EQ(Doc().m_spacing[133], HUnit(HUnit::kPoint, 0));
}

// The shares fit together once a number is typed, not at each key: typing
// 4 then 5 leaves 1126 at 45, not 4.
TEST_F(PreferenceDialog, TheDescentSharesFollowTheAscentShareOnceItIsTyped) {
  Doc().m_spacing[98] = HUnit(HUnit::kPercent, 20);
  Doc().m_spacing[96] = HUnit(HUnit::kPercent, 60);
  Doc().m_spacing[97] = HUnit(HUnit::kPercent, 50);
  Open(Dialog::kSpacingTab);
  // The click on another control ends the typing in 1124, and only then are the other two shares
  // fitted: 60 drops to 100 - 45 = 55, and 50 drops to 45.
  Run({pick(15), retype(1124, "45"), click(1121)});
  EXPECT_EQ(driver.Text(1125), "55");
  EXPECT_EQ(driver.Text(1126), "45");
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(Doc().m_spacing[98], HUnit(HUnit::kPercent, 45));
  EXPECT_EQ(Doc().m_spacing[96], HUnit(HUnit::kPercent, 55));
  EXPECT_EQ(Doc().m_spacing[97], HUnit(HUnit::kPercent, 45));
}

// Kinds the menus lack show as item 1; showing and browsing write nothing.
TEST_F(PreferenceDialog, BrowsingTheGapTableChangesNoByte) {
  Doc().m_gap[0] = 27;
  Doc().m_gap[121] = 40;
  Doc().m_gap[123] = 2;     // a switch neither on nor off as stored
  Doc().m_gap[131] = 0xF2;  // bits the boxes do not show
  UInt8 before[kGapTableSize];
  std::memcpy(before, Doc().m_gap, sizeof before);
  Open(Dialog::kSpacingTab);
  std::vector<Step> steps{pick(18)};
  // Twelve rows by eleven columns, so 132 pairs are shown one after the other, each of which
  // refills the kind menu.
  for (SInt16 row = 1; row <= 12; ++row) {
    steps.push_back(choose(2150, row));
    for (SInt16 column = 1; column <= 11; ++column) steps.push_back(choose(2151, column));
  }
  // The starting pair is checked first, in a run of its own, since the long run that follows ends
  // on a different pair.
  Run({pick(18), choose(2150, 1), choose(2151, 1)});
  EXPECT_EQ(driver.Value(2152), 1);
  EXPECT_EQ(driver.Value(2153), 1);
  Run(steps);
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  // Compares bytes and not meanings: a switch stored as 2 must not come back as 1, nor 0xF2 lose
  // its upper bits.
  EXPECT_EQ(std::memcmp(Doc().m_gap, before, sizeof before), 0);
  EXPECT_EQ(UndoSteps(), 0);
}

// The gap group's boxes share their numbers with two unit pop-ups of group
// 7, which the driver would find first: the box is clicked as itself.
TEST_F(PreferenceDialog, TheGapChoicesAndSwitchesReachTheTableOnOK) {
  // Starts with all switches off, so the one box clicked below accounts for the whole value 8.
  Doc().m_gap[131] = 0;
  Open(Dialog::kSpacingTab);
  Run({pick(18), choose(2154, 21)});
  LView* spacing = RequirePane<LMultiPanelView>(*dialog, Dialog::kPanels)->GetPanel(Dialog::kSpacingTab);
  // Looks the box up inside panel 18, where its number is not shared, instead of searching the
  // whole dialog.
  LView* gaps = RequirePane<LMultiPanelView>(*spacing, Dialog::kGroupPanels)->GetPanel(18);
  RequirePane<LControl>(*gaps, 2161)->SimulateHotSpotClick(kControlButtonPart);
  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(Doc().m_gap[122], 0);
  EXPECT_EQ(Doc().m_gap[131], 8);
}

TEST_F(PreferenceDialog, AGapChoiceTakenBackAfterApplyReachesTheTable) {
  Doc().m_gap[122] = 25;  // item 3
  Open(Dialog::kSpacingTab);
  Run({pick(18), choose(2154, 21), click(Dialog::kApplyButton)});
  // Menu item 21 stands for kind 0, as in the space menus.
  EXPECT_EQ(Doc().m_gap[122], 0);
  // This goes back to the value the document had when the dialog opened, but Apply has since
  // stored 0. OK must compare with what was last applied; compared with the opening state the
  // choice would look unchanged and 0 would stay.
  EXPECT_EQ(Run({choose(2154, 3), click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(Doc().m_gap[122], 25);
}

TEST_F(PreferenceDialog, ThePickerShowsTheGroupAndHandsTheKeysToItsFields) {
  Open(Dialog::kSpacingTab);
  auto* picker = RequirePane<CEqPrefSpaceAddition>(*dialog, kPicker);
  EXPECT_EQ(TargetField(), 1000);
  Run({pick(5)});
  EXPECT_EQ(ShownGroup(*dialog), 5);
  // The picker counts its buttons from 0 and the panels count from 1, so group 5 is button 4.
  EXPECT_EQ(picker->GetSelected(), 4);
  EXPECT_EQ(TargetField(), 1170);
  // Three spots that hit no button, v first: h = 3 is left of the first column, h = 42 falls in
  // the gap between the first button (10 to 40) and the second (from 44), and v = 68 is below the
  // second row, which ends at 65.
  for (Point margin : {Point{20, 3}, Point{15, 42}, Point{68, 5}}) {
    Run({[=](DialogDriver& d) { d.ClickAt(kPicker, margin); }});
    EXPECT_EQ(ShownGroup(*dialog), 5) << margin.h << "," << margin.v;
    EXPECT_EQ(picker->GetSelected(), 4);
  }
  // Leaving the panel and coming back gives the keys to the group's fields.
  Run({[](DialogDriver& d) { d.ChooseTab(Dialog::kTabs, Dialog::kStyleTab); },
       [](DialogDriver& d) { d.ChooseTab(Dialog::kTabs, Dialog::kSpacingTab); }});
  EXPECT_EQ(TargetField(), 1170);
  EXPECT_FALSE(driver.IsVisible(Dialog::kGapPicture));
  Run({pick(18)});
  EXPECT_TRUE(driver.IsVisible(Dialog::kGapPicture));
  // Group 18 has menus and boxes but no edit field, so the keys go to none.
  EXPECT_EQ(TargetField(), 0);
  for (SInt16 group = 1; group <= 18; ++group) {
    Run({pick(group)});
    // Stops the test at the first wrong group, so no picture is saved under another group's name.
    ASSERT_EQ(ShownGroup(*dialog), group);
    SavePicture(dialog, "preferences-spacing-group-" + std::to_string(group));
  }
}

TEST_F(PreferenceDialog, EachSpacingIllustrationAndButtonHasAPicture) {
  // An illustration's number is an offset from picture 21000; the picker's list below holds
  // picture numbers as they are.
  for (const spacing::Field& field : spacing::kFields)
    EXPECT_NE(GetResource(FourCC("PICT"), ResIDT(21000 + field.illustration)), nullptr) << field.message;
  for (ResIDT id : CEqPrefSpaceAddition::kSpacingOrder) EXPECT_NE(GetResource(FourCC("PICT"), id), nullptr) << id;
  for (SInt16 entry = 0; entry < 5; ++entry)
    EXPECT_NE(GetResource(FourCC("PICT"), ResIDT(21300 + entry)), nullptr) << entry;
}

TEST_F(PreferenceDialog, TheSizePanelShowsTheIllustrationOfTheSizeTouched) {
  Open(Dialog::kSizeTab);
  HPictureView* illustration = nullptr;
  LView* sizes = RequirePane<LMultiPanelView>(*dialog, Dialog::kPanels)->GetPanel(Dialog::kSizeTab);
  // Looked up in the size panel itself and not in the dialog as a whole, so the view found is the
  // one belonging to the sizes.
  illustration = RequirePane<HPictureView>(*sizes, Dialog::kIllustration);
  Run({retype(4008, "150")});
  // Field 4008 belongs to size 3 and pop-up 4002 to size 2. Typing and choosing a unit both move
  // the illustration to the size touched.
  EXPECT_EQ(illustration->GetViewIndex(), 3);
  Run({choose(4002, HUnit::kPoint)});
  EXPECT_EQ(illustration->GetViewIndex(), 2);
}

// ---- Arrows and symbols ----

constexpr PaneIDT kArrowSets = 4500, kArrowPicture = 4501, kHeightShown = 4502, kDivisorShown = 4506;
constexpr PaneIDT kAccentBox = 4509, kSumMenu = 4510, kSumPicture = 4511, kIntegralMenu = 4520,
                  kIntegralPicture = 4521;

// Compares the glyph member by member, but the pieces as one block of memory, so entries beyond
// the arrow's point count must be equal too.
bool SameArrow(const ArrowShape& a, const ArrowShape& b) {
  return a.glyph.count == b.glyph.count && a.glyph.value == b.glyph.value && a.glyph.width == b.glyph.width &&
         a.glyph.height == b.glyph.height && std::memcmp(a.pieces, b.pieces, sizeof a.pieces) == 0;
}

ArrowShape StoredSet(ResType type, ResIDT id) {
  ArrowShape arrow;
  // A result of 0 means the resource was read. The check is an EXPECT because gtest's fatal ASSERT
  // cannot be used in a function that returns a value.
  EXPECT_EQ(GetArrowData(GetResource(type, id), &arrow.glyph, arrow.pieces), 0) << id;
  return arrow;
}

TEST_F(PreferenceDialog, NudgesAndSymbolChoicesReachTheDocumentOnlyThroughOKAsOneUndoStep) {
  const StyleSetSettings before = Tables();
  Open(Dialog::kArrowTab);
  Run({click(kArrowTaller), choose(kSumMenu, 2), choose(kIntegralMenu, 3), click(kAccentBox)});
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
  // The number shown is that of the dialog's pending arrow, already 2 higher, while the document
  // still has the old one.
  EXPECT_EQ(RequirePane<LStaticText>(*dialog, kHeightShown)->GetText(), std::to_string(before.leftArrow.glyph.height + 2));

  EXPECT_EQ(Run({click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(UndoSteps(), 1);
  const StyleSetSettings after = Tables();
  EXPECT_EQ(after.leftArrow.glyph.height, before.leftArrow.glyph.height + 2);
  // One nudge works on the pair: the right arrow grows by the same 2 as the left.
  EXPECT_EQ(after.rightArrow.glyph.height, before.rightArrow.glyph.height + 2);
  EXPECT_EQ(after.sumIndex, 2);
  EXPECT_EQ(after.intIndex, 3);
  EXPECT_EQ(after.vectorAccent, before.vectorAccent ? 0 : 1);
  Doc().m_ActionMgr.Undo();
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
}

TEST_F(PreferenceDialog, EachSymbolChoiceShowsItsOwnPicture) {
  struct Choice {
    PaneIDT menu, picture;
    SInt16 item;
    ResIDT shown;
  };
  // The picture numbers do not simply follow the items: the sum symbols take 20006, 20007, 20011
  // and 20012, with those of the integral in between.
  const Choice choices[] = {{kSumMenu, kSumPicture, 1, 20006},           {kSumMenu, kSumPicture, 2, 20007},
                            {kSumMenu, kSumPicture, 3, 20011},           {kSumMenu, kSumPicture, 4, 20012},
                            {kIntegralMenu, kIntegralPicture, 1, 20008}, {kIntegralMenu, kIntegralPicture, 2, 20009},
                            {kIntegralMenu, kIntegralPicture, 3, 20010}};
  Open(Dialog::kArrowTab);
  for (const Choice& c : choices) {
    Run({choose(c.menu, c.item)});
    EXPECT_EQ(RequirePane<LPicture>(*dialog, c.picture)->GetPictureID(), c.shown) << c.item;
    EXPECT_NE(GetResource(FourCC("PICT"), c.shown), nullptr) << c.shown;
  }
}

TEST_F(PreferenceDialog, ARefusedNudgeBeepsAndChangesNothing) {
  // At a height of 122 the next step up of 2 is refused, for both arrows alike.
  Doc().m_left_arrow.height = Doc().m_right_arrow.height = 122;
  const StyleSetSettings before = Tables();
  Open(Dialog::kArrowTab);
  const long beeps = BeepCount();
  // OK is still accepted after the refusal, which shows that a refused nudge leaves nothing behind
  // that would block or change the document.
  EXPECT_EQ(Run({click(kArrowTaller), click(Dialog::kOKButton)}), msg_OK);
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
}

// A document may carry an arrow with no points and no divisor.
TEST_F(PreferenceDialog, AnArrowWithoutPointsShowsNoPictureAndCannotBeNudged) {
  Doc().m_left_arrow.count = Doc().m_right_arrow.count = 0;
  Doc().m_left_arrow.value = 0;
  const StyleSetSettings before = Tables();
  Open(Dialog::kArrowTab);
  EXPECT_EQ(RequirePane<HPictureRsrcView>(*dialog, kArrowPicture)->GetPictureHandle(), nullptr);
  // With no divisor the field stays blank instead of showing a 0.
  EXPECT_EQ(RequirePane<LStaticText>(*dialog, kDivisorShown)->GetText(), "");
  for (PaneIDT nudge = kFirstArrowNudge; nudge <= kLastArrowNudge; ++nudge)
    EXPECT_FALSE(RequirePane<LPane>(*dialog, nudge)->IsEnabled()) << nudge;
  // The clicks land on controls that are shut, so OK finds nothing changed and the odd arrow stays
  // in the document as it was.
  EXPECT_EQ(Run({click(kArrowTaller), click(kMoreDivisions), click(Dialog::kOKButton)}), msg_OK);
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
}

TEST_F(PreferenceDialog, AnArrowSetChosenBecomesTheDefaultArrowsOnSetAsDefault) {
  const StyleSetSettings before = Tables();
  Open(Dialog::kArrowTab);
  Run({choose(kArrowSets, 4), click(Dialog::kSetAsDefaultButton)});
  // Item 4 of the menu is the set with number 302, stored as one resource for the left arrow and
  // one for the right. Item 3 is set 301 in the test below.
  EXPECT_TRUE(SameArrow(StyleSetSettings::Defaults().leftArrow, StoredSet(FourCC("arrL"), 302)));
  EXPECT_TRUE(SameArrow(StyleSetSettings::Defaults().rightArrow, StoredSet(FourCC("arrR"), 302)));
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
}

TEST_F(PreferenceDialog, AnArrowSetIsOnlyShownUntilApplyPutsItOnTheDocumentAndCancelTakesItBack) {
  const StyleSetSettings before = Tables();
  Open(Dialog::kArrowTab);
  auto* picture = RequirePane<HPictureRsrcView>(*dialog, kArrowPicture);
  auto* nudge = RequirePane<LPane>(*dialog, kArrowTaller);
  EXPECT_TRUE(nudge->IsEnabled());
  // Item 2 shows no picture at all, while item 3 does. In both cases the nudges are shut, since a
  // set that is merely chosen is not yet the arrow being edited.
  Run({choose(kArrowSets, 2)});
  EXPECT_EQ(picture->GetPictureHandle(), nullptr);
  EXPECT_FALSE(nudge->IsEnabled());
  Run({choose(kArrowSets, 3)});
  EXPECT_NE(picture->GetPictureHandle(), nullptr);
  EXPECT_FALSE(nudge->IsEnabled());
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));

  Run({click(Dialog::kApplyButton)});
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(Tables().leftArrow.glyph.height, 60);  // the narrow set
  // Apply puts the whole stored set on the document, pieces included, not just its height.
  EXPECT_TRUE(SameArrow(Tables().leftArrow, StoredSet(FourCC("arrL"), 301)));
  EXPECT_TRUE(SameArrow(Tables().rightArrow, StoredSet(FourCC("arrR"), 301)));
  EXPECT_EQ(Run({click(Dialog::kCancelButton)}), msg_Cancel);
  EXPECT_TRUE(IsIdenticalStyleSet(Tables(), before));
}

// ---- What the preference file keeps ----

const unsigned char* PrefFileName() {
  // Static because the caller gets a pointer to it. The name is turned into a Pascal string, so it
  // may have at most 63 characters after the length byte.
  static unsigned char name[64];
  name[0] = UInt8(std::strlen(kPrefFileName));
  std::memcpy(name + 1, kPrefFileName, name[0]);
  return name;
}

TEST_F(PreferenceDialog, SettingsAndDefaultsKeptByOKAreInThePreferenceFileAfterARestart) {
  std::vector<GeneralCase> cases = GeneralCases();
  {
    auto pref = std::make_unique<CEqPref>(PrefFileName(), kAppCreator);
    // Comes after the preference object is built, so the cases start from the factory values
    // whatever its construction did to the settings. The check boxes need this: a click reverses
    // the value it finds.
    PutFactoryGeneralSettings();
    for (const GeneralCase& c : cases) {
      Open(c.tab);
      // Each case is kept with OK, so the changes add up and the file must hold all of them
      // together at the end.
      EXPECT_EQ(Run({c.change, click(Dialog::kOKButton)}), msg_OK) << c.what;
      handler.reset();
    }
    Open(Dialog::kSizeTab);
    Run({retype(Dialog::kFullSizeField, "14"), click(Dialog::kSetAsDefaultButton), click(Dialog::kOKButton)});
    handler.reset();
    pref.reset();  // quitting writes the file
  }
  // Clears what is in memory, as a new start of the program would. The values checked below can
  // then come only from the file, which the second preference object reads.
  CEqPref::ResetStatics();
  CEqnTables::ResetDefaults();
  CEqPref pref(PrefFileName(), kAppCreator);
  for (const GeneralCase& c : cases) EXPECT_EQ(*c.setting, c.expected) << c.what;
  EXPECT_FLOAT_EQ(CEqnTables::m_DefaultEqDefineSizeTbl[0].to_point(0), 14);
}

}  // namespace
}  // namespace dlgtest
