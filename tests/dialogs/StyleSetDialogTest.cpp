// The style-set dialog as a person meets it, run by the document's command
// path (CStyleSet::doStyleSetDlg) and driven by clicks and keys: saving,
// loading, renaming, deleting and making default, Cancel taking back; and
// the names it accepts, which never reach outside the style sets folder nor
// replace anything in it.
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>

#include "dialogs/CStyleSet.h"
#include "dialogs/StyleSetDialogs.h"
#include "dialogs/StyleSetNames.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/StyleSetTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/OutsideReaders.h"

namespace dlgtest {
namespace {

namespace fs = std::filesystem;
using Step = DialogDriver::Step;

constexpr PaneIDT kList = CStyleSetList::kPaneID;
constexpr PaneIDT kSelectionButtons[] = {13021, 13022, 13023, 13024, 13025};

Step press(PaneIDT id) {
  return [=](DialogDriver& d) { d.Click(id); };
}
Step typeName(std::string text) {
  return [=](DialogDriver& d) { d.Type(kStyleSetNameField, text); };
}
Step retypeName(std::string text) {
  return [=](DialogDriver& d) { d.Retype(kStyleSetNameField, text); };
}
// Selects row `row` (from 0) by a click on the first row and Down arrows.
Step selectRow(SInt32 row) {
  return [=](DialogDriver& d) {
    d.ClickAt(kList, Point{4, 8});
    for (SInt32 i = 0; i < row; ++i) d.Key(kVK_DownArrow);
  };
}

// Every path under the folder, with each file's bytes.
std::set<std::string> Tree(const fs::path& top) {
  std::set<std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    std::string line = fs::relative(entry.path(), top).string();
    std::string bytes;
    if (entry.is_regular_file() && ReadWholeFile(entry.path(), 1 << 20, &bytes) == noErr) line += "=" + bytes;
    tree.insert(line);
  }
  return tree;
}

// A set's text records when it was written; the tests compare sets written
// seconds apart, so the clock stands still.
void FixedClock(std::tm& now) {
  now = std::tm{};
  now.tm_year = 126;
  now.tm_mday = 1;
}

class StyleSetDialog : public StyleSetTest {
 protected:
  void SetUp() override {
    StyleSetTest::SetUp();
    savedEnvironment_ = kvf_environment();
    KvfEnvironment fixed = savedEnvironment_;
    fixed.local_time = FixedClock;
    kvf_set_environment(&fixed);
    SetManualTickCount(1000);
    URegistrar::Reset();
    RegisterFrameworkClasses();
    RegisterStyleSetDialogClasses();
    ResetAlerts();
    fs::create_directories(SetsFolder());
  }
  void TearDown() override {
    URegistrar::Reset();
    ResetAlerts();
    kvf_set_environment(&savedEnvironment_);
    StyleSetTest::TearDown();
  }

  KvfEnvironment savedEnvironment_;

  // Runs the dialog for the document with a person doing the steps; they
  // must all have been done when it closes.
  void RunDialog(std::vector<Step> steps) {
    FrontWindowPerson person(std::move(steps));
    CStyleSet(view).doStyleSetDlg();
    EXPECT_TRUE(person.IsDone()) << "the dialog closed early";
  }
  // The document with other settings than the factory's: bigger sizes, a
  // sum symbol of its own, the upright switch on, another left arrow.
  void ChangeSettings(float points, SInt16 sum) {
    StyleSetSettings s = StyleSetSettings::OfDocument(Doc());
    s.sizes[0] = HUnit(HUnit::kPoint, points);
    s.sumIndex = sum;
    s.noUprightVariable = 1;
    s.leftArrow.glyph.value = UInt8(s.leftArrow.glyph.value + sum);
    std::strcpy(reinterpret_cast<char*>(s.fonts[2] + 1), "Times");
    s.fonts[2][0] = 5;
    PutStyleSetSettings(Doc(), s);
  }
  StyleSetSettings Settings() { return StyleSetSettings::OfDocument(Doc()); }
  static bool Same(const StyleSetSettings& a, const StyleSetSettings& b) {
    return IsSameStyleSet(a, b) && IsSameArrows(a, b);
  }
  std::string Bytes(const std::string& name) const {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(SetsFolder() / name, 1 << 20, &bytes), noErr) << name;
    return bytes;
  }
  static size_t AlertsOf(SInt16 id) {
    return size_t(std::count_if(AlertsShown().begin(), AlertsShown().end(),
                                [&](const ShownAlert& a) { return a.alertID == id; }));
  }
  // Saves the document's settings as a set of that name through the dialog.
  void SaveAs(const std::string& name) {
    RunDialog({press(CStyleSetDlg::kSaveNew), typeName(name), press(msg_OK), press(msg_Cancel)});
  }
};

