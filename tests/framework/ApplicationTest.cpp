// The application's loop, documents and the save question, quitting, and
// system events.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "FrameworkTestSupport.h"
#include "platform/alerts/Alerts.h"
#include "platform/folders/Folders.h"
#include "platform/framework/core/LApplication.h"
#include "platform/framework/core/LDocument.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/UDesktop.h"

namespace fwtest {
namespace {

namespace fs = std::filesystem;

// A document with a window; Save writes its text to its file.
class TestDoc : public LSingleDoc {
 public:
  // The title goes into the window as a Pascal string, length byte first, so it must not exceed
  // 255 bytes. A document given no file starts out unspecified, which makes Save ask for a place.
  TestDoc(LCommander* super, const std::string& title, fs::path file = {}) : LSingleDoc(super), mFile(std::move(file)) {
    SWindowInfo info = WindowAt(40, 60, 200, 100);
    info.title[0] = UInt8(title.size());
    std::copy(title.begin(), title.end(), info.title + 1);
    mWindow = new LWindow(info, this);
    mWindow->Show();
    SetSpecified(!mFile.empty());
  }
  void DoSave() override { Write(mFile); }
  // Saves to the place the event names and keeps it as the document's file from then on. The file
  // type is ignored, so any type gives the same contents.
  void DoAESave(FSSpec& spec, OSType) override {
    Write(spec.path);
    mFile = spec.path;
    SetSpecified(true);
  }

 private:
  void Write(const fs::path& path) {
    // The modified mark is cleared only when the write succeeded; after a failure the document
    // still counts as unsaved.
    if (WriteFileAtomically(path, "equation") == noErr) SetModified(false);
  }
  fs::path mFile;
};

// An application that writes what it is asked to do into the test's log and collects the errors
// its loop catches. Open and print requests are only logged, so the files they name need not
// exist.
class TestDocApp : public LDocApplication {
 public:
  Log& log;
  fs::path folder;
  int documents = 0;

  TestDocApp(Log& l, fs::path f) : log(l), folder(std::move(f)) {}
  // Lets a test do the set-up without entering the event loop; passes are then run one by one.
  bool StartRunning() { return Prepare(); }

  LDocument* MakeNewDocument() override {
    ++documents;
    // The counter gives both title and file, so the first document is "Untitled 1" with doc1.kvf.
    // Tests address documents by these titles.
    auto* doc = new TestDoc(this, "Untitled " + std::to_string(documents), folder / ("doc" + std::to_string(documents) + ".kvf"));
    log.push_back("new document");
    return doc;
  }
  void OpenDocument(FSSpec* spec) override { log.push_back("open " + spec->path.filename().string()); }
  void PrintDocument(FSSpec* spec) override { log.push_back("print " + spec->path.filename().string()); }

  // Codes from both catch functions below, in the order they arrived.
  std::vector<SInt32> caught;
  bool (*throwOn)(CommandT) = nullptr;

 protected:
  void MakeMenuBar() override {
    // The base class makes the menu bar, so it has to run before the File menu can be installed.
    LApplication::MakeMenuBar();
    auto file = std::make_unique<LMenu>(129, "File");
    // The key equivalents are what turn the posted Command keys into commands. The items from 7001
    // up exist only to throw.
    for (const auto& [text, key, command] : std::initializer_list<std::tuple<const char*, char, CommandT>>{
             {"New", 'N', cmd_New}, {"Close", 'W', cmd_Close}, {"Save", 'S', cmd_Save}, {"Quit", 'Q', cmd_Quit},
             {"Throw", 'T', 7001}, {"Throw code", 'E', 7002}, {"Throw memory", 'M', 7003}})
      file->AppendItem(SMenuItem{text, UInt8(key), 0, kNoMark, true, 0, command});
    mMenuBar->InstallMenu(std::move(file), 0);
  }
  void CatchException(const LException& e) override { caught.push_back(e.GetErrorCode()); }
  void CatchExceptionCode(SInt32 code) override { caught.push_back(code); }

