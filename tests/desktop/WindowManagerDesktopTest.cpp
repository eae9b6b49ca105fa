// The program on a desktop with a window manager (openbox), as a user meets
// it: the title bars and frames the manager adds, its placing and its moves.
// The equation stays in view through scrolls, resizes and zooms; the
// pop-ups open as the desktop's own menus, whole on the screen, and choose
// by mouse and keys; the tool windows start apart from one another, stay
// where they are over restarts, and come back where their title bars took
// them. Each step leaves a screenshot in the test's output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DesktopSession.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dztest::DesktopSession;
using dztest::kPatience;

const std::string kOutput = DZ_TEST_OUTPUT_DIR;
const std::vector<std::string> kEnvironment = {"ASAN_OPTIONS=detect_leaks=0"};
constexpr int kScreenWidth = 1280, kScreenHeight = 900;

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// A window's content (its client area) on the screen (xwininfo: xdotool
// adds the frame's offset once more under a reparenting window manager).
Box ContentOf(DesktopSession& session, const std::string& window) {
  std::istringstream lines(session.Tool({"xwininfo", "-id", window}));
  int x = 0, y = 0, width = 0, height = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto read = [&](const char* key, int& into) {
      if (const size_t at = line.find(key); at != std::string::npos) into = std::atoi(line.c_str() + at + std::strlen(key));
    };
    read("Absolute upper-left X:", x);
    read("Absolute upper-left Y:", y);
    read("  Width:", width);
    read("  Height:", height);
  }
  return Box{x, y, x + width, y + height};
}