// A set's text without its header's time stamp, which is the second it was written.
std::string WithoutTimeStamp(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\\DATE\([^)]*\))"), "");
}

TEST_F(StyleSetDialog, SaveWritesTheSettingsAsATypedSetThatIsListedAndReopensToTheSameTables) {
  ChangeSettings(14, 5);
  const StyleSetSettings saved = Settings();
  std::vector<std::string> shown;
  RunDialog({press(CStyleSetDlg::kSaveNew), typeName("Display"), press(msg_OK),
             [&](DialogDriver& d) {
               auto* list = dynamic_cast<LListBox*>(d.Find(kList));
               for (SInt32 row = 1; row <= list->CountRows(); ++row) shown.push_back(list->GetItem(row));
               SavePicture(LWindow::FetchWindowObject(FrontWindow()), "style-sets");
             },
             press(msg_Cancel)});
  EXPECT_EQ(shown, std::vector<std::string>{"Display"}) << "listed without its ending";
  EXPECT_EQ(WithoutTimeStamp(Bytes("Display.KVS")), WithoutTimeStamp(StyleSetText()))
      << "the information and setting sections only";
  EXPECT_EQ(StyleSetText().find("\\CONTENT"), std::string::npos);
  std::string attribute;
  EXPECT_EQ(dztest::RunProgramWithOutput(
                {"getfattr", "--absolute-names", "--only-values", "-n", "user.dezodavov.type", (SetsFolder() / "Display.KVS").string()},
                &attribute),
            0);
  EXPECT_EQ(attribute, "syle");
  ASSERT_TRUE(manager->loadStyleSetList());
  EXPECT_EQ(Listed(), std::vector<std::string>{"Display.KVS"});

  // Reopened on a document with the factory settings: the same tables.
  PutStyleSetSettings(Doc(), StyleSetSettings::Factory());
  RunDialog({selectRow(0), press(msg_OK)});
  EXPECT_TRUE(Same(Settings(), saved));
}

