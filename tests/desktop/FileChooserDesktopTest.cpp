// The desktop's file chooser through the backend's presenter, driven with
// xdotool in a desktop of its own: the save dialog shows the caller's panel
// and names a file without making it; the open dialog gives the file typed;
// the folder dialog gives the folder it was left in.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/DesktopSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using dztest::kPatience;

class DesktopChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    std::string why;
    ASSERT_FALSE(dztest::FindTool("xdotool", &why).empty()) << why;
    ASSERT_FALSE(dztest::FindTool("import", &why).empty()) << why;
  }

  std::string Tool(const std::vector<std::string>& argv) {
    std::string out;
    session.Run(argv, &out, 20s);
    return out;
  }
  void Keys(const std::string& typed) {
    Tool({"xdotool", "key", "--delay", "50", "ctrl+a"});
    Tool({"xdotool", "type", "--delay", "30", typed});
    Tool({"xdotool", "key", "Return"});
  }
  // The probe's output once it has ended.
  std::string Finish(pid_t probe, const std::string& name) {
    EXPECT_EQ(session.SignalAndWait(probe, 0, kPatience), 0);
    std::ifstream in(session.Folder() + "/" + name + ".out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The desktop's chooser is tall; the whole of it, panel included, shows.
  dztest::DesktopSession session{"1280x1100x24"};
};

TEST_F(DesktopChooser, SaveShowsThePanelAndNamesAFileWithoutMakingIt) {
  const std::string folder = session.Folder() + "/out";
  fs::create_directories(folder);
  const pid_t probe = session.Start({DZ_PROBE, "save", folder, "eq.kvf"}, "save", {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(probe, 0);
  ASSERT_TRUE(session.FocusWindow("Probe Save", kPatience));
  std::this_thread::sleep_for(500ms);  // the chooser fills its list after it shows
  Tool({"import", "-window", "root", std::string(DZ_TEST_OUTPUT_DIR) + "/save_chooser_panel.png"});
  Keys("typed.kvf");
  const std::string out = Finish(probe, "save");
  EXPECT_NE(out.find("chosen " + folder + "/typed.kvf\n"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(folder)) << "the chooser only names the file";
}

TEST_F(DesktopChooser, OpenGivesTheFileTyped) {
  const std::string file = session.Folder() + "/a.kvf";
  std::ofstream(file) << "x";
  const pid_t probe = session.Start({DZ_PROBE, "open"}, "open", {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(probe, 0);
  ASSERT_TRUE(session.FocusWindow("Probe Open", kPatience));
  std::this_thread::sleep_for(500ms);
  Tool({"xdotool", "key", "ctrl+l"});
  Tool({"xdotool", "type", "--delay", "30", file});
  std::this_thread::sleep_for(1s);  // the location field completes what was typed
  Tool({"xdotool", "key", "Return"});
  const std::string out = Finish(probe, "open");
  EXPECT_NE(out.find("chosen " + file + "\n"), std::string::npos) << out;
}

TEST_F(DesktopChooser, FolderGivesTheFolderSelected) {
  const std::string folder = session.Folder() + "/out";
  fs::create_directories(folder + "/inner");
  const pid_t probe = session.Start({DZ_PROBE, "folder", folder}, "folder", {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(probe, 0);
  ASSERT_TRUE(session.FocusWindow("Probe Folder", kPatience));
  std::this_thread::sleep_for(500ms);
  Tool({"import", "-window", "root", std::string(DZ_TEST_OUTPUT_DIR) + "/folder_chooser.png"});
  Tool({"xdotool", "key", "alt+s"});  // "_Select" with nothing picked: the folder shown
  const std::string out = Finish(probe, "folder");
  EXPECT_NE(out.find("chosen " + folder + "\n"), std::string::npos) << out;
}

}  // namespace
