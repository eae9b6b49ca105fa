// The session ends (logout, shutdown) with a termination signal, not Quit:
// what the user changed of the tool windows in the session is kept all the
// same. The clip window moved by the desktop, a macro moved in the clip
// window's order and an item put on the user toolbar from a palette are
// there at the next start, and still there after that start's Quit.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/events/Events.h"
#include "tests/support/DesktopSession.h"
#include "tests/support/MacroPictures.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ShortcutFile.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using dztest::kPatience;

using Place = dztest::DesktopSession::Place;

constexpr const char* kMacroTexts[] = {"\\INFORMATION{}\\CONTENT{\\B{\\C(a)}}", "\\INFORMATION{}\\CONTENT{\\B{\\C(b)}}"};

// What the files of the user data folder keep: the user toolbar's items and
// the macros' texts in their order.
struct Kept {
  UInt32 items = 0;
  std::vector<std::string> macros;
};

Kept KeptIn(const fs::path& userData) {
  Kept kept;
  CHotKey items;
  if (ReadShortcutFile(items, userData, kUserItemListID)) kept.items = items.GetCount();
  MacroHotKey macros;
  ReadMacroClips(macros, userData);
  for (UInt32 i = 0; i < macros.GetCount(); ++i) kept.macros.push_back(macros.GetText(i));
  return kept;
}

struct StartedWindows {
  std::string document, clip, userToolbar;
};

StartedWindows AwaitStart(dztest::DesktopSession& session) {
  StartedWindows w;
  w.document = session.AwaitWindow("^Untitled$", kPatience);
  w.clip = session.AwaitWindow("^Macros$", kPatience);
  w.userToolbar = session.AwaitWindow("^User Toolbar$", kPatience);
  return w;
}

TEST(SessionEndDesktop, WhatTheUserChangedOfTheToolWindowsOutlivesATerminationSignal) {
  dztest::DesktopSession session("1280x900x24");
  ASSERT_EQ(session.Error(), "");
  const fs::path userData = fs::path(session.Folder()) / "Documents/Dezodavov Rire User Data";
  {
    MacroHotKey macros;
    const unsigned char names[][4] = {{1, 'a'}, {1, 'b'}};
    for (int i = 0; i < 2; ++i) {
      const HOTKEY none{};
      ASSERT_TRUE(macros.Append(&none, dztest::BlockOf(std::string(kMacroTexts[i]) + '\0'),
                                dztest::PictureWithText(kMacroTexts[i]), names[i]));
    }
    ASSERT_TRUE(WriteMacroClips(macros, userData));
  }
  const std::string log = session.Folder() + "/events.log";
  const std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0", "DZ_EVENT_LOG=" + log};
  const auto presses = [&] {
    const std::string text = dztest::ReadFile(log);
    size_t count = 0;
    for (size_t at = 0; (at = text.find("mouseDown", at)) != std::string::npos; ++at) ++count;
    return count;
  };
  const auto click = [&](const std::string& window, int x, int y, bool command) {
    const size_t before = presses();
    session.Tool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    if (command) session.Tool({"xdotool", "keydown", "ctrl"});
    session.Tool({"xdotool", "click", "1"});
    if (command) session.Tool({"xdotool", "keyup", "ctrl"});
    return dztest::WaitUntil([&] { return presses() > before; }, kPatience);
  };

  pid_t pid = session.Start({DZ_PROGRAM}, "first", environment);
  ASSERT_GT(pid, 0);
  const StartedWindows first = AwaitStart(session);
  ASSERT_NE(first.document, "");
  ASSERT_NE(first.clip, "");
  ASSERT_NE(first.userToolbar, "");
  std::this_thread::sleep_for(500ms);  // drawn and ready for clicks

  // The clip window where the desktop puts it.
  session.Tool({"xdotool", "windowmove", "--sync", first.clip, "640", "430"});
  const Place clipPlace = session.PlaceOf(first.clip);
  // The first macro (selected as the window opens) moves one place right:
  // a click on it, then on the right arrow under the table.
  ASSERT_TRUE(click(first.clip, 56, 60, false));
  ASSERT_TRUE(click(first.clip, 55, 268, false));
  // Command at the release on a cell of the fractions' grid puts that item
  // on the user toolbar: a click opens the grid under its top button.
  session.Tool({"xdotool", "windowfocus", "--sync", first.document});
  ASSERT_TRUE(click(first.document, 53, 41, false));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(click(first.document, 54, 76, true));
  std::this_thread::sleep_for(500ms);  // the last click is handled in the pass that logged it
  session.Screenshot("root", std::string(DZ_TEST_OUTPUT_DIR) + "/session_end_before_signal.png");

  EXPECT_EQ(session.SignalAndWait(pid, SIGTERM, kPatience), 0) << dztest::ReadFile(session.Folder() + "/first.err");
  const Kept afterSignal = KeptIn(userData);
  EXPECT_EQ(afterSignal.items, 1u) << "the item put on the user toolbar";
  EXPECT_EQ(afterSignal.macros, (std::vector<std::string>{kMacroTexts[1], kMacroTexts[0]})) << "the macros' new order";

  pid = session.Start({DZ_PROGRAM}, "second", environment);
  ASSERT_GT(pid, 0);
  const StartedWindows second = AwaitStart(session);
  ASSERT_NE(second.clip, "");
  EXPECT_EQ(session.PlaceOf(second.clip), clipPlace) << "the clip window where the desktop left it";
  session.Screenshot("root", std::string(DZ_TEST_OUTPUT_DIR) + "/session_end_next_start.png");
  session.Tool({"xdotool", "windowfocus", "--sync", second.document, "key", "ctrl+q"});
  EXPECT_EQ(session.SignalAndWait(pid, 0, kPatience), 0) << "it ended by Quit";
  const Kept afterQuit = KeptIn(userData);
  EXPECT_EQ(afterQuit.items, afterSignal.items);
  EXPECT_EQ(afterQuit.macros, afterSignal.macros);
}

}  // namespace