// Typed names: only plain names, given the ending when they lack it.
TEST_F(StyleSetDialog, ATypedNameIsOnePlainFileName) {
  const std::string longest(251, 'n');
  const struct {
    std::string typed;
    std::optional<std::string> file;
  } cases[] = {
      {"Display", "Display.KVS"},  {"paper.kvs", "paper.kvs"},   {"Mémoire", "Mémoire.KVS"},
      {longest, longest + ".KVS"}, {longest + "n", std::nullopt}, {"", std::nullopt},
      {".", std::nullopt},         {"..", std::nullopt},          {"../x", std::nullopt},
      {"a/b", std::nullopt},       {std::string("a\0b", 3), std::nullopt}, {"a\tb", std::nullopt},
      {"a\x7f", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleSetFileName(c.typed), c.file) << c.typed;
}

// No typed name touches anything outside the folder or replaces an entry of
// it: a name that cannot be a file beeps and the dialog stays; one that an
// entry has already (case aside; listed or not) is told and nothing saved.
TEST_F(StyleSetDialog, NoNameReachesOutsideTheFolderOrReplacesAnything) {
  fs::create_directories(folder / "Documents");
  std::ofstream(folder / "Documents/thesis.kvf") << "the thesis";
  std::ofstream(SetsFolder() / "x.KVS") << "a set beside";
  std::ofstream(SetsFolder() / "text.KVS") << StyleSetText();
  fs::create_directory(SetsFolder() / "Notes.KVS");  // not listed: no regular file
  const struct {
    const char* name;
    std::string typed;
    long beeps;  // none: the name is taken
  } cases[] = {
      {"up and over", "../Documents/thesis.kvf", 1},
      {"up", "../x", 1},
      {"a path", "a/b", 1},
      {"dot", ".", 1},
      {"empty", "", 1},
      // The field beeps at each key past its 255 characters, which with
      // the ending make too long a name.
      {"300 bytes", std::string(300, 'n'), 45 + 1},
      {"a set's name in other case", "Text", 0},
      {"an unlisted entry's name", "notes", 0},
  };
  const std::set<std::string> before = Tree(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAlerts();
    const long beeps = BeepCount();
    std::vector<Step> steps{press(CStyleSetDlg::kSaveNew), typeName(c.typed), press(msg_OK)};
    if (c.beeps) steps.push_back(press(msg_Cancel));  // the name dialog stayed
    steps.push_back(press(msg_Cancel));
    RunDialog(steps);
    EXPECT_EQ(BeepCount() - beeps, c.beeps);
    EXPECT_EQ(AlertsOf(kNoteAlertID), c.beeps ? 0u : 1u);
    EXPECT_EQ(Tree(folder), before);
  }
}

TEST_F(StyleSetDialog, ARenameKeepsANameThatDiffersOnlyInCaseAndNeverReplaces) {
  SaveAs("Display");
  SaveAs("Paper");
  const std::string display = Bytes("Display.KVS");
  // A change of case: closed, nothing renamed.
  RunDialog({selectRow(0), press(CStyleSetDlg::kRename), retypeName("DISPLAY"), press(msg_OK), press(msg_Cancel)});
  EXPECT_TRUE(fs::exists(SetsFolder() / "Display.KVS"));
  ASSERT_TRUE(manager->loadStyleSetList());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Display.KVS", "Paper.KVS"}));
  // Another set's name: told, the dialog stays for another.
  RunDialog({selectRow(0), press(CStyleSetDlg::kRename), retypeName("paper"), press(msg_OK), retypeName("Screen"),
             press(msg_OK), press(msg_Cancel)});
  EXPECT_EQ(AlertsOf(kNoteAlertID), 1u);
  ASSERT_TRUE(manager->loadStyleSetList());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Paper.KVS", "Screen.KVS"}));
  EXPECT_EQ(Bytes("Screen.KVS"), display);
}

TEST_F(StyleSetDialog, DeletingAsksAndTheLastSetLeavesAnEmptyListWithoutSelectionButtons) {
  SaveAs("Display");
  std::vector<bool> enabled;
  SInt32 rows = -1;
  ScriptAlertItem(2);  // Cancel: kept
  ScriptAlertItem(1);
  RunDialog({selectRow(0), press(CStyleSetDlg::kDelete),
             [&](DialogDriver& d) { EXPECT_TRUE(fs::exists(SetsFolder() / "Display.KVS")); },
             press(CStyleSetDlg::kDelete),
             [&](DialogDriver& d) {
               rows = dynamic_cast<LListBox*>(d.Find(kList))->CountRows();
               for (PaneIDT id : kSelectionButtons) enabled.push_back(d.IsEnabled(id));
             },
             press(msg_Cancel)});
  EXPECT_EQ(AlertsOf(128), 2u);
  EXPECT_FALSE(fs::exists(SetsFolder() / "Display.KVS"));
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(enabled, std::vector<bool>(std::size(kSelectionButtons), false));
}

// Two sets loaded, then Cancel: everything as before the dialog, arrows
// included, in one more undo step. Load and OK: one undo step takes all of
// it back.
TEST_F(StyleSetDialog, CancelTakesBackEveryLoadedSetAndOneUndoTakesBackALoad) {
  ChangeSettings(20, 4);
  SaveAs("Big");
  ChangeSettings(9, 2);
  SaveAs("Small");
  PutStyleSetSettings(Doc(), StyleSetSettings::Factory());
  const StyleSetSettings before = Settings();
  const size_t steps = UndoSteps();
  std::vector<bool> changed;
  RunDialog({selectRow(0), press(CStyleSetDlg::kApply), [&](DialogDriver&) { changed.push_back(!Same(Settings(), before)); },
             selectRow(1), press(CStyleSetDlg::kApply), [&](DialogDriver&) { changed.push_back(!Same(Settings(), before)); },
             press(msg_Cancel)});
  EXPECT_EQ(changed, (std::vector<bool>{true, true}));
  EXPECT_TRUE(Same(Settings(), before));
  EXPECT_EQ(UndoSteps(), steps + 3);

  RunDialog({selectRow(0), press(msg_OK)});
  const StyleSetSettings loaded = Settings();
  EXPECT_EQ(loaded.sumIndex, 4);
  EXPECT_EQ(loaded.noUprightVariable, 1);
  EXPECT_EQ(UndoSteps(), steps + 4);
  Doc().m_ActionMgr.Undo();
  EXPECT_TRUE(Same(Settings(), before));
  Doc().m_ActionMgr.Redo();
  EXPECT_TRUE(Same(Settings(), loaded));
}

// Make Default: the user's defaults become the set's; the document takes
// only its four tables, and Cancel gives nothing back.
TEST_F(StyleSetDialog, MakeDefaultSetsTheDefaultsAndOnlyTheTablesOfTheDocument) {
  const StyleSetSettings userDefaults = StyleSetSettings::Defaults();
  ChangeSettings(18, 6);
  SaveAs("Big");
  const StyleSetSettings set = Settings();
  PutStyleSetSettings(Doc(), StyleSetSettings::Factory());
  const StyleSetSettings before = Settings();
  RunDialog({selectRow(0), press(CStyleSetDlg::kMakeDefault), press(msg_Cancel)});
  StyleSetSettings defaults = StyleSetSettings::Defaults();
  EXPECT_TRUE(IsSameStyleSet(defaults, set) && IsSameArrows(defaults, set));
  const StyleSetSettings after = Settings();
  EXPECT_TRUE(IsSameStyleTables(after, set));
  EXPECT_TRUE(isSameFontTable(after.fonts, before.fonts));
  EXPECT_EQ(after.sumIndex, before.sumIndex);
  EXPECT_TRUE(IsSameArrows(after, before));
  MakeStyleSetTheDefaults(userDefaults);
}

// A set that cannot be read in full is told, by its name, when the user
// applies it; nothing of it is put on the document.
TEST_F(StyleSetDialog, ASetThatCannotBeReadIsToldByName) {
  std::ofstream(SetsFolder() / "Broken.kvs") << kUnclosedSet;
  std::ofstream(SetsFolder() / "Empty.kvs").close();
  const StyleSetSettings before = Settings();
  const size_t steps = UndoSteps();
  RunDialog({selectRow(0), press(CStyleSetDlg::kApply), selectRow(1), press(CStyleSetDlg::kApply), press(msg_OK)});
  std::vector<std::string> told;
  for (const ShownAlert& alert : AlertsShown()) told.push_back(alert.params[0]);
  EXPECT_EQ(told, (std::vector<std::string>{
                      "The style set \xD2" "Broken.kvs\xD3 could not be read in full: settings that do not close.",
                      "The style set \xD2" "Empty.kvs\xD3 could not be read in full: the file is empty.",
                      "The style set \xD2" "Empty.kvs\xD3 could not be read in full: the file is empty."}));
  EXPECT_TRUE(Same(Settings(), before));
  EXPECT_EQ(UndoSteps(), steps);
}

// Every listed row acts: a set in row 105 loads.
TEST_F(StyleSetDialog, ASetFarDownTheListLoads) {
  const std::string factory = StyleSetText();
  ChangeSettings(30, 7);
  const std::string far = StyleSetText();
  for (int i = 0; i < 110; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "set-%03d.KVS", i);
    std::ofstream(SetsFolder() / name) << (i == 105 ? far : factory);
  }
  PutStyleSetSettings(Doc(), StyleSetSettings::Factory());
  RunDialog({selectRow(105), [](DialogDriver& d) { EXPECT_TRUE(d.IsEnabled(13025)); }, press(msg_OK)});
  EXPECT_EQ(Settings().sumIndex, 7);
}

// Saving over the selected set keeps its name and replaces its content
// whole; a write that fails is told and leaves the old set as it was.
TEST_F(StyleSetDialog, SavingOverASetReplacesItWholeOrNotAtAll) {
  SaveAs("Display");
  const std::string first = Bytes("Display.KVS");
  ChangeSettings(16, 2);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit tight{100, limit.rlim_max};
  RunDialog({selectRow(0), [&](DialogDriver&) { setrlimit(RLIMIT_FSIZE, &tight); }, press(CStyleSetDlg::kSaveOver),
             [&](DialogDriver&) { setrlimit(RLIMIT_FSIZE, &limit); }, press(msg_Cancel)});
  setrlimit(RLIMIT_FSIZE, &limit);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_NE(AlertsShown()[0].params[0].find("could not be saved"), std::string::npos) << AlertsShown()[0].params[0];
  EXPECT_EQ(Bytes("Display.KVS"), first);

  RunDialog({selectRow(0), press(CStyleSetDlg::kSaveOver), press(msg_Cancel)});
  EXPECT_EQ(Bytes("Display.KVS"), StyleSetText());
  EXPECT_NE(first, StyleSetText());
  EXPECT_EQ(std::distance(fs::directory_iterator(SetsFolder()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace dlgtest
