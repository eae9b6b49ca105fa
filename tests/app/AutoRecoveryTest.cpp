// Recovery files: made under a name no file has and locked by their
// document, replaced whole, gone with the document; after a crash, the next
// start restores each file as an untitled, modified document that keeps a
// recovery file of its own, and moves the old file to the Trash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <optional>
#include <regex>

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "app/document/DocumentMessages.h"
#include "exchange/KVFile.h"
#include "foundation/alerts.h"
#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/folders/Folders.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FileCallLog.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

constexpr const char kCannotCreate[] = "Can not create the Auto Recovery file.";

class AutoRecovery : public AppTest {
 protected:
  // The home and data folders of the first test to use the Trash; a suite
  // that ran earlier in the process may have fixed its own (TrashFolder()).
  static fs::path TrashHome() { return fs::temp_directory_path() / ("dz_app_" + std::to_string(getpid()) + "_trash"); }
  static void TearDownTestSuite() { fs::remove_all(TrashHome()); }
  void SetUp() override {
    AppTest::SetUp();
    const char* home = std::getenv("HOME");
    savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    fs::create_directories(TrashHome());
    setenv("HOME", TrashHome().c_str(), 1);
    setenv("XDG_DATA_HOME", (TrashHome() / "data").c_str(), 1);
    g_kvUserDataPath = folder / "user";
    CEqPref::sAutoRecoveryON = 1;
  }
  void TearDown() override {
    CEqDocument::SetEmbeddedLoader(CEqDocument::Embedded::kPicture, nullptr);
    savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
    AppTest::TearDown();
  }
  // The files in the Trash, each with where it came from.
  static size_t TrashedWithOrigin() {
    const fs::path trash = TrashFolder();
    size_t count = 0;
    std::error_code error;
    for (fs::directory_iterator it(trash / "files", error), end; !error && it != end; it.increment(error))
      count += fs::exists(trash / "info" / (it->path().filename().string() + ".trashinfo")) ? 1 : 0;
    return count;
  }
  std::optional<std::string> savedHome;

  static fs::path Folder() { return CEqDocument::AutoRecoveryFolder(); }
  static std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static fs::path Put(const std::string& name, const std::string& bytes) {
    fs::create_directories(Folder());
    std::ofstream(Folder() / name, std::ios::binary) << bytes;
    return Folder() / name;
  }
  static void SetModificationTime(const fs::path& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // A recovery file's text as a document with a typed character leaves it.
  std::string EditedText(CEqDocument* document, char typed) {
    document->GetEditor()->EChar(static_cast<unsigned char>(typed));
    EXPECT_TRUE(document->SaveAutoRecoveryFile());
    return ReadFile(document->GetRecoveryFile()->GetPath());
  }
  std::vector<CEqDocument*> Restored() const {
    std::vector<CEqDocument*> found;
    for (CEqDocument* d : shell->Documents())
      if (Title(*d).rfind(Message(65), 0) == 0) found.push_back(d);
    return found;
  }
  static bool LockedElsewhere(const fs::path& path) {
    FileWriteLock probe;
    return probe.Acquire(path) == opWrErr;
  }
};

// A process of its own that holds the lock on a file until it is ended.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& path) {
    int ready[2];
    if (pipe(ready) != 0) return;
    mPid = fork();
    if (mPid == 0) {
      FileWriteLock lock;
      const char held = lock.Acquire(path) == noErr ? 1 : 0;
      (void)!write(ready[1], &held, 1);
      pause();
      _exit(0);
    }
    char held = 0;
    if (read(ready[0], &held, 1) != 1 || !held) mPid = -1;
    close(ready[0]);
    close(ready[1]);
  }
  ~LockHolder() {
    if (mPid <= 0) return;
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  bool Holds() const { return mPid > 0; }

 private:
  pid_t mPid = -1;
};

TEST_F(AutoRecovery, TheNameIsTheDateTimeAndTheTickCounter) {
  struct Case {
    UInt32 ticks;
    const char* counter;
  };
  const Case cases[] = {{42, "42"}, {999, "999"}, {1000, "100"}, {2047, "204"}, {2048, "0"}, {0x7FF + 43, "42"}};
  const std::regex shape(R"((\d\d)(\d\d)-(\d\d)(\d\d)-(\d+)\.kvf)");
  for (const Case& c : cases) {
    const std::string name = CEqDocument::MakeAutoRecoveryFileName(c.ticks);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, shape)) << name;
    EXPECT_EQ(m[5].str(), c.counter) << c.ticks;
    EXPECT_GE(name.size(), 15u);
    EXPECT_LE(name.size(), 17u);
  }
}