 public:
  bool ObeyCommand(CommandT command, void* ioParam) override {
    // Each of the three cases leaves by throwing a different kind of error: an exception object, a
    // bare error code, and a failed allocation.
    switch (command) {
      case 7001: LException::Throw(paramErr);
      case 7002: throw OSErr(fnfErr);
      case 7003: throw std::bad_alloc();
      default: return LDocApplication::ObeyCommand(command, ioParam);
    }
  }
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override {
    // The throwing commands are unknown to the base class, so they are reported as enabled here.
    if (command >= 7001 && command <= 7003)
      outEnabled = true;
    else
      LDocApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
};

// Each test gets an application that is set up but not running, an empty folder for its documents,
// and the log they share. Tests post events or call the application directly, then look at
// windows, files, alerts and log.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Windows, events, clock, alerts and file choosers are global and outlive a test, so they are
    // reset before the application is made.
    QDResetState();
    ResetEventState();
    SetManualTickCount(1000);
    UDesktop::Resume();
    ResetAlerts();
    ResetFileChoosers();
    folder = fs::path(DZ_TEST_OUTPUT_DIR) / ("app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left from an earlier run would be counted by FilesWritten.
    fs::remove_all(folder);
    fs::create_directories(folder);
    app = std::make_unique<TestDocApp>(log, folder);
    ASSERT_TRUE(app->StartRunning());
  }
  void TearDown() override {
    // The application is destroyed first, while the window and event state it was made with are
    // still there.
    app.reset();
    LCommander::SwitchTarget(nullptr);
    QDResetWindows();
    ResetEventState();
  }

