// The floating tool windows on a desktop of their own: moved by the desktop
// (not by a drag of the program's), the main toolbar and a torn-off palette
// window are where the user left them after Quit and a new start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DesktopSession.h"

namespace {

using namespace std::chrono_literals;
using dztest::kPatience;

using Place = dztest::DesktopSession::Place;

// The program's windows that are none of the named ones.
std::vector<std::string> OtherWindows(dztest::DesktopSession& session, const std::set<std::string>& named) {
  std::vector<std::string> others;
  for (const std::string& w : session.WindowsOfClass("dezodavov"))
    if (!named.count(w)) others.push_back(w);
  return others;
}

// The windows of a start: the document, the toolbars, the clip window.
struct StartedWindows {
  std::string document, toolbar, userToolbar, clip;
  std::set<std::string> All() const { return {document, toolbar, userToolbar, clip}; }
};

StartedWindows AwaitStart(dztest::DesktopSession& session) {
  StartedWindows w;
  w.document = session.AwaitWindow("^Untitled$", kPatience);
  w.toolbar = session.AwaitWindow("^Toolbar$", kPatience);
  w.userToolbar = session.AwaitWindow("^User Toolbar$", kPatience);
  w.clip = session.AwaitWindow("^Macros$", kPatience);
  return w;
}

TEST(ToolWindowsDesktop, TheToolbarAndATornOffPaletteComeBackWhereTheyWereLeft) {
  dztest::DesktopSession session("1280x900x24");
  ASSERT_EQ(session.Error(), "");
  const std::vector<std::string> environment = {"ASAN_OPTIONS=detect_leaks=0"};

  pid_t pid = session.Start({DZ_PROGRAM}, "first", environment);
  ASSERT_GT(pid, 0);
  StartedWindows first = AwaitStart(session);
  ASSERT_NE(first.document, "");
  ASSERT_NE(first.toolbar, "");
  // Control-click on the fourth top button of the template strip (below the
  // menu bar) tears its grid off at once.
  session.Tool({"xdotool", "windowfocus", "--sync", first.document});
  session.Tool({"xdotool", "mousemove", "--window", first.document, "121", "41"});
  session.Tool({"xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
  std::vector<std::string> torn;
  dztest::WaitUntil([&] { return !(torn = OtherWindows(session, first.All())).empty(); }, kPatience);
  ASSERT_EQ(torn.size(), 1u) << "one torn-off window";

  session.Tool({"xdotool", "windowmove", "--sync", torn[0], "700", "520"});
  session.Tool({"xdotool", "windowmove", "--sync", first.toolbar, "60", "640"});
  const Place tornPlace = session.PlaceOf(torn[0]), toolbarPlace = session.PlaceOf(first.toolbar);
  std::this_thread::sleep_for(500ms);  // the moves reach the program
  session.Tool({"xdotool", "windowfocus", "--sync", first.document, "key", "ctrl+q"});
  ASSERT_EQ(session.SignalAndWait(pid, 0, kPatience), 0) << "it ended by Quit";

  pid = session.Start({DZ_PROGRAM}, "second", environment);
  ASSERT_GT(pid, 0);
  StartedWindows second = AwaitStart(session);
  ASSERT_NE(second.toolbar, "");
  std::vector<std::string> again;
  dztest::WaitUntil([&] { return !(again = OtherWindows(session, second.All())).empty(); }, kPatience);
  ASSERT_EQ(again.size(), 1u) << "the torn-off window made again";
  EXPECT_EQ(session.PlaceOf(second.toolbar), toolbarPlace);
  EXPECT_EQ(session.PlaceOf(again[0]), tornPlace);
  session.Screenshot("root", std::string(DZ_TEST_OUTPUT_DIR) + "/tool_windows_after_restart.png");
  session.Tool({"xdotool", "windowfocus", "--sync", second.document, "key", "ctrl+q"});
  EXPECT_EQ(session.SignalAndWait(pid, 0, kPatience), 0);
}

}  // namespace
