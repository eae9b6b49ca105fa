// The application object: start-up (the user data folder, the system check,
// the update-check gate, torn-off palettes), the class registrations, the
// Window menu, the tool windows' reset places, and the loop's recovery
// writes, suspend saves and termination signals.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>

#include "app/TearOffWindowMaker.h"
#include "app/CEqApp.h"
#include "app/ToolWindowPlaces.h"
#include "app/ClassRegistry.h"
#include "app/DocumentWindows.h"
#include "app/UserDataSetup.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfWriter.h"
#include "platform/alerts/Alerts.h"
#include "platform/print/Print.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/LAttachable.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "preferences/CEqPref.h"
#include "preferences/PalettePictures.h"
#include "preferences/UserDataFolder.h"
#include "toolwindows/CColorListBox.h"
#include "toolwindows/CColorWindow.h"
#include "toolwindows/CMathClipWindow.h"
#include "tests/app/DocumentTestSupport.h"
#include "view/CEqView.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

class Application : public AppTest {
 protected:
  CEqDocument* OpenNamed(const std::string& name) {
    return Open(CopyFixture("equation-basel-problem.kvf", name));
  }
  // The document window a Window-menu item selects.
  LWindow* SelectItem(SInt16 item) {
    shell->ProcessCommand(DocumentWindows::WindowMenu().CommandFromIndex(item));
    return UDesktop::FetchTopRegular();
  }
  static void MarkChanged(CEqDocument& document) {
    document.GetEditor()->m_Status |= CEqEdit::kStatusModified | CEqEdit::kStatusRecoveryDue;
  }
  static std::string KvfText(CEqDocument& document) {
    HString text;
    eq_save_all(*document.GetEditor(), text);
    return std::string(text.view());
  }
  // A termination signal ends the program at its loop's next pass (in a
  // child process, which must end with status 0).
  void EndByTerminationSignal() {
    EXPECT_EXIT(
        {
          CEqApp::InstallTerminationSignals();
          std::raise(SIGTERM);
          shell->ProcessNextEvent();
          std::_Exit(3);  // not reached
        },
        ::testing::ExitedWithCode(0), "");
    ForgetTerminationSignals();
  }
  static void ForgetTerminationSignals() {
    CEqApp::ResetTerminationRequest();
    SetEventWaitCheck(nullptr);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
  }
};

// ---- Start-up ----------------------------------------------------------------------------------

TEST_F(Application, TheUserDataFolderIsMadeOnceAndNeverReplaced) {
  const fs::path templateFolder = folder / "template";
  fs::create_directories(templateFolder / "Clips/Default");
  std::ofstream(templateFolder / "Clips/Default/one.clip") << "clip";
  struct Case {
    const char* what;
    bool exists;
    bool shift;
    UserDataOutcome outcome;
    bool hasClip;
  };
  const Case cases[] = {
      {"the first start copies the template", false, false, UserDataOutcome::kCopied, true},
      {"Shift held makes it empty", false, true, UserDataOutcome::kMadeEmpty, false},
      {"an existing folder stays as it was", true, false, UserDataOutcome::kExisting, false},
      {"an existing folder stays with Shift too", true, true, UserDataOutcome::kExisting, false},
  };
  for (const Case& c : cases) {
    const fs::path target = folder / "Documents" / c.what / kUserDataFolderName;
    if (c.exists) {
      fs::create_directories(target);
      std::ofstream(target / "mine.txt") << "mine";
    }
    EXPECT_EQ(PrepareUserDataFolder(target, templateFolder, c.shift), c.outcome) << c.what;
    EXPECT_EQ(fs::exists(target / "Clips/Default/one.clip"), c.hasClip) << c.what;
    EXPECT_EQ(fs::exists(target / "mine.txt"), c.exists) << c.what;
    EXPECT_EQ(fs::directory_iterator(target.parent_path()) != fs::directory_iterator(), true);
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
      EXPECT_EQ(entry.path().filename(), kUserDataFolderName) << "no partial copy is left: " << entry.path();
  }
  EXPECT_EQ(PrepareUserDataFolder("relative/folder", templateFolder, false), UserDataOutcome::kUnavailable);
  EXPECT_TRUE(fs::is_directory(UserDataTemplateFolder())) << "the program ships the template";
}

