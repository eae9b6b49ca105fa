// The program on a desktop of its own: it shows an equation file in a
// window and types into it, hands a later launch's file to the first
// instance, sleeps while idle, and turns the user's keys, wheel and program
// switches into the events the log lists.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/ArchitectureWalks.h"
#include "tests/support/DesktopSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kFixture = std::string(DZ_FIXTURES_DIR) + "/equations/accent-03-vec.kvf";
const std::string kOutput = DZ_TEST_OUTPUT_DIR;
using dztest::kPatience;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The document texts of the recovery files, from their content section on.
// A hidden name is a write still in progress, not yet a recovery file: a
// crash at that moment leaves the file it was to replace.
std::vector<std::string> RecoveryContents(const fs::path& folder) {
  std::vector<std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().front() == '.') continue;
    const std::string text = ReadAll(entry.path().string());
    const size_t content = text.find("\\CONTENT");
    if (content != std::string::npos) contents.push_back(text.substr(content));
  }
  return contents;
}

// The parent of a process, or 0.
pid_t ParentOf(const fs::path& process) {
  const std::string stat = ReadAll((process / "stat").string());
  const size_t after = stat.rfind(')');
  if (after == std::string::npos) return 0;
  std::istringstream fields(stat.substr(after + 2));
  std::string state;
  long parent = 0;
  fields >> state >> parent;
  return pid_t(parent);
}

// The process ids running the program that this test started (other tests
// run theirs beside it).
std::vector<pid_t> ProgramProcesses() {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::error_code error;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    if (!error && exe == fs::path(DZ_PROGRAM) && ParentOf(entry.path()) == getpid())
      found.push_back(pid_t(std::stol(entry.path().filename())));
  }
  return found;
}

// Ticks of processor time (user and system) a process has used.
long CpuTicks(pid_t pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

class Program : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = new dztest::DesktopSession;
    if (!session->Error().empty()) return;
    for (const char* tool : {"xdotool", "xmodmap", "import", "convert", "compare"}) {
      std::string why;
      if (dztest::FindTool(tool, &why).empty()) missing = why;
    }
    fs::copy_file(kFixture, session->Folder() + "/eq.kvf");
    fs::copy_file(kFixture, session->Folder() + "/b.kvf");
    fs::copy_file(kFixture, session->Folder() + "/c.kvf");
    fs::copy_file(kFixture, session->Folder() + "/m.kvf");
    fs::copy_file(kFixture, session->Folder() + "/f.kvf");
    fs::copy_file(kFixture, session->Folder() + "/g.kvf");
    fs::copy_file(kFixture, session->Folder() + "/p.kvf");
    fs::copy_file(kFixture, session->Folder() + "/k.kvf");
    eventLog = session->Folder() + "/events.log";
    // GTK keeps what it allocates once for the whole run.
    program = session->Start({DZ_PROGRAM, session->Folder() + "/eq.kvf"}, "first",
                             {"DZ_EVENT_LOG=" + eventLog, "ASAN_OPTIONS=detect_leaks=0"});
  }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
  }

  void SetUp() override {
    ASSERT_EQ(session->Error(), "");
    ASSERT_EQ(missing, "");
    ASSERT_GT(program, 0);
  }

  static std::string Tool(const std::vector<std::string>& argv) {
    std::string out;
    session->Run(argv, &out, 20s);
    return out;
  }
  // The first window whose title holds `name`, or "".
  static std::string WindowNamed(const std::string& name) {
    const std::string out = Tool({"xdotool", "search", "--name", name});
    return out.substr(0, out.find('\n'));
  }
  static std::string AwaitWindow(const std::string& name, std::chrono::milliseconds allowed) {
    std::string id;
    dztest::WaitUntil([&] { return !(id = WindowNamed(name)).empty(); }, allowed);
    return id;
  }
  static void Focus(const std::string& window) { Tool({"xdotool", "windowfocus", "--sync", window}); }
  // A later launch hands its file to the first instance: the file's window,
  // "" when none showed.
  static std::string OpenInFirstInstance(const std::string& name) {
    if (session->Run({DZ_PROGRAM, name}, nullptr, 10s, {"ASAN_OPTIONS=detect_leaks=0"}) != 0) return "";
    return AwaitWindow("^" + name + "$", kPatience);
  }
  static std::string Log() { return ReadAll(eventLog); }
  // Waits until the log holds `part` `count` times.
  static bool AwaitLog(const std::string& part, size_t count = 1) {
    return dztest::WaitUntil([&] { return Count(Log(), part) >= count; }, kPatience);
  }

  static inline dztest::DesktopSession* session = nullptr;
  static inline std::string missing;
  static inline std::string eventLog;
  static inline pid_t program = -1;
};

