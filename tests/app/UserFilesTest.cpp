// The user's own files when they are hostile or cannot be written: the
// shortcut file, the macro clips and the colour list. For each, what the
// user is told (a note naming the file) and what is on the disk after the
// next quit and start: the user's file still there whole, or kept aside
// whole; never replaced by an empty or a factory one, never told twice.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/EqTables.h"
#include "platform/alerts/Alerts.h"
#include "platform/folders/Folders.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/UserFileBytes.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ShortcutFile.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

constexpr char kKvf[] = "\\INFORMATION{\\VERSION(7, 3, 0)}\\CONTENT{\\B{\\C(x+1)}}";

using dztest::BlockOf;
using dztest::FileBytes;
using dztest::PutFileBytes;

class UserFiles : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Messages name the files below the home folder from "~".
    if (const char* home = std::getenv("HOME")) savedHome = home;
    setenv("HOME", HomeFolder().c_str(), 1);
    userData = HomeFolder() / "Documents" / kUserDataFolderName;
    Quit();
  }
  void TearDown() override {
    setenv("HOME", savedHome.c_str(), 1);
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(HomeFolder(), ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    CEqEdit::m_EqMacroHotKey.RemoveAll();
    AppTest::TearDown();
  }
  // The program ends, writing what it keeps; the next one starts as a new
  // process would, with nothing of the last in memory.
  void Quit() {
    ResetAlerts();
    shell.reset();
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    CEqEdit::m_EqMacroHotKey.RemoveAll();
    CEqnTables::ResetDefaults();
    CEqPref::ResetStatics();
    CPref::ReloadDefault();
    g_kvUserDataPath.clear();
  }
  void Start() {
    ResetAlerts();
    shell = std::make_unique<CEqApp>();
    ASSERT_TRUE(shell->Prepare());
  }
  // The texts of the alerts shown since the last start or quit.
  static std::vector<std::string> Told() {
    std::vector<std::string> texts;
    for (const ShownAlert& alert : AlertsShown()) texts.push_back(alert.params[0]);
    return texts;
  }
  // A message of the user's files as the user reads it: each "%s" in turn
  // the next filler.
  static std::string Filled(SInt16 message, std::initializer_list<std::string> fillers) {
    std::string text = Message(message);
    size_t at = 0;
    for (const std::string& filler : fillers) {
      at = text.find("%s", at);
      text.replace(at, 2, filler);
      at += filler.size();
    }
    return text;
  }
  static std::string Named(SInt16 message, const fs::path& file) { return Filled(message, {QuotedPath(file)}); }

  fs::path ShortcutFile() const { return userData / kShortcutFileName; }
  fs::path Clips() const { return MacroClipFolder(userData); }
  fs::path Colours() const { return userData / "Color/UserDefaultColor3"; }
  static fs::path Aside(const fs::path& file) { return file.string() + ".unreadable"; }

  // A shortcut file of two items whose lists read whole.
  void PutShortcutFile() {
    CHotKey items;
    ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 1, 'S'}, BlockOf("p"), {1, 1}));
    ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 2, 'D'}, BlockOf("q"), {1, 2}));
    ASSERT_TRUE(WriteShortcutFile(items, userData, kUserItemListID));
  }
  void PutResource(ResType type, const std::string& bytes) {
    ASSERT_TRUE(dztest::PutRawResource(ShortcutFile(), type, kUserItemListID, bytes));
  }

  // Takes the write permission off every folder and file under top.
  static bool MakeReadOnly(const fs::path& top) {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(top, error))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove, error);
    fs::permissions(top, fs::perms::owner_write, fs::perm_options::remove, error);
    return !error;
  }

  fs::path userData;
  std::string savedHome;
};