TEST_F(Application, WithoutADocumentsFolderTheUserDataGoesToTheDataFolderNeverARelativePath) {
  const fs::path home = HomeFolder();
  EXPECT_EQ(LocateUserDataFolder(true), home / "Documents" / kUserDataFolderName);
  // A documents folder that cannot be made: a file stands where its parent would be.
  std::ofstream(folder / "blocked") << "";
  std::ofstream(home / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << (folder / "blocked/Documents").string()
                                                << "\"\n";
  EXPECT_EQ(LocateUserDataFolder(true), home / "data/Dezodavov" / kUserDataFolderName);
  setenv("XDG_DATA_HOME", "relative/data", 1);
  const fs::path fallback = LocateUserDataFolder(true);
  EXPECT_TRUE(fallback.empty() || fallback.is_absolute()) << fallback;
  EXPECT_NE(fallback.string().find(".local/share/Dezodavov"), std::string::npos) << fallback;
}

TEST_F(Application, TheSystemVersionDecidesWhetherTheProgramStarts) {
  struct Case {
    OSErr answer;
    SInt32 version;
    SInt16 message;
  };
  const Case cases[] = {
      {noErr, 0x1060, 0}, {noErr, 0x10EA, 0}, {noErr, 0x105F, 9}, {noErr, 0x10EB, 7}, {-5551, 0x1068, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CEqApp::SystemEnvironmentMessage(c.answer, c.version), c.message) << std::hex << c.version;
  EXPECT_EQ(CEqApp::CheckSystemEnvironment(), 0) << "this system is a supported one";
}

TEST_F(Application, TheAutomaticUpdateCheckIsDueAfterSevenDays) {
  constexpr UInt32 kNow = 2000000000;
  struct Case {
    bool recorded;
    UInt32 last;
    bool due;
  };
  const Case cases[] = {
      {false, 0, true},                 // never checked
      {true, kNow - 604800, false},     // exactly seven days ago
      {true, kNow - 604801, true},      // a second more
      {true, kNow - 10, false},
      {true, kNow + 3600, true},        // a recorded time in the future
  };
  for (const Case& c : cases) EXPECT_EQ(CEqApp::IsUpdateCheckDue(c.recorded, kNow, c.last), c.due) << c.last;
}

// Stands in for the torn-off palette windows: a plain window at the frame.
int gTearOffsMade = 0;
LWindow* MakeTestTearOff(LCommander* super, SInt16, SInt16, Handle, const Rect& frame, UInt32) {
  ++gTearOffsMade;
  SWindowInfo info;
  info.windowClass = kFloatingWindowClass;
  info.bounds = frame;
  return new LWindow(info, super);
}

TEST_F(Application, StartUpLoadsTheArtOfEveryPaletteRow) {
  // The application made its preferences first, which loaded the art.
  for (const HCIconMgr* icons : {&PalettePictures::m_TemplatePicts, &PalettePictures::m_SymbolPicts}) {
    ASSERT_EQ(icons->GetCount(), 18u);
    for (UInt32 i = 0; i < 18; ++i) EXPECT_NE(icons->Icon(i), nullptr) << i;
  }
  const std::pair<const HHandleMgr*, const HHandleMgr*> grids[] = {
      {&templateSubPicts, &PalettePictures::m_TemplateSubPicts}, {&symbolSubPicts, &PalettePictures::m_SymbolSubPicts}};
  for (const auto& [loaded, composed] : grids) {
    ASSERT_EQ(loaded->GetCount(), 18u);
    ASSERT_EQ(composed->GetCount(), 18u);
    for (UInt32 i = 0; i < 18; ++i) {
      Rect grid{}, withStrip{};
      ASSERT_TRUE(get_picture_rect(reinterpret_cast<PicHandle>(*loaded->Element(i)), &grid)) << i;
      ASSERT_TRUE(get_picture_rect(reinterpret_cast<PicHandle>(*composed->Element(i)), &withStrip)) << i;
      EXPECT_EQ(withStrip, (Rect{0, 0, SInt16(grid.bottom + 11), grid.right})) << i;
    }
  }
}

TEST_F(Application, SavedTearOffsAreMadeOnceAndRecordsNoGridHasSkipped) {
  for (int i = 0; i < 18; ++i) {
    Handle picture = NewHandle(4);
    templateSubPicts.Append(&picture, 1);
  }
  const auto record = [](SInt16 row, SInt16 width, SInt16 height) {
    const auto big = [](SInt16 v) { return SInt16(UInt16(UInt16(v) << 8 | UInt16(v) >> 8)); };
    return TornOffRecord{{big(100), big(100), big(SInt16(100 + height)), big(SInt16(100 + width))}, SInt16(row + 1), 1};
  };
  CEqPref::sTemTOWinList[0] = record(2, 200, 60);
  CEqPref::sTemTOWinList[3] = record(4, 700, 60);  // as wide as no palette is
  CEqPref::sTemTOWinList[5] = record(5, 200, 500);
  CEqPref::sTemTOWinList[7] = record(6, 699, 499);
  CEqPref::sTemTOWinList[8] = record(2, 200, 60);   // a second window of one grid
  CEqPref::sTemTOWinList[9] = record(8, -40, 60);   // a negative width
  gTearOffsMade = 0;
  SetTearOffWindowMaker(&MakeTestTearOff);
  shell->StartingUp(false);
  shell->StartingUp(false);  // a later open-documents event
  SetTearOffWindowMaker(nullptr);
  EXPECT_EQ(gTearOffsMade, 2) << "the 700-wide, 500-high, repeated and negative records make no window";
  ASSERT_EQ(shell->TemplateTearOffs().size(), 2u);
  EXPECT_EQ(shell->TemplateTearOffs()[0].row, 2);
  EXPECT_EQ(shell->TemplateTearOffs()[1].row, 6);
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  shell->FindCommandStatus(2222, enabled, usesMark, mark, nullptr);
  EXPECT_TRUE(enabled);
  shell->ProcessCommand(2222);
  EXPECT_TRUE(shell->TemplateTearOffs().empty());
  EXPECT_EQ(CEqPref::sFloatWinState[5], 1);
  shell->FindCommandStatus(2222, enabled, usesMark, mark, nullptr);
  EXPECT_FALSE(enabled);
}

// Style sets that cannot be had are told once, with their own message, and
// the start-up goes on.
TEST_F(Application, StartingUpWithoutStyleSetsSaysSoOnceAndGoesOn) {
  g_kvUserDataPath = folder / "user";
  std::filesystem::create_directories(g_kvUserDataPath);
  std::ofstream(g_kvUserDataPath / "StyleSets") << "a file where the folder should be";
  ResetAlerts();
  shell->StartingUp(true);
  shell->StartingUp(false);  // a later open-documents event
  EXPECT_EQ(shell->Documents().size(), 1u);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].params[0], Message(79));
  EXPECT_NE(Message(79), Message(80)) << "the Revert question has a place of its own";
}