TEST_F(Program, ShowsTheEquationFileAndTypingChangesIt) {
  const std::string window = AwaitWindow("eq.kvf", kPatience);
  ASSERT_NE(window, "") << "no window within " << kPatience.count() << " s";
  const std::string before = kOutput + "/desktop_eq_before.png", after = kOutput + "/desktop_eq_after.png";
  ASSERT_TRUE(AwaitLog("updateEvt"));
  std::this_thread::sleep_for(300ms);
  Tool({"import", "-window", "root", kOutput + "/desktop_screen.png"});
  Tool({"import", "-window", window, before});
  EXPECT_EQ(Tool({"convert", before, "-colorspace", "gray", "-format", "%[fx:minima<0.3]", "info:"}), "1")
      << "the equation's ink is on the screen";

  Focus(window);
  Tool({"xdotool", "type", "x"});
  ASSERT_TRUE(AwaitLog("keyDown message=0x00000778"));
  std::this_thread::sleep_for(300ms);
  Tool({"import", "-window", window, after});
  const std::string changed = Tool({"compare", "-metric", "AE", before, after, "null:"});
  EXPECT_GT(std::atol(changed.c_str()), 20) << "pixels changed: " << changed;
}

// A key typed in the window takes the walk ARCHITECTURE.md describes: the
// hops it lists run, in its order, as the program logs them, from the
// toolkit's key press to the window's paint.
TEST_F(Program, ATypedKeyTakesTheWalkTheNotesDescribe) {
  const std::vector<dztest::DocumentedWalk> walks = dztest::DocumentedWalks();
  ASSERT_EQ(walks.size(), 2u) << "the key's walk and the export's";
  const std::string window = AwaitWindow("eq.kvf", kPatience);
  ASSERT_NE(window, "");
  Focus(window);
  const std::string typed = "keyDown message=0x00000778";  // x
  const size_t before = Log().size(), keys = Count(Log(), typed);
  Tool({"xdotool", "type", "x"});
  ASSERT_TRUE(AwaitLog(typed, keys + 1));
  // The paint comes once the toolkit draws the queued rows.
  const auto walked = [&] {
    return dztest::FirstHopNotRun(walks[0].hops, dztest::LoggedHops(Log().substr(before))).empty();
  };
  EXPECT_TRUE(dztest::WaitUntil(walked, kPatience))
      << "missing " << dztest::FirstHopNotRun(walks[0].hops, dztest::LoggedHops(Log().substr(before)))
      << "; the key ran:\n" << dztest::HopLines(dztest::LoggedHops(Log().substr(before)));
}