// Hostile files found at a start: the note names each, once; the file is
// kept aside whole and stays so; what could be read is used and written
// back at quit, and the next start reads it without a word.
TEST_F(UserFiles, HostileFilesAreToldOnceByNameAndKeptAsideWhole) {
  struct Case {
    const char* what;
    std::function<fs::path()> plant;  // the file to keep
    SInt16 told;
    UInt32 itemsAfter, macrosAfter;
  };
  const Case cases[] = {
      {"a shortcut list over its capacity",
       [this] {
         PutShortcutFile();
         PutResource(FourCC("hkys"), dztest::ShortcutsOverCapacity());
         return ShortcutFile();
       },
       msg::kShortcutFileKeptAside, 2, 0},
      {"item data in a 16 MB block",
       [this] {
         PutShortcutFile();
         PutResource(FourCC("kdta"), std::string((16 << 20) - 4096, 'z'));
         return ShortcutFile();
       },
       msg::kShortcutFileKeptAside, 0, 0},
      {"a shortcut file that does not open",
       [this] {
         PutFileBytes(ShortcutFile(), std::string(286, '\x01'));
         return ShortcutFile();
       },
       msg::kShortcutFileKeptAside, 0, 0},
      {"a colour list over its 4 MB cap",
       [this] {
         PutFileBytes(Colours(), "");
         fs::resize_file(Colours(), (4 << 20) + 92);
         return Colours();
       },
       kPrefMsgColorsKeptAside, 0, 0},
      {"a colour list cut inside its first colour",
       [this] {
         PutFileBytes(Colours(), std::string(50, 'c'));
         return Colours();
       },
       kPrefMsgColorsKeptAside, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(userData);
    const fs::path file = c.plant();
    const std::string bytes = FileBytes(file);
    Start();
    EXPECT_EQ(Told(), std::vector<std::string>{Named(c.told, file)});
    EXPECT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), c.itemsAfter);
    Quit();
    EXPECT_EQ(Told(), std::vector<std::string>{}) << "nothing at quit";
    Start();
    EXPECT_EQ(Told(), std::vector<std::string>{}) << "told once";
    EXPECT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), c.itemsAfter);
    EXPECT_EQ(FileBytes(Aside(file)), bytes) << "kept aside whole";
    Quit();
  }
}

// Clip files that give no macro: one note names them all; each is kept
// aside whole, and a quit and a start later all of them still are.
TEST_F(UserFiles, UnreadableClipsAreNamedInOneNoteAndKept) {
  const std::string comment = dztest::Clip35Comment(kKvf);
  PutFileBytes(Clips() / "good", dztest::ClipFileBytes(0, "good", comment));
  PutFileBytes(Clips() / "big", dztest::ClipFileBytes(1, "big", comment));
  fs::resize_file(Clips() / "big", kMaxClipFileBytes + 1);
  PutFileBytes(Clips() / "garbage", dztest::ClipFileBytes(2, "junk", "no tag here"));
  PutFileBytes(Clips() / "nuls", std::string(1 << 20, '\0'));
  const std::vector<std::string> unreadable = {"big", "garbage", "nuls"};
  std::vector<std::string> bytes;
  for (const std::string& name : unreadable) bytes.push_back(FileBytes(Clips() / name));
  Start();
  // In the order the clips are read: by their places (all NULs: place 0).
  const std::string names = "\xD2nuls\xD3, \xD2" "big\xD3, \xD2garbage\xD3";
  EXPECT_EQ(Told(), std::vector<std::string>{Filled(msg::kClipsKeptAside, {QuotedPath(Clips()), names})});
  EXPECT_EQ(Told()[0].find("~/Documents/"), Message(msg::kClipsKeptAside).find("%s") + 1)
      << "short, from the home folder";
  EXPECT_EQ(CEqEdit::m_EqMacroHotKey.GetCount(), 1u);
  Quit();
  Start();
  EXPECT_EQ(Told(), std::vector<std::string>{});
  EXPECT_EQ(CEqEdit::m_EqMacroHotKey.GetCount(), 1u);
  for (size_t i = 0; i < unreadable.size(); ++i)
    EXPECT_EQ(FileBytes(Aside(Clips() / unreadable[i])), bytes[i]) << unreadable[i];
}