TEST_F(Application, StartingUpMakesAnUntitledDocumentWhenAsked) {
  shell->StartingUp(false);
  EXPECT_TRUE(shell->Documents().empty());
  shell->StartingUp(true);
  EXPECT_EQ(shell->Documents().size(), 1u);
}

// ---- Classes, menus and commands ------------------------------------------------------------

TEST_F(Application, TheRegistrationsAreTheProgramsTableInOrder) {
  size_t count = 0;
  const ClassRegistration* table = ApplicationClassRegistrations(&count);
  ASSERT_EQ(count, 85u);
  EXPECT_EQ(table[0].id, FourCC("view"));
  EXPECT_EQ(table[28].id, FourCC("EQFW"));
  EXPECT_EQ(table[76].id, FourCC("szif"));
  EXPECT_EQ(table[80].id, FourCC("icnc"));
  URegistrar::Reset();
  RegisterApplicationClasses();
  // The about box is the framework's dialog; the program's edit field replaces the framework's.
  EXPECT_NE(URegistrar::FindCreator(FourCC("etxt")), FrameworkClassCreator(FourCC("etxt")));
  EXPECT_NE(URegistrar::FindCreator(FourCC("etxt")), nullptr);
  EXPECT_EQ(URegistrar::FindCreator(FourCC("dlog")), FrameworkClassCreator(FourCC("dlog")));
  EXPECT_NE(URegistrar::FindCreator(FourCC("capt")), nullptr);
  EXPECT_NE(URegistrar::FindCreator(FourCC("cAPt")), URegistrar::FindCreator(FourCC("capt"))) << "case matters";
  EXPECT_NE(URegistrar::FindCreator(FourCC("EQFW")), nullptr);
  EXPECT_NE(URegistrar::FindCreator(FourCC("EQVW")), nullptr);
  for (const ClassIDT toolWindowClass :
       {FourCC("kvpn"), FourCC("scrc"), FourCC("cVTs"), FourCC("temp"), FourCC("symb"), FourCC("town"), FourCC("clrw")})
    EXPECT_NE(URegistrar::FindCreator(toolWindowClass), nullptr);
}

TEST_F(Application, TheAboutCaptionNamesEditionVersionAndBuild) {
  EXPECT_EQ(CEqApp::AboutCaption(), "Dezodavov Rire Edition  v9.77  build 63");
}

TEST_F(Application, TheMenuBarComesFromTheResources) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  ASSERT_NE(bar, nullptr);
  for (ResIDT id : {129, 130, 132, 142}) EXPECT_NE(bar->FetchMenu(id), nullptr) << id;
  LMenu& windows = DocumentWindows::WindowMenu();
  EXPECT_EQ(windows.CountItems(), 8);
  EXPECT_EQ(windows.GetItem(1).command, 2212);
  EXPECT_EQ(windows.GetItem(6).command, 2217);
  LMenu* file = bar->FetchMenu(129);
  EXPECT_NE(file->IndexFromCommand(cmd_Quit), 0) << "Quit stays in File";
  EXPECT_NE(bar->FetchMenu(130)->IndexFromCommand(10111), 0) << "Preferences stay in Edit";
  EXPECT_FALSE(shell->HasAquaMenus());
  // The Font menu: the installed families, the program's own among them.
  LMenu* fonts = bar->FetchMenu(CEqApp::kFontMenuID);
  std::vector<std::string> names;
  for (SInt16 i = 1; i <= fonts->CountItems(); ++i) names.push_back(fonts->GetItem(i).text);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "KVCenturyNew"), names.end());
}

TEST_F(Application, TheFontMenuHasAFaceMenuPerFamilyWhenAsked) {
  CEqPref::sFontMenuOption = 1;
  shell->MakeDezodavovFontMenu();
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  LMenu* fonts = bar->FetchMenu(CEqApp::kFontMenuID);
  const SInt16 item = [&] {
    for (SInt16 i = 1; i <= fonts->CountItems(); ++i)
      if (fonts->GetItem(i).text == "KVCenturyNew") return i;
    return SInt16(0);
  }();
  ASSERT_NE(item, 0);
  LMenu* faces = bar->FetchMenu(fonts->GetItem(item).submenuID);
  ASSERT_NE(faces, nullptr);
  std::vector<std::string> names;
  for (SInt16 i = 1; i <= faces->CountItems(); ++i) names.push_back(faces->GetItem(i).text);
  EXPECT_EQ(names, (std::vector<std::string>{"Regular", "Bold", "Italic", "Bold Italic"}));
  const ResIDT facesID = faces->GetMenuID();
  CEqPref::sFontMenuOption = 0;
  shell->MakeDezodavovFontMenu();
  EXPECT_EQ(bar->FetchMenu(facesID), nullptr) << "the face menus go with the option";
}

