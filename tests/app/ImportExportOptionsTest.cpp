// The import/export options dialog and the Save As name help as a person
// meets them: opened from their layouts, driven by clicks and keys, read
// through their panes; and the Save As panel's two buttons that run them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CEqDocument.h"
#include "app/ImportExportOptions.h"
#include "app/document/SaveAsDialog.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LControl.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/nav/FileChooser.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/DialogDriver.h"

namespace {

using apptest::AppTest;
using Step = DialogDriver::Step;

constexpr UInt8 kDeleteKey = 0x33;

// Someone in front of whatever dialog is in front: one step per pass of
// its loop, once the events of the step before are handled.
struct Person : LPeriodical {
  explicit Person(std::vector<Step> steps) : steps(std::move(steps)) { StartRepeating(); }
  void SpendTime(const EventRecord&) override {
    LWindow* front = LWindow::FetchWindowObject(FrontWindow());
    EventRecord waiting;
    if (front == nullptr || next >= steps.size() || EventAvail(everyEvent, &waiting)) return;
    DialogDriver driver(front);
    steps[next++](driver);
  }
  std::vector<Step> steps;
  size_t next = 0;
};

Step click(PaneIDT id, EventModifiers modifiers = 0) {
  return [=](DialogDriver& d) { d.Click(id, modifiers); };
}
// The panel shown, as the dialog's callers choose it.
Step panel(SInt32 n) {
  return [=](DialogDriver& d) { dynamic_cast<LControl*>(d.Find(CImportExportOptions::kPanelSelector))->SetValue(n); };
}
// The field's text replaced by typing.
Step retype(PaneIDT id, std::string text) {
  return [=](DialogDriver& d) {
    d.Type(id, "");
    for (size_t n = d.Text(id).size(); n > 0; --n) d.Key(kDeleteKey, 0x08);
    d.Type(id, text);
  };
}

class ImportExportOptions : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetManualTickCount(1000);
    CPref::ReloadDefault();
    saved = CPref::GetDefault();
    copyRate = CEqPref::sCopyRateStatus;
    exportRate = CEqPref::sExportRateStatus;
  }
  void TearDown() override {
    handler.reset();
    // OK saves the store: put back what the process's domain held.
    CPref::GetDefault() = saved;
    CPref::GetDefault().SavePref();
    CEqPref::sCopyRateStatus = copyRate;
    CEqPref::sExportRateStatus = exportRate;
    AppTest::TearDown();
  }
  CImportExportOptions* OpenOptions(ImportExportOption& record) {
    handler = std::make_unique<StDialogHandler>(1110, nullptr);
    auto* dialog = dynamic_cast<CImportExportOptions*>(handler->GetDialog());
    EXPECT_NE(dialog, nullptr);
    dialog->Set_Value(&record);
    dialog->Show();
    driver = DialogDriver(dialog);
    return dialog;
  }
  MessageT Run(const std::vector<Step>& steps) { return driver.Run(*handler, steps); }

  CPref saved = CPref::GetDefault();
  SInt16 copyRate = 0, exportRate = 0;
  std::unique_ptr<StDialogHandler> handler;
  DialogDriver driver;
};

TEST_F(ImportExportOptions, OkStoresTheKeptFieldsWithinTheirLimits) {
  ImportExportOption record = CPref::GetDefault();
  record.imageResolution = 96;
  record.pictBaselineShift = -15;
  record.mathMLIncludeTeX = 0;
  record.speechTTSService = 2;
  record.speechTTSCustomLink = "https://speak.example/?text=";
  CEqPref::sCopyRateStatus = 20;
  CEqPref::sExportRateStatus = 500;
  CImportExportOptions* dialog = OpenOptions(record);
  EXPECT_EQ(driver.Value(1003), 8);  // 96 dpi
  EXPECT_EQ(driver.Text(1004), "-1.5");
  EXPECT_EQ(driver.Value(1016), 8);
  EXPECT_EQ(driver.Text(1018), "20");
  EXPECT_TRUE(driver.IsEnabled(1706));
  Run({panel(2), retype(1004, "2.35"), panel(4), click(1022), panel(10), retype(1706, "")});
  dialog->Get_Value(&record);
  EXPECT_EQ(record.imageResolution, 144);  // shown only, stored as the default
  EXPECT_EQ(record.pictBaselineShift, 24);  // 23.5 away from zero
  EXPECT_EQ(record.mathMLIncludeTeX, 0);  // this dialog does not keep it
  EXPECT_EQ(record.speechTTSService, 2);
  EXPECT_EQ(record.speechTTSCustomLink, "https://speak.example/?text=");  // an empty field keeps it
  EXPECT_EQ(CEqPref::sCopyRateStatus, 50);
  EXPECT_EQ(CEqPref::sExportRateStatus, 300);

  // Opened again: the stored export rate is the 300% preset; item 8 names it.
  OpenOptions(record);
  EXPECT_EQ(driver.Value(1056), 6);
  EXPECT_EQ(driver.Text(1058), "300");
  EXPECT_EQ(driver.Value(1016), 1);  // 50%
}

