// The open and Save As dialogs, headless: what the chooser is asked, what the
// user's answers open, name and write, and what a failed save leaves.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>

#include "app/document/CImportTeX.h"
#include "app/document/DocumentMessages.h"
#include "app/document/OpenDialog.h"
#include "app/document/SaveAsDialog.h"
#include "platform/alerts/Alerts.h"
#include "platform/nav/FileChooser.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

// Counted from one, as the expected item lists in these tests are. The panel's own popupItem
// counts from zero, so item 10 is passed as 9, and code that sets popupItem from an item number
// has to subtract one.
constexpr int kPngItem = 10;

// Stands in for the clock with 5 July 2024. tm_year counts from 1900 and tm_mon from zero, so
// month 6 is July, and a pattern of {Y}{M2}{D2} gives 20240705.
void FixedTime(std::tm& now) {
  now = std::tm{};
  now.tm_year = 2024 - 1900;
  now.tm_mon = 6;
  now.tm_mday = 5;
}

class OpenSaveDialogs : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The factory values: an accepted dialog before this test has saved its
    // panel into the process's preference domain.
    CPref::GetDefault().FactorySettings();
    // Names and folders built from date patterns take their date from this clock, so the expected
    // 20240705 and 2024 hold whatever day the tests run.
    SaveAsDialog::SetClock(FixedTime);
  }

  // Directory iteration has no fixed order, so the names are sorted before they are compared with
  // a literal list. Subfolders are listed too, and so is anything a save leaves behind.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The panel's values after the user picked PNG (with the radios and
  // fields as they are).
  static SavePanelValues WithPng(SavePanelValues values) {
    values.popupItem = kPngItem - 1;
    return values;
  }

  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test on the PNG signature. Empty or shorter contents give false.
  static bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0; }
};

TEST_F(OpenSaveDialogs, OpenOpensEveryChosenFileInTheChoosersOrder) {
  // The names run c, a, b on purpose: if the program sorted the files before opening them, the
  // comparison by index below would fail.
  const std::vector<std::string> chosen = {CopyFixture("accent-03-vec.kvf", "c.kvf"),
                                           CopyFixture("accent-02-bar.kvf", "a.kvf"),
                                           CopyFixture("accent-01-midbar.kvf", "b.kvf")};
  ScriptOpenFiles(chosen);
  // Documents may be open already, so the new ones are looked up from this offset on.
  const size_t before = shell->Documents().size();
  shell->ProcessCommand(cmd_Open);
  const std::vector<CEqDocument*> documents = shell->Documents();
  ASSERT_EQ(documents.size(), before + 3);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(documents[before + i]->GetFile()->GetPath(), chosen[i]);

  ASSERT_EQ(OpenFilesRequests().size(), 1u);
  const OpenFilesRequest& request = OpenFilesRequests().front();
  EXPECT_TRUE(request.multiple);
  EXPECT_EQ(request.title, "Open");
  // Stops the test here if the count differs, because the samples below index the filters up to
  // 10.
  ASSERT_EQ(request.filters.size(), 11u) << "the ten kinds and every file; the Open command adds no item";
  EXPECT_EQ(request.shownFilter, 0u);
  // Each pair is a filter's index and one pattern it must hold among others. Index 6 appears three
  // times because one kind covers several extensions.
  const std::pair<size_t, const char*> samples[] = {{0, "*.kvf"}, {1, "*.kvc"}, {2, "*.pic"}, {6, "*.mathtxt"},
                                                    {6, "*.tex"},  {6, "*.mml"}, {8, "*.jpeg"}, {9, "*.bmp"},
                                                    {10, "*"}};
  for (const auto& [filter, pattern] : samples) {
    const std::vector<std::string>& patterns = request.filters[filter].patterns;
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), pattern), patterns.end()) << filter << " " << pattern;
  }
  EXPECT_EQ(request.filters.back().name, "All files");

  ResetFileChooser();
  const size_t opened = shell->Documents().size();
  shell->ProcessCommand(cmd_Open);
  EXPECT_EQ(shell->Documents().size(), opened) << "nothing scripted: cancelled, nothing opens";
}