TEST_F(Application, WindowItemsSelectTheirWindowsWhateverTheirNames) {
  std::vector<CEqDocument*> documents;
  for (const char* name : {"a.kvf", "b.kvf", "c.kvf"}) documents.push_back(OpenNamed(name));
  EXPECT_EQ(SelectItem(10), documents[1]->GetWindow());
  // The front document's item alone is checked.
  shell->UpdateMenus();
  for (SInt16 item = 9; item <= 11; ++item)
    EXPECT_EQ(DocumentWindows::WindowMenu().GetItem(item).mark, item == 10 ? kCheckMark : kNoMark) << item;
  Str255 title = "\x07renamed";
  shell->RenameMenu(documents[0]->GetWindow(), title);
  EXPECT_EQ(DocumentWindows::WindowMenu().GetItem(9).text, "renamed");
  EXPECT_EQ(SelectItem(9), documents[0]->GetWindow());
  documents[1]->ProcessCommand(cmd_Close);
  EXPECT_EQ(SelectItem(10), documents[2]->GetWindow()) << "the items after a closed window move up";
  EXPECT_TRUE(shell->ProcessCommand(DocumentWindows::kFirstWindowCommand - 1)) << "the command below does nothing";
}

TEST_F(Application, WindowCommandsStayClearOfEveryOtherCommandPastAHundredWindows) {
  std::vector<CEqDocument*> documents;
  for (int i = 0; i < 120; ++i) documents.push_back(New());
  EXPECT_EQ(DocumentWindows::WindowMenu().GetItem(108).command, 40100);
  EXPECT_EQ(SelectItem(108), documents[99]->GetWindow());
}

TEST_F(Application, OpeningAnOpenFileBringsItForward) {
  const fs::path path = CopyFixture("equation-basel-problem.kvf", "basel.kvf");
  FSSpec spec{path};
  shell->OpenDocument(&spec);
  CEqDocument* first = shell->Documents().front();
  New();
  FSSpec again{folder / "." / "basel.kvf"};
  shell->OpenDocument(&again);
  EXPECT_EQ(shell->Documents().size(), 2u);
  EXPECT_EQ(CEqApp::FrontDocument(), first);
}

// A file that gives no equation: one message that names it and says why,
// and no window left open; a later launch with no window open shows an
// untitled document.
TEST_F(Application, AFileThatGivesNothingLeavesOneMessageAndNoWindow) {
  fs::create_directory(folder / "folder.kvf");
  WriteFile("words.kvf", "no equation here");
  // Past the 64 MB a document is read from (sparse: nothing on the disk).
  constexpr uintmax_t kPastTheLargest = (uintmax_t(64) << 20) + 1;
  fs::resize_file(CopyFixture("equation-basel-problem.kvf", "big.kvf"), kPastTheLargest);
  WriteFile("big.png", "\x89PNG\r\n\x1A\n");
  fs::resize_file(folder / "big.png", uintmax_t(70) << 20);
  const std::string tooLarge = "The file is larger than the 64 MB a document is read from.";
  struct Case {
    const char* file;
    std::string message, reason;
  };
  const Case cases[] = {
      {"folder.kvf", "The document \xD2" "folder.kvf\xD3 could not be opened.", "Is a directory."},
      {"missing.kvf", "The document \xD2" "missing.kvf\xD3 could not be opened.", "No such file or directory."},
      {"words.kvf", "The document \xD2" "words.kvf\xD3 could not be opened.", Message(63)},
      {"big.kvf", "The document \xD2" "big.kvf\xD3 could not be opened.", tooLarge},
      {"big.png", "The document \xD2" "big.png\xD3 could not be opened.", tooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ResetAlerts();
    FSSpec spec{folder / c.file};
    shell->OpenDocument(&spec);
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(AlertsShown()[0].params[0], c.message);
    EXPECT_EQ(AlertsShown()[0].params[1], c.reason);
    EXPECT_TRUE(shell->Documents().empty());
    EXPECT_EQ(UDesktop::FetchTopRegular(), nullptr);
  }

  AppleEvent reopen, reply;
  reopen.number = ae_ReopenApp;
  shell->ReceiveAppleEvent(reopen, reply);
  ASSERT_EQ(shell->Documents().size(), 1u);
  EXPECT_TRUE(shell->Documents()[0]->IsNewUntitled());
}

// A file too large to read, opened beside a document: its one message, and
// the window made for it goes without a word on standard error (it was
// never in the Window menu); the Window menu names the document alone.
TEST_F(Application, AFileTooLargeOpenedBesideADocumentLeavesTheWindowMenuAsItWas) {
  CEqDocument* open = New();
  fs::resize_file(CopyFixture("equation-basel-problem.kvf", "big.kvf"), (uintmax_t(64) << 20) + 1);
  FSSpec spec{folder / "big.kvf"};
  ResetAlerts();
  testing::internal::CaptureStderr();
  shell->OpenDocument(&spec);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "");
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(shell->Documents(), std::vector<CEqDocument*>{open});
  EXPECT_EQ(DocumentWindows::WindowMenu().CountItems(), DocumentWindows::kFirstWindowItem);
  EXPECT_EQ(WindowMenuItemOf(*open), Title(*open));
}

