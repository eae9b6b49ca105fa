// Drags between the program and another program (a small probe on the
// toolkit's own drag and drop) on a desktop of their own, driven by xdotool:
// the equation offers PDF, PNG and text but never the program's own record;
// files dropped on the program open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/prefstore/PrefStore.h"
#include "tests/support/DesktopSession.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using dztest::kPatience;
constexpr char kPython[] = "/usr/bin/python3";  // the system's, which has the toolkit's bindings
const std::string kFixture = std::string(DZ_FIXTURES_DIR) + "/equations/accent-03-vec.kvf";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    for (const char* tool : {"xdotool", "import", "convert", "qpdf"}) {
      std::string why;
      ASSERT_FALSE(dztest::FindTool(tool, &why).empty()) << why;
    }
    ASSERT_EQ(session.Run({kPython, "-c", "import gi; gi.require_version('Gtk', '3.0')"}), 0)
        << "python3-gi and gir1.2-gtk-3.0 are needed";
    fs::copy_file(kFixture, session.Folder() + "/eq.kvf");
    fs::copy_file(kFixture, session.Folder() + "/b.kvf");
    WriteOptions();
  }
  void TearDown() override {
    if (probe > 0) session.Stop(probe);
    if (program > 0) session.Stop(program);
  }

  // PDF and text (AsciiMath) on, as the preferences keep them.
  void WriteOptions() {
    const fs::path folder = session.Folder() + "/config/Dezodavov";
    fs::create_directories(folder);
    PrefDictionary options;
    options["Put PDF format in Clipboard"] = PrefValue::Integer(1);
    options["Put Text format in Clipboard"] = PrefValue::Integer(1);
    options["Kind of Text format in Clipboard v7.5"] = PrefValue::Integer(6);
    std::ofstream(folder / "com.Brantwell.Dezodavov_Rire.Defaults") << WritePropertyList(options);
  }

  std::string Tool(const std::vector<std::string>& argv) {
    std::string out;
    session.Run(argv, &out, 20s);
    return out;
  }
  std::string AwaitWindow(const std::string& name) {
    std::string id;
    dztest::WaitUntil(
        [&] {
          id = Tool({"xdotool", "search", "--name", name});
          id = id.substr(0, id.find('\n'));
          return !id.empty();
        },
        kPatience);
    return id;
  }
  void StartProgram() {
    program = session.Start({DZ_PROGRAM, session.Folder() + "/eq.kvf"}, "program", {"ASAN_OPTIONS=detect_leaks=0", "DZ_EVENT_LOG=" + std::string(DZ_TEST_OUTPUT_DIR) + "/drag_events.log"});
    ASSERT_GT(program, 0);
    window = AwaitWindow("eq.kvf");
    ASSERT_NE(window, "");
    // The toolbars a first start shows stand over the document window's top,
    // where the drags begin and the changes are looked for: out of the way.
    AwaitWindow("^User Toolbar$");
    for (const std::string& toolbar : session.WindowsNamed("^(Toolbar|User Toolbar)$"))
      Tool({"xdotool", "windowunmap", "--sync", toolbar});
    std::this_thread::sleep_for(1s);  // drawn
  }
  void StartProbe(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kPython, std::string(DZ_SOURCE_DIR) + "/tools/desktop/drop_probe.py"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    probe = session.Start(argv, "probe");
    ASSERT_GT(probe, 0);
    ASSERT_TRUE(dztest::WaitUntil([&] { return ReadAll(session.Folder() + "/probe.out").find("ready") != std::string::npos; },
                                  kPatience));
  }
  // A point near the top-left corner of what changed on the screen while
  // `change` ran (screen coordinates), or (-1, -1).
  std::pair<int, int> CornerOfChange(const std::function<void()>& change) {
    const std::string before = session.Folder() + "/before.png", after = session.Folder() + "/after.png";
    Tool({"import", "-window", "root", before});
    change();
    std::this_thread::sleep_for(500ms);
    Tool({"import", "-window", "root", after});
    std::error_code ignored;
    fs::copy_file(before, std::string(DZ_TEST_OUTPUT_DIR) + "/drag_before_select.png", fs::copy_options::overwrite_existing, ignored);
    fs::copy_file(after, std::string(DZ_TEST_OUTPUT_DIR) + "/drag_after_select.png", fs::copy_options::overwrite_existing, ignored);
    std::istringstream box(Tool({"convert", before, after, "-compose", "difference", "-composite", "-colorspace",
                                 "gray", "-threshold", "20%", "-trim", "-format", "%w %h %X %Y", "info:"}));
    int w = 0, h = 0, x = -1, y = -1;
    box >> w >> h >> x >> y;
    constexpr int kInside = 12;
    return x < 0 || w < kInside || h < kInside ? std::pair{-1, -1} : std::pair{x + kInside, y + kInside};
  }
  // The centre of a window on the screen.
  std::pair<int, int> CentreOf(const std::string& id) {
    std::istringstream shell(Tool({"xdotool", "getwindowgeometry", "--shell", id}));
    int x = 0, y = 0, w = 0, h = 0;
    for (std::string line; std::getline(shell, line);) {
      const auto value = [&line](const char* key, int* v) {
        if (line.rfind(key, 0) == 0) *v = std::atoi(line.c_str() + std::strlen(key));
      };
      value("X=", &x), value("Y=", &y), value("WIDTH=", &w), value("HEIGHT=", &h);
    }
    return {x + w / 2, y + h / 2};
  }
  // A press at `from`, the pointer moved in steps to `to`, the release there;
  // the screen before the release goes to the test output as `shot`.
  void DragWithTheMouse(std::pair<int, int> from, std::pair<int, int> to, const std::string& shot = "") {
    std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(from.first), std::to_string(from.second),
                                  "mousedown", "1", "sleep", "1"};
    for (int step = 1; step <= 6; ++step) {
      const int x = from.first + (to.first - from.first) * step / 6;
      const int y = from.second + (to.second - from.second) * step / 6;
      argv.insert(argv.end(), {"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.5"});
    }
    Tool(argv);
    if (!shot.empty()) Tool({"import", "-window", "root", std::string(DZ_TEST_OUTPUT_DIR) + "/" + shot});
    Tool({"xdotool", "sleep", "1", "mouseup", "1"});
  }

  dztest::DesktopSession session{"1280x800x24"};
  pid_t program = -1, probe = -1;
  std::string window;
};

