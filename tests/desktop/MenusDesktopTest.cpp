// The program's menus on a desktop of its own, as a user meets them: the
// context menu of the right button with a selection and text on the
// clipboard, Format > Align Top in a matrix, the Colour menu on a selection,
// and the Size menu of a document counting in millimetres (File > Import
// TeX and Import MathML: ImportDesktopTest.cpp). Each step leaves a
// screenshot in the test's output folder ("menus_*.png").
//
// The keys walk a menu's enabled items only: Down from the top, Up from the
// bottom. Every step waits for what it brought about (a menu shown or gone,
// a window, the picture changed), never a fixed time alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DesktopSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dztest::kPatience;

const std::string kOutput = DZ_TEST_OUTPUT_DIR;
const std::string kFixtures = std::string(DZ_FIXTURES_DIR) + "/equations/";
const std::string kBox = "\\B[,,,,,,,,,1,]";
const std::string kXPlusY = kBox + "{\\C(x)\\C(+)\\C(y)}";

// A box of a picture, in the window's coordinates.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

class MenusDesktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = new dztest::DesktopSession("1280x1000x24");
    if (!session->Error().empty()) return;
    missing = dztest::MissingTools({"xdotool", "import", "convert", "compare", "xclip"});
    // GTK keeps what it allocates once for the whole run.
    program = session->Start({DZ_PROGRAM}, "menus", {"ASAN_OPTIONS=detect_leaks=0"});
  }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(session->Error(), "");
    ASSERT_EQ(missing, "");
    ASSERT_GT(program, 0);
    // Files go to the first instance once it shows its untitled document.
    ASSERT_NE(session->AwaitWindow("^Untitled$", kPatience), "");
  }

  static std::string Tool(const std::vector<std::string>& argv) { return session->Tool(argv); }
  static void Keys(const std::vector<std::string>& keys) { session->Keys(keys); }
  static void Settle() { std::this_thread::sleep_for(500ms); }

  // ---- Files and windows ----

  static std::string Write(const std::string& name, const std::string& text) {
    const std::string path = session->Folder() + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  static std::string Fixture(const std::string& fixture, const std::string& name) {
    const std::string path = session->Folder() + "/" + name;
    fs::copy_file(kFixtures + fixture, path, fs::copy_options::overwrite_existing);
    return path;
  }
  // A fixture's settings with other content.
  static std::string WithContent(const std::string& fixture, const std::string& name, const std::string& content) {
    std::ifstream in(kFixtures + fixture);
    std::stringstream text;
    text << in.rdbuf();
    return Write(name, text.str().substr(0, text.str().find("\\CONTENT")) + "\\CONTENT{" + content + "}");
  }
  // Opens a file in the running program (a later launch hands it over); its
  // window in front.
  static std::string Open(const std::string& path) {
    EXPECT_EQ(session->Run({DZ_PROGRAM, path}, nullptr, kPatience, {"ASAN_OPTIONS=detect_leaks=0"}), 0);
    const std::string window = session->AwaitWindow("^" + fs::path(path).filename().string() + "$", kPatience);
    if (!window.empty()) ToFront(window);
    return window;
  }
  // Raised (the desktop has no window manager to do it) and given the keys.
  static void ToFront(const std::string& window) {
    Tool({"xdotool", "windowraise", window});
    Tool({"xdotool", "windowfocus", "--sync", window});
    Settle();
  }

  // ---- Pictures ----

  static std::string Shot(const std::string& window, const std::string& name) {
    const std::string path = kOutput + "/menus_" + name + ".png";
    session->Screenshot(window, path);
    return path;
  }
  // Pixels that differ between two pictures.
  static long Changed(const std::string& a, const std::string& b) {
    return std::atol(Tool({"compare", "-metric", "AE", a, b, "null:"}).c_str());
  }
  // Where two pictures of a document window differ above its information
  // lines: the box around the changed pixels.
  static Box Difference(const std::string& a, const std::string& b) {
    std::istringstream in(Tool({"convert", a, b, "-compose", "difference", "-composite", "-gravity", "South",
                                "-chop", "0x110", "-threshold", "10%", "-trim", "-format", "%w %h %X %Y", "info:"}));
    Box box;
    in >> box.width >> box.height >> box.x >> box.y;
    return box;
  }
  // Pixels of a document window's picture, between its palette strips and
  // its information lines, that are plainly coloured (not grey).
  static long ColouredPixels(const std::string& picture) {
    return std::atol(Tool({"convert", picture, "-gravity", "South", "-chop", "0x110", "-gravity", "North", "-chop",
                           "0x90", "-colorspace", "HSL",
                           "-channel", "G", "-separate", "-threshold", "50%", "-format", "%[fx:int(mean*w*h)]",
                           "info:"})
                         .c_str());
  }
  // Screenshots of the window until `holds` is true of one (the last is
  // kept under `name`); false when none did in the time allowed.
  static bool Shows(const std::string& window, const std::string& name,
                    const std::function<bool(const std::string&)>& holds) {
    return dztest::WaitUntil([&] { return holds(Shot(window, name)); }, kPatience);
  }

  // ---- Menus ----

  // The program's windows on the screen, open menus included.
  static size_t ShownWindows() { return session->WindowsOfClass("dezodavov").size(); }
  // Does `open` and waits for the menu it pops up. The toolkit sometimes
  // drops a pop-up asked for right after another closed ("no trigger event
  // for menu popup"): a press that showed nothing is made again.
  static void AwaitMenu(const std::function<void()>& open) {
    const size_t before = ShownWindows();
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
      Settle();
      open();
      shown = dztest::WaitUntil([&] { return ShownWindows() > before; }, kPatience / 6);
    }
    EXPECT_TRUE(shown) << "no menu showed";
    Settle();  // its items drawn
  }
  // The keys to an open menu, then Return; waits until the menus have gone.
  static void Choose(std::vector<std::string> keys) {
    const size_t open = ShownWindows();
    keys.push_back("Return");
    Keys(keys);
    EXPECT_TRUE(dztest::WaitUntil([&] { return ShownWindows() < open; }, kPatience)) << "the menu stayed";
    Settle();
  }
  // The menu bar's menu `index` (0: File) of the window, opened by a click
  // on File and Right from there.
  static void OpenMenu(const std::string& window, int index) {
    AwaitMenu([&] { Tool({"xdotool", "mousemove", "--window", window, "20", "10", "click", "1"}); });
    for (int i = 0; i < index; ++i) Keys({"Right"});
    Settle();
  }
  static std::string Clipboard() { return Tool({"xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"}); }
  // Waits for the clipboard to change from `before`; its text.
  static std::string NewClipboard(const std::string& before) {
    std::string now;
    dztest::WaitUntil([&] { return (now = Clipboard()) != before; }, kPatience);
    return now;
  }

  static inline dztest::DesktopSession* session = nullptr;
  static inline std::string missing;
  static inline pid_t program = -1;
};