// Printing by request: each file opens, prints one page and closes again,
// unless it was open before (here with changes, which stay).
TEST_F(Application, APrintRequestPrintsEachFileAndClosesWhatItOpened) {
  const fs::path open = CopyFixture("equation-basel-problem.kvf", "open.kvf");
  const fs::path closed = CopyFixture("equation-basel-problem.kvf", "closed.kvf");
  FSSpec openSpec{open};
  shell->OpenDocument(&openSpec);
  shell->Documents()[0]->SetModified(true);
  AppleEvent print, reply;
  print.number = ae_PrintDoc;
  print.PutFiles(keyDirectObject, {FSSpec{open}, FSSpec{closed}});
  EXPECT_EQ(shell->ReceiveAppleEvent(print, reply), noErr);
  ASSERT_EQ(PrintJobsRun().size(), 2u) << "each file went to the printer";
  for (const PrintedJob& job : PrintJobsRun()) EXPECT_EQ(job.pagesPrinted, 1) << job.name;
  EXPECT_EQ(PrintJobsRun()[1].name, "closed.kvf");
  ASSERT_EQ(shell->Documents().size(), 1u);
  EXPECT_TRUE(shell->Documents()[0]->UsesFileSpec(openSpec));
  EXPECT_TRUE(shell->Documents()[0]->IsModified());
}

// The default places leave each window's title bar room above its content,
// so that no window covers another: the clip window beside the toolbars
// where it fits, else under them at the screen's right, clear of the first
// document window.
TEST_F(Application, DefaultToolWindowPlacesCoverNoWindowNorTitleBar) {
  struct Case {
    Rect screen;
    SInt16 toolbarWidth;
    bool clipBeside;
    bool roomForAll;  // a narrow screen cannot hold the clip window beside the first document
  };
  constexpr SInt16 kClipWidth = 332, kDocumentWidth = 620;
  for (const Case& c : {Case{{0, 0, 900, 1280}, 800, true, true}, Case{{0, 0, 768, 1024}, 800, false, true},
                        Case{{30, 0, 600, 700}, 670, false, false}}) {
    SCOPED_TRACE(c.screen.right);
    const ToolWindowPlaces places = DefaultToolWindowPlaces(c.screen, kClipWidth);
    const Rect clip{places.clipWindowTopLeft.v, places.clipWindowTopLeft.h, SInt16(places.clipWindowTopLeft.v + 338),
                    SInt16(places.clipWindowTopLeft.h + kClipWidth)};
    const Rect document{places.firstDocument.v, places.firstDocument.h, SInt16(places.firstDocument.v + 300),
                        SInt16(places.firstDocument.h + kDocumentWidth)};
    EXPECT_EQ(places.mainToolbar.right - places.mainToolbar.left, c.toolbarWidth);
    EXPECT_EQ(places.userToolbar.right - places.userToolbar.left, c.toolbarWidth);
    EXPECT_EQ(places.mainToolbar.bottom - places.mainToolbar.top, 30);
    EXPECT_EQ(places.userToolbar.bottom - places.userToolbar.top, 47);
    EXPECT_EQ(clip.left == places.mainToolbar.right + 4, c.clipBeside);
    // Each window with its title bar, none touching another nor past the screen's left, top and right.
    std::vector<Rect> framed;
    for (Rect r : {places.mainToolbar, places.userToolbar, clip, document}) {
      r.top = SInt16(r.top - kTitleBarRoom - (r == document ? kMenuBarRoom : 0));
      EXPECT_GE(r.top, c.screen.top);
      EXPECT_GE(r.left, c.screen.left);
      if (r.right - r.left < c.screen.right - c.screen.left) EXPECT_LE(r.right, c.screen.right);
      framed.push_back(r);
    }
    for (size_t i = 0; i < framed.size(); ++i)
      for (size_t k = i + 1; k < framed.size(); ++k) {
        Rect common;
        EXPECT_FALSE(c.roomForAll && SectRect(&framed[i], &framed[k], &common)) << i << " and " << k;
      }
  }
}

TEST_F(Application, ToolWindowCommandsNeedTheirWindowsOnlyWhereTheyActOnThem) {
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  for (CommandT command : {27, 10111}) {
    enabled = false;
    shell->FindCommandStatus(command, enabled, usesMark, mark, nullptr);
    EXPECT_TRUE(enabled) << "Preferences are there: " << command;
  }
  EXPECT_THROW(shell->ObeyCommand(2212, nullptr), LException) << "the main toolbar must exist";
  EXPECT_THROW(shell->ObeyCommand(2217, nullptr), LException);
  shell->ObeyCommand(12300, nullptr);
  EXPECT_NO_THROW(shell->ObeyCommand(2212, nullptr)) << "made by 12300";
  EXPECT_TRUE(shell->ObeyCommand(2213, nullptr));
  EXPECT_TRUE(shell->ObeyCommand(2214, nullptr));
  EXPECT_TRUE(shell->ObeyCommand(2219, nullptr));
  for (CommandT command : {2212, 2213, 2214, 2219, 2311, 2319}) {
    enabled = false;
    shell->FindCommandStatus(command, enabled, usesMark, mark, nullptr);
    EXPECT_TRUE(enabled) << command;
  }
}