// Items added after the shortcut file could not be opened are stored.
TEST_F(UserFiles, ItemsAddedAfterADamagedShortcutFileAreStored) {
  PutFileBytes(ShortcutFile(), "not a resource file");
  Start();
  ASSERT_TRUE(CEqEdit::m_EqButtonHotKey.Append(HOTKEY{cmdKey, 3, 'F'}, BlockOf("pic"), {4, 2}));
  Quit();
  EXPECT_EQ(Told(), std::vector<std::string>{});
  Start();
  ASSERT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), 1u);
  EXPECT_TRUE(CEqEdit::m_EqButtonHotKey.m_keys.Element(0)->SameKey(HOTKEY{cmdKey, 3, 0}));
  EXPECT_EQ(FileBytes(Aside(ShortcutFile())), "not a resource file");
}

// A file that cannot be written at quit is told as itself, not as the
// preference file (which was saved), and keeps what it held: the user's
// files are limited to a size that the preference files fit and the new
// items' pictures do not.
TEST_F(UserFiles, AFileThatCannotBeWrittenIsToldAsItself) {
  PutShortcutFile();
  PutFileBytes(Clips() / "one", dztest::ClipFileBytes(0, "one", dztest::Clip35Comment(kKvf)));
  Start();
  const std::string shortcuts = FileBytes(ShortcutFile()), clip = FileBytes(Clips() / "one");
  uintmax_t largestPreferenceFile = 0;
  for (const auto& entry : fs::directory_iterator(HomeFolder() / "config/Dezodavov"))
    largestPreferenceFile = std::max(largestPreferenceFile, entry.file_size());
  const rlim_t limit = rlim_t(largestPreferenceFile + 16384);
  const std::string bigPicture(size_t(limit), 'p');
  ASSERT_TRUE(CEqEdit::m_EqButtonHotKey.Append(HOTKEY{cmdKey, 3, 'F'}, BlockOf(bigPicture), {4, 2}));
  const unsigned char name[] = {3, 'b', 'i', 'g'};
  const HOTKEY none{};
  ASSERT_TRUE(CEqEdit::m_EqMacroHotKey.Append(&none, BlockOf(std::string(kKvf) + '\0'), BlockOf(bigPicture), name));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Quit();
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(Told(), (std::vector<std::string>{Named(msg::kShortcutFileNotSaved, ShortcutFile()),
                                              Named(msg::kClipsNotSaved, Clips())}));
  EXPECT_EQ(FileBytes(ShortcutFile()), shortcuts);
  EXPECT_EQ(FileBytes(Clips() / "one"), clip);
  EXPECT_FALSE(fs::exists(Clips() / "big"));
  EXPECT_FALSE(fs::exists(Aside(ShortcutFile())));
}

// A clip file under any name the file system takes, up to 255 bytes of
// ASCII or CJK, is stored back at every quit without a word, as short ones
// are: the write's temporary file keeps to the folder's limit on a name's
// bytes.
TEST_F(UserFiles, AClipOfAnyNameTheFileSystemTakesIsStoredAtEveryQuit) {
  fs::create_directories(Clips());
  const size_t longest = size_t(pathconf(Clips().c_str(), _PC_NAME_MAX));
  ASSERT_GE(longest, 255u);
  const auto cjk = [](size_t bytes) {
    std::string name;
    while (name.size() + 3 <= bytes) name += "\xE5\xBC\x8F";  // 式
    return name + std::string(bytes - name.size(), 'c');
  };
  const std::vector<std::string> names = {std::string(200, 'a'), std::string(240, 'b'), std::string(longest, 'c'),
                                          cjk(240), cjk(longest)};
  for (size_t i = 0; i < names.size(); ++i)
    PutFileBytes(Clips() / names[i], dztest::ClipFileBytes(UInt16(i), "m" + std::to_string(i), dztest::Clip35Comment(kKvf)));
  for (int quit = 0; quit < 2; ++quit) {
    SCOPED_TRACE("quit " + std::to_string(quit + 1));
    Start();
    EXPECT_EQ(CEqEdit::m_EqMacroHotKey.GetCount(), names.size());
    Quit();
    EXPECT_EQ(Told(), std::vector<std::string>{});
    std::vector<std::string> stored;
    for (const auto& entry : fs::directory_iterator(Clips())) stored.push_back(entry.path().filename().string());
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected) << "each under its name, no temporary file left";
  }
}