// The rate and shift fields take a character only while the number stays
// within their limits: rates 0..800 and never negative, the shift -20..20.
TEST_F(ImportExportOptions, NumberFieldsRefuseWhatLeavesTheirLimits) {
  struct Case {
    SInt32 panel;
    PaneIDT field;
    const char* typed;
    const char* kept;
    long beeps;
  } cases[] = {
      {1, 1018, "900", "90", 1},
      {1, 1058, "-250", "250", 1},
      {2, 1004, "-25", "-2", 1},
      {2, 1004, "19.5", "19.5", 0},
  };
  ImportExportOption record = CPref::GetDefault();
  OpenOptions(record);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const long beeps = BeepCount();
    Run({panel(c.panel), retype(c.field, c.typed)});
    EXPECT_EQ(driver.Text(c.field), c.kept);
    EXPECT_EQ(BeepCount() - beeps, c.beeps);
  }
}

// The fields show Mac OS Roman; a Save As folder with other characters
// shows empty and must survive OK, while a typed one replaces it.
TEST_F(ImportExportOptions, AFolderTheFieldCannotShowIsKeptUnlessOneIsTyped) {
  CPref& pref = CPref::GetDefault();
  const std::string folder = "/home/u/\xE6\x95\xB0\xE5\xBC\x8F";
  for (const char* typed : {"", "/tmp/new"}) {
    SCOPED_TRACE(typed);
    pref.saveAsLocationPath = folder;
    CImportExportOptions* dialog = OpenOptions(pref);
    EXPECT_EQ(driver.Text(1505), "");
    if (*typed) Run({panel(7), retype(1505, typed)});
    dialog->Get_Value(&pref);
    EXPECT_EQ(pref.saveAsLocationPath, *typed ? typed : folder);
  }
}

// "Choose..." asks the file chooser for a folder, starting in the one the
// field names, and puts the whole path into the field with the location
// turned on; a cancel changes nothing. A path the field cannot show (other
// characters, too long) shows empty and is stored whole, never cut.
TEST_F(ImportExportOptions, ChooseFolderPutsTheWholePathIntoTheField) {
  const std::string start = folder.string(), unshowable = start + "/\xE6\x95\xB0\xE5\xBC\x8F";
  const std::string tooLong = start + "/" + std::string(120, 'a') + "/" + std::string(140, 'b');
  struct Case {
    std::string chosen;
    std::string shown;   // in the field after the choice
    std::string stored;  // by OK
  } cases[] = {
      {start + "/out", start + "/out", start + "/out"},
      {"", start, start},  // cancelled
      {unshowable, "", unshowable},
      {tooLong, "", tooLong},
  };
  CPref& pref = CPref::GetDefault();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    pref.saveAsLocationPath = start;
    pref.saveAsLocationUseDefault = 0;
    ResetFileChooser();
    ScriptChooseFolder(c.chosen);
    CImportExportOptions* dialog = OpenOptions(pref);
    Run({panel(7), click(CImportExportOptions::kChooseFolderButton)});
    ASSERT_EQ(ChooseFolderRequests().size(), 1u);
    EXPECT_EQ(ChooseFolderRequests()[0].folder, start);
    EXPECT_EQ(driver.Text(1505), c.shown);
    EXPECT_EQ(driver.Value(1504), c.chosen.empty() ? 0 : 1);
    dialog->Get_Value(&pref);
    EXPECT_EQ(pref.saveAsLocationPath, c.stored);
  }
}

// The LaTeX package pop-up marks an item per flag (bits 1-9: items 3-11);
// flags 0 mark "None". Choosing an item keeps the marks of the flags.
TEST_F(ImportExportOptions, PackageItemsAreMarkedByTheirFlags) {
  struct Case {
    UInt32 flags;
    SInt16 shown;
    std::string marks;  // items 1-11, "v" for a check mark
  } cases[] = {
      {0, 1, "v.........."},
      {0x2 | 0x8, 2, "..v.v......"},
      {0x200 | 0x400 | 0x1, 2, "..........v"},  // bits 0 and 10 have no item
  };
  ImportExportOption record = CPref::GetDefault();
  CImportExportOptions* dialog = OpenOptions(record);
  auto* menu = dynamic_cast<LStdPopupMenu*>(driver.Find(1106));
  ASSERT_NE(menu, nullptr);
  const auto marks = [&] {
    std::string m;
    for (SInt16 item = 1; item <= menu->CountItems(); ++item) m += menu->GetItemMark(item) == kCheckMark ? 'v' : '.';
    return m;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    dialog->Set_PackageOptions(c.flags);
    EXPECT_EQ(driver.Value(1106), c.shown);
    EXPECT_EQ(marks(), c.marks);
  }
  dialog->Set_PackageOptions(0x2 | 0x8);
  Run({panel(6), [](DialogDriver& d) { d.Choose(1106, 5); }});
  EXPECT_EQ(driver.Value(1106), 5);
  EXPECT_EQ(marks(), "..v.v......");
  EXPECT_EQ(dialog->PackageOptions(), 0x2u | 0x8u);
  // Another pop-up checks the item it shows.
  EXPECT_EQ(dynamic_cast<LStdPopupMenu*>(driver.Find(1016))->GetItemMark(SInt16(driver.Value(1016))), kCheckMark);
}