// The palettes under the pointer: a click opens a template grid, which stays
// open, and a click on one of its cells puts that item into the equation.
TEST_F(Program, AClickOnAPaletteCellInsertsItsItem) {
  ASSERT_NE(AwaitWindow("eq.kvf", kPatience), "");
  const std::string window = OpenInFirstInstance("p.kvf");
  ASSERT_NE(window, "");
  Focus(window);
  std::this_thread::sleep_for(500ms);
  const std::string before = kOutput + "/desktop_palette_before.png", open = kOutput + "/desktop_palette_open.png",
                    after = kOutput + "/desktop_palette_after.png";
  Tool({"import", "-window", window, before});
  // The window's content starts under its menu bar: the template strip's
  // top button 1 (fractions) and the first cell of its grid.
  const std::string menuBar = Tool({"convert", before, "-format", "%h", "info:"});
  const int top = std::atoi(menuBar.c_str()) - 300;
  const size_t presses = Count(Log(), "mouseDown");
  Tool({"xdotool", "mousemove", "--window", window, "53", std::to_string(top + 16), "click", "1"});
  ASSERT_TRUE(AwaitLog("mouseDown", presses + 1));
  std::this_thread::sleep_for(300ms);
  Tool({"xdotool", "mousemove", "--window", window, "54", std::to_string(top + 51)});
  std::this_thread::sleep_for(300ms);
  Tool({"import", "-window", window, open});
  Tool({"xdotool", "click", "1"});
  ASSERT_TRUE(AwaitLog("mouseDown", presses + 2));
  std::this_thread::sleep_for(500ms);
  Tool({"import", "-window", window, after});
  const std::string opened = Tool({"compare", "-metric", "AE", before, open, "null:"});
  EXPECT_GT(std::atol(opened.c_str()), 500) << "the grid over the window: " << opened;
  // The equation shows the new fraction, more than a caret's blink changes.
  const std::string changed = Tool({"compare", "-metric", "AE", before, after, "null:"});
  EXPECT_GT(std::atol(changed.c_str()), 100) << "the equation changed: " << changed;
}

// The later launch hands its file over and ends on its own (the run's
// allowance is a guard against a hang, not a measure).
TEST_F(Program, ALaterLaunchHandsItsFileToTheFirstAndEnds) {
  ASSERT_NE(AwaitWindow("eq.kvf", kPatience), "");
  std::string output;
  EXPECT_EQ(session->Run({DZ_PROGRAM, "b.kvf"}, &output, kPatience, {"ASAN_OPTIONS=detect_leaks=0"}), 0) << output;
  EXPECT_NE(AwaitWindow("b.kvf", kPatience), "") << "b.kvf opens in the first instance";
  EXPECT_EQ(ProgramProcesses(), std::vector<pid_t>{program});
}

// The document window's menu bar: File > Close, chosen with the keys once the
// menu is open, closes the window.
TEST_F(Program, TheMenuBarRunsTheChosenCommand) {
  ASSERT_NE(AwaitWindow("eq.kvf", kPatience), "");
  const std::string window = OpenInFirstInstance("m.kvf");
  ASSERT_NE(window, "");
  Focus(window);
  Tool({"xdotool", "mousemove", "--window", window, "20", "10", "click", "1"});  // on the title "File"
  std::this_thread::sleep_for(500ms);
  Tool({"import", "-window", "root", kOutput + "/desktop_file_menu.png"});
  // New, Open..., Import TeX..., Import MathML..., Close
  Tool({"xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Return"});
  EXPECT_TRUE(dztest::WaitUntil([] { return WindowNamed("m.kvf").empty(); }, kPatience)) << "m.kvf is still open";
  EXPECT_NE(WindowNamed("eq.kvf"), "");
}

// A window the user makes larger: the program's window takes the new size
// and draws all of it (its own white, not the desktop's grey, in the corner).
TEST_F(Program, AWindowTheUserResizesIsDrawnAtItsNewSize) {
  const std::string window = AwaitWindow("eq.kvf", kPatience);
  ASSERT_NE(window, "");
  Tool({"xdotool", "windowsize", "--sync", window, "640", "400"});
  std::this_thread::sleep_for(500ms);
  const std::string picture = kOutput + "/desktop_resized.png";
  Tool({"import", "-window", window, picture});
  EXPECT_EQ(Tool({"convert", picture, "-format", "%w %h %[pixel:p{620,380}]", "info:"}), "640 400 srgb(255,255,255)");
}

