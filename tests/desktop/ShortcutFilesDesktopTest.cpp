// The user's shortcut lists outlive the program: the items and macros found
// in the user data folder at a start are written back when it quits, so
// that after two starts and two quits they are all still there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/events/Events.h"
#include "tests/support/DesktopSession.h"
#include "tests/support/MacroPictures.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ShortcutFile.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using dztest::kPatience;

using dztest::BlockOf;
using dztest::PictureWithText;

// Seeds the session's user data folder with three items and two macros, runs the program twice to
// a clean exit, then reads both lists back into fresh objects. The folder is all that links the
// stages, so the seeding has to come before the first start.
constexpr const char* kMacroTexts[] = {"\\INFORMATION{}\\CONTENT{\\B{\\C(a)}}", "\\INFORMATION{}\\CONTENT{\\B{\\C(b)}}"};

TEST(ShortcutFilesDesktop, ItemsAndMacrosComeBackAfterEachRestart) {
  dztest::DesktopSession session;
  ASSERT_EQ(session.Error(), "");
  const fs::path userData = fs::path(session.Folder()) / "Documents/Dezodavov Rire User Data";
  {
    CHotKey items;
    for (SInt32 i = 0; i < 3; ++i)
      ASSERT_TRUE(items.Append(HOTKEY{UInt32(cmdKey | optionKey), UInt8(i), UInt8('A' + i)}, BlockOf("pic"), {i, 7}));
    ASSERT_TRUE(WriteShortcutFile(items, userData, kUserItemListID));
    MacroHotKey macros;
    // Each name is a length byte followed by its characters: {1, 'a'} is "a".
    const unsigned char names[][4] = {{1, 'a'}, {1, 'b'}};
    for (int i = 0; i < 2; ++i) {
      const HOTKEY key{controlKey, UInt8(0x12 + i), UInt8('1' + i)};
      // The '\0' is added explicitly because a std::string's size leaves out its terminator, and
      // GetText is later compared as a C string.
      ASSERT_TRUE(macros.Append(&key, BlockOf(std::string(kMacroTexts[i]) + '\0'), PictureWithText(kMacroTexts[i]),
                                names[i]));
    }
    ASSERT_TRUE(WriteMacroClips(macros, userData));
  }
  // Taken after the seeding: the reads at the end would also succeed on files the program had
  // never touched.
  const auto written = fs::last_write_time(userData / kShortcutFileName);

  for (const char* run : {"first", "second"}) {
    SCOPED_TRACE(run);
    // Leak reports are off because they could turn a normal exit into a nonzero status.
    const pid_t pid = session.Start({DZ_PROGRAM}, run, {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(pid, 0);
    const std::string window = session.AwaitWindow("^Untitled$", kPatience);
    ASSERT_NE(window, "");
    // Quit, as the user ends the program.
    session.Tool({"xdotool", "windowfocus", "--sync", window, "key", "ctrl+q"});
    EXPECT_EQ(session.SignalAndWait(pid, 0, kPatience), 0) << "it ended by Quit";
  }
  EXPECT_GT(fs::last_write_time(userData / kShortcutFileName), written) << "written back at the end";

  CHotKey items;
  ASSERT_TRUE(ReadShortcutFile(items, userData, kUserItemListID));
  // Fatal on a mismatch, since the loop indexes elements 0 to 2.
  ASSERT_EQ(items.GetCount(), 3u);
  for (UInt32 i = 0; i < 3; ++i) {
    // The character is 0 here but was stored as 'A' + i, so this passes only if SameKey ignores
    // it.
    EXPECT_TRUE(items.m_keys.Element(i)->SameKey(HOTKEY{UInt32(cmdKey | optionKey), UInt8(i), 0}));
    CHotKey::Item item;
    ASSERT_TRUE(items.GetItem(i, item));
    EXPECT_EQ(item.row, SInt32(i));
  }
  MacroHotKey macros;
  ASSERT_TRUE(ReadMacroClips(macros, userData));
  ASSERT_EQ(macros.GetCount(), 2u);
  for (UInt32 i = 0; i < 2; ++i) {
    EXPECT_STREQ(macros.GetText(i), kMacroTexts[i]);
    EXPECT_EQ(macros.m_keys.Element(i)->key, 0x12 + i);
  }
}

}  // namespace
