// The tool windows' lists on a desktop of their own, used as a person uses
// them: a macro's shortcut typed into the clip window's field while both
// toolbars float above it (a combination the editor runs is refused), and
// a colour list longer than its window scrolled to its last colour after a
// restart, that colour applied to the equation.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "editor/clipboard/EqPictureComments.h"
#include "foundation/memory.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"
#include "platform/events/Events.h"
#include "preferences/CEqPref.h"
#include "tests/support/DesktopSession.h"
#include "tests/support/SessionPreferences.h"
#include "toolwindows/MacroClips.h"
#include "toolwindows/ToolWindowStates.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using dztest::kPatience;

const std::string kOutput = DZ_TEST_OUTPUT_DIR;
const std::vector<std::string> kQuiet{"ASAN_OPTIONS=detect_leaks=0"};

class ToolListsDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    ASSERT_EQ(dztest::MissingTools({"xdotool", "import", "convert"}), "");
  }
  fs::path UserData() const { return fs::path(session.Folder()) / "Documents" / kUserDataFolderName; }
  std::string Tool(const std::vector<std::string>& argv) { return session.Tool(argv); }
  // A click at a point of a window, from its top-left corner.
  void ClickAt(const std::string& window, int h, int v) {
    Tool({"xdotool", "mousemove", "--window", window, std::to_string(h), std::to_string(v), "click", "1"});
    std::this_thread::sleep_for(300ms);
  }
  void Keys(const std::string& keys) {
    Tool({"xdotool", "key", keys});
    std::this_thread::sleep_for(300ms);
  }
  std::string Shot(const std::string& window, const std::string& name) {
    const std::string path = kOutput + "/" + name + ".png";
    EXPECT_TRUE(session.Screenshot(window, path)) << name;
    return path;
  }
  // The program's windows that none of the names gives: its notes.
  std::vector<std::string> Notes(const std::set<std::string>& known) {
    std::vector<std::string> notes;
    for (const std::string& w : session.WindowsOfClass("dezodavov"))
      if (!known.count(w)) notes.push_back(w);
    return notes;
  }
  void Quit(pid_t pid, const std::string& document) {
    Tool({"xdotool", "windowfocus", "--sync", document, "key", "ctrl+q"});
    EXPECT_EQ(session.SignalAndWait(pid, 0, kPatience), 0) << "it ended by Quit";
  }

  dztest::DesktopSession session{"1280x900x24"};
};