// An import's chooser is titled for its command and lists the files of its
// kind first (its own item after the open dialog's); the Open command's
// lists documents first. A file of the kind matches the item shown first.
TEST_F(OpenSaveDialogs, TheImportsListTheirOwnKindFirstAndTheStringsComeBackEmpty) {
  // An empty format name and an unknown one both fall back to the plain open dialog, with the
  // document filter shown first.
  const struct {
    const char* format;
    const char* title;
    const char* shown;
    const char* listedFile;
  } cases[] = {{"MathML", "Import MathML", "MathML Files", "sum.MML"},
               {"TeX", "Import TeX", "TeX Files", "root.tex"},
               {"", "Open", "Dezodavov Documents", "eq.kvf"},
               {"Other", "Open", "Dezodavov Documents", "eq.kvf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    ResetFileChooser();
    ScriptOpenFiles({"/x.xml"});
    HConditionalDialogs::LFileChooser chooser;
    // The second string starts non-empty so that the check for an empty result proves AskOpenFile
    // cleared it.
    std::string formatName = c.format, second = "kept?";
    EXPECT_TRUE(chooser.AskOpenFile(formatName, second));
    EXPECT_EQ(formatName, "");
    EXPECT_EQ(second, "");
    const OpenFilesRequest& request = OpenFilesRequests().front();
    EXPECT_EQ(request.title, c.title);
    const FileFilter& shown = request.filters.at(request.shownFilter);
    EXPECT_EQ(shown.name, c.shown);
    // fnmatch returns 0 on a match. Case is folded, so sum.MML counts as matching a lower-case
    // pattern such as *.mml.
    EXPECT_TRUE(std::any_of(shown.patterns.begin(), shown.patterns.end(), [&](const std::string& pattern) {
      return fnmatch(pattern.c_str(), c.listedFile, FNM_CASEFOLD) == 0;
    })) << c.listedFile;
  }
  ResetFileChooser();
  // No answer is scripted after the reset, so the chooser is cancelled. Only the request it
  // recorded matters here.
  CImportTeX(New()).import();
  ASSERT_EQ(OpenFilesRequests().size(), 1u);
  EXPECT_EQ(OpenFilesRequests().front().title, "Import TeX");
}

TEST_F(OpenSaveDialogs, ThePanelOffersTheTypesAndTheSecondRadioNamesByThePattern) {
  CEqDocument* document = Open(CopyFixture("accent-03-vec.kvf", "Eq.kvf"));
  CPref::GetDefault().saveAsNextValue = 7;
  // With the document Eq, the fixed date and the counter 7, this pattern gives "Eq 20240705-007":
  // {#3} pads the counter to three digits.
  SavePanelValues byPattern{0, false, {"{DOCNAME} {Y}{M2}{D2}-{#3}", "7"}};
  // The steps are played in order: the radio switches to naming by pattern, then the popup picks
  // PNG. The typed name is empty, so the file takes the name the panel proposes.
  ScriptSaveFile({{{SavePanelControl::kSecondRadio, byPattern}, {SavePanelControl::kPopup, WithPng(byPattern)}},
                  "", folder.string(), true});
  ResetAlerts();
  document->ProcessCommand(cmd_SaveAs);
  EXPECT_TRUE(AlertsShown().empty()) << LastAlertText();

  ASSERT_EQ(SaveFileRequests().size(), 1u);
  const SaveFileRequest& request = SaveFileRequests().front();
  EXPECT_EQ(request.proposedName, "Eq.kvf") << "named after the document at first";
  ASSERT_EQ(request.panel.popup.size(), 21u);
  // Both lists hold item numbers counted from one. An item with empty text is a separator; an item
  // in neither list is shown but cannot be picked.
  std::vector<int> separators, offered;
  for (size_t i = 0; i < request.panel.popup.size(); ++i) {
    if (request.panel.popup[i].text.empty()) separators.push_back(int(i) + 1);
    if (request.panel.popup[i].enabled) offered.push_back(int(i) + 1);
  }
  EXPECT_EQ(separators, (std::vector<int>{2, 9, 14}));
  EXPECT_EQ(offered, (std::vector<int>{1, 4, 8, 10, 11, 21}));
  // The request holds the panel as it was first shown, before the scripted steps: first item,
  // first radio and the stored counter, although the save itself uses other values.
  EXPECT_EQ(request.panel.initial.popupItem, 0);
  EXPECT_TRUE(request.panel.initial.firstRadio);
  EXPECT_EQ(request.panel.initial.fields[1], "7");

  // The pattern's name, the type PNG, and the counter moved on.
  const fs::path saved = folder / "Eq 20240705-007.png";
  EXPECT_TRUE(IsPng(ReadFile(saved)));
  EXPECT_EQ(document->GetFile()->GetPath(), saved);
  EXPECT_EQ(document->GetFileType(), FourCC("PNGf"));
  const CPref& prefs = CPref::GetDefault();
  // Accepting the dialog stores its choices: 0 records the second radio, and the counter goes from
  // 7 to 8 so that the next save gets a new number.
  EXPECT_EQ(prefs.saveAsNameUseDefault, 0);
  EXPECT_EQ(prefs.saveAsNextValue, 8);
}

TEST_F(OpenSaveDialogs, TheDocumentsWholeFileNameIsProposed) {
  // Longer than a window title's 63 characters, and outside Mac OS Roman.
  const std::string stem = std::string(70, 'x') + "\xE6\x95\xB0\xE5\xBC\x8F";
  CEqDocument* document = Open(CopyFixture("accent-03-vec.kvf", stem + ".kvf"));
  EXPECT_EQ(SaveAsDialog(*document, kKVFDocumentType).MakeRequest().proposedName, stem + ".kvf");
}

TEST_F(OpenSaveDialogs, TheProposedNameFollowsThePanel) {
  CEqDocument* document = Open(CopyFixture("accent-03-vec.kvf", "Eq.kvf"));
  SaveAsDialog dialog(*document, document->GetFileType());
  const SaveFileRequest request = dialog.MakeRequest();
  SavePanelValues values = request.panel.initial;
  // One change in the panel: the control that changed, the panel's values after it, the name then
  // in the name field, and the name expected in its place.
  struct Step {
    SavePanelControl control;
    int item;
    bool firstRadio;
    const char* pattern;
    const char* counter;
    const char* current;
    const char* proposed;
  };
  // The popup changes only the extension, while the radios and the counter field rebuild the whole
  // name. In the pattern, the slash becomes an underscore so that it cannot act as a folder
  // separator. {#2} is a least width: 3 gives 03, but 99999 keeps all its digits.
  const Step steps[] = {
      {SavePanelControl::kPopup, kPngItem, true, "", "1", "Eq.kvf", "Eq.png"},
      {SavePanelControl::kPopup, 11, true, "", "1", "mine.png", "mine.jpg"},  // the typed name keeps its stem
      {SavePanelControl::kPopup, 21, true, "", "1", "mine.jpg", "mine.mathtxt"},
      {SavePanelControl::kPopup, kPngItem, true, "", "1", "mine.mathtxt", "mine.png"},
      {SavePanelControl::kFirstRadio, kPngItem, true, "", "1", "mine.png", "Eq.png"},  // back to the document
      {SavePanelControl::kSecondRadio, kPngItem, false, "{DOCNAME}/{#2}", "99999", "Eq.png", "Eq_99999.png"},
      {SavePanelControl::kSecondField, kPngItem, false, "{DOCNAME}/{#2}", "3", "x", "Eq_03.png"},
  };
  for (const Step& step : steps) {
    values.popupItem = step.item - 1;
    values.firstRadio = step.firstRadio;
    values.fields = {step.pattern, step.counter};
    // Calls the request's callback directly, without running a chooser. Every value is set afresh
    // for each step, so no step depends on the one before.
    EXPECT_EQ(request.panelChanged(step.control, values, step.current), step.proposed) << step.proposed;
  }
}

TEST_F(OpenSaveDialogs, AFailedReplaceLeavesTheOldFileAndASuccessfulOneNoTemporaryFile) {
  const fs::path target = folder / "old.png";
  CEqDocument* equation = Open(CopyFixture("accent-03-vec.kvf", "Eq.kvf"));
  ScriptSaveFile({{{SavePanelControl::kPopup, WithPng(SavePanelValues{})}}, "old.png", folder.string(), true});
  equation->ProcessCommand(cmd_SaveAs);
  // The first save's bytes are kept as the reference: the failed save must leave them equal, and
  // the later complete save must change them.
  const std::string old = ReadFile(target);
  ASSERT_TRUE(IsPng(old));

  // An empty equation has nothing to save as PNG: the old file stays whole.
  CEqDocument* empty = New();
  ScriptSaveFile({{{SavePanelControl::kPopup, WithPng(SavePanelValues{})}}, "old.png", folder.string(), true});
  ResetAlerts();
  empty->ProcessCommand(cmd_SaveAs);
  EXPECT_EQ(LastAlertText(), Message(docmsg::kNothingToSave));
  EXPECT_EQ(ReadFile(target), old);
  // A failed save must not attach the target to the document either, which stays without a file.
  EXPECT_EQ(empty->GetFile(), nullptr);

  // A complete save replaces it (another view scale: other pixels) and
  // leaves no temporary file behind.
  CEqPref::sExportRateStatus = 200;
  ScriptSaveFile({{{SavePanelControl::kPopup, WithPng(SavePanelValues{})}}, "old.png", folder.string(), true});
  equation->ProcessCommand(cmd_SaveAs);
  const std::string replaced = ReadFile(target);
  EXPECT_TRUE(IsPng(replaced));
  EXPECT_NE(replaced, old);
  // An exact listing, so a temporary file under any name would fail it.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Eq.kvf", "old.png"}));
}

TEST_F(OpenSaveDialogs, ANameThatLeavesTheChosenFolderIsRefused) {
  const fs::path inner = folder / "inner";
  fs::create_directories(inner);
  CEqDocument* document = Open(CopyFixture("accent-03-vec.kvf", "Eq.kvf"));
  // The first name would land in the parent folder, and the other two name folders, not files.
  for (const char* typed : {"../escape.kvf", ".", ".."}) {
    ScriptSaveFile({{}, typed, inner.string(), true});
    ResetAlerts();
    document->ProcessCommand(cmd_SaveAs);
    EXPECT_EQ(LastAlertText(), Message(docmsg::kCannotSave)) << typed;
  }
  // Both places are checked: escape.kvf is missing from the parent and nothing was written in the
  // chosen folder.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Eq.kvf", "inner"}));
  EXPECT_TRUE(fs::is_empty(inner));
  EXPECT_EQ(document->GetFile()->GetPath(), folder / "Eq.kvf");
}

TEST_F(OpenSaveDialogs, TheDialogStartsInThePreferredLocationMadeWhenMissing) {
  CEqDocument* document = New();
  CPref& prefs = CPref::GetDefault();
  prefs.saveAsLocationUseDefault = 1;
  struct Case {
    std::string pattern;
    std::string folder;  // "" leaves the chooser's own
  };
  // A regular file used as a parent folder below, so creating "sub" under it has to fail.
  const fs::path plainFile = WriteFile("plain", "x");
  // For a document never saved, {DOCDIR} stands for the Desktop. A location that is relative or
  // cannot be made gives an empty folder instead of an error.
  const Case cases[] = {
      {"{DOCDIR}/Equations/{Y}", (HomeFolder() / "Desktop/Equations/2024").string()},
      {"{DOCUMENTS}", (HomeFolder() / "Documents").string()},
      {(plainFile / "sub").string(), ""},  // cannot be made
      {"relative/{Y}", ""},
  };
  const char* home = getenv("HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string savedHome = home ? home : "";
  setenv("HOME", HomeFolder().c_str(), 1);
  for (const Case& c : cases) {
    prefs.saveAsLocationPath = c.pattern;
    // No chooser runs here: making the request is what expands the pattern and creates the folder,
    // as the directory check below confirms.
    EXPECT_EQ(SaveAsDialog(*document, kKVFDocumentType).MakeRequest().folder, c.folder) << c.pattern;
    if (!c.folder.empty()) {
      EXPECT_TRUE(fs::is_directory(c.folder));
    }
  }
  setenv("HOME", savedHome.c_str(), 1);
  prefs.saveAsLocationUseDefault = 0;
  EXPECT_EQ(SaveAsDialog(*document, kKVFDocumentType).MakeRequest().folder, "");
}

}  // namespace