TEST_F(Program, SleepsWhileIdle) {
  ASSERT_NE(AwaitWindow("eq.kvf", kPatience), "");
  std::this_thread::sleep_for(500ms);
  const long before = CpuTicks(program);
  std::this_thread::sleep_for(10s);
  const long used = CpuTicks(program) - before;
  EXPECT_LT(double(used) / double(sysconf(_SC_CLK_TCK)), 0.2) << used << " ticks in 10 s";
}

TEST_F(Program, LogsTheEventsOfKeysWheelAndProgramSwitches) {
  const std::string window = AwaitWindow("eq.kvf", kPatience);
  ASSERT_NE(window, "");
  Focus(window);
  // é on a spare key of no usual place for the whole test, as a keyboard
  // with extra keys has it. Left to xdotool, the key is bound only for the
  // few milliseconds of the press, and a program busy then reads the key map
  // after it was undone: a press with no character.
  struct SpareKey {
    SpareKey() { Tool({"xmodmap", "-e", "keycode any = eacute"}); }
    ~SpareKey() { Tool({"xmodmap", "-e", "keysym eacute ="}); }
  } eacuteKey;
  struct Case {
    std::vector<std::string> action;  // an xdotool command
    std::string logged;
  };
  const Case cases[] = {
      {{"key", "ctrl+a"}, "keyDown message=0x00000061 modifiers=0x0180"},  // Command
      {{"key", "alt+b"}, "keyDown message=0x00000B62 modifiers=0x0880"},   // Option
      {{"key", "Left"}, "keyDown message=0x00007B1C"},
      {{"key", "Right"}, "keyDown message=0x00007C1D"},
      {{"key", "Down"}, "keyDown message=0x00007D1F"},
      {{"key", "Up"}, "keyDown message=0x00007E1E"},
      {{"type", "\xC3\xA9"}, "char=0x8E"},  // é in Mac OS Roman
      // Control with a letter opens that palette button's grid from the
      // keyboard, which takes the next key: last.
      {{"key", "super+c"}, "keyDown message=0x00000863 modifiers=0x1080"},  // Control
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), c.action.begin(), c.action.end());
    Tool(argv);
    EXPECT_TRUE(AwaitLog(c.logged)) << c.action.back() << " should log " << c.logged;
  }
  Tool({"xdotool", "key", "Escape"});  // closes the grid without a choice

  const size_t notches = Count(Log(), "wheel axis=1 delta=1 ");
  Tool({"xdotool", "mousemove", "--window", window, "100", "100", "click", "4"});
  EXPECT_TRUE(AwaitLog("wheel axis=1 delta=1 ", notches + 1));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Count(Log(), "wheel axis=1 delta=1 "), notches + 1) << "one notch, one record";

  // Another X client: the program on no session bus runs alone. Its own
  // preference folder: the first instance holds the shared preference file,
  // which a second one would only read, saying so in a note first.
  const pid_t other = session->Start({DZ_PROGRAM, session->Folder() + "/c.kvf"}, "other",
                                     {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent", "ASAN_OPTIONS=detect_leaks=0",
                                      "XDG_CONFIG_HOME=" + session->Folder() + "/other-config"});
  const std::string otherWindow = AwaitWindow("c.kvf", kPatience);
  ASSERT_NE(otherWindow, "") << ReadAll(session->Folder() + "/other.out");
  Focus(otherWindow);
  EXPECT_TRUE(AwaitLog(" suspend"));
  Focus(window);
  EXPECT_TRUE(AwaitLog(" resume"));
  session->Stop(other);
  EXPECT_NE(ReadAll(session->Folder() + "/other.out").find("no session bus"), std::string::npos);
}