// The document's file is locked for as long as it has it; every write
// replaces it whole and the lock moves along; a file or folder that vanished
// is made again in the same write. Every way a document goes removes it.
TEST_F(AutoRecovery, TheFileIsLockedRewrittenWholeAndRemovedWithItsDocument) {
  CEqDocument* document = New();
  ASSERT_NE(document->GetRecoveryFile(), nullptr);
  const fs::path path = document->GetRecoveryFile()->GetPath();
  EXPECT_EQ(path.parent_path(), Folder());
  EXPECT_TRUE(LockedElsewhere(path));
  OSType type = 0, creator = 0;
  ASSERT_TRUE(GetFileTypeAndCreator(path, &type, &creator));
  EXPECT_EQ(type, FourCC("KVFF"));
  EXPECT_EQ(creator, FourCC("BWKV"));

  struct Step {
    const char* what;
    void (*before)(const fs::path& file);
  };
  const Step steps[] = {
      {"a write", [](const fs::path&) {}},
      {"the file vanished", [](const fs::path& file) { fs::remove(file); }},
      {"the folder vanished", [](const fs::path& file) { fs::remove_all(file.parent_path()); }},
  };
  char typed = 'a';
  for (const Step& s : steps) {
    s.before(document->GetRecoveryFile()->GetPath());
    const std::string text = EditedText(document, typed++);
    EXPECT_EQ(text, SavedText(*document)) << s.what;
    EXPECT_EQ(document->GetEditor()->m_Status & CEqEdit::kStatusRecoveryDue, 0) << s.what;
    EXPECT_TRUE(LockedElsewhere(document->GetRecoveryFile()->GetPath())) << s.what;
    EXPECT_EQ(Listing().size(), 1u) << s.what;
  }

  // The user data folder turned into a file: nothing can be written, and the
  // change stays due for the next try.
  fs::remove_all(g_kvUserDataPath);
  std::ofstream(g_kvUserDataPath) << "";
  document->GetEditor()->EChar('z');
  EXPECT_FALSE(document->SaveAutoRecoveryFile());
  EXPECT_NE(document->GetEditor()->m_Status & CEqEdit::kStatusRecoveryDue, 0);
  fs::remove(g_kvUserDataPath);
  EXPECT_TRUE(document->SaveAutoRecoveryFile()) << "written once the folder can be made again";

  struct End {
    const char* what;
    void (*end)(CEqApp& app, CEqDocument& document);
  };
  const End ends[] = {
      {"Don't Save", [](CEqApp&, CEqDocument& d) {
         ScriptAlertItem(kSaveChangesDontSave);
         d.AttemptClose(false);
       }},
      {"a close", [](CEqApp&, CEqDocument& d) {
         d.SetModified(false);
         d.AttemptClose(false);
       }},
      {"Quit", [](CEqApp& app, CEqDocument&) { app.DoQuit(kAENo); }},
  };
  for (const End& e : ends) {
    CEqDocument* d = New();
    d->GetEditor()->EChar('q');
    ASSERT_TRUE(d->SaveAutoRecoveryFile());
    const fs::path file = d->GetRecoveryFile()->GetPath();
    e.end(*shell, *d);
    EXPECT_FALSE(fs::exists(file)) << e.what;
  }
}

// Names: never one a file has; a folder where no file can be made is
// reported once, after a bounded search.
TEST_F(AutoRecovery, ANewFileNeverTakesAnExistingName) {
  SetManualTickCount(5000);
  std::string taken;
  // The minute may turn between choosing the name and making the documents.
  for (int attempt = 0; attempt < 3 && taken != CEqDocument::MakeAutoRecoveryFileName(5000); ++attempt) {
    fs::remove_all(Folder());
    taken = CEqDocument::MakeAutoRecoveryFileName(5000);
    Put(taken, "mine");
    New();
    New();
  }
  const std::vector<std::string> names = Listing();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(ReadFile(Folder() / taken), "mine");
  for (const std::string& name : names) EXPECT_EQ(name.substr(0, 10), taken.substr(0, 10)) << "the same minute";
  EXPECT_TRUE(AlertsShown().empty());

  // Every name tried is taken: one message, no file, no endless search.
  for (int attempt = 0; attempt < 3; ++attempt) {
    fs::remove_all(Folder());
    ResetAlerts();
    const std::string first = CEqDocument::MakeAutoRecoveryFileName(5000);
    for (UInt32 t = 5000; t < 5000 + 64; ++t) Put(CEqDocument::MakeAutoRecoveryFileName(t), "");
    CEqDocument* full = New();
    if (CEqDocument::MakeAutoRecoveryFileName(5000) != first) continue;  // the minute turned
    EXPECT_EQ(full->GetRecoveryFile(), nullptr);
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(LastAlertText(), kCannotCreate);
    break;
  }
}

