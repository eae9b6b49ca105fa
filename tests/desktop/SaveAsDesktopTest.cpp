// The program's Save As dialog on a desktop of its own, driven with xdotool:
// the desktop's save chooser shows the program's panel, choosing PNG in it
// changes the proposed name's extension, and Return saves a PNG that opens
// again as the same equation. The panel's Options button opens the program's
// import/export options over the chooser, whose OK saves the preferences.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/DesktopSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using dztest::kPatience;
const std::string kFixture = std::string(DZ_FIXTURES_DIR) + "/equations/accent-03-vec.kvf";
const std::string kOutput = DZ_TEST_OUTPUT_DIR;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopSaveAs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    for (const char* tool : {"xdotool", "import"}) {
      std::string why;
      ASSERT_FALSE(dztest::FindTool(tool, &why).empty()) << why;
    }
  }

  std::string Tool(const std::vector<std::string>& argv) {
    std::string out;
    session.Run(argv, &out, 20s);
    return out;
  }
  // The equation of a file as the program's TeX dialect, exported without a
  // display.
  std::string EquationOf(const std::string& file) {
    const std::string tex = file + ".tex";
    std::string output;
    EXPECT_EQ(session.Run({DZ_PROGRAM, "--export", "tex", "-o", tex, file}, &output, kPatience,
                          {"ASAN_OPTIONS=detect_leaks=0"}),
              0)
        << output;
    return ReadAll(tex);
  }
  // The program on a copy of the fixture, its Save As chooser shown.
  void OpenSaveAs() {
    fs::copy_file(kFixture, document);
    program = session.Start({DZ_PROGRAM, document}, "program", {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(program, 0);
    ASSERT_TRUE(session.FocusWindow("eq.kvf", kPatience));
    std::this_thread::sleep_for(500ms);
    Tool({"xdotool", "key", "ctrl+shift+s"});
    ASSERT_TRUE(session.FocusWindow("Save As", kPatience));
    std::this_thread::sleep_for(1s);  // the chooser fills its list after it shows
  }

  // The desktop's chooser is tall; the whole of it, panel included, shows.
  dztest::DesktopSession session{"1280x1100x24"};
  const std::string document = session.Folder() + "/eq.kvf";
  pid_t program = -1;
};

TEST_F(DesktopSaveAs, ThePanelsPngItemRenamesAndReturnSavesTheEquation) {
  const std::string folder = session.Folder() + "/out";
  fs::create_directories(folder);
  ASSERT_NO_FATAL_FAILURE(OpenSaveAs());
  Tool({"import", "-window", "root", kOutput + "/save_as_panel.png"});

  // The pop-up by its label's key; Down passes the separator and the
  // disabled items: PICT, SVG, PNG.
  Tool({"xdotool", "key", "--delay", "100", "alt+t", "Down", "Down", "Down"});
  std::this_thread::sleep_for(500ms);
  Tool({"import", "-window", "root", kOutput + "/save_as_panel_png.png"});
  // The folder goes before the proposed name, which is kept.
  Tool({"xdotool", "key", "--delay", "100", "alt+n", "Home"});
  Tool({"xdotool", "type", "--delay", "30", folder + "/"});
  Tool({"xdotool", "key", "Return"});

  const std::string saved = folder + "/eq.png";
  EXPECT_TRUE(dztest::WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, kPatience));
  session.Stop(program);
  ASSERT_TRUE(fs::exists(saved)) << "the proposed name did not change to eq.png, or Return saved nothing";
  EXPECT_EQ(ReadAll(saved).substr(0, 8), "\x89PNG\r\n\x1A\n");
  const std::string equation = EquationOf(document);
  EXPECT_FALSE(equation.empty());
  EXPECT_EQ(EquationOf(saved), equation) << "the PNG opens as the equation saved";
}

// The preference files of the session, joined.
std::string PreferenceText(const std::string& folder) {
  std::string text;
  std::error_code error;
  for (fs::recursive_directory_iterator at(folder, error), end; !error && at != end; at.increment(error))
    if (at->is_regular_file()) text += ReadAll(at->path().string());
  return text;
}

TEST_F(DesktopSaveAs, TheOptionsButtonOpensTheOptionsWhoseOkSavesThePreferences) {
  ASSERT_NO_FATAL_FAILURE(OpenSaveAs());
  Tool({"xdotool", "key", "alt+o"});  // "_Options..."
  const std::string title = "Import/Export Options";
  ASSERT_TRUE(session.FocusWindow(title, kPatience)) << "the Options button showed no options";
  std::this_thread::sleep_for(1s);
  Tool({"import", "-window", "root", kOutput + "/save_as_options.png"});

  // The Save As panel is the one shown: its first check box, "Save As starts
  // in this folder", lies at (16, 16) of the panels' view at (16, 40).
  std::string id = Tool({"xdotool", "search", "--onlyvisible", "--name", title});
  id = id.substr(0, id.find('\n'));
  Tool({"xdotool", "mousemove", "--window", id, "60", "65", "click", "1"});
  std::this_thread::sleep_for(500ms);
  Tool({"import", "-window", "root", kOutput + "/save_as_options_ticked.png"});
  Tool({"xdotool", "key", "Return"});  // OK

  const std::regex ticked(R"(<key>Preferences\.SaveAs\.Location\.UseDefault</key>\s*(<true/>|<integer>1</integer>))");
  const bool saved = dztest::WaitUntil(
      [&] { return std::regex_search(PreferenceText(session.Folder() + "/config"), ticked); }, kPatience);
  std::this_thread::sleep_for(500ms);
  Tool({"import", "-window", "root", kOutput + "/save_as_after_options.png"});
  // The chooser is still there, and is cancelled.
  EXPECT_TRUE(session.FocusWindow("Save As", 5s));
  Tool({"xdotool", "key", "Escape"});
  session.Stop(program);
  EXPECT_TRUE(saved) << "OK did not save the ticked box into the preferences";
}

}  // namespace