TEST_F(DesktopDrag, AnEquationDroppedOnAnotherProgramOffersPdfPngAndText) {
  const std::string out = session.Folder() + "/dropped";
  fs::create_directories(out);
  StartProbe({"receive", out, "800", "300"});
  StartProgram();
  Tool({"xdotool", "windowfocus", "--sync", window});
  // The highlight is what changes first from the top-left (the lines about
  // the character at the caret change below it).
  const auto selection = CornerOfChange([&] { Tool({"xdotool", "key", "ctrl+a"}); });
  ASSERT_GE(selection.first, 0) << "Select All showed no selection";
  DragWithTheMouse(selection, {900, 400}, "drag_during.png");
  ASSERT_TRUE(dztest::WaitUntil([&] { return fs::exists(out + "/done"); }, kPatience))
      << "no drop from (" << selection.first << ", " << selection.second << "); program: "
      << ReadAll(session.Folder() + "/program.out") << " probe: " << ReadAll(session.Folder() + "/probe.out");
  const std::string targets = ReadAll(out + "/targets.txt");
  for (const char* target : {"application/pdf", "image/png", "text/plain"})
    EXPECT_NE(targets.find(target), std::string::npos) << target << " in " << targets;
  EXPECT_EQ(targets.find("application/x-dezodavov-kvap"), std::string::npos) << targets;
  std::string check;
  EXPECT_EQ(session.Run({"qpdf", "--check", out + "/drop.pdf"}, &check, 20s), 0) << check;
  EXPECT_EQ(ReadAll(out + "/drop.png").substr(1, 3), "PNG");
}

// The other window, moved apart first, is where the drop is placed only
// when the program knows where its windows are on the screen.
TEST_F(DesktopDrag, AnEquationDroppedOnAnotherWindowOfTheProgramArrives) {
  StartProgram();
  Tool({"xdotool", "windowfocus", "--sync", window, "key", "ctrl+n"});
  const std::string other = AwaitWindow("^Untitled$");
  ASSERT_NE(other, "");
  // Below the first window: the macro clip window a first start shows stands at the screen's right.
  Tool({"xdotool", "windowmove", "--sync", other, "40", "470"});
  // A click brings the first window to the front (a focus change alone does not).
  const auto first = CentreOf(window);
  Tool({"xdotool", "mousemove", std::to_string(first.first), std::to_string(first.second), "click", "1"});
  Tool({"xdotool", "windowfocus", "--sync", window});
  const auto selection = CornerOfChange([&] { Tool({"xdotool", "key", "ctrl+a"}); });
  ASSERT_GE(selection.first, 0) << "Select All showed no selection";
  DragWithTheMouse(selection, CentreOf(other), "drag_between.png");
  EXPECT_NE(AwaitWindow("^\\*Untitled$"), "") << "the other window was not changed by the drop";
}

TEST_F(DesktopDrag, AFileDroppedOnTheProgramOpens) {
  StartProgram();
  StartProbe({"send", session.Folder() + "/b.kvf", "800", "300"});
  const std::string source = AwaitWindow("drag probe");
  ASSERT_NE(source, "");
  DragWithTheMouse(CentreOf(source), CentreOf(window));
  EXPECT_NE(AwaitWindow("b.kvf"), "") << "the dropped file did not open";
}

}  // namespace