// A folder that refuses new files (a user who may not write it): one
// message, and the document goes on without a file.
TEST_F(AutoRecovery, AFolderThatRefusesFilesIsReportedOnce) {
  fs::create_directories(Folder());
  fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EXIT(
      {
        // The permission bits bind everyone but the superuser.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
          std::_Exit(2);
        ResetAlerts();
        CEqDocument* document = New();
        const bool once = AlertsShown().size() == 1 && LastAlertText() == kCannotCreate;
        std::_Exit(once && document->GetRecoveryFile() == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// What one start does with each kind of item in the folder.
TEST_F(AutoRecovery, TheStartRestoresEachRecoveryFileAndLeavesWhatIsNotItsOwn) {
  const std::time_t now = std::time(nullptr);
  CEqDocument* source = Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf"));
  const std::string text = EditedText(source, 'x');
  source->Close();
  CEqDocument::SetEmbeddedLoader(CEqDocument::Embedded::kPicture, [](const KVFile&, std::string& kvf) {
    kvf = AppTest::ReadFile(eqtest::EquationFixtureFolder() / "equation-basel-problem.kvf");
    return true;
  });
  CEqDocument* picture = Open(WriteFile("shot.png", "\x89PNG\r\n\x1A\n" + std::string(64, '\x01')));
  ASSERT_NE(picture->GetFile(), nullptr);
  const std::string pictureText = EditedText(picture, 'p');
  OSType type = 0;
  EXPECT_TRUE(GetFileTypeAndCreator(picture->GetRecoveryFile()->GetPath(), &type, nullptr));
  EXPECT_EQ(type, FourCC("KVFF")) << "a document read from a picture keeps KVF text too";
  picture->Close();
  ASSERT_TRUE(Listing().empty());

  struct Item {
    const char* name;
    std::string bytes;
    std::time_t age;  // seconds since it was last changed
    bool stays;       // else restored (or, too short and old, deleted)
  };
  const Item items[] = {
      {"0101-0000-1.kvf", text, 0, false},
      {"0101-0000-2.kvf", pictureText, 0, false},
      {"by-attribute", text, 0, false},
      {"by-content.txt", text, 0, false},  // no attribute, no name: the text says
      {"0101-0000-3.kvf", "\\INFORMATI", 600, true},  // too short, but young
      {"0101-0000-4.kvf", "\\INFORMATI", 601, false},
      {"notes.txt", "not an equation at all", 7200, true},
      {".0101-0000-1.kvf.dz-save-AbC123", text, 0, true},  // a write in progress elsewhere
      {"0101-0000-5.kvf", text, 0, true},                  // locked by a live process
  };
  for (const Item& item : items) SetModificationTime(Put(item.name, item.bytes), now - item.age);
  SetFileTypeAndCreator(Folder() / "by-attribute", FourCC("KVFF"), FourCC("BWKV"));
  LockHolder holder(Folder() / "0101-0000-5.kvf");
  ASSERT_TRUE(holder.Holds());

  ResetAlerts();
  const size_t trashed = TrashedWithOrigin();
  shell->CheckAutoRecoveryFiles(now);
  EXPECT_EQ(TrashedWithOrigin(), trashed + 4);
  const std::vector<CEqDocument*> restored = Restored();
  ASSERT_EQ(restored.size(), 4u);
  ASSERT_EQ(AlertsShown().size(), 4u);
  for (size_t i = 0; i < restored.size(); ++i) {
    CEqDocument* d = restored[i];
    const ShownAlert& note = AlertsShown()[i];
    EXPECT_EQ(note.alertID, 131);
    EXPECT_EQ(note.params[0], d->LoadedTitle());
    EXPECT_EQ(note.params[1], d->LoadedSavedDate());
    EXPECT_NE(d->LoadedSavedDate(), "");
    EXPECT_EQ(Title(*d), Message(65) + d->LoadedTitle());
    EXPECT_EQ(d->GetFile(), nullptr) << "untitled: Save asks for a file";
    EXPECT_TRUE(d->IsModified());
    ASSERT_NE(d->GetRecoveryFile(), nullptr) << "a second crash finds it again";
    EXPECT_TRUE(LockedElsewhere(d->GetRecoveryFile()->GetPath()));
    EXPECT_EQ(ContentOf(ReadFile(d->GetRecoveryFile()->GetPath())), ContentOf(SavedText(*d)));
  }
  EXPECT_EQ(ContentOf(SavedText(*restored[0])), ContentOf(text));
  EXPECT_EQ(ContentOf(SavedText(*restored[1])), ContentOf(pictureText));
  for (const Item& item : items)
    EXPECT_EQ(fs::exists(Folder() / item.name), item.stays) << item.name;
  EXPECT_EQ(Listing().size(), 4u + 4u) << "the items that stay and the restored documents' own files";

  // Closing a restored document asks before its edits go.
  ResetAlerts();
  ScriptAlertItem(kSaveChangesCancel);
  restored[0]->AttemptClose(false);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, kSaveChangesAlertID);
  EXPECT_EQ(Restored().size(), 4u);
}

// A recovery file no start could open (over the 64 MB a document is read
// from) is told of once, by name, and kept aside for its user.
TEST_F(AutoRecovery, AFileTooLargeToOpenIsToldOnceAndKeptAside) {
  const fs::path big = Put("0101-0000-1.kvf", "\\INFORMATION{}");
  fs::resize_file(big, kMaxDocumentFileBytes + 1);
  ResetAlerts();
  shell->CheckAutoRecoveryFiles();
  EXPECT_TRUE(Restored().empty());
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(LastAlertText(), Message(docmsg::kRecoveryFileTooLarge, QuotedPath(big)));
  EXPECT_EQ(Listing(), std::vector<std::string>{"0101-0000-1.kvf.unreadable"});
  ResetAlerts();
  shell->CheckAutoRecoveryFiles();
  EXPECT_TRUE(AlertsShown().empty()) << "told once";
  EXPECT_EQ(Listing(), std::vector<std::string>{"0101-0000-1.kvf.unreadable"});
}

TEST_F(AutoRecovery, WithShiftHeldTheFilesGoUnopened) {
  CEqDocument* source = New();
  const std::string text = EditedText(source, 'x');
  source->Close();
  Put("0101-0000-1.kvf", text);
  SetKeyDown(kVK_Shift, true);
  const size_t trashed = TrashedWithOrigin();
  shell->CheckAutoRecoveryFiles();
  EXPECT_TRUE(shell->Documents().empty());
  EXPECT_TRUE(Listing().empty());
  EXPECT_EQ(TrashedWithOrigin(), trashed + 1);
}

// The listing is cut after 128 names in order: the same ones every start.
TEST_F(AutoRecovery, OneStartLooksAtTheFirst128ItemsByName) {
  const std::time_t now = std::time(nullptr);
  for (int i = 129; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.kvf", i);
    SetModificationTime(Put(name, "short"), now - 3600);
  }
  shell->CheckAutoRecoveryFiles(now);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"128.kvf", "129.kvf"}));
}

// A crash between writing the new text and renaming it into place: the
// previous file is whole, and the next start restores it.
TEST_F(AutoRecovery, ACrashInTheMiddleOfAWriteLeavesThePreviousFileWhole) {
  const fs::path earlier = folder / "earlier.kvf";
  EXPECT_EXIT(
      {
        CEqDocument* document = New();
        document->GetEditor()->EChar('a');
        document->SaveAutoRecoveryFile();
        fs::copy_file(document->GetRecoveryFile()->GetPath(), earlier);
        document->GetEditor()->EChar('b');
        EndProcessAtRenameInto(Folder().string(), 7);
        document->SaveAutoRecoveryFile();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(7), "");
  std::vector<std::string> files;
  for (const std::string& name : Listing())
    if (name[0] != '.') files.push_back(name);
  ASSERT_EQ(files.size(), 1u);
  const std::string before = ReadFile(earlier);
  EXPECT_EQ(ReadFile(Folder() / files[0]), before);

  shell->CheckAutoRecoveryFiles();
  const std::vector<CEqDocument*> restored = Restored();
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(ContentOf(SavedText(*restored[0])), ContentOf(before));
  EXPECT_FALSE(fs::exists(Folder() / files[0]));
}

}  // namespace
