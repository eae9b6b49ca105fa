// File > Import TeX and Import MathML on a desktop with a window manager
// (openbox), as a user meets them: each chooser opens titled for its
// command on its own kind of file, so the file, beside a document of
// another kind, is listed at once (the location field completes the one
// name the entry shown lists); the TeX import shows its whole equation
// selected, and a key typed then replaces it; the MathML import is named in
// the Window menu, whose item selects its window. The program says nothing
// on standard error through it all, closing included. Each step leaves a
// screenshot in the test's output folder ("import_*.png").
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DesktopSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dztest::DesktopSession;
using dztest::kPatience;

const std::string kOutput = DZ_TEST_OUTPUT_DIR;
const std::string kFixtures = std::string(DZ_FIXTURES_DIR) + "/equations/";

class ImportDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    ASSERT_EQ(dztest::MissingTools({"xdotool", "import", "convert", "openbox"}), "");
    // GTK keeps what it allocates once for the whole run.
    program = session.Start({DZ_PROGRAM}, "import", {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(program, 0);
    host = session.AwaitWindow("^Untitled$", kPatience);
    ASSERT_NE(host, "");
  }

  std::string Tool(const std::vector<std::string>& argv) { return session.Tool(argv); }
  void Keys(const std::vector<std::string>& keys) { session.Keys(keys); }
  static void Settle() { std::this_thread::sleep_for(500ms); }
  // Brought to the front and given the keys by the window manager.
  void ToFront(const std::string& window) {
    Tool({"xdotool", "windowactivate", "--sync", window});
    Settle();
  }
  std::string Shot(const std::string& window, const std::string& name) {
    const std::string path = kOutput + "/import_" + name + ".png";
    session.Screenshot(window, path);
    return path;
  }
  // Screenshots of the window until `holds` is true of one (the last is
  // kept under `name`); false when none did in the time allowed.
  bool Shows(const std::string& window, const std::string& name, const std::function<bool(const std::string&)>& holds) {
    return dztest::WaitUntil([&] { return holds(Shot(window, name)); }, kPatience);
  }
  // Dark pixels of a document window's picture between its palette strips
  // and its information lines.
  long DarkPixels(const std::string& picture) {
    return std::atol(Tool({"convert", picture, "-gravity", "South", "-chop", "0x110", "-gravity", "North", "-chop",
                           "0x90", "-colorspace", "gray", "-threshold", "50%", "-negate", "-format",
                           "%[fx:int(mean*w*h)]", "info:"})
                         .c_str());
  }
  // The menu bar's menu `index` (0: File) of the window, opened by a click
  // on File and Right from there.
  void OpenMenu(const std::string& window, int index) {
    const size_t before = session.WindowsOfClass("dezodavov").size();
    Tool({"xdotool", "mousemove", "--window", window, "20", "10", "click", "1"});
    EXPECT_TRUE(dztest::WaitUntil([&] { return session.WindowsOfClass("dezodavov").size() > before; }, kPatience))
        << "no menu showed";
    for (int i = 0; i < index; ++i) Keys({"Right"});
    Settle();
  }
  // The window of `title` that was not among `before`, once it shows ink.
  std::string AwaitNewDocument(const std::string& title, const std::vector<std::string>& before,
                               const std::string& name) {
    std::string shown;
    dztest::WaitUntil(
        [&] {
          // Each look takes the windows anew: one seen as it is made may
          // not be the one that stays.
          for (const std::string& w : session.WindowsNamed(title))
            if (std::find(before.begin(), before.end(), w) == before.end() &&
                Tool({"convert", Shot(w, name), "-colorspace", "gray", "-format", "%[fx:minima<0.3]", "info:"}) == "1")
              shown = w;
          return !shown.empty();
        },
        kPatience);
    return shown;
  }

  DesktopSession session{"1280x1000x24", DesktopSession::WindowManager::kOpenbox};
  pid_t program = -1;
  std::string host;
};