// The clip window comes once, where it was and with its panel as it was,
// and a wheel notch over it scrolls its table though a document is in front.
TEST_F(Application, TheClipWindowIsMadeOnceAtItsSavedPlaceAndItsTableTakesTheWheel) {
  const WindowPlace savedPlace = CEqPref::sMathClipWinLocation;
  const UInt8 savedInfo = CEqPref::sMathClipWinShowMoreInfo, savedShown = CEqPref::sFloatWinState[2];
  CEqPref::sMathClipWinLocation = WindowPlace{Rect{120, 300, 0, 0}, Rect{}};
  CEqPref::sMathClipWinShowMoreInfo = 0;
  CEqPref::sFloatWinState[2] = 1;
  for (int i = 0; i < 7; ++i) {
    const HOTKEY none{};
    const unsigned char name[] = {2, 'm', UInt8('1' + i)};
    Handle text = NewHandle(1);
    **text = 0;
    ASSERT_TRUE(CEqEdit::m_EqMacroHotKey.Append(&none, text, NewHandle(0), name));
  }
  New();
  shell->ObeyCommand(12302, nullptr);
  CMathClipWindow* clip = shell->ClipWindow();
  ASSERT_NE(clip, nullptr);
  shell->ObeyCommand(12302, nullptr);
  EXPECT_EQ(shell->ClipWindow(), clip) << "made once";
  EXPECT_TRUE(clip->IsVisible());
  EXPECT_FALSE(clip->FindPaneByID(CMathClipWindow::kInfoPanelID)->IsVisible());
  Rect bounds;
  clip->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds.top, 120);
  EXPECT_EQ(bounds.left, 300);
  auto* image = dynamic_cast<LView*>(clip->FindPaneByID(CMathClipWindow::kTableImageID));
  ASSERT_NE(image, nullptr);
  MouseWheelRecord notch;
  notch.where = Point{SInt16(bounds.top + 100), SInt16(bounds.left + 100)};
  notch.delta = -1;
  CEqApp::RouteMouseWheel(notch);
  SPoint32 at;
  image->GetScrollPosition(at);
  EXPECT_GT(at.v, 0) << "the table scrolled";
  shell->ObeyCommand(2214, nullptr);
  EXPECT_FALSE(clip->IsVisible());
  EXPECT_EQ(CEqPref::sFloatWinState[2], 0);
  CEqEdit::m_EqMacroHotKey.RemoveAll();
  CEqPref::sMathClipWinLocation = savedPlace;
  CEqPref::sMathClipWinShowMoreInfo = savedInfo;
  CEqPref::sFloatWinState[2] = savedShown;
}

// A wheel notch over a colour list scrolls it a row, as its bar's arrow does.
TEST_F(Application, TheColourListsTakeTheWheel) {
  CColorTable& table = CEqn::m_UserDefinedColorTable;
  const SInt32 before = table.getUsedCount();
  for (UInt16 i = 1; i <= 12; ++i) {
    COLOR_UNIT c{};
    c.model = kColorModelRGB;
    c.kind = kColorKindProcess;
    PStrSet(c.name, "Mine " + std::to_string(i), 63);
    table.append(c);
  }
  shell->StartingUp(false);
  CColorWindow* colours = CColorWindow::Instance();
  ASSERT_NE(colours, nullptr);
  if (!colours->IsVisible()) shell->ObeyCommand(2215, nullptr);
  auto* list = dynamic_cast<CColorListBox*>(colours->FindPaneByID(CColorWindow::kApplicationList));
  ASSERT_NE(list, nullptr);
  list->refreshColorList();
  Rect bounds;
  colours->GetGlobalBounds(bounds);
  MouseWheelRecord notch;
  notch.where = Point{SInt16(bounds.top + 60), SInt16(bounds.left + 40)};  // over the list
  notch.delta = -1;
  CEqApp::RouteMouseWheel(notch);
  CEqApp::RouteMouseWheel(notch);
  EXPECT_EQ(list->VisibleCells().top, 3);
  notch.delta = 1;
  CEqApp::RouteMouseWheel(notch);
  EXPECT_EQ(list->VisibleCells().top, 2);
  while (table.getUsedCount() > before) table.remove(UInt32(table.getUsedCount() - 1));
}

// ---- The loop ---------------------------------------------------------------------------------

