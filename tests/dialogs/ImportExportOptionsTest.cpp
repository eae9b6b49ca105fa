// The import/export options dialog as a person meets it: opened from its
// layout, driven by clicks and keys on its panels, read through its panes;
// and, through the run its callers use, what OK leaves in the saved
// preference domain, read back by Python's plistlib.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "dialogs/ImportExportOptions.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LControl.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/nav/FileChooser.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogDriver.h"

namespace dlgtest {
namespace {

using Step = DialogDriver::Step;
using Domain = DialogsTest::Domain;

constexpr char kMTEFKey[] = "Use MTEF data if found in MathML or TeX ";

Step tab(SInt16 panel) {
  return [=](DialogDriver& d) { d.ChooseTab(CImportExportOptions::kPanelSelector, panel); };
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The keys whose values differ, with their values in `after`.
Domain Changes(const Domain& before, const Domain& after) {
  Domain changed;
  for (const auto& [key, value] : after)
    if (auto was = before.find(key); was == before.end() || was->second != value) changed[key] = value;
  for (const auto& [key, value] : before)
    if (!after.count(key)) changed[key] = "(gone)";
  return changed;
}

class ImportExportOptions : public DialogsTest {
 protected:
  void TearDown() override {
    handler.reset();
    DialogsTest::TearDown();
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
  // The dialog as its callers run it, on panel 1, with a person taking
  // these steps in front of it.
  static void RunOptions(const std::vector<Step>& steps) {
    FrontWindowPerson person(steps);
    RunImportExportOptions(1);
    EXPECT_TRUE(person.IsDone());
  }
  // The preference record saved with these values.
  static void SaveRecord(void (*change)(CPref&)) {
    CPref& pref = CPref::GetDefault();
    pref.FactorySettings();
    change(pref);
    ASSERT_TRUE(pref.SavePref());
  }
  // A record far from the factory's: unlisted and non-preset values among
  // them.
  static void Varied(CPref& pref) {
    pref.imageResolution = 120;
    pref.pictBaselineShift = -15;
    pref.useBitmapPICT = 0;
    pref.clipPutPICT = 1;
    pref.clipPutJPEG = 0;
    pref.clipPutText = 1;
    pref.clipTextKind = 7;
    pref.mathMLExportFormat = 0;
    pref.texAMSPackages = 0x1 | 0x8 | 0x400;
    pref.useMTEFIfFound = 0;
    pref.epsEmbedTwoByteFonts = 1;
    pref.speechTTSService = 2;
    pref.speechTTSCustomLink = "https://speak.example/?text=";
    pref.saveAsLocationPath = "/home/u/out";
  }

  std::unique_ptr<StDialogHandler> handler;
  DialogDriver driver;
};

// Every control the user can change, changed and confirmed, reaches the
// domain: its key and no other (but where the dialog keeps two controls in
// step). The boxes the dialog keeps off or disabled leave the domain as it was.
TEST_F(ImportExportOptions, EveryControlTheUserChangesReachesTheSavedDomain) {
  const std::string chosenFolder = (folder / "chosen").string();
  struct Case {
    const char* what;
    SInt16 panel;
    std::vector<Step> steps;
    Domain changes;
  } cases[] = {
      {"PICT", 1, {click(1005)}, {{"Put PICT format in Clipboard", "1"}}},
      {"PDF, kept off", 1, {click(1006)}, {}},
      {"JPEG, the last format, brings PICT back", 1, {click(1015)},
       {{"Put JPEG format in Clipboard", "0"}, {"Put PICT format in Clipboard", "1"}}},
      {"urln", 1, {click(1028)}, {{"Put urln format in Clipboard", "1"}}},
      {"text", 1, {click(1007)}, {{"Put Text format in Clipboard", "1"}}},
      {"text kind", 1, {click(1007), choose(1008, 5)},
       {{"Put Text format in Clipboard", "1"}, {"Kind of Text format in Clipboard v7.5", "5"}}},
      {"bitmap PICT", 2, {click(1002)}, {{"Use Bitmap PICT", "0"}}},
      {"white background", 2, {click(1017)}, {{"White Background", "1"}}},
      {"resolution", 2, {choose(1003, 8)}, {{"Image resolution info", "96"}}},
      {"baseline shift", 2, {retype(1004, "2.35")}, {{"Shift default baseline in PICT", "24"}}},
      {"EPS colour", 3, {click(1011)}, {{"Use RGB color in EPS", "1"}}},
      {"EPS strings", 3, {click(1012)}, {{"Save string by char in EPS", "0"}}},
      {"EPS 2-byte fonts, disabled", 3, {click(1013)}, {}},
      {"EPS preview", 3, {click(1014)}, {{"Include PICT preview in EPS", "0"}}},
      {"EPS MathML, disabled", 3, {click(1019)}, {}},
      {"bounding box", 3, {click(1009)}, {{"Use Minimum Bounding Box", "0"}}},
      {"MathML format", 4, {choose(1020, 1)}, {{"MathML Export format", "0"}}},
      {"MathML entities", 4, {choose(1026, 2)}, {{"MathML Output Entity", "1"}}},
      {"MathML data", 4, {click(1021)}, {{"Include Dezodavov data in MathML", "0"}}},
      {"MathML compact data", 4, {click(1027)}, {{"Include Compact Dezodavov data in MathML", "1"}}},
      {"MathML TeX annotation", 4, {click(1022)}, {{"Include TeX annotation in MathML", "1"}}},
      {"content markup", 4, {click(1023)}, {{"Use Contents Markup when export MathML", "1"}}},
      {"HTML header", 4, {click(1024)}, {{"Include HTML Header in MathML", "0"}}},
      {"MathML warnings", 4, {click(1025)}, {{"Insert Warning comments in MathML", "0"}}},
      {"indent", 4, {click(1030)}, {{"Format and Indent MathML", "0"}}},
      {"MS Word, disabled", 4, {click(1029)}, {}},
      {"attributes", 4, {click(1038)}, {{"Minimize Use of Attr", "0"}}},
      {"open math tags, kept off", 4, {click(1034)}, {}},
      {"MathML reads data", 4, {click(1031)}, {{"Use Dezodavov data if found in MathML", "0"}}},
      {"MathML reads TeX", 4, {click(1032)}, {{"Use TeX annotation if found in MathML", "1"}}},
      {"MTEF on the MathML panel", 4, {click(1033)}, {{kMTEFKey, "0"}}},
      {"DTD", 4, {click(1035)}, {{"Ignore DTD path located over the internet", "0"}}},
      {"SVG fonts", 5, {click(1036)}, {{"SVG Embed Used Fonts", "1"}}},
      {"SVG header", 5, {click(1037)}, {{"SVG Add XML Header", "0"}}},
      {"TeX data", 6, {click(1101)}, {{"Include Dezodavov data in TeX", "0"}}},
      {"TeX compact data", 6, {click(1107)}, {{"Include Compact Dezodavov data in TeX", "1"}}},
      {"TeX warnings", 6, {click(1102)}, {{"Insert Warning comments in TeX", "0"}}},
      {"documentclass", 6, {click(1103)}, {{"Include documentclass command in TeX", "0"}}},
      {"new line", 6, {choose(1104, 2)}, {{"New Line mark in TeX", "1"}}},
      {"math mode", 6, {choose(1105, 2)}, {{"Math mode in TeX", "1"}}},
      {"a package", 6, {choose(1106, 3)}, {{"AMS Package for LaTeX export", "2"}}},
      {"two packages", 6, {choose(1106, 3), choose(1106, 5)}, {{"AMS Package for LaTeX export", "10"}}},
      {"mathtools and cancel", 6, {choose(1106, 12), choose(1106, 13)}, {{"AMS Package for LaTeX export", "12288"}}},
      {"TeX reads data", 6, {click(1111)}, {{"Use Dezodavov data if found in TeX", "0"}}},
      {"open TeX blocks, kept off", 6, {click(1113)}, {}},
      {"MTEF on the TeX panel", 6, {click(1112)}, {{kMTEFKey, "0"}}},
      {"Save As folder on", 7, {click(1504)}, {{"Preferences.SaveAs.Location.UseDefault", "1"}}},
      {"Save As folder typed", 7, {retype(1505, "/tmp/dz")}, {{"Preferences.SaveAs.Location.Path", "/tmp/dz"}}},
      {"Save As folder chosen", 7,
       {[&](DialogDriver& d) {
         ScriptChooseFolder(chosenFolder);
         d.Click(CImportExportOptions::kChooseFolderButton);
       }},
       {{"Preferences.SaveAs.Location.UseDefault", "1"}, {"Preferences.SaveAs.Location.Path", chosenFolder}}},
      {"batch folder, disabled", 7, {click(1507), click(1508), click(1509)}, {}},
      {"MathML over MTEF", 8, {click(1201)}, {{"Use MathML data over MTEF if found in MathType", "1"}}},
      {"MTEF on the MathType panel", 8, {click(1202)}, {{kMTEFKey, "0"}}},
      {"AsciiMath delimiters", 9, {choose(1601, 3)}, {{"AsciiMath Delimiter Type", "2"}}},
      {"AsciiMath asterisk", 9, {click(1602)}, {{"AsciiMath Omit Asterisk", "0"}}},
      {"by word", 10, {click(1711)}, {{"Speech Read By Word", "0"}}},
      {"whole numbers", 10, {click(1712)}, {{"Speech Read By Whole Number", "0"}}},
      {"dashes", 10, {click(1713)}, {{"Speech Dash Between Words", "0"}}},
      {"all end clauses", 10, {click(1714)}, {{"Speech All End Clause", "1"}}},
      {"last end clause", 10, {click(1715)}, {{"Speech Last End Clause", "1"}}},
      {"the web page", 10, {click(1704)}, {{"Speech TTS Service", "1"}}},
      {"the link", 10, {click(1705)}, {{"Speech TTS Service", "2"}}},
      {"a link typed", 10, {click(1705), retype(1706, "https://speak.example/?t=")},
       {{"Speech TTS Service", "2"}, {"Speech TTS Custom Link", "https://speak.example/?t="}}},
      {"back to the system's voice", 10, {click(1704), click(1703)}, {}},
      {"help", 1, {click(CImportExportOptions::kHelpButton), click(900)}, {}},
  };
  SaveRecord([](CPref&) {});
  std::vector<std::filesystem::path> files{KeepDomain("factory")};
  for (Case& c : cases) {
    SaveRecord([](CPref&) {});
    c.steps.insert(c.steps.begin(), tab(c.panel));
    c.steps.push_back(click(900));
    RunOptions(c.steps);
    files.push_back(KeepDomain("case-" + std::to_string(files.size())));
  }
  const std::vector<Domain> domains = DomainsAsRead(files);
  ASSERT_FALSE(domains[0].empty());
  for (size_t n = 0; n < std::size(cases); ++n)
    EXPECT_EQ(Changes(domains[0], domains[n + 1]), cases[n].changes) << cases[n].what;
}

// OK on a dialog nobody touched writes back the very file: unlisted
// resolutions, packages without items, kinds and links included.
TEST_F(ImportExportOptions, OkUntouchedLeavesTheDomainByteIdentical) {
  for (auto* record : {+[](CPref&) {}, +[](CPref& p) { Varied(p); },
                       +[](CPref& p) { p.imageResolution = 96; }, +[](CPref& p) { p.imageResolution = 0; }}) {
    SaveRecord(record);
    const std::string before = FileBytes(DomainFile());
    RunOptions({click(900)});
    EXPECT_EQ(FileBytes(DomainFile()), before);
    EXPECT_EQ(CEqPref::sCopyRateStatus, 300);
    EXPECT_EQ(CEqPref::sExportRateStatus, 200);
  }
}

// Each item of the pop-up stores the resolution it names; a stored value
// it does not name shows item 2 and stays until another item is chosen.
TEST_F(ImportExportOptions, TheResolutionStoredIsTheOneShown) {
  struct Item {
    SInt16 item;
    SInt16 dpi;
  } items[] = {{1, 72}, {2, 144}, {3, 216}, {4, 288}, {5, 360}, {6, 576}, {8, 96},
               {9, 100}, {10, 150}, {11, 200}, {12, 300}, {13, 600}, {15, 0}};
  ImportExportOption record = CPref::GetDefault();
  for (const Item& i : items) {
    SCOPED_TRACE(i.dpi);
    record.imageResolution = 120;
    CImportExportOptions* dialog = OpenOptions(record);
    EXPECT_EQ(driver.Value(CImportExportOptions::kResolutionPopup), 2);
    Run({tab(2), choose(CImportExportOptions::kResolutionPopup, i.item)});
    dialog->Get_Value(&record);
    EXPECT_EQ(record.imageResolution, i.item == 2 ? 120 : i.dpi);  // item 2 again is no choice

    // Shown as the item, and stored back untouched.
    CImportExportOptions* again = OpenOptions(record);
    EXPECT_EQ(driver.Value(CImportExportOptions::kResolutionPopup), i.item);
    again->Get_Value(&record);
    EXPECT_EQ(record.imageResolution, i.item == 2 ? 120 : i.dpi);
  }
  record.imageResolution = 120;
  CImportExportOptions* dialog = OpenOptions(record);
  Run({tab(2), choose(CImportExportOptions::kResolutionPopup, 1), choose(CImportExportOptions::kResolutionPopup, 2)});
  SavePicture(dialog, "options_picture_panel");
  dialog->Get_Value(&record);
  EXPECT_EQ(record.imageResolution, 144);
}

// The rates and the shift are judged per key; OK brings what the fields
// hold within the record's limits (a paste is not judged). An empty link
// keeps the link stored.
TEST_F(ImportExportOptions, OkStoresNumbersWithinTheirLimits) {
  ImportExportOption record = CPref::GetDefault();
  record.pictBaselineShift = -15;
  record.speechTTSService = 2;
  record.speechTTSCustomLink = "https://speak.example/?text=";
  CEqPref::sCopyRateStatus = 20;
  CEqPref::sExportRateStatus = 500;
  CImportExportOptions* dialog = OpenOptions(record);
  EXPECT_EQ(driver.Text(1004), "-1.5");
  EXPECT_EQ(driver.Value(1016), 8);
  EXPECT_EQ(driver.Text(1018), "20");
  EXPECT_EQ(driver.Text(1058), "500");
  EXPECT_TRUE(driver.IsEnabled(1706));
  Run({});
  SavePicture(dialog, "options_clipboard_panel");
  Run({tab(10), retype(1706, "")});
  SavePicture(dialog, "options_speech_panel");
  dialog->Get_Value(&record);
  EXPECT_EQ(record.speechTTSService, 2);
  EXPECT_EQ(record.speechTTSCustomLink, "https://speak.example/?text=");
  EXPECT_EQ(CEqPref::sCopyRateStatus, 50);
  EXPECT_EQ(CEqPref::sExportRateStatus, 300);

  // Opened again: the stored export rate is the 300% preset; item 8 names it.
  OpenOptions(record);
  EXPECT_EQ(driver.Value(1056), 6);
  EXPECT_EQ(driver.Text(1058), "300");
  EXPECT_EQ(driver.Value(1016), 1);  // 50%

  // A shift pasted past the field's limits is stored at them.
  struct Shift {
    const char* text;
    SInt16 stored;
  } shifts[] = {{"2.35", 24}, {"-2.35", -24}, {"99", 200}, {"-1e9", -200}, {"nan", 0}, {"", 0}};
  for (const Shift& s : shifts) {
    SCOPED_TRACE(s.text);
    CImportExportOptions* options = OpenOptions(record);
    dynamic_cast<LEditText*>(driver.Find(1004))->SetText(s.text);
    options->Get_Value(&record);
    EXPECT_EQ(record.pictBaselineShift, s.stored);
  }
}

// The rate and shift fields take a character only while the number can
// still be allowed: rates 0..800 and never negative, the shift -20..20.
TEST_F(ImportExportOptions, NumberFieldsRefuseWhatLeavesTheirLimits) {
  struct Case {
    SInt16 panel;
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
    Run({tab(c.panel), retype(c.field, c.typed)});
    EXPECT_EQ(driver.Text(c.field), c.kept);
    EXPECT_EQ(BeepCount() - beeps, c.beeps);
  }
}

// The fields show Mac OS Roman; a Save As folder with other characters
// shows empty and must survive OK, while a typed one replaces it.
TEST_F(ImportExportOptions, AFolderTheFieldCannotShowIsKeptUnlessOneIsTyped) {
  CPref& pref = CPref::GetDefault();
  const std::string unshowable = "/home/u/\xE6\x95\xB0\xE5\xBC\x8F";
  for (const char* typed : {"", "/tmp/new"}) {
    SCOPED_TRACE(typed);
    pref.saveAsLocationPath = unshowable;
    CImportExportOptions* dialog = OpenOptions(pref);
    EXPECT_EQ(driver.Text(1505), "");
    if (*typed) Run({tab(7), retype(1505, typed)});
    dialog->Get_Value(&pref);
    EXPECT_EQ(pref.saveAsLocationPath, *typed ? typed : unshowable);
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
    Run({tab(7), click(CImportExportOptions::kChooseFolderButton)});
    ASSERT_EQ(ChooseFolderRequests().size(), 1u);
    EXPECT_EQ(ChooseFolderRequests()[0].folder, start);
    EXPECT_EQ(driver.Text(1505), c.shown);
    EXPECT_EQ(driver.Value(1504), c.chosen.empty() ? 0 : 1);
    dialog->Get_Value(&pref);
    EXPECT_EQ(pref.saveAsLocationPath, c.stored);
  }
}

// The LaTeX package pop-up marks an item per flag (bits 1-9: items 3-11,
// mathtools and cancel: items 12 and 13); flags 0 mark "None". Choosing a
// package turns its flag over, "None" turns them all off; flags without an
// item stay.
TEST_F(ImportExportOptions, PackagesAreMarkedByTheirFlagsAndChosenInTurn) {
  struct Case {
    UInt32 flags;
    SInt16 shown;
    std::string marks;  // items 1-13, "v" for a check mark
  } cases[] = {
      {0, 1, "v............"},
      {0x2 | 0x8, 2, "..v.v........"},
      {0x200 | 0x400 | 0x1, 2, "..........v.."},  // bits 0 and 10 have no item
      {0x1000 | 0x2000 | 0x800, 2, "...........vv"},  // nor has bit 11
  };
  ImportExportOption record = CPref::GetDefault();
  CImportExportOptions* dialog = OpenOptions(record);
  auto* menu = dynamic_cast<LStdPopupMenu*>(driver.Find(CImportExportOptions::kPackagePopup));
  ASSERT_NE(menu, nullptr);
  const auto marks = [&] {
    std::string m;
    for (SInt16 item = 1; item <= menu->CountItems(); ++item) m += menu->GetItemMark(item) == kCheckMark ? 'v' : '.';
    return m;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    dialog->Set_PackageOptions(c.flags);
    EXPECT_EQ(driver.Value(CImportExportOptions::kPackagePopup), c.shown);
    EXPECT_EQ(marks(), c.marks);
  }
  struct Choice {
    SInt16 item;
    UInt32 flags;
    std::string marks;
  } choices[] = {
      {3, 0x401 | 0x2, "..v.........."},  // color on
      {5, 0x401 | 0x2 | 0x8, "..v.v........"},
      {3, 0x401 | 0x8, "....v........"},  // color off again
      {13, 0x401 | 0x8 | 0x2000, "....v.......v"},  // cancel on
      {12, 0x401 | 0x8 | 0x3000, "....v......vv"},  // mathtools on
      {13, 0x401 | 0x8 | 0x1000, "....v......v."},  // cancel off again
      {1, 0x401, "v............"},        // None
  };
  dialog->Set_PackageOptions(0x200 | 0x400 | 0x1);
  Run({tab(6), choose(CImportExportOptions::kPackagePopup, 11)});  // eurosym off
  EXPECT_EQ(dialog->PackageOptions(), 0x401u);
  EXPECT_EQ(marks(), "v............");
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.item);
    Run({choose(CImportExportOptions::kPackagePopup, c.item)});
    EXPECT_EQ(dialog->PackageOptions(), c.flags);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_EQ(driver.Value(CImportExportOptions::kPackagePopup), c.item == 1 ? 1 : 2);
  }
  Run({choose(CImportExportOptions::kPackagePopup, 4)});
  SavePicture(dialog, "options_tex_panel");
  // Another pop-up checks the item it shows.
  EXPECT_EQ(dynamic_cast<LStdPopupMenu*>(driver.Find(1016))->GetItemMark(SInt16(driver.Value(1016))), kCheckMark);
}

// Each package item, chosen alone, sets the flag with which the LaTeX
// writer loads the package the item names.
TEST_F(ImportExportOptions, EachPackageItemLoadsThePackageItNames) {
  ImportExportOption record = CPref::GetDefault();
  CImportExportOptions* dialog = OpenOptions(record);
  auto* menu = dynamic_cast<LStdPopupMenu*>(driver.Find(CImportExportOptions::kPackagePopup));
  ASSERT_NE(menu, nullptr);
  Run({tab(6)});
  for (SInt16 item = 3; item <= menu->CountItems(); ++item) {
    const std::string name = menu->GetItemText(item);
    SCOPED_TRACE(name);
    Run({choose(CImportExportOptions::kPackagePopup, 1), choose(CImportExportOptions::kPackagePopup, item)});
    std::string latex;
    ASSERT_TRUE(ExportToLatex(KvfDocument("\\B{\\C(x)}"), latex,
                              LatexExportParams(kMlLatex, 0, 1, dialog->PackageOptions()), "", "", ""));
    const std::size_t body = latex.find("\\begin{document}");
    const std::string preamble = latex.substr(0, body);
    EXPECT_NE(preamble.find("{" + name + "}\n"), std::string::npos) << preamble;  // mathdesign has an option
    std::size_t packages = 0;
    for (std::size_t at = preamble.find("\\usepackage"); at != std::string::npos; at = preamble.find("\\usepackage", at + 1))
      ++packages;
    EXPECT_EQ(packages, 1u) << preamble;
  }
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

// The MTEF option has a box on three panels: they move together.
TEST_F(ImportExportOptions, TheThreeMTEFBoxesMoveTogether) {
  ImportExportOption record = CPref::GetDefault();
  OpenOptions(record);
  Run({tab(6), click(1112)});
  EXPECT_EQ(driver.Value(1033), 0);
  EXPECT_EQ(driver.Value(1202), 0);
  Run({tab(8), click(1202)});
  EXPECT_EQ(driver.Value(1033), 1);
  EXPECT_EQ(driver.Value(1112), 1);
}

// Defaults puts the factory values into the controls only: Cancel leaves
// the domain and the rates; OK stores them, the rates among them.
TEST_F(ImportExportOptions, DefaultsChangeTheControlsOnly) {
  const auto changed = [](CPref& p) { Varied(p); };
  SaveRecord(changed);
  CEqPref::sCopyRateStatus = 125;
  CEqPref::sExportRateStatus = 150;
  const std::string before = FileBytes(DomainFile());
  bool defaultsShown = false;
  RunOptions({click(CImportExportOptions::kDefaultsButton),
              [&](DialogDriver& d) { defaultsShown = d.Value(1015) == 1 && d.Value(1016) == 6; }, click(901)});
  EXPECT_TRUE(defaultsShown);
  EXPECT_EQ(FileBytes(DomainFile()), before);
  EXPECT_EQ(CEqPref::sCopyRateStatus, 125);
  EXPECT_EQ(CEqPref::sExportRateStatus, 150);

  SaveRecord([](CPref&) {});
  const std::filesystem::path factory = KeepDomain("factory");
  SaveRecord(changed);
  RunOptions({click(CImportExportOptions::kDefaultsButton), click(900)});
  const std::vector<Domain> domains = DomainsAsRead({factory, DomainFile()});
  // What Defaults leaves: the Save As folder and the box it cannot change;
  // its AsciiMath delimiters are "None", where the factory's are backticks.
  EXPECT_EQ(Changes(domains[0], domains[1]), (Domain{{"Preferences.SaveAs.Location.Path", "/home/u/out"},
                                                     {"Embed 2-byte fonts in EPS", "1"},
                                                     {"AsciiMath Delimiter Type", "0"}}));
  EXPECT_EQ(CEqPref::sCopyRateStatus, 300);
  EXPECT_EQ(CEqPref::sExportRateStatus, 200);
}

}  // namespace
}  // namespace dlgtest