// A window the desktop gives the focus to with no click in it (a click in its
// title bar, a window switcher) comes to the front: the keys typed next
// change its document, not the one in front before.
TEST_F(Program, TheWindowTheDesktopFocusesTakesTheKeys) {
  ASSERT_NE(AwaitWindow("eq.kvf", kPatience), "");  // the first instance, which takes the files
  std::string windows[2];
  const char* names[2] = {"f.kvf", "g.kvf"};  // g, opened last, is in front
  for (int i = 0; i < 2; ++i) {
    windows[i] = OpenInFirstInstance(names[i]);
    ASSERT_NE(windows[i], "") << names[i];
  }
  Focus(windows[0]);
  Tool({"xdotool", "type", "x"});
  EXPECT_NE(AwaitWindow("^\\*f.kvf$", kPatience), "") << "f.kvf took the key";
  EXPECT_NE(WindowNamed("^g.kvf$"), "") << "g.kvf is unchanged";
}

// Under a Greek keyboard layout the letters type as their symbols, as a
// paste of them makes them; a letter Mac OS Roman has (capital omega) stays
// one-byte text, and so do the layout's Latin punctuation keys.
TEST_F(Program, AGreekLayoutsKeysTypeTheirLetters) {
  ASSERT_NE(AwaitWindow("eq.kvf", kPatience), "");
  const std::string window = OpenInFirstInstance("k.kvf");
  ASSERT_NE(window, "");
  Focus(window);
  Tool({"xdotool", "key", "ctrl+a"});  // Select All: the keys type over the equation
  struct Layout {
    explicit Layout(const char* name) { Tool({"setxkbmap", name}); }
    ~Layout() { Tool({"setxkbmap", "us"}); }
  };
  struct Case {
    const char* keysym;
    const char* logged;
    const char* saved;  // the item of the saved content
  };
  const Case cases[] = {
      {"Greek_alpha", "unicode=U+03B1", "\\S(57)"},
      {"plus", "char=0x2B", "\\S(378)"},
      {"Greek_beta", "unicode=U+03B2", "\\S(81)"},
      {"Greek_OMEGA", "char=0xBD", "\\u(937)"},
  };
  std::string items;
  {
    const Layout greek("gr");
    for (const Case& c : cases) {
      Tool({"xdotool", "key", c.keysym});
      EXPECT_TRUE(AwaitLog(c.logged)) << c.keysym << " should log " << c.logged;
      items += c.saved;
    }
  }
  std::this_thread::sleep_for(300ms);
  Tool({"import", "-window", window, kOutput + "/desktop_greek_layout.png"});
  Tool({"xdotool", "key", "ctrl+s"});
  const std::string saved = session->Folder() + "/k.kvf";
  EXPECT_TRUE(dztest::WaitUntil([&] { return ReadAll(saved).find("\\u(937)") != std::string::npos; }, kPatience));
  EXPECT_NE(ReadAll(saved).find("{" + items + "}"), std::string::npos) << ReadAll(saved);
}