TEST_F(Application, EveryChangedDocumentIsRecoveryWrittenAtMostOncePer500Ticks) {
  SetManualTickCount(1000);
  g_kvUserDataPath = folder / "user";
  CEqPref::sAutoRecoveryON = 1;
  CEqDocument* back = New();
  CEqDocument* front = New();
  ASSERT_NE(back->GetRecoveryFile(), nullptr);
  ASSERT_NE(front->GetRecoveryFile(), nullptr);
  ASSERT_NE(back->GetRecoveryFile()->GetPath(), front->GetRecoveryFile()->GetPath());
  ASSERT_EQ(CEqApp::FrontDocument(), front);
  const auto written = [](CEqDocument* d) {
    const fs::path path = d->GetRecoveryFile()->GetPath();
    const bool was = fs::file_size(path) > 0;
    fs::resize_file(path, 0);  // the next write shows again
    return was;
  };
  struct Step {
    UInt32 tick;
    bool changeBack, changeFront;
    bool backWritten, frontWritten;
  };
  const Step steps[] = {
      {1400, true, true, false, false},    // changed, but not 500 ticks since the file was made
      {1501, false, false, true, true},    // both, the back one too
      {1700, false, false, false, false},  // nothing changed since
      {1800, true, false, false, false},   // changed, 299 ticks after its last write
      {2002, false, false, true, false},
  };
  for (const Step& s : steps) {
    SetManualTickCount(s.tick);
    if (s.changeBack) MarkChanged(*back);
    if (s.changeFront) MarkChanged(*front);
    shell->UseIdleTime(EventRecord{});
    EXPECT_EQ(written(back), s.backWritten) << "back at " << s.tick;
    EXPECT_EQ(written(front), s.frontWritten) << "front at " << s.tick;
  }
  MarkChanged(*back);
  SetManualTickCount(3000);
  shell->UseIdleTime(EventRecord{});
  EXPECT_EQ(ReadFile(back->GetRecoveryFile()->GetPath()), KvfText(*back));
  const fs::path path = back->GetRecoveryFile()->GetPath();
  back->SetModified(false);
  back->ProcessCommand(cmd_Close);
  EXPECT_FALSE(fs::exists(path)) << "a normal close deletes the recovery file";
}

TEST_F(Application, OnlyDocumentsWithAFileOfTheirOwnKindAreSavedAtASuspend) {
  struct Case {
    OSType type;
    bool hasFile, specified, modified;
    bool saved;
  };
  const Case cases[] = {
      {FourCC("KVFF"), true, true, true, true},
      {FourCC("PNGf"), true, true, true, true},
      {FourCC("PNGf"), true, false, true, false},  // read from a picture: KVF text would replace it
      {FourCC("KVFF"), false, false, true, false}, // untitled
      {FourCC("KVFF"), true, true, false, false},  // unchanged
      {FourCC("TEXT"), true, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CEqApp::ShouldSaveWhenSuspended(c.type, c.hasFile, c.specified, c.modified), c.saved)
        << std::hex << c.type << c.hasFile << c.specified << c.modified;

  CEqPref::sAutoSaveWhenSuspended = 1;
  CEqDocument* document = OpenNamed("suspend.kvf");
  const fs::path path = document->GetFile()->GetPath();
  for (UInt32 message : {UInt32(suspendResumeMessage << 24), UInt32(suspendResumeMessage << 24 | resumeFlag)}) {
    const bool suspend = !(message & resumeFlag);
    fs::resize_file(path, 0);
    MarkChanged(*document);
    EventRecord event;
    event.what = osEvt;
    event.message = message;
    QueueEventRecord(event);
    shell->ProcessNextEvent();
    EXPECT_EQ(fs::file_size(path) > 0, suspend) << (suspend ? "a suspend saves" : "a resume never saves");
  }
}

TEST_F(Application, ATerminationSignalWritesEveryChangedDocumentAndEndsWithoutClosingThem) {
  g_kvUserDataPath = folder / "user";
  CEqPref::sAutoRecoveryON = 1;
  CEqDocument* one = New();
  CEqDocument* two = New();
  MarkChanged(*one);
  MarkChanged(*two);
  const std::string paths[] = {one->GetRecoveryFile()->GetPath(), two->GetRecoveryFile()->GetPath()};
  const std::string texts[] = {KvfText(*one), KvfText(*two)};
  EndByTerminationSignal();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ReadFile(paths[i]), texts[i]) << paths[i];
}

// An alert runs its own loop: a signal that comes while it is up still
// writes the changed document and ends the program.
TEST_F(Application, ATerminationSignalEndsTheProgramWhileAnAlertIsUp) {
  g_kvUserDataPath = folder / "user";
  CEqPref::sAutoRecoveryON = 1;
  CEqDocument* document = New();
  MarkChanged(*document);
  const std::string path = document->GetRecoveryFile()->GetPath();
  const std::string text = KvfText(*document);
  EXPECT_EXIT(
      {
        CEqApp::InstallTerminationSignals();
        std::raise(SIGTERM);
        EventRecord event;
        WaitNextEvent(everyEvent, &event, 0, nullptr);  // as the alert's loop waits
        std::_Exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(path), text);
  ForgetTerminationSignals();
}

// Logout and shutdown end the program by a signal: what Quit keeps of the
// user's settings is kept all the same. Either way the clip window is where
// the desktop moved it (not by a drag of the program's), and the item added
// to the user toolbar is in its file.
TEST_F(Application, ASignalKeepsTheSettingsQuitKeeps) {
  g_kvUserDataPath = LocateUserDataFolder(true);  // as the program's start sets it up
  fs::create_directories(g_kvUserDataPath);
  shell->ObeyCommand(12302, nullptr);  // the clip window, as a start makes it
  const struct {
    const char* name;
    bool bySignal;
    Point clipAt;
  } ends[] = {{"a termination signal", true, {210, 300}}, {"Quit", false, {180, 340}}};
  UInt32 items = 0;
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    ASSERT_NE(shell->ClipWindow(), nullptr);
    shell->ClipWindow()->MoveWindowTo(end.clipAt.h, end.clipAt.v);
    ASSERT_TRUE(CEqEdit::m_EqButtonHotKey.Append(HOTKEY{}, NewHandle(4), {1, SInt32(items)}));
    ++items;
    if (end.bySignal) {
      EndByTerminationSignal();
      // The next start reads what the ended program wrote, and nothing else.
      shell->KeepPreferencesUnwritten();
      CEqEdit::m_EqButtonHotKey.RemoveAll();
    } else {
      shell->DoQuit(kAENo);  // deletes the tool windows; the preferences are written as the program ends
    }
    bInstanceFlag = false;
    Restart();
    EXPECT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), items) << "the toolbar's items as the file keeps them";
    ASSERT_NE(shell->ClipWindow(), nullptr);
    Rect bounds;
    shell->ClipWindow()->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds.left, end.clipAt.h);
    EXPECT_EQ(bounds.top, end.clipAt.v);
  }
  CEqEdit::m_EqButtonHotKey.RemoveAll();
}