// What stands where a file belongs but is no file (a pipe, a folder, a link
// to a device) is told at start, naming the file and what it is, once: the
// quit writes nothing over it and says nothing, and it is left as it was.
TEST_F(UserFiles, WhatIsNoFileIsToldOnceAtStartAndLeftAsItIs) {
  const fs::path preferences = HomeFolder() / "config/Dezodavov" / kPrefFileName;
  const struct File {
    fs::path path;
    SInt16 told;
  } files[] = {{preferences, kPrefMsgNotAFile},
               {ShortcutFile(), msg::kShortcutFileNotAFile},
               {Colours(), kPrefMsgColorsNotAFile}};
  const struct Kind {
    const char* what;  // as the note says it
    std::function<void(const fs::path&)> plant;
    fs::file_type type;
  } kinds[] = {
      {"a pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, fs::file_type::fifo},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }, fs::file_type::directory},
      {"a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, fs::file_type::character},
  };
  for (const File& file : files) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(file.path.filename().string() + " as " + kind.what);
      PutShortcutFile();
      fs::remove_all(file.path);
      fs::create_directories(file.path.parent_path());
      kind.plant(file.path);
      Start();
      EXPECT_EQ(Told(), std::vector<std::string>{Filled(file.told, {QuotedPath(file.path), kind.what})});
      Quit();
      EXPECT_EQ(Told(), std::vector<std::string>{}) << "nothing more at quit";
      EXPECT_EQ(fs::status(file.path).type(), kind.type) << "left as it was";
      fs::remove_all(file.path);
    }
  }
}

// A colour list cut inside a colour after the first: the whole colours are
// used and written back at quit, the file as it was is kept aside, and the
// user is told once.
TEST_F(UserFiles, AColourListCutInsideAColourKeepsTheColoursBefore) {
  const std::string records = dztest::ColorRecords({dztest::UserColor(130, "Brick", 0x9000),
                                                    dztest::UserColor(131, "Moss", 0x3080)});
  const std::string cut = records + records.substr(0, 50);
  PutFileBytes(Colours(), cut);
  Start();
  EXPECT_EQ(Told(), std::vector<std::string>{Named(kPrefMsgColorsCut, Colours())});
  EXPECT_EQ(CEqnTables::m_UserDefinedColorTable.getUsedCount(), 2);
  Quit();
  EXPECT_EQ(Told(), std::vector<std::string>{});
  EXPECT_EQ(FileBytes(Colours()), records) << "the whole colours written back";
  EXPECT_EQ(FileBytes(Aside(Colours())), cut) << "kept aside whole";
  Start();
  EXPECT_EQ(Told(), std::vector<std::string>{}) << "told once";
}

// A home the user may not write: the preference file is read, and the note
// says it is read-only (not that another program holds it).
TEST_F(UserFiles, AReadOnlyHomeIsToldAsReadOnly) {
  const fs::path preferences = HomeFolder() / "config/Dezodavov" / kPrefFileName;
  ASSERT_TRUE(fs::is_regular_file(preferences));
  const std::string told = Named(kPrefMsgReadOnlyFile, preferences);
  EXPECT_EXIT(
      {
        // The permission bits bind everyone but the superuser, who becomes nobody.
        if (geteuid() == 0 ? setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0
                           : !MakeReadOnly(HomeFolder()))
          std::_Exit(2);
        Start();
        for (const std::string& text : Told()) std::fprintf(stderr, "told: %s\n", text.c_str());
        std::_Exit(Told() == std::vector<std::string>{told} ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