TEST_F(ImportDesktop, ImportsListTheirFilesAndShowWhatTheyMade) {
  const struct {
    const char* kind;
    const char* name;
    const char* text;
    int item;  // of the File menu's items: New, Open, Import TeX, Import MathML
    const char* chooser;
    const char* title;  // of the document made
  } imports[] = {{"tex", "root.tex", "$$\\sqrt[3]{x}+\\sum_{i}^{n} i$$", 3, "^Import TeX$", "^Untitled 2$"},
                 {"mml", "sum.mml", "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>", 4, "^Import MathML$", "^sum.mml$"}};
  std::vector<std::string> made;
  for (const auto& import : imports) {
    SCOPED_TRACE(import.name);
    const fs::path folder = fs::path(session.Folder()) / import.kind;
    fs::create_directories(folder);
    std::ofstream(folder / import.name) << import.text;
    fs::copy_file(kFixtures + "accent-02-bar.kvf", folder / "decoy.kvf");
    const std::vector<std::string> before = session.WindowsNamed(import.title);
    ToFront(host);
    OpenMenu(host, 0);
    Keys(std::vector<std::string>(size_t(import.item), "Down"));
    Keys({"Return"});
    ASSERT_NE(session.AwaitWindow(import.chooser, kPatience), "") << "the chooser, titled for its command";
    Settle();
    // The folder, in the home folder the session made: the field completes
    // the one name the entry shown lists.
    Keys({"ctrl+l"});
    Tool({"xdotool", "type", "--delay", "60", std::string("~/") + import.kind + "/"});
    std::this_thread::sleep_for(1500ms);
    Shot("root", std::string("chooser_") + import.kind);
    Keys({"Return"});
    const bool took = dztest::WaitUntil([&] { return session.WindowsNamed(import.chooser).empty(); }, kPatience);
    if (!took) Keys({"Escape"});
    ASSERT_TRUE(took) << "the chooser listed no file of its kind";
    made.push_back(AwaitNewDocument(import.title, before, import.kind));
    ASSERT_NE(made.back(), "") << "a new document showing the equation's ink; the program's windows: "
                               << Tool({"xdotool", "search", "--class", "dezodavov", "getwindowname", "%@"});
  }
  const std::string& tex = made[0];

  // The TeX import's equation shows selected: its box highlighted, dark
  // behind light characters. A key replaces it, and the highlight goes.
  ToFront(tex);
  long highlighted = 0;
  EXPECT_TRUE(Shows(tex, "tex_selected", [&](const std::string& shot) {
    return (highlighted = DarkPixels(shot)) > 3000;
  })) << "the imported equation shows selected; dark pixels: " << highlighted;
  Keys({"a"});
  long typed = 0;
  EXPECT_TRUE(Shows(tex, "tex_typed", [&](const std::string& shot) {
    typed = DarkPixels(shot);
    return typed > 0 && typed < highlighted / 5;
  })) << "the key replaced the selection; dark pixels: " << typed << " after " << highlighted;

  // The Window menu names the MathML import (its last item, the newest
  // window's): the item selects that window.
  OpenMenu(tex, 9);
  Shot("root", "window_menu");
  Keys({"Up", "Return"});
  const auto front = [&] {
    std::string name = Tool({"xdotool", "getactivewindow", "getwindowname"});
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  };
  EXPECT_TRUE(dztest::WaitUntil([&] { return front() == "sum.mml"; }, kPatience))
      << "the Window menu's item selects the imported document; in front: " << front();

  // Ctrl+W closes both, the typed one without saving.
  Keys({"ctrl+w"});
  EXPECT_TRUE(dztest::WaitUntil([&] { return session.WindowsNamed("^sum.mml$").empty(); }, kPatience));
  ToFront(tex);
  Keys({"ctrl+w"});
  ASSERT_NE(session.AwaitWindow("^Save Changes$", kPatience), "");
  Keys({"ctrl+d"});
  EXPECT_TRUE(dztest::WaitUntil([&] { return session.WindowsNamed("^Save Changes$").empty(); }, kPatience));
  const std::string said = dztest::ReadFile(session.Folder() + "/import.out");
  EXPECT_EQ(said.find("Gtk-CRITICAL"), std::string::npos) << said;
  EXPECT_EQ(said.find("not in the Window menu"), std::string::npos) << said;
}

}  // namespace