// Sees the commands a window is sent.
class CommandLog : public LAttachment {
 public:
  std::vector<CommandT> commands;

 protected:
  void ExecuteSelf(MessageT message, void*) override {
    if (message > 0) commands.push_back(CommandT(message));
  }
};

TEST_F(Application, TheWheelZoomsWithOptionOrCommandAndOtherwiseScrollsTheDocumentUnderThePointer) {
  CEqDocument* document = OpenNamed("wheel.kvf");
  LWindow* window = document->GetWindow();
  auto* log = new CommandLog;
  window->AddAttachment(log);
  Rect bounds;
  window->GetGlobalBounds(bounds);
  const Point inside{SInt16((bounds.top + bounds.bottom) / 2), SInt16((bounds.left + bounds.right) / 2)};
  const auto wheel = [](Point where, SInt32 delta, EventModifiers modifiers) {
    MouseWheelRecord notch;
    notch.where = where;
    notch.delta = delta;
    notch.modifiers = modifiers;
    CEqApp::RouteMouseWheel(notch);
  };
  wheel(inside, 3, optionKey);
  wheel(inside, -1, optionKey);
  wheel(inside, 1, optionKey | shiftKey);
  wheel(inside, 0, optionKey | shiftKey);
  wheel(Point{SInt16(bounds.bottom + 50), SInt16(bounds.right + 50)}, 1, optionKey);  // over no window
  wheel(inside, 1, cmdKey);   // Ctrl on the desktop zooms as Option does
  wheel(inside, -1, cmdKey);
  EXPECT_EQ(log->commands, (std::vector<CommandT>{10209, 10208, 10225, 10235, 10209, 10208}));

  CEqView* view = document->GetEqView();
  view->ResizeImageTo(3000, 3000, false);
  const auto position = [view] {
    SPoint32 at;
    view->GetScrollPosition(at);
    return std::pair{at.h, at.v};
  };
  const auto start = position();
  wheel(inside, -40, 0);
  const auto once = position();
  CEqEdit& edit = *document->GetEditor();
  EXPECT_EQ(once.second - start.second, std::lround(edit.eq_get_view_size(edit.eq_get_size_full())))
      << "down one line of the equation's text";
  EXPECT_EQ(once.first, start.first);
  wheel(inside, -1, 0);
  EXPECT_EQ(position().second - once.second, once.second - start.second) << "one step a notch, whatever its size";
  wheel(inside, -1, shiftKey);
  EXPECT_GT(position().first, start.first) << "Shift alone scrolls across";
}

// The target of held keys: what it was asked to do.
class HeldKeyTarget : public LCommander {
 public:
  explicit HeldKeyTarget(LCommander* super) : LCommander(super) {}
  bool ObeyCommand(CommandT command, void*) override {
    commands.push_back(command);
    return true;
  }
  bool HandleKeyPress(const EventRecord& event) override {
    keys += char(event.message & charCodeMask);
    return true;
  }
  std::vector<CommandT> commands;
  std::string keys;
};

TEST_F(Application, OnlyUndoAndPasteRepeatWhileTheirKeysAreHeld) {
  HeldKeyTarget target(shell.get());
  LCommander::SwitchTarget(&target);
  const std::pair<char, EventModifiers> held[] = {{'z', cmdKey}, {'v', cmdKey}, {'c', cmdKey}, {'x', 0}};
  for (const auto& [key, modifiers] : held) {
    EventRecord event;
    event.what = autoKey;
    event.message = UInt32(UInt8(key));
    event.modifiers = modifiers;
    QueueEventRecord(event);
    shell->ProcessNextEvent();
  }
  EXPECT_EQ(target.commands, (std::vector<CommandT>{10212, cmd_Paste})) << "the Edit menu's Undo is the window's";
  EXPECT_EQ(target.keys, "cx") << "every other held key is typed again";
  LCommander::SwitchTarget(shell.get());
}

}  // namespace