// The right button in an equation whose every node is selected, then with
// text on the clipboard: the menu shows the menu bar's items, Speak and Copy
// as AsciiMath among them, and each item chosen from it does what it says.
TEST_F(MenusDesktop, TheContextMenuDoesWhatItsItemsSay) {
  const std::string window = Open(Fixture("accent-03-vec.kvf", "context.kvf"));
  ASSERT_NE(window, "");
  const std::string plain = Shot(window, "context_plain");
  Keys({"ctrl+a"});
  std::string selected;
  ASSERT_TRUE(Shows(window, "context_selected", [&](const std::string& shot) {
    selected = shot;
    return Changed(plain, shot) > 500;
  })) << "the selection shows";
  const Box selection = Difference(plain, selected);
  const auto rightClick = [&] {
    AwaitMenu([&] {
      Tool({"xdotool", "mousemove", "--window", window, std::to_string(selection.CentreX()),
            std::to_string(selection.CentreY()), "click", "3"});
    });
  };
  const auto same_as = [&](const std::string& picture) {
    return [&picture](const std::string& shot) { return Changed(picture, shot) < 100; };
  };

  // Each Copy As item (Up from the bottom: Define Spacing, Speak, Copy As):
  // a text of its own on the clipboard.
  rightClick();
  Shot("root", "context_menu");
  Keys({"Up", "Up", "Up", "Right"});
  Settle();
  Shot("root", "context_copy_as");
  Choose({});  // its first item
  const std::string latex = NewClipboard("");
  EXPECT_NE(latex.find("[math]"), std::string::npos) << latex;
  rightClick();
  Choose({"Up", "Up", "Up", "Right", "Down"});
  const std::string asciiMath = NewClipboard(latex);
  EXPECT_NE(asciiMath.find('`'), std::string::npos) << asciiMath;
  rightClick();
  Choose({"Up", "Up", "Up", "Right", "Down", "Down"});
  const std::string spoken = NewClipboard(asciiMath);
  EXPECT_EQ(spoken.find('`'), std::string::npos) << spoken;
  EXPECT_EQ(spoken.find("[math]"), std::string::npos) << spoken;

  // Paste as Text (enabled from the top: Cut, Copy, Paste, Paste as Text):
  // the clipboard's characters replace the selection.
  rightClick();
  Shot("root", "context_menu_with_text");
  Choose({"Down", "Down", "Down", "Down"});
  EXPECT_TRUE(Shows(window, "context_pasted_as_text", [&](const std::string& shot) {
    return Changed(selected, shot) > 500;
  })) << "the text replaced the equation";

  // Undo, the first item, takes it back.
  rightClick();
  Choose({"Down"});
  Keys({"ctrl+a"});
  EXPECT_TRUE(Shows(window, "context_undone", same_as(selected))) << "the equation as it was";

  // Cut (Undo has nothing left: Redo, Cut) empties the equation; Paste
  // (Undo, Paste) brings it back.
  rightClick();
  Choose({"Down", "Down"});
  EXPECT_TRUE(Shows(window, "context_cut", [&](const std::string& shot) { return Changed(plain, shot) > 500; }))
      << "the equation is gone";
  rightClick();
  Choose({"Down", "Down"});
  Keys({"ctrl+a"});
  EXPECT_TRUE(Shows(window, "context_pasted", same_as(selected))) << "the equation is back";

  // Define Spacing, the last item: the preferences on their spacing panel.
  rightClick();
  Keys({"Up", "Return"});
  ASSERT_NE(session->AwaitWindow("^Preferences$", kPatience), "");
  Settle();
  Shot("root", "context_define_spacing");
  Keys({"Escape"});
  EXPECT_TRUE(dztest::WaitUntil([&] { return session->WindowsNamed("^Preferences$").empty(); }, kPatience));
}