// A termination signal while two documents have unsaved edits: the program
// ends without asking, and each recovery file holds its document's latest
// text for the next start.
TEST(ProgramEnd, ATerminationSignalKeepsTheLatestTextOfEveryChangedDocument) {
  dztest::DesktopSession session;
  ASSERT_EQ(session.Error(), "");
  std::string why;
  ASSERT_NE(dztest::FindTool("xdotool", &why), "") << why;
  fs::copy_file(kFixture, session.Folder() + "/one.kvf");
  fs::copy_file(kFixture, session.Folder() + "/two.kvf");
  const std::string log = session.Folder() + "/end.log";
  const pid_t pid = session.Start({DZ_PROGRAM, session.Folder() + "/one.kvf", session.Folder() + "/two.kvf"}, "end",
                                  {"DZ_EVENT_LOG=" + log, "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(pid, 0);
  const auto tool = [&](const std::vector<std::string>& argv) {
    std::string out;
    session.Run(argv, &out, 20s);
    return out.substr(0, out.find('\n'));
  };
  const auto await = [&](const std::string& name) {
    std::string id;
    dztest::WaitUntil([&] { return !(id = tool({"xdotool", "search", "--name", name})).empty(); }, kPatience);
    return id;
  };
  // Two opened last is in front; a later launch naming one brings it forward.
  const std::pair<std::string, std::string> typed[] = {{"two.kvf", "w"}, {"one.kvf", "q"}};
  for (const auto& [name, key] : typed) {
    const std::string window = await(name);
    ASSERT_NE(window, "") << name << "\n" << ReadAll(session.Folder() + "/end.out");
    if (name == "one.kvf") {
      ASSERT_EQ(session.Run({DZ_PROGRAM, "one.kvf"}, nullptr, 20s, {"ASAN_OPTIONS=detect_leaks=0"}), 0);
      std::this_thread::sleep_for(2s);  // taken at the end of the first instance's next pass
    }
    tool({"xdotool", "windowfocus", "--sync", window});
    tool({"xdotool", "type", key});
    const std::string logged = "keyDown message=0x00000" + std::string(key == "q" ? "C71" : "D77");
    ASSERT_TRUE(dztest::WaitUntil([&] { return ReadAll(log).find(logged) != std::string::npos; }, kPatience)) << key;
  }
  std::this_thread::sleep_for(500ms);  // the key is handled in the pass that logged it
  // A question would hold the program until the time allowed runs out.
  EXPECT_EQ(session.SignalAndWait(pid, SIGTERM, 30s), 0) << ReadAll(session.Folder() + "/end.out");

  const fs::path userData = fs::path(session.Folder()) / "Documents/Dezodavov Rire User Data";
  EXPECT_TRUE(fs::exists(userData / "ReadMe.txt")) << "the first start copied the template";
  const fs::path recovery = userData / "AutoRecovery";
  const std::vector<std::string> contents = RecoveryContents(recovery);
  std::string listing;
  std::error_code gone;
  for (const auto& entry : fs::directory_iterator(recovery))
    listing += entry.path().filename().string() + " " + std::to_string(entry.file_size(gone)) + "\n";
  ASSERT_EQ(contents.size(), 2u) << "one written recovery file a document:\n" << listing << ReadAll(log);
  const auto holds = [](const std::string& text, char c) { return text.find(c) != std::string::npos; };
  const bool qThenW = holds(contents[0], 'q') && holds(contents[1], 'w');
  const bool wThenQ = holds(contents[0], 'w') && holds(contents[1], 'q');
  EXPECT_TRUE(qThenW != wThenQ) << "each document's own key:\n" << contents[0] << "\n" << contents[1];
}

// A crash (kill -9) with two edited documents: the next start restores
// both as untitled, modified documents, tells the user and moves the old
// files to the Trash; the restored documents ask before their edits go, and
// a second crash restores them again.
TEST(ProgramRecovery, DocumentsComeBackAfterACrashAndAfterASecondOne) {
  dztest::DesktopSession session;
  ASSERT_EQ(session.Error(), "");
  std::string why;
  ASSERT_NE(dztest::FindTool("xdotool", &why), "") << why;
  const std::string log = session.Folder() + "/recovery.log";
  const std::vector<std::string> environment{"DZ_EVENT_LOG=" + log, "ASAN_OPTIONS=detect_leaks=0"};
  const auto tool = [&](const std::vector<std::string>& argv) {
    std::string out;
    session.Run(argv, &out, 20s);
    return out.substr(0, out.find('\n'));
  };
  const auto windowNamed = [&](const std::string& pattern) { return tool({"xdotool", "search", "--name", pattern}); };
  const auto await = [&](const std::string& pattern) {
    std::string id;
    dztest::WaitUntil([&] { return !(id = windowNamed(pattern)).empty(); }, kPatience);
    return id;
  };
  const auto logged = [&](const std::string& part, size_t count) {
    return dztest::WaitUntil([&] { return Count(ReadAll(log), part) >= count; }, kPatience);
  };
  // Each restored document's note, answered with Return.
  const auto dismissNotes = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const std::string note = await("^Recovered Equation$");
      if (note.empty()) return false;
      tool({"xdotool", "windowfocus", "--sync", note});
      tool({"xdotool", "key", "Return"});
      if (!dztest::WaitUntil([&] { return windowNamed("^Recovered Equation$") != note; }, kPatience)) return false;
    }
    return true;
  };
  const fs::path data = session.Folder();
  const fs::path recovery = data / "Documents/Dezodavov Rire User Data/AutoRecovery";
  const auto written = [&] {
    std::vector<std::string> contents = RecoveryContents(recovery);
    std::sort(contents.begin(), contents.end());
    return contents;
  };

  pid_t pid = session.Start({DZ_PROGRAM}, "first", environment);
  ASSERT_GT(pid, 0);
  // Each window takes its key while it is the front one.
  const std::string first = await("^Untitled$");
  ASSERT_NE(first, "") << ReadAll(session.Folder() + "/first.out");
  tool({"xdotool", "windowfocus", "--sync", first});
  tool({"xdotool", "type", "q"});
  ASSERT_TRUE(logged("keyDown message=0x00000C71", 1));
  tool({"xdotool", "key", "ctrl+n"});
  const std::string second = await("^Untitled 2$");
  ASSERT_NE(second, "");
  tool({"xdotool", "windowfocus", "--sync", second});
  tool({"xdotool", "type", "w"});
  ASSERT_TRUE(logged("keyDown message=0x00000D77", 1));
  // Both files are written within 500 ticks of their documents' making.
  ASSERT_TRUE(dztest::WaitUntil([&] { return written().size() == 2; }, 30s)) << [&] {
    std::string listing;
    for (const auto& entry : fs::recursive_directory_iterator(data / "Documents"))
      listing += entry.path().string() + "\n";
    return listing + ReadAll(log) + ReadAll(session.Folder() + "/first.out");
  }();
  const std::vector<std::string> before = written();
  EXPECT_EQ(session.SignalAndWait(pid, SIGKILL, 10s), -1);

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    pid = session.Start({DZ_PROGRAM}, "restart" + std::to_string(start), environment);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(dismissNotes(2)) << ReadAll(session.Folder() + "/restart" + std::to_string(start) + ".out");
    // The star is the desktop's mark of a modified document.
    const std::string one = await("^\\*Recovered: Untitled$"), two = await("^\\*Recovered: Untitled 2$");
    const auto names = [&] {
      std::string out;
      session.Run({"xdotool", "search", "--name", ".", "getwindowname", "%@"}, &out, 20s);
      return out;
    };
    ASSERT_NE(one, "") << names();
    ASSERT_NE(two, "") << names();
    EXPECT_EQ(written(), before) << "the restored documents keep files of their own";
    size_t trashed = 0;
    for (const auto& entry : fs::directory_iterator(data / "data/Trash/files")) {
      EXPECT_TRUE(fs::exists(data / "data/Trash/info" / (entry.path().filename().string() + ".trashinfo")));
      ++trashed;
    }
    EXPECT_EQ(trashed, 2u * size_t(start));
    if (start == 1) {
      // Closing the front one (the last restored) asks; Cancel keeps it.
      tool({"xdotool", "windowfocus", "--sync", two});
      tool({"xdotool", "key", "ctrl+w"});
      const std::string question = await("^Save Changes$");
      ASSERT_NE(question, "");
      tool({"xdotool", "windowfocus", "--sync", question});
      tool({"xdotool", "key", "Escape"});
      EXPECT_TRUE(dztest::WaitUntil([&] { return windowNamed("^Save Changes$").empty(); }, kPatience));
      EXPECT_NE(windowNamed("^\\*Recovered: Untitled 2$"), "");
    }
    EXPECT_EQ(session.SignalAndWait(pid, SIGKILL, 10s), -1);
  }
}

}  // namespace