TEST_F(ImportExportOptions, TheLastClipboardFormatStaysUnlessOptionIsHeld) {
  ImportExportOption record = CPref::GetDefault();
  record.clipPutPICT = 1;
  record.clipPutJPEG = record.clipPutURLName = record.clipPutText = 0;
  OpenOptions(record);
  const long beeps = BeepCount();
  Run({click(1005)});
  EXPECT_EQ(driver.Value(1005), 1);
  EXPECT_EQ(BeepCount(), beeps + 1);
  SetKeyDown(kVK_Option, true);
  Run({click(1005, optionKey)});
  SetKeyDown(kVK_Option, false);
  EXPECT_EQ(driver.Value(1005), 0);
  EXPECT_EQ(BeepCount(), beeps + 1);
  // A text format is a format too; its kind follows the box.
  EXPECT_FALSE(driver.IsEnabled(1008));
  Run({click(1007), click(1015)});
  EXPECT_TRUE(driver.IsEnabled(1008));
}

TEST_F(ImportExportOptions, DefaultsThenCancelKeepTheRecordButNotTheRates) {
  CPref& pref = CPref::GetDefault();
  pref.useBitmapPICT = 0;
  pref.clipPutJPEG = 0;
  CEqPref::sCopyRateStatus = 125;
  CEqPref::sExportRateStatus = 150;
  const ImportExportOption before = pref;
  bool jpegOnByDefault = false;
  Person person({click(2000), [&](DialogDriver& d) { jpegOnByDefault = d.Value(1015) == 1; }, click(901)});
  RunImportExportOptions(1);
  EXPECT_TRUE(jpegOnByDefault);
  EXPECT_EQ(pref.useBitmapPICT, before.useBitmapPICT);
  EXPECT_EQ(pref.clipPutJPEG, before.clipPutJPEG);
  EXPECT_EQ(CEqPref::sCopyRateStatus, 300);
  EXPECT_EQ(CEqPref::sExportRateStatus, 200);
}

// The application's command opens the options on their first panel.
TEST_F(ImportExportOptions, TheCommandOpensTheFirstPanel) {
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  Str255 name{};
  shell->FindCommandStatus(32124, enabled, usesMark, mark, name);
  EXPECT_TRUE(enabled);
  SInt32 shown = 0;
  Person person({[&](DialogDriver& d) { shown = d.Value(CImportExportOptions::kPanelSelector); }, click(901)});
  EXPECT_TRUE(shell->ProcessCommand(32124, nullptr));
  EXPECT_EQ(shown, 1);
}

// The Save As panel: "Options..." opens the options on the Save As panel,
// whose OK stores the folder and saves the store; "Name Tokens..." shows
// the tokens until OK. Neither changes the proposed name.
TEST_F(ImportExportOptions, SaveAsButtonsRunTheirDialogs) {
  CEqDocument* document = Open(CopyFixture("accent-03-vec.kvf", "Eq.kvf"));
  SaveAsDialog dialog(*document, document->GetFileType());
  const SaveFileRequest request = dialog.MakeRequest();
  SavePanelValues values = request.panel.initial;
  const std::string chosen = (folder / "out").string();

  SInt32 panel = 0;
  bool clipboardHidden = false;
  Person options({[&](DialogDriver& d) {
                    panel = d.Value(CImportExportOptions::kPanelSelector);
                    clipboardHidden = !d.IsVisible(1005);
                  },
                  retype(1505, chosen), click(1504), click(900)});
  EXPECT_EQ(request.panelChanged(SavePanelControl::kFirstButton, values, "kept"), "kept");
  EXPECT_EQ(panel, 7);
  EXPECT_TRUE(clipboardHidden);
  CPref::ReloadDefault();  // what the store holds now
  EXPECT_EQ(CPref::GetDefault().saveAsLocationUseDefault, 1);
  EXPECT_EQ(CPref::GetDefault().saveAsLocationPath, chosen);

  std::string tokens;
  Person help({[&](DialogDriver& d) {
                 for (PaneIDT id = 100; id <= 110; ++id) tokens += d.Text(id) + "\n";
               },
               click(900)});
  EXPECT_EQ(request.panelChanged(SavePanelControl::kSecondButton, values, "kept"), "kept");
  EXPECT_NE(tokens.find("{DOCNAME}"), std::string::npos);
  EXPECT_NE(tokens.find("{DOCDIR}"), std::string::npos);
  EXPECT_NE(tokens.find("{#"), std::string::npos);
}

}  // namespace