// Format > Align Top with the caret in a matrix cell beside a fraction:
// enabled, it moves the cells to the top of their row, Undo puts them back,
// and the check marks of the alignment items follow.
TEST_F(MenusDesktop, AlignTopInAMatrix) {
  const std::string content = kBox + "{\\T(47,1,2,0,1){\\R(0,1){" + kBox + "{\\T(6){" + kBox + "{\\C(1)}" + kBox +
                              "{\\C(2)}\\V(23)}}}\\R(0,1){" + kBox + "{\\C(x)}}}}";
  const std::string window = Open(WithContent("accent-03-vec.kvf", "matrix.kvf", content));
  ASSERT_NE(window, "");
  Keys({"End", "Left"});  // past the matrix, then into its last cell
  Settle();
  const std::string before = Shot(window, "align_before");
  OpenMenu(window, 5);  // Format
  Shot("root", "align_format_menu");
  // Align Left to Align at "," (Align Centre checked), then Align Top.
  Choose({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
  long moved = 0;
  EXPECT_TRUE(Shows(window, "align_after", [&](const std::string& shot) { return (moved = Changed(before, shot)) > 300; }))
      << "the cells moved";
  OpenMenu(window, 5);
  Shot("root", "align_format_menu_after");
  Keys({"Escape", "Escape"});
  Settle();
  Keys({"ctrl+z"});
  EXPECT_TRUE(Shows(window, "align_undone", [&](const std::string& shot) { return Changed(before, shot) < moved / 4; }))
      << "Undo puts the cells back (the caret may blink)";
  // Align Right (each cell alone in its column: nothing moves) takes the check mark.
  OpenMenu(window, 5);
  Choose({"Down", "Down", "Down"});
  OpenMenu(window, 5);
  Shot("root", "align_format_menu_right");
  Keys({"Escape", "Escape"});
}

// The Colour menu with a selection: the selection takes the colour, Undo
// takes it back.
TEST_F(MenusDesktop, TheColourMenuColoursTheSelection) {
  // The colours of the fixture's table, on a black equation.
  const std::string window = Open(WithContent("attribute-colors.kvf", "colour.kvf", kXPlusY));
  ASSERT_NE(window, "");
  EXPECT_TRUE(Shows(window, "colour_before", [&](const std::string& shot) { return ColouredPixels(shot) < 50; }));
  Keys({"ctrl+a"});
  OpenMenu(window, 7);  // Colour
  Shot("root", "colour_menu");
  Choose({"Down", "Down", "Down"});  // Show Colour Window, Normal Text, RGB-Red
  Keys({"Right"});                   // the selection ends: the equation shows as drawn
  EXPECT_TRUE(Shows(window, "colour_after", [&](const std::string& shot) { return ColouredPixels(shot) > 200; }))
      << "the equation is drawn in colour";
  Keys({"ctrl+z", "Right"});
  EXPECT_TRUE(Shows(window, "colour_undone", [&](const std::string& shot) { return ColouredPixels(shot) < 50; }))
      << "Undo takes the colour back";
}

// A document counting in millimetres: Size > Size Unit swaps the Size menu
// and the toolbar's size pop-up for their millimetre forms, and the "12mm"
// item sets the selection to 12 mm and is checked.
TEST_F(MenusDesktop, AMillimetreDocumentShowsTheMillimetreSizeMenu) {
  const std::string window = Open(WithContent("accent-03-vec.kvf", "size.kvf", kXPlusY));
  ASSERT_NE(window, "");
  OpenMenu(window, 4);  // Size
  Shot("root", "size_menu_points");
  Keys({"Up", "Return"});  // Size Unit..., the last item
  const std::string dialog = session->AwaitWindow("^Size Unit$", kPatience);
  ASSERT_NE(dialog, "");
  Settle();
  // A click opens the unit pop-up as the desktop's menu under it, its
  // current item (pt) highlighted; two items down is mm.
  Tool({"xdotool", "mousemove", "--window", dialog, "170", "26", "click", "1"});
  Settle();
  Shot("root", "size_unit_popup");
  Keys({"Down", "Down", "Return"});
  Settle();
  Shot("root", "size_unit_dialog");
  Tool({"xdotool", "mousemove", "--window", dialog, "242", "95", "click", "1"});  // OK
  EXPECT_TRUE(dztest::WaitUntil([&] { return session->WindowsNamed("^Size Unit$").empty(); }, kPatience));
  std::this_thread::sleep_for(1500ms);  // the dialog's loop ends and the window is active again
  ToFront(window);
  const std::string plain = Shot(window, "size_plain");
  Keys({"ctrl+a"});
  EXPECT_TRUE(Shows(window, "size_selected", [&](const std::string& shot) { return Changed(plain, shot) > 300; }));
  OpenMenu(window, 4);
  Shot("root", "size_menu_mm");
  Choose({"Up", "Up", "Up"});  // Size Unit..., Other..., 12mm
  OpenMenu(window, 4);
  Shot("root", "size_menu_mm_checked");
  Keys({"Escape", "Escape"});
}

}  // namespace