Handle BlockOf(const std::string& bytes) {
  Handle h = new_handle(SInt32(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// ---- A macro's shortcut -------------------------------------------------------------------------

// The clip window as the layout places it: its first cell, and the shortcut
// field of its information panel (shown at a first start).
constexpr int kFirstCellH = 55, kFirstCellV = 74;
constexpr int kShortcutFieldH = 88, kShortcutFieldV = 323;

TEST_F(ToolListsDesktop, AMacroTakesAShortcutUnderBothToolbarsAndTheEditorsOwnIsRefused) {
  {
    MacroHotKey macros;
    const std::string kvf = "\\INFORMATION{}\\CONTENT{\\B{\\C(a)}}";
    const std::vector<UInt8> comment = eqpict::equation_comment(kvf.data(), kvf.size());
    const HOTKEY none{};
    const unsigned char name[] = {1, 'a'};
    ASSERT_TRUE(macros.Append(&none, BlockOf(kvf + '\0'),
                              BlockOf(std::string(10, '\0') + std::string(comment.begin(), comment.end())), name));
    ASSERT_TRUE(WriteMacroClips(macros, UserData()));
  }
  const pid_t pid = session.Start({DZ_PROGRAM}, "macro", kQuiet);
  ASSERT_GT(pid, 0);
  const std::string document = session.AwaitWindow("^Untitled$", kPatience);
  const std::string toolbar = session.AwaitWindow("^Toolbar$", kPatience);
  const std::string userToolbar = session.AwaitWindow("^User Toolbar$", kPatience);
  const std::string clip = session.AwaitWindow("^Macros$", kPatience);
  ASSERT_NE(document, "");
  ASSERT_NE(toolbar, "") << "the main toolbar is shown";
  ASSERT_NE(userToolbar, "") << "the user toolbar is shown";
  ASSERT_NE(clip, "");
  const std::set<std::string> known{document, toolbar, userToolbar, clip};

  ClickAt(clip, kFirstCellH, kFirstCellV);
  ClickAt(clip, kShortcutFieldH, kShortcutFieldV);
  Keys("ctrl+alt+m");
  EXPECT_TRUE(Notes(known).empty()) << "a free combination is taken without a word";
  Shot(clip, "desktop_macro_shortcut_set");
  // Control-Option-H makes a superscript: refused with a note.
  ClickAt(clip, kShortcutFieldH, kShortcutFieldV);
  Keys("ctrl+alt+h");
  std::vector<std::string> notes;
  EXPECT_TRUE(dztest::WaitUntil([&] { return !(notes = Notes(known)).empty(); }, kPatience)) << "the note";
  if (!notes.empty()) {
    Shot(notes.front(), "desktop_macro_shortcut_refused");
    Tool({"xdotool", "windowfocus", "--sync", notes.front(), "key", "Return"});
    EXPECT_TRUE(dztest::WaitUntil([&] { return Notes(known).empty(); }, kPatience));
  }
  Quit(pid, document);

  MacroHotKey macros;
  ASSERT_TRUE(ReadMacroClips(macros, UserData()));
  ASSERT_EQ(macros.GetCount(), 1u);
  const HOTKEY key = *macros.m_keys.Element(0);
  EXPECT_EQ(key.modifiers, UInt32(cmdKey | optionKey)) << "Control and Alt";
  EXPECT_EQ(key.character, 'M') << "the first combination, kept";
}

// ---- The colour lists ---------------------------------------------------------------------------

// The colour window as its layout places it: the application's list, the
// foot of its scroll bar, the Apply button; the window where the test puts it.
constexpr int kListH = 60, kListTop = 20, kRowHeight = 18, kRowsSeen = 8;
constexpr int kBarFootH = 131, kBarFootV = 160, kBarPageV = 145;
constexpr int kApplyH = 266, kApplyV = 217;

// The number of pixels of a picture near a colour.
long PixelsNear(dztest::DesktopSession& session, const std::string& png, const std::string& colour) {
  return std::atol(session
                       .Tool({"convert", png, "-alpha", "off", "-fuzz", "20%", "-fill", "white", "+opaque", colour,
                              "-fill", "black", "-opaque", colour, "-negate", "-colorspace", "Gray", "-format",
                              "%[fx:round(mean*w*h)]", "info:"})
                       .c_str());
}

TEST_F(ToolListsDesktop, TheTwelfthOfTheUsersColoursIsReachedAfterARestartAndApplied) {
  // An earlier run kept twelve colours of the user's after the factory ones,
  // the last a clear red, and left the colour window shown.
  {
    const dztest::StSessionHome home(session);
    CColorTable& table = CEqnTables::m_UserDefinedColorTable;
    const SInt32 before = table.getUsedCount();
    if (before == 0) table.setFactoryDefineColor();
    const SInt32 factory = table.getUsedCount();
    for (int i = 1; i <= 12; ++i) {
      COLOR_UNIT c{};
      c.model = kColorModelRGB;
      c.kind = kColorKindProcess;
      c.weight = 1.0f;
      c.overprint = kOverprintAuto;
      const UInt16 red = i == 12 ? 0xFFFF : UInt16(i * 4000);
      c.rgb = RGBColor{red, 0, UInt16(i == 12 ? 0 : 0x8000)};
      c.components[0] = c.rgb.red, c.components[2] = c.rgb.blue;
      PStrSet(c.name, "Mine " + std::to_string(i), 63);
      table.append(c);
    }
    ASSERT_TRUE(CEqPref::writeUserDefaultColor());
    while (table.getUsedCount() > before) table.remove(UInt32(table.getUsedCount() - 1));
    ASSERT_EQ(factory, 9);
  }
  dztest::KeepPreferences(session, [] {
    CEqPref::sFloatWinState[kColorWindowShown] = 1;
    CEqPref::sColorWindowLocation.bounds = Rect{420, 700, 712, 1010};
  });
  const pid_t pid = session.Start({DZ_PROGRAM}, "colours", kQuiet);
  ASSERT_GT(pid, 0);
  const std::string document = session.AwaitWindow("^Untitled$", kPatience);
  const std::string colours = session.AwaitWindow("^Colours$", kPatience);
  ASSERT_NE(document, "");
  ASSERT_NE(colours, "") << "the colour window is shown";
  // An equation to colour, selected.
  Tool({"xdotool", "windowfocus", "--sync", document, "type", "xyz"});
  Keys("ctrl+a");
  Shot(colours, "desktop_colours_at_start");

  // Five notches of the wheel over the list, then the bar's page area and
  // its down arrow to its end (a click on the thumb moves nothing).
  Tool({"xdotool", "mousemove", "--window", colours, std::to_string(kListH), "80", "click", "--repeat", "5",
        "--delay", "100", "5"});
  std::this_thread::sleep_for(300ms);
  Shot(colours, "desktop_colours_after_the_wheel");
  for (int i = 0; i < 4; ++i) ClickAt(colours, kBarFootH, kBarPageV);
  for (int i = 0; i < 4; ++i) ClickAt(colours, kBarFootH, kBarFootV);
  Shot(colours, "desktop_colours_at_the_end");
  // The last row seen is the twelfth colour of the user's: chosen and applied.
  ClickAt(colours, kListH, kListTop + (kRowsSeen - 1) * kRowHeight + kRowHeight / 2);
  ClickAt(colours, kApplyH, kApplyV);
  std::this_thread::sleep_for(500ms);
  Shot(colours, "desktop_colours_applied");
  // A click in the document away from the equation: the selection's
  // highlight goes (the list, clicked last, keeps the arrow keys).
  ClickAt(document, 300, 150);
  std::this_thread::sleep_for(500ms);
  const std::string coloured = Shot(document, "desktop_colours_document");
  EXPECT_GT(PixelsNear(session, coloured, "#FF0000"), 40) << "the equation drawn in the twelfth colour";
  // The document changed: the end asks nothing of a signal.
  EXPECT_EQ(session.SignalAndWait(pid, SIGTERM, kPatience), 0);
}

}  // namespace