// The window with the frame and title bar the window manager put around it.
Box FrameOf(DesktopSession& session, const std::string& window) {
  const std::string extents = session.Tool({"xprop", "-id", window, "_NET_FRAME_EXTENTS"});
  int left = 0, right = 0, top = 0, bottom = 0;
  if (const size_t at = extents.find('='); at != std::string::npos)
    std::sscanf(extents.c_str() + at + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
  const Box content = ContentOf(session, window);
  return Box{content.left - left, content.top - top, content.right + right, content.bottom + bottom};
}

std::string Shot(DesktopSession& session, const std::string& window, const std::string& name) {
  const std::string path = kOutput + "/" + name + ".png";
  session.Screenshot(window, path);
  return path;
}

// The mean grey (0 black, 1 white) of a part of a picture.
double MeanGrey(DesktopSession& session, const std::string& png, const Box& part) {
  const std::string crop = std::to_string(part.Width()) + "x" + std::to_string(part.Height()) + "+" +
                           std::to_string(part.left) + "+" + std::to_string(part.top);
  return std::atof(
      session.Tool({"convert", png, "-crop", crop, "+repage", "-colorspace", "gray", "-format", "%[fx:mean]", "info:"})
          .c_str());
}

// How many pixels two pictures of one size differ in.
long DifferingPixels(DesktopSession& session, const std::string& a, const std::string& b) {
  return std::atol(session.Tool({"compare", "-metric", "AE", a, b, "null:"}).c_str());
}

void Settle() { std::this_thread::sleep_for(700ms); }

std::string MissingTools() {
  return dztest::MissingTools({"xdotool", "xprop", "xwininfo", "import", "convert", "compare", "openbox"});
}

// The windows a start shows: the document, the toolbars, the clip window.
struct StartedWindows {
  std::string document, toolbar, userToolbar, clip;
  std::set<std::string> All() const { return {document, toolbar, userToolbar, clip}; }
  bool Complete() const { return !document.empty() && !toolbar.empty() && !userToolbar.empty() && !clip.empty(); }
};

StartedWindows AwaitStart(DesktopSession& session, const std::string& documentTitle) {
  StartedWindows w;
  w.document = session.AwaitWindow("^" + documentTitle + "$", kPatience);
  w.toolbar = session.AwaitWindow("^Toolbar$", kPatience);
  w.userToolbar = session.AwaitWindow("^User Toolbar$", kPatience);
  w.clip = session.AwaitWindow("^Macros$", kPatience);
  Settle();
  return w;
}

void Quit(DesktopSession& session, pid_t pid, const StartedWindows& w) {
  session.Tool({"xdotool", "windowactivate", "--sync", w.document});
  session.Tool({"xdotool", "key", "ctrl+q"});
  EXPECT_EQ(session.SignalAndWait(pid, 0, kPatience), 0) << "it ended by Quit";
}

// A window of the program that none of the known ones is (an open menu).
std::string NewWindow(DesktopSession& session, const std::set<std::string>& known) {
  std::string found;
  dztest::WaitUntil(
      [&] {
        for (const std::string& w : session.WindowsOfClass("dezodavov"))
          if (!known.count(w)) found = w;
        return !found.empty();
      },
      kPatience);
  return found;
}

// ---- Tool windows ----------------------------------------------------------------------------

// First start: no tool window covers another, the document or a title bar,
// and none offers to be minimised or maximised.
// Five restarts move nothing. Moved by its title bar, each comes back there.
TEST(WindowManagerDesktop, ToolWindowsStartApartStayPutAndComeBackWhereTheyWereMoved) {
  ASSERT_EQ(MissingTools(), "");
  DesktopSession session(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                         DesktopSession::WindowManager::kOpenbox);
  ASSERT_EQ(session.Error(), "");

  pid_t pid = session.Start({DZ_PROGRAM}, "first", kEnvironment);
  ASSERT_GT(pid, 0);
  StartedWindows w = AwaitStart(session, "Untitled");
  ASSERT_TRUE(w.Complete());
  Shot(session, "root", "wm_first_start");
  const std::vector<std::pair<std::string, std::string>> named = {
      {"document", w.document}, {"toolbar", w.toolbar}, {"user toolbar", w.userToolbar}, {"clip window", w.clip}};
  std::vector<Box> frames;
  for (const auto& [name, window] : named) {
    const Box frame = FrameOf(session, window);
    EXPECT_GT(frame.top, -1) << name << " " << frame << ": its title bar on the screen";
    EXPECT_GT(frame.left, -1) << name << " " << frame;
    EXPECT_LE(frame.right, kScreenWidth) << name << " " << frame;
    EXPECT_LE(frame.bottom, kScreenHeight) << name << " " << frame;
    EXPECT_GT(frame.Height(), ContentOf(session, window).Height()) << name << ": the manager framed it";
    // A tool window is moved and closed; only the document is minimised or maximised.
    const std::string actions = session.Tool({"xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"});
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"})
      EXPECT_EQ(actions.find(action) != std::string::npos, window == w.document) << name << ": " << actions;
    frames.push_back(frame);
  }
  for (size_t i = 0; i < frames.size(); ++i)
    for (size_t k = i + 1; k < frames.size(); ++k)
      EXPECT_FALSE(frames[i].Meets(frames[k])) << named[i].first << " " << frames[i] << " covers "
                                               << named[k].first << " " << frames[k];

  // The tool windows' content places, start after start.
  const auto places = [&](const StartedWindows& s) {
    return std::vector<Box>{ContentOf(session, s.toolbar), ContentOf(session, s.userToolbar),
                            ContentOf(session, s.clip)};
  };
  const std::vector<Box> firstPlaces = places(w);
  for (int start = 2; start <= 6; ++start) {
    Quit(session, pid, w);
    pid = session.Start({DZ_PROGRAM}, "start" + std::to_string(start), kEnvironment);
    ASSERT_GT(pid, 0);
    w = AwaitStart(session, "Untitled");
    ASSERT_TRUE(w.Complete()) << "start " << start;
    EXPECT_EQ(places(w), firstPlaces) << "start " << start;
  }
  Shot(session, "root", "wm_sixth_start");

  // Each tool window dragged by its title bar, a different way each.
  const std::vector<std::pair<std::string, std::pair<int, int>>> drags = {
      {w.toolbar, {40, 420}}, {w.userToolbar, {60, 470}}, {w.clip, {-150, 300}}};
  std::vector<Box> moved;
  for (const auto& [window, by] : drags) {
    const Box frame = FrameOf(session, window), content = ContentOf(session, window);
    const int x = (frame.left + frame.right) / 2, y = (frame.top + content.top) / 2;  // on the title bar
    session.Tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
      session.Tool({"xdotool", "mousemove", "--sync", std::to_string(x + by.first * step / 4),
                    std::to_string(y + by.second * step / 4)});
    session.Tool({"xdotool", "mouseup", "1"});
    Settle();
    const Box now = ContentOf(session, window);
    EXPECT_EQ(now.left - content.left, by.first) << "the manager moved it with the pointer";
    EXPECT_EQ(now.top - content.top, by.second);
    moved.push_back(now);
  }
  Shot(session, "root", "wm_moved");
  Quit(session, pid, w);
  pid = session.Start({DZ_PROGRAM}, "after-move", kEnvironment);
  ASSERT_GT(pid, 0);
  w = AwaitStart(session, "Untitled");
  ASSERT_TRUE(w.Complete());
  EXPECT_EQ(places(w), moved) << "each came back where its title bar took it";
  Shot(session, "root", "wm_after_move_restart");
  Quit(session, pid, w);
}

// ---- The equation in view --------------------------------------------------------------------

// The program with one document open, on a desktop with openbox.
class DocumentOnTheDesktop : public ::testing::Test {
 protected:
  void Open(const std::string& fixture) {
    ASSERT_EQ(MissingTools(), "");
    ASSERT_EQ(session.Error(), "");
    const std::string file = session.Folder() + "/" + fixture;
    fs::copy_file(std::string(DZ_FIXTURES_DIR) + "/equations/" + fixture, file);
    pid = session.Start({DZ_PROGRAM, file}, "program", kEnvironment);
    ASSERT_GT(pid, 0);
    w = AwaitStart(session, fixture);
    ASSERT_TRUE(w.Complete());
    session.Tool({"xdotool", "windowactivate", "--sync", w.document});
    Settle();
  }
  void TearDown() override {
    if (pid > 0) session.Stop(pid);
  }

  // The document window's client area holds the menu bar over the content,
  // whose equation view lies under the palette strips (64 pixels and the
  // scroller's edge) and over the information band (five lines of 14
  // pixels) and the view-scale pop-up's row (28), inside the scroller's bars.
  Box EquationView() const {
    const Box client = ContentOf(session, w.document);
    return Box{16, menuBar + 64 + 16, client.Width() - 32, client.Height() - 28 - 70 - 16};
  }
  // The dark pixels of the equation view in a picture of the window.
  long InkInView(const std::string& name) {
    Settle();
    const std::string png = Shot(session, w.document, name);
    const Box view = EquationView();
    const double white = MeanGrey(session, png, view);
    return std::lround((1 - white) * view.Width() * view.Height());
  }
  // Keys typed into the front window (the desktop's focus).
  void Keys(const std::string& keys) {
    session.Tool({"xdotool", "windowactivate", "--sync", w.document});
    session.Tool({"xdotool", "key", "--clearmodifiers", keys});
    Settle();
  }

  mutable DesktopSession session{"1024x768x24", DesktopSession::WindowManager::kOpenbox};
  pid_t pid = -1;
  StartedWindows w;
  int menuBar = 0;
};

// A 32 x 32 matrix, larger than the window at every rate from 100 %.
class TallEquationOnTheDesktop : public DocumentOnTheDesktop {
 protected:
  void SetUp() override {
    Open("stress-matrix-32x32.kvf");
    menuBar = ContentOf(session, w.document).Height() - 300;
  }
};

TEST_F(TallEquationOnTheDesktop, ScrolledDownThenEnlargedAndZoomedOutTheEquationStaysInView) {
  ASSERT_GT(menuBar, 0);
  constexpr long kSomeInk = 200;  // a bracket's stroke down the view at the least
  Keys("ctrl+4");                 // 400 %
  const Box client = ContentOf(session, w.document);
  session.Tool({"xdotool", "mousemove", "--window", w.document, std::to_string(client.Width() / 2),
                std::to_string(menuBar + 120)});
  session.Tool({"xdotool", "click", "--repeat", "60", "--delay", "30", "5"});  // the wheel down to the end
  EXPECT_GT(InkInView("wm_view_scrolled_down"), kSomeInk);
  // The clip window floats above the documents, where the enlarged window
  // reaches: a picture of a covered part is black, which would count as ink.
  // Tool windows cannot be minimised: it goes right, past the window's edge.
  session.Tool({"xdotool", "windowmove", w.clip, std::to_string(client.right + 320), "0"});
  session.Tool({"xdotool", "windowsize", w.document, std::to_string(client.Width() + 300),
                std::to_string(client.Height() + 250)});
  EXPECT_GT(InkInView("wm_view_enlarged"), kSomeInk);
  for (const char* zoom : {"ctrl+3", "ctrl+2", "ctrl+1"}) {
    Keys(zoom);
    EXPECT_GT(InkInView(std::string("wm_view_zoomed_") + zoom[5]), kSomeInk) << zoom;
  }
}

TEST_F(TallEquationOnTheDesktop, TypingBesideATallMatrixShowsTheCaret) {
  Keys("ctrl+4");
  const std::string before = Shot(session, w.document, "wm_tall_matrix_before_typing");
  Keys("y");
  EXPECT_GT(InkInView("wm_tall_matrix_typed"), 200);
  const std::string typed = kOutput + "/wm_tall_matrix_typed.png";
  EXPECT_GT(DifferingPixels(session, before, typed), 20) << "what was typed shows";
}

// ---- Pop-up menus ----------------------------------------------------------------------------

// Opens a pop-up control by a click at (x, y) of a window: the menu that
// opened, "" when none did; it must lie whole on the screen.
std::string OpenPopUp(DesktopSession& session, const std::string& window, int x, int y,
                      const std::set<std::string>& known, const std::string& shot) {
  session.Tool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
  const std::string menu = NewWindow(session, known);
  if (menu.empty()) return "";
  Settle();
  Shot(session, "root", shot);
  const Box at = ContentOf(session, menu);
  EXPECT_GE(at.left, 0) << shot << " " << at;
  EXPECT_GE(at.top, 0) << shot << " " << at;
  EXPECT_LE(at.right, 1024) << shot << " " << at;
  EXPECT_LE(at.bottom, 768) << shot << " " << at;
  return menu;
}

// The screen row in the middle of an open menu's highlighted item (the
// current one, which it opens on), -1 when none is: the longest run of
// coloured rows down a column beside the items' texts (the menu's border
// is a row or two).
int HighlightedRow(DesktopSession& session, const std::string& screenShot, const Box& menu) {
  const std::string column =
      "1x" + std::to_string(menu.Height()) + "+" + std::to_string(menu.left + 6) + "+" + std::to_string(menu.top);
  std::istringstream pixels(session.Tool(
      {"convert", screenShot, "-crop", column, "+repage", "-colorspace", "gray", "-depth", "8", "txt:-"}));
  int runStart = -1, bestStart = -1, bestLength = 0, previous = -2;
  for (std::string line; std::getline(pixels, line);) {
    int row = 0, grey = 0;
    if (std::sscanf(line.c_str(), "0,%d: (%d", &row, &grey) != 2 || grey > 200) continue;
    if (row != previous + 1) runStart = row;
    previous = row;
    if (row - runStart + 1 > bestLength) bestStart = runStart, bestLength = row - runStart + 1;
  }
  constexpr int kShortestHighlight = 10;
  return bestLength < kShortestHighlight ? -1 : menu.top + bestStart + bestLength / 2;
}

bool Closes(DesktopSession& session, const std::string& menu) {
  return dztest::WaitUntil(
      [&] {
        const std::vector<std::string> visible = session.WindowsOfClass("dezodavov");
        return std::find(visible.begin(), visible.end(), menu) == visible.end();
      },
      kPatience);
}

// A small equation, selected whole, so that every choice applies to it.
class SmallEquationOnTheDesktop : public DocumentOnTheDesktop {
 protected:
  void SetUp() override {
    Open("accent-03-vec.kvf");
    menuBar = ContentOf(session, w.document).Height() - 300;
    Keys("ctrl+a");
  }
};

// The main toolbar's pop-ups and the document's view scale open under their
// controls as desktop menus, whole on the screen; the keys and a click
// choose, and the control then shows the choice. (The style-set pop-up
// shows what the document counts as, which a choice need not change: it
// only opens and closes.)
TEST_F(SmallEquationOnTheDesktop, PopUpsOpenWholeAndChooseByMouseAndKeys) {
  struct PopUp {
    const char* name;
    std::string window;
    int x, y;   // the control's middle, in the window's client area
    Box shown;  // where it shows its item
    bool showsChoice;
  };
  const std::vector<PopUp> popUps = {
      {"font", w.toolbar, 497 + 40, 15, {497, 4, 577, 26}, true},
      {"size", w.toolbar, 580 + 26, 15, {580, 4, 632, 26}, true},
      {"style", w.toolbar, 635 + 35, 15, {635, 4, 705, 26}, true},
      {"style_set", w.toolbar, 708 + 38, 15, {708, 4, 784, 26}, false},
      {"view_scale", w.document, 4 + 48, menuBar + 286, {4, menuBar + 276, 100, menuBar + 296}, true},
  };
  const auto exercise = [&](const PopUp& p, const std::set<std::string>& known) {
    SCOPED_TRACE(p.name);
    const std::string prefix = std::string("wm_popup_") + p.name;
    const std::string before = Shot(session, p.window, prefix + "_before");
    // By keys: the menu opens on the current item; Down and Return choose the next.
    std::string menu = OpenPopUp(session, p.window, p.x, p.y, known, prefix + "_open");
    ASSERT_NE(menu, "") << "no menu opened";
    session.Tool({"xdotool", "key", p.showsChoice ? "Down" : "Escape"});
    if (p.showsChoice) session.Tool({"xdotool", "key", "Return"});
    EXPECT_TRUE(Closes(session, menu));
    Settle();
    const std::string byKeys = Shot(session, p.window, prefix + "_by_keys");
    const double keysGrey = MeanGrey(session, byKeys, p.shown);
    if (p.showsChoice) EXPECT_NE(MeanGrey(session, before, p.shown), keysGrey) << "the control shows another item";

    // By mouse: a click two items away from the current one, which the
    // menu opens on (scrolled to it when the menu is taller than the
    // screen); the third item when none is current.
    menu = OpenPopUp(session, p.window, p.x, p.y, known, prefix + "_open_again");
    ASSERT_NE(menu, "");
    const Box at = ContentOf(session, menu);
    constexpr int kFirstItemMiddle = 14, kItemHeight = 25;  // the toolkit's menus, as the screenshots show them
    const int current = HighlightedRow(session, kOutput + "/" + prefix + "_open_again.png", at);
    int target = at.top + kFirstItemMiddle + 2 * kItemHeight;
    if (current >= 0) target = current + 2 * kItemHeight < at.bottom - kItemHeight ? current + 2 * kItemHeight
                                                                                   : current - 2 * kItemHeight;
    session.Tool({"xdotool", "mousemove", "--sync", std::to_string((at.left + at.right) / 2), std::to_string(target),
                  "click", "1"});
    EXPECT_TRUE(Closes(session, menu));
    Settle();
    const std::string byMouse = Shot(session, p.window, prefix + "_by_mouse");
    if (p.showsChoice) EXPECT_NE(MeanGrey(session, byMouse, p.shown), keysGrey) << "the click chose another item";
    EXPECT_EQ(session.WindowsNamed("^Note$"), std::vector<std::string>{}) << "no note about the choice";
  };
  for (const PopUp& p : popUps) exercise(p, w.All());

  // The preference dialog's font pop-ups (its Styles tab), opened by the
  // toolbar's preference button; Cancel closes it.
  session.Tool({"xdotool", "mousemove", "--window", w.toolbar, "124", "14", "click", "1"});
  const std::string preferences = session.AwaitWindow("^Preferences$", kPatience);
  ASSERT_NE(preferences, "");
  Settle();
  session.Tool({"xdotool", "mousemove", "--window", preferences, "110", "24", "click", "1"});  // Styles
  Settle();
  std::set<std::string> known = w.All();
  known.insert(preferences);
  exercise({"preferences_font", preferences, 356, 90, {236, 80, 476, 100}, true}, known);
  session.Tool({"xdotool", "mousemove", "--window", preferences, "499", "443", "click", "1"});  // Cancel
  EXPECT_TRUE(Closes(session, preferences));
}

}  // namespace
