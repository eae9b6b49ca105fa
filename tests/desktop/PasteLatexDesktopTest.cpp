// LaTeX in "$$" pairs copied by another program (xclip) and pasted into a
// new document on a desktop of its own: each piece becomes its equation,
// drawn in the window (the pictures stay among the test's outputs, to look
// at) and copied back as the program's own data; a piece that no reader
// reads shows the readers' reason in an alert.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/DesktopSession.h"

namespace {

using namespace std::chrono_literals;
using dztest::kPatience;

const std::string kOutput = DZ_TEST_OUTPUT_DIR;
// Sanitizer reports without leaks (GTK keeps what it allocates once).
const std::vector<std::string> kQuiet{"ASAN_OPTIONS=detect_leaks=0"};
constexpr char kOwnType[] = "application/x-dezodavov-kvf";
// The program's alerts and notes.
constexpr char kAlertTitles[] = "^(Caution|Note|Notice)$";

class PasteLatexDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    ASSERT_EQ(dztest::MissingTools({"xdotool", "xclip", "import"}), "");
    program = session.Start({DZ_PROGRAM}, "paste", kQuiet);
    ASSERT_GT(program, 0);
    window = session.AwaitWindow("^Untitled$", kPatience);
    ASSERT_NE(window, "") << dztest::ReadFile(session.Folder() + "/paste.out");
  }
  void TearDown() override {
    if (program > 0) session.Stop(program);
  }

  std::string Tool(const std::vector<std::string>& argv) { return session.Tool(argv); }
  void Focus(const std::string& id) { Tool({"xdotool", "windowfocus", "--sync", id}); }
  // Another program's text on the clipboard.
  void Offer(const std::string& text) {
    const std::string file = session.Folder() + "/offered.txt";
    std::ofstream(file, std::ios::binary) << text;
    ASSERT_EQ(session.Run({"xclip", "-selection", "clipboard", "-i", file}), 0);
  }
  // Pastes over the whole equation; the picture of the window after it.
  void PasteOverAll(const std::string& shot) {
    Focus(window);
    Tool({"xdotool", "key", "ctrl+a", "ctrl+v"});
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(session.Screenshot(window, kOutput + "/" + shot + ".png")) << shot;
  }
  // The equation copied back as the program's own data.
  std::string Copied() {
    Focus(window);
    Tool({"xdotool", "key", "ctrl+a", "ctrl+c"});
    std::string kvf;
    dztest::WaitUntil(
        [&] {
          kvf = Tool({"xclip", "-selection", "clipboard", "-t", kOwnType, "-o"});
          return kvf.find("\\CONTENT") != std::string::npos;
        },
        kPatience);
    return kvf.substr(std::min(kvf.find("\\CONTENT"), kvf.size()));
  }

  dztest::DesktopSession session;
  pid_t program = -1;
  std::string window;
};

TEST_F(PasteLatexDesktop, EachDollarPieceIsPastedAsItsEquation) {
  const struct {
    const char* name;
    const char* latex;
    const char* found;  // in the copied content
  } cases[] = {
      {"pmatrix", "$$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}$$", "\\T(47,2,2"},
      {"cases", "$$|x| = \\begin{cases}x & x>0\\\\-x & x<0\\end{cases}$$", "\\T(1,3)"},
      {"align", "$$\\begin{align*}a&=b+c\\\\&=d\\end{align*}$$", "\\M(3,0)"},
      {"gather", "$$\\begin{gather}a=b\\\\c=d\\end{gather}$$", "\\M(1,0)"},
      {"operatorname", "$$\\operatorname{Tr} A$$", "(Tr)"},
      {"frac12", "$$\\frac12$$", "\\T(6)"},
      {"scriptstyle", "$$\\scriptstyle a$$", "8.4"},
      {"sideset", "$$\\sideset{}{'}\\sum_{n<k} a_n$$", "\\S(388)"},
      {"text_math", "$$f(x) = 1 \\text{ for $a<b$}$$", "\\C(<)"},
      {"text_blanks", "$$\\text{a b}$$", "(a b)"},
      {"mathbb", "$$x\\in\\mathbb{R}$$", ",33,"},
      {"xrightarrow", "$$A \\xrightarrow{f} B$$", "\\T(42)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Offer(c.latex);
    PasteOverAll(std::string("desktop_paste_") + c.name);
    EXPECT_TRUE(session.WindowsNamed(kAlertTitles).empty()) << "no message for a piece a reader reads";
    const std::string copied = Copied();
    EXPECT_NE(copied.find(c.found), std::string::npos) << copied;
  }
}

TEST_F(PasteLatexDesktop, APieceNoReaderReadsShowsWhy) {
  Offer("$$x \\left( y$$");
  Focus(window);
  Tool({"xdotool", "key", "ctrl+a", "ctrl+v"});
  const std::string alert = session.AwaitWindow(kAlertTitles, kPatience);
  ASSERT_NE(alert, "") << "no message";
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(session.Screenshot(alert, kOutput + "/desktop_paste_unread.png"));
  Focus(alert);
  Tool({"xdotool", "key", "Return"});
  EXPECT_TRUE(dztest::WaitUntil([&] { return session.WindowsNamed(kAlertTitles).empty(); }, kPatience));
}

}  // namespace