  // Runs passes until no event is waiting. EventAvail only looks and leaves the event in the queue
  // for RunPass to take. The limit of 200 passes keeps a test from hanging if events keep coming.
  void Pump() {
    EventRecord pending;
    for (int pass = 0; pass < 200 && EventAvail(everyEvent, &pending); ++pass) app->RunPass();
  }
  static void Command(char key) { PostKey(key, 0, cmdKey); }
  size_t Windows() const {
    size_t n = 0;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) ++n;
    return n;
  }
  // Counts every entry in the folder, so tests must put nothing else there.
  size_t FilesWritten() const {
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
  // Makes the document the way a user would, through Command-N. The newest document is the last
  // subcommander, and marking it modified is what makes closing it ask.
  TestDoc* NewModifiedDocument() {
    Command('n');
    Pump();
    auto* doc = dynamic_cast<TestDoc*>(app->GetSubCommanders().back());
    doc->SetModified(true);
    return doc;
  }

  Log log;
  fs::path folder;
  std::unique_ptr<TestDocApp> app;
};

TEST_F(ApplicationTest, CommandNMakesADocument) {
  // The key is posted in lower case although the menu lists 'N', as happens when Command is held
  // without Shift.
  Command('n');
  Pump();
  EXPECT_EQ(log, Log{"new document"});
  EXPECT_EQ(Windows(), 1u);
  EXPECT_EQ(app->GetState(), EProgramState::ProcessingEvents);
}

// Closing and quitting with modified documents: one row per way through the
// save question.
TEST_F(ApplicationTest, TheSaveQuestion) {
  struct Case {
    const char* what;
    int documents;
    FourCharCode quitOption;  // 0: Command-W on the front document
    std::vector<DialogItemIndex> answers;
    size_t windowsLeft, filesWritten, questions;
    bool quits;
  };
  // In the fourth row the first document is answered Don't Save, yet both windows stay after the
  // Cancel: no document closes before all have agreed. The last two rows carry their answer in the
  // quit option, so no question appears.
  const Case cases[] = {
      {"close, Cancel", 1, 0, {kSaveChangesCancel}, 1, 0, 1, false},
      {"close, Don't Save", 1, 0, {kSaveChangesDontSave}, 0, 0, 1, false},
      {"close, Save", 1, 0, {kSaveChangesSave}, 0, 1, 1, false},
      {"quit, Don't Save then Cancel", 2, kAEAsk, {kSaveChangesDontSave, kSaveChangesCancel}, 2, 0, 2, false},
      {"quit, Save then Don't Save", 2, kAEAsk, {kSaveChangesSave, kSaveChangesDontSave}, 0, 1, 2, true},
      {"quit saving", 2, kAEYes, {}, 0, 2, 0, true},
      {"quit discarding", 2, kAENo, {}, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    // The fixture sets up once per test, so each row renews it by hand to get an empty folder, no
    // alerts and a fresh document counter.
    TearDown();
    SetUp();
    for (int i = 0; i < c.documents; ++i) NewModifiedDocument();
    // Answers are queued before the command and used up in order, one per question.
    for (DialogItemIndex answer : c.answers) ScriptAlertItem(answer);
    if (c.quitOption == 0) {
      Command('w');
      Pump();
    } else {
      app->DoQuit(c.quitOption);
    }
    EXPECT_EQ(Windows(), c.windowsLeft) << c.what;
    EXPECT_EQ(FilesWritten(), c.filesWritten) << c.what;
    ASSERT_EQ(AlertsShown().size(), c.questions) << c.what;
    for (const ShownAlert& alert : AlertsShown()) {
      EXPECT_EQ(alert.alertID, kSaveChangesAlertID);
      // rfind from position 0 matches only at the start, so this tests for a prefix.
      EXPECT_EQ(alert.params[0].rfind("Untitled ", 0), 0u) << "the document's title is ^0";
    }
    EXPECT_EQ(app->GetState() == EProgramState::Quitting, c.quits) << c.what;
  }
}

// Save on a document without a file asks where; a cancelled chooser keeps
// the document open and unsaved.
TEST_F(ApplicationTest, SavingAnUnspecifiedDocumentAsksWhere) {
  TestDoc* doc = NewModifiedDocument();
  // Documents made by the application have a file, so the mark is taken away to reach the chooser.
  doc->SetSpecified(false);
  ScriptAlertItem(kSaveChangesSave);
  Command('w');  // the chooser is not scripted: cancelled
  Pump();
  EXPECT_EQ(Windows(), 1u);
  ScriptAlertItem(kSaveChangesSave);
  // The second attempt scripts both the answer and the place, so the save succeeds and the window
  // closes.
  ScriptSaveChoice(folder / "chosen.kvf");
  Command('w');
  Pump();
  EXPECT_EQ(Windows(), 0u);
  EXPECT_TRUE(fs::exists(folder / "chosen.kvf"));
}

// The close box of a document's window asks the document.
TEST_F(ApplicationTest, TheCloseBoxClosesTheDocument) {
  TestDoc* doc = NewModifiedDocument();
  ScriptAlertItem(kSaveChangesDontSave);
  // The command goes to the window and not to the document, as a click in the close box would. The
  // document must still ask its question and then leave the application.
  doc->GetWindow()->ProcessCommand(cmd_Close);
  EXPECT_TRUE(app->GetSubCommanders().empty());
  EXPECT_EQ(AlertsShown().size(), 1u);
}

// A handler that throws ends only its own event: the next one is handled.
TEST_F(ApplicationTest, TheLoopGoesOnAfterAThrow) {
  Command('t');  // LException
  Command('e');  // an OSErr
  Command('m');  // out of memory: dropped
  Command('n');
  Pump();
  // Two codes for three throws: the failed allocation reaches neither catch function. The log then
  // shows that Command-N was still handled after all three.
  EXPECT_EQ(app->caught, (std::vector<SInt32>{paramErr, fnfErr}));
  EXPECT_EQ(log, Log{"new document"});
}

TEST_F(ApplicationTest, RunEndsWithQuitAndAFailedSetUpNeverRuns) {
  // Queued before Run, so the loop finds it and returns.
  Command('q');
  app->Run();
  EXPECT_EQ(app->GetState(), EProgramState::Quitting);

  // Throws during set-up. Run must return without passing the exception on, and the state stays at
  // StartingUp because the loop was not entered.
  struct FailingApp : LDocApplication {
    void Initialize() override { LException::Throw(kNilPointerError); }
  } failing;
  failing.Run();
  EXPECT_EQ(failing.GetState(), EProgramState::StartingUp);
}

// New, Open and Quit are off while a modal window is in front.
TEST_F(ApplicationTest, CommandsOfTheApplicationAndAModalWindow) {
  // Asks for a command's status as a menu would. The flag starts out false, so true means the
  // application enabled it.
  auto status = [this](CommandT command) {
    bool enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    app->FindCommandStatus(command, enabled, usesMark, mark, name);
    return enabled;
  };
  EXPECT_TRUE(status(cmd_New) && status(cmd_Open) && status(cmd_Quit));
  auto* modal = new LWindow(WindowAt(10, 10, 100, 100, kMovableModalWindowClass), app.get());
  modal->Show();
  EXPECT_FALSE(status(cmd_New) || status(cmd_Open) || status(cmd_Quit));
  delete modal;
}

TEST_F(ApplicationTest, SystemEvents) {
  AppleEvent open;
  open.number = ae_OpenDoc;
  // One event carrying three files must give three calls, in the order of the list.
  open.PutFiles(keyDirectObject, {{folder / "a.kvf"}, {folder / "b.kvf"}, {folder / "c.kvf"}});
  AppleEvent reply;
  EXPECT_EQ(app->ReceiveAppleEvent(open, reply), noErr);
  EXPECT_EQ(log, (Log{"open a.kvf", "open b.kvf", "open c.kvf"}));

  // The copy keeps the file list; only the event number changes.
  AppleEvent print = open;
  print.number = ae_PrintDoc;
  log.clear();
  EXPECT_EQ(app->ReceiveAppleEvent(print, reply), noErr);
  EXPECT_EQ(log.size(), 3u);

  // Known events the application does not support and a number it does not know get the same
  // answer.
  for (SInt32 refused : {SInt32(ae_GetData), SInt32(ae_GetDataSize), SInt32(ae_Print), SInt32(1234)}) {
    AppleEvent event;
    event.number = refused;
    EXPECT_EQ(app->ReceiveAppleEvent(event, reply), errAEEventNotHandled) << refused;
  }
  AppleEvent died;
  died.number = ae_ApplicationDied;
  EXPECT_EQ(app->ReceiveAppleEvent(died, reply), noErr);

  // Save in a type, addressed to a document by name, as the command line does.
  NewModifiedDocument();
  AppleEvent save;
  save.number = ae_Save;
  // The first document of this application, so the counter has given it this title.
  save.PutText(keyDirectObject, "Untitled 1");
  save.PutFiles(keyAEFile, {{folder / "exported.png"}});
  save.PutCode(keyAEFileType, typeType, FourCC("PNGf"));
  EXPECT_EQ(app->ReceiveAppleEvent(save, reply), noErr);
  EXPECT_TRUE(fs::exists(folder / "exported.png"));
  // The same event with only the name changed, so the error comes from the lookup.
  save.PutText(keyDirectObject, "No such document");
  EXPECT_EQ(app->ReceiveAppleEvent(save, reply), errAENoSuchObject);

  // The tell target: later events go to it; it is kept by name.
  AppleEvent tell;
  tell.number = ae_SwitchTellTarget;
  tell.PutText(keyAEData, "Untitled 1");
  EXPECT_EQ(app->ReceiveAppleEvent(tell, reply), noErr);
  AppleEvent close;
  // Names no document, so it goes to the tell target set just before. The save option answers the
  // question for the modified document in advance.
  close.number = ae_Close;
  close.PutCode(keyAESaveOptions, typeEnumerated, kAENo);
  EXPECT_EQ(app->ReceiveAppleEvent(close, reply), noErr);
  EXPECT_TRUE(app->GetSubCommanders().empty());
  EXPECT_EQ(app->ReceiveAppleEvent(close, reply), errAENoSuchObject);  // its target went away
  // Without a name the event clears the tell target, which succeeds although the document it named
  // is gone.
  tell.params.clear();
  EXPECT_EQ(app->ReceiveAppleEvent(tell, reply), noErr);

  // Quit without asking.
  NewModifiedDocument();
  AppleEvent quit;
  quit.number = ae_Quit;
  quit.PutCode(keyAESaveOptions, typeEnumerated, kAENo);
  EXPECT_EQ(app->ReceiveAppleEvent(quit, reply), noErr);
  // No alert was shown in the whole test, so this covers the earlier close as well as the quit.
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(app->GetState(), EProgramState::Quitting);
  EXPECT_EQ(Windows(), 0u);
}

// A document made from inside another document still sits under the
// application, so closing the first leaves the second.
TEST_F(ApplicationTest, DocumentsSitUnderTheApplication) {
  TestDoc* first = NewModifiedDocument();
  // The new document is handed the first one's window as its super commander, and must end up
  // under the application all the same.
  auto* second = new TestDoc(first->GetWindow(), "Second");
  EXPECT_EQ(second->GetSuperCommander(), app.get());
  first->Close();
  ASSERT_EQ(app->GetSubCommanders().size(), 1u);
  EXPECT_EQ(app->GetSubCommanders().front(), second);
}

// Desktop menu choices wait for the next pass, and run only when still enabled.
TEST_F(ApplicationTest, MenuChoicesRunOnTheNextPass) {
  // Posting only records the choice; the log stays empty until RunPass carries it out.
  app->PostMenuChoice(cmd_New);
  EXPECT_TRUE(log.empty());
  app->RunPass();
  EXPECT_EQ(log, Log{"new document"});
  auto* modal = new LWindow(WindowAt(10, 10, 100, 100, kMovableModalWindowClass), app.get());
  modal->Show();
  app->PostMenuChoice(cmd_New);
  app->RunPass();
  // Still the one entry from before: New is disabled behind the modal window, so the choice is
  // dropped.
  EXPECT_EQ(log.size(), 1u);
  delete modal;
}

}  // namespace
}  // namespace fwtest
