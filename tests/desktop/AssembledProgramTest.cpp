// The assembled program on a desktop of its own, met as a new user meets
// it: what Copy offers other programs, preferences kept in the files that
// shape the next start's documents, the caret kept in view while typing, a
// later launch after the last window closed, a file that cannot be read,
// and the program installed into an empty prefix.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/support/DesktopSession.h"
#include "tests/support/SessionPreferences.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dztest::kPatience;

const std::string kOutput = DZ_TEST_OUTPUT_DIR;
const std::string kQuadratic = std::string(DZ_FIXTURES_DIR) + "/equations/equation-quadratic-formula.kvf";
// Each run of the program: sanitizer reports without leaks (GTK keeps what
// it allocates once), the event log in the session's folder.
const std::vector<std::string> kQuiet{"ASAN_OPTIONS=detect_leaks=0"};

class AssembledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    ASSERT_EQ(dztest::MissingTools({"xdotool", "import", "convert", "compare", "xclip", "pngcheck", "pdfinfo",
                                    "pdftoppm", "pdfimages"}),
              "");
  }

  std::string Tool(const std::vector<std::string>& argv) { return session.Tool(argv); }
  pid_t Start(std::vector<std::string> arguments, const std::string& name) {
    arguments.insert(arguments.begin(), DZ_PROGRAM);
    return session.Start(arguments, name, kQuiet);
  }
  std::string Out(const std::string& name) { return dztest::ReadFile(session.Folder() + "/" + name + ".out"); }
  void Focus(const std::string& window) { Tool({"xdotool", "windowfocus", "--sync", window}); }
  // A picture of the window among the test's outputs, to look at.
  std::string Shot(const std::string& window, const std::string& name) {
    const std::string path = kOutput + "/" + name + ".png";
    EXPECT_TRUE(session.Screenshot(window, path)) << name;
    return path;
  }
  // The box of the pixels unlike the corners' in a picture.
  struct Trim {
    int imageWidth = 0, imageHeight = 0, width = 0, height = 0, left = 0, top = 0;
    bool any() const { return width > 0 && height > 0; }
    int right() const { return left + width; }
  };
  Trim TrimOf(const std::string& png) {
    Trim t;
    std::istringstream out(Tool({"convert", png, "-format", "%w %h %@", "info:"}));
    std::string box;
    out >> t.imageWidth >> t.imageHeight >> box;
    std::sscanf(box.c_str(), "%dx%d+%d+%d", &t.width, &t.height, &t.left, &t.top);
    return t;
  }
  // The pixels darker than a share of white (half by default) in a picture.
  long Ink(const std::string& png, const std::string& lighterThan = "50%") {
    return std::atol(Tool({"convert", png, "-colorspace", "Gray", "-threshold", lighterThan, "-negate", "-format",
                           "%[fx:round(mean*w*h)]", "info:"})
                         .c_str());
  }

  dztest::DesktopSession session;
};

// ---- Copy ----------------------------------------------------------------------------------------

// The picture comes at the copy rate's pixels (300 %, at 144 dots per inch
// six pixels a point) and says so in its resolution: placed as it says, it
// has the equation's width in points, the PDF export's at 100 %.
TEST_F(AssembledProgram, CopyOffersTheEquationAsItsOwnTypeAPictureAndText) {
  // The text form the options name: AMS LaTeX, kind 2.
  dztest::KeepPreferences(session, [] {
    CPref::GetDefault().clipPutText = 1;
    CPref::GetDefault().clipTextKind = 2;
    CEqPref::sExportRateStatus = 100;
  });
  fs::copy_file(kQuadratic, session.Folder() + "/quadratic.kvf");
  ASSERT_GT(Start({"quadratic.kvf"}, "copy"), 0);
  const std::string window = session.AwaitWindow("quadratic.kvf", kPatience);
  ASSERT_NE(window, "") << Out("copy");
  Focus(window);
  Tool({"xdotool", "key", "ctrl+a", "ctrl+c"});
  std::string targets;
  ASSERT_TRUE(dztest::WaitUntil(
      [&] {
        targets = Tool({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"});
        return targets.find("application/x-dezodavov-kvf") != std::string::npos;
      },
      kPatience))
      << targets;
  for (const char* target : {"image/png", "text/plain;charset=utf-8", "UTF8_STRING"})
    EXPECT_NE(targets.find(target), std::string::npos) << target << " in\n" << targets;

  const std::string text = Tool({"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"});
  EXPECT_NE(text.find("\\frac"), std::string::npos) << "the AMS LaTeX of the formula:\n" << text;

  const std::string png = kOutput + "/desktop_copied.png";
  std::string out;
  ASSERT_EQ(session.Run({"sh", "-c", "xclip -selection clipboard -t image/png -o > '" + png + "' && pngcheck '" + png + "'"},
                        &out, 20s),
            0)
      << out;
  EXPECT_GT(Ink(png), 200) << "the formula's ink";
  int width = 0;
  double dpi = 0, pageWidth = 0;
  std::sscanf(Tool({"identify", "-units", "PixelsPerInch", "-format", "%w %x", png}).c_str(), "%d %lf", &width, &dpi);
  ASSERT_EQ(session.Run({DZ_PROGRAM, "--export", "pdf", "-o", session.Folder() + "/quadratic.pdf",
                         session.Folder() + "/quadratic.kvf"},
                        &out, kPatience, kQuiet),
            0)
      << out;
  const std::string info = Tool({"pdfinfo", session.Folder() + "/quadratic.pdf"});
  std::sscanf(info.c_str() + info.find("Page size:"), "Page size: %lf", &pageWidth);
  EXPECT_NEAR(dpi, 432, 1) << "six pixels a point";
  EXPECT_NEAR(width * 72.0 / dpi, pageWidth, 1.5) << width << " pixels at " << dpi << " dpi; the page " << info;

  // A plain GTK client pastes it as any drawing program would.
  const std::string pasted = kOutput + "/desktop_pasted.png";
  ASSERT_EQ(session.Run({DZ_PASTE_IMAGE, pasted}, &out, kPatience, kQuiet), 0) << out;
  const std::string size = Tool({"identify", "-format", "%w %h", png});
  EXPECT_EQ(out, "image " + size + "\n");
  EXPECT_GT(Ink(pasted), 200);
}

// ---- Preferences ---------------------------------------------------------------------------------

// A new document after a start, a fraction typed into it (Command-F) with
// "a" after it: where the "a" went (the recovery file, written within 500
// ticks, holds the text) and how the window looks.
struct NewFraction {
  std::string content;
  long ink = 0;
};

TEST_F(AssembledProgram, PreferencesKeptInTheFilesShapeTheNextStartsNewDocument) {
  const fs::path recovery = fs::path(session.Folder()) / "Documents/Dezodavov Rire User Data/AutoRecovery";
  const auto typeFraction = [&](const std::string& run) {
    NewFraction result;
    const pid_t pid = Start({}, run);
    const std::string window = session.AwaitWindow("^Untitled$", kPatience);
    EXPECT_NE(window, "") << Out(run);
    if (window.empty()) return result;
    Focus(window);
    Tool({"xdotool", "key", "ctrl+f"});
    Tool({"xdotool", "type", "a"});
    dztest::WaitUntil(
        [&] {
          std::error_code error;
          for (const auto& file : fs::directory_iterator(recovery, error)) {
            const std::string text = dztest::ReadFile(file.path());
            if (const size_t at = text.find("\\CONTENT"); at != std::string::npos && text.find('a', at) != std::string::npos)
              result.content = text.substr(at);
          }
          return !result.content.empty();
        },
        kPatience);
    std::this_thread::sleep_for(300ms);
    // The equation's band without the blinking caret: the lightest of five
    // pictures taken over a few blinks, the pauses between them uneven so
    // that a picture's own time cannot hold them all in one phase of the
    // blink; faint marks count as ink.
    std::vector<std::string> command = {"convert"};
    for (const auto pause : {0ms, 400ms, 150ms, 650ms, 900ms}) {
      std::this_thread::sleep_for(pause);
      command.push_back(Shot(window, "desktop_" + run + std::to_string(command.size())));
      if (command.size() > 2) command.insert(command.end(), {"-compose", "lighten", "-composite"});
    }
    const std::string still = kOutput + "/desktop_" + run + ".png";
    command.insert(command.end(), {"-crop", "528x150+16+16", "+repage", still});
    Tool(command);
    result.ink = Ink(still, "90%");
    EXPECT_EQ(session.SignalAndWait(pid, SIGTERM, 30s), 0) << Out(run);
    std::error_code error;
    fs::remove_all(recovery, error);
    return result;
  };
  const NewFraction factory = typeFraction("factory_fraction");
  dztest::KeepPreferences(session, [] {
    CEqPref::sCursorMove = 0;            // the caret enters a fraction in its lower box
    CEqPref::sRembemberShowOptions = 1;  // and the show options are kept:
    CEqPref::sShowEmptyBox = 0;          // empty boxes are not outlined
  });
  const NewFraction kept = typeFraction("kept_fraction");
  ASSERT_FALSE(factory.content.empty());
  ASSERT_FALSE(kept.content.empty());
  EXPECT_NE(kept.content, factory.content) << "the a in the other box:\n" << factory.content << "\n" << kept.content;
  EXPECT_LT(kept.ink, factory.ink) << "no outline of the empty box";
}

// ---- Typing --------------------------------------------------------------------------------------

// Eighty characters run past the window's right edge; the view follows the
// caret, so one more character moves what the window shows, and the caret
// blinks inside the window, at the end of the text.
TEST_F(AssembledProgram, TypingPastTheWindowsEdgeKeepsTheCaretInView) {
  const pid_t pid = Start({}, "typing");
  ASSERT_GT(pid, 0);
  const std::string window = session.AwaitWindow("^Untitled$", kPatience);
  ASSERT_NE(window, "") << Out("typing");
  Focus(window);
  Tool({"xdotool", "type", "--delay", "20", std::string(79, 'x') + "M"});
  std::this_thread::sleep_for(500ms);
  const std::string eighty = Shot(window, "desktop_typed_80");
  Tool({"xdotool", "type", "W"});
  std::this_thread::sleep_for(500ms);
  const std::string more = Shot(window, "desktop_typed_81");
  // The equation's band of the window, under the palette strips (64 pixels)
  // and above the information lines.
  const auto band = [&](const std::string& png) {
    const std::string cropped = png + ".band.png";
    Tool({"convert", png, "-crop", "588x100+16+80", "+repage", cropped});
    return cropped;
  };
  const std::string changed = Tool({"compare", "-metric", "AE", band(eighty), band(more), "null:"});
  EXPECT_GT(std::atol(changed.c_str()), 500) << "the view moved with the caret: " << changed << " pixels changed";

  // What changes between two pictures of the still window is the caret: its
  // line after the text, with the line under its box. The line stands in
  // the window: the rightmost changed columns are as high as the text.
  // The pauses between the pictures vary over most of a blink period, so
  // the time a picture takes on a busy machine cannot keep both pictures in
  // one phase of the blink.
  const std::string blinking = kOutput + "/desktop_caret_blink.png";
  const std::chrono::milliseconds pauses[] = {150ms, 400ms, 650ms, 900ms};
  int tries = 0;
  Trim caret;
  const bool blinked = dztest::WaitUntil(
      [&] {
        const std::string a = Shot(window, "desktop_caret_a");
        std::this_thread::sleep_for(pauses[tries++ % std::size(pauses)]);
        const std::string b = Shot(window, "desktop_caret_b");
        Tool({"convert", a, b, "-compose", "difference", "-composite", "-threshold", "20%", blinking});
        return (caret = TrimOf(blinking)).any();
      },
      30s);
  if (!blinked) {
    // A program that never idles (a stream of events) cannot blink either.
    const auto cpuTicks = [&] {
      std::istringstream stat(dztest::ReadFile("/proc/" + std::to_string(pid) + "/stat"));
      std::string field;
      long ticks = 0;
      for (int i = 1; i <= 15 && stat >> field; ++i)
        if (i >= 14) ticks += std::atol(field.c_str());
      return ticks;
    };
    const long before = cpuTicks();
    Shot("root", "desktop_caret_screen");
    std::this_thread::sleep_for(1s);
    FAIL() << "no caret blinked in " << tries << " pairs of pictures; the window with the focus: "
           << Tool({"xdotool", "getwindowfocus", "getwindowname"}) << "(the equation's is " << window
           << "); the program's processor ticks in one second: " << cpuTicks() - before << "\n"
           << Out("typing");
  }
  EXPECT_GT(caret.right(), caret.imageWidth / 2) << "at the end of the text";
  EXPECT_LT(caret.right(), caret.imageWidth - 10) << "inside the window, not under its edge";
  const std::string edge = blinking + ".edge.png";
  Tool({"convert", blinking, "-crop", "3x400+" + std::to_string(caret.right() - 3) + "+0", "+repage", edge});
  EXPECT_GT(TrimOf(edge).height, 20) << "the caret's line, not only the line under its box";
  session.Stop(pid);
}

// ---- Launches and files ------------------------------------------------------------------------

TEST_F(AssembledProgram, ALaunchAfterTheLastWindowClosedShowsAnUntitledWindow) {
  ASSERT_GT(Start({}, "first"), 0);
  const std::string window = session.AwaitWindow("^Untitled$", kPatience);
  ASSERT_NE(window, "") << Out("first");
  Focus(window);
  Tool({"xdotool", "key", "ctrl+w"});
  ASSERT_TRUE(dztest::WaitUntil([&] { return session.WindowsNamed("^Untitled").empty(); }, kPatience));

  const auto launched = std::chrono::steady_clock::now();
  std::string out;
  ASSERT_EQ(session.Run({DZ_PROGRAM}, &out, kPatience, kQuiet), 0) << out;
  const std::string again = session.AwaitWindow("^Untitled", kPatience);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - launched);
  EXPECT_NE(again, "") << "the running program showed no window";
  std::printf("a window %lld ms after the launch\n", static_cast<long long>(took.count()));
  if (!again.empty()) Shot(again, "desktop_relaunched");
}

TEST_F(AssembledProgram, AFileThatCannotBeReadGivesOneMessageAndNoWindow) {
  fs::create_directory(session.Folder() + "/folder.kvf");  // read by no one, not even the superuser
  ASSERT_GT(Start({"folder.kvf"}, "unreadable"), 0);
  std::vector<std::string> shown;
  ASSERT_TRUE(dztest::WaitUntil([&] { return !(shown = session.WindowsOfClass("dezodavov")).empty(); }, kPatience))
      << Out("unreadable");
  std::this_thread::sleep_for(1s);
  shown = session.WindowsOfClass("dezodavov");
  const std::vector<std::string> tools = session.WindowsNamed(dztest::kFirstStartToolWindows);
  std::erase_if(shown, [&](const std::string& w) { return std::find(tools.begin(), tools.end(), w) != tools.end(); });
  ASSERT_EQ(shown.size(), 1u) << "the message alone";
  EXPECT_TRUE(session.WindowsNamed("Untitled").empty());
  Shot(shown.front(), "desktop_unreadable");
}

// The program's windows that are neither documents nor the tool windows a
// first start shows: its notes and questions.
std::vector<std::string> NotesOf(dztest::DesktopSession& session, const std::vector<std::string>& documents) {
  std::vector<std::string> shown = session.WindowsOfClass("dezodavov");
  const std::vector<std::string> tools = session.WindowsNamed(dztest::kFirstStartToolWindows);
  std::erase_if(shown, [&](const std::string& w) {
    return std::find(tools.begin(), tools.end(), w) != tools.end() ||
           std::find(documents.begin(), documents.end(), w) != documents.end();
  });
  return shown;
}

// A damaged preference file gives one note at the start; the document named
// on the command line still opens, the damaged file is kept aside, and the
// next start reads the file written in its place without a note.
TEST_F(AssembledProgram, ADamagedPreferenceFileGivesOneNoteAndTheDocumentStillOpens) {
  const fs::path prefs = fs::path(session.Folder()) / "config/Dezodavov" / kPrefFileName;
  fs::create_directories(prefs.parent_path());
  std::ofstream(prefs, std::ios::binary) << std::string(300, 'U');
  fs::copy_file(kQuadratic, session.Folder() + "/quadratic.kvf");
  const pid_t pid = Start({"quadratic.kvf"}, "damaged_prefs");
  ASSERT_GT(pid, 0);
  std::vector<std::string> notes;
  ASSERT_TRUE(dztest::WaitUntil([&] { return !(notes = NotesOf(session, {})).empty(); }, kPatience))
      << Out("damaged_prefs");
  ASSERT_EQ(notes.size(), 1u);
  Shot(notes.front(), "desktop_damaged_prefs_note");
  Focus(notes.front());
  Tool({"xdotool", "key", "Return"});
  const std::string document = session.AwaitWindow("quadratic.kvf", kPatience);
  ASSERT_NE(document, "") << Out("damaged_prefs");
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(NotesOf(session, {document}).empty()) << "one note only";
  EXPECT_TRUE(session.WindowsNamed("^Untitled").empty());
  EXPECT_TRUE(fs::is_regular_file(prefs.string() + ".unreadable"));
  Focus(document);
  Tool({"xdotool", "key", "ctrl+q"});
  EXPECT_EQ(session.SignalAndWait(pid, 0, kPatience), 0) << Out("damaged_prefs");

  ASSERT_GT(Start({}, "after_damaged_prefs"), 0);
  const std::string untitled = session.AwaitWindow("^Untitled$", kPatience);
  ASSERT_NE(untitled, "") << Out("after_damaged_prefs");
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(NotesOf(session, {untitled}).empty()) << "no note at the next start";
}

// A termination signal while a question is up ends the program at once,
// and the recovery file holds the text as it was typed last.
TEST_F(AssembledProgram, ATerminationSignalDuringAQuestionEndsTheProgramWithTheTextRecovered) {
  const fs::path recovery = fs::path(session.Folder()) / "Documents/Dezodavov Rire User Data/AutoRecovery";
  const pid_t pid = Start({}, "term_question");
  ASSERT_GT(pid, 0);
  const std::string window = session.AwaitWindow("^Untitled$", kPatience);
  ASSERT_NE(window, "") << Out("term_question");
  Focus(window);
  Tool({"xdotool", "type", "--delay", "50", "xyz"});
  Tool({"xdotool", "key", "ctrl+w"});  // the save question
  std::vector<std::string> questions;
  ASSERT_TRUE(dztest::WaitUntil([&] { return !(questions = NotesOf(session, {window})).empty(); }, kPatience))
      << Out("term_question");
  Shot(questions.front(), "desktop_term_question");
  const auto signalled = std::chrono::steady_clock::now();
  EXPECT_EQ(session.SignalAndWait(pid, SIGTERM, kPatience), 0) << Out("term_question");  // the question waits for ever
  std::printf("ended %lld ms after the signal\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - signalled)
                                         .count()));
  std::string content;
  std::error_code error;
  for (const auto& file : fs::directory_iterator(recovery, error)) {
    const std::string text = dztest::ReadFile(file.path());
    if (const size_t at = text.find("\\CONTENT"); at != std::string::npos) content = text.substr(at);
  }
  EXPECT_NE(content.find('z'), std::string::npos) << "the last letter typed is recovered:\n" << content;
}

// ---- Printing -----------------------------------------------------------------------------------

// A print request goes through the desktop's print operation (exported to
// a PDF file, as a printer would have been given it): one page with the
// equation as vectors at its size, the ink of the PDF export at 100 % to a
// point, placed on the page and not cut. The document the request opened
// is closed again.
TEST_F(AssembledProgram, APrintRequestGivesOnePageWithTheEquationAsThePdfExportHasIt) {
  constexpr int kDpi = 144, kPixelsAPoint = kDpi / 72;
  dztest::KeepPreferences(session, [] { CEqPref::sCopyRateStatus = CEqPref::sExportRateStatus = 100; });
  const std::string folder = session.Folder();
  fs::copy_file(std::string(DZ_FIXTURES_DIR) + "/equations/equation-basel-problem.kvf", folder + "/eq.kvf");
  const std::string pdf = folder + "/printed.pdf";
  const pid_t program = session.Start({DZ_PROGRAM, "--print", folder + "/eq.kvf"}, "print",
                                      {"DZ_PRINT_EXPORT=" + pdf, "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(program, 0);
  const bool printed = dztest::WaitUntil([&] { return fs::exists(pdf); }, kPatience);
  EXPECT_TRUE(dztest::WaitUntil([&] { return session.WindowsNamed("eq.kvf").empty(); }, kPatience))
      << "eq.kvf is still open";
  EXPECT_EQ(session.SignalAndWait(program, SIGTERM, 30s), 0);
  ASSERT_TRUE(printed) << "no page came out\n" << Out("print");
  EXPECT_FALSE(fs::exists(pdf + ".part"));
  fs::copy_file(pdf, kOutput + "/desktop_printed.pdf", fs::copy_options::overwrite_existing);

  std::string info;
  ASSERT_EQ(session.Run({"pdfinfo", pdf}, &info), 0) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  ASSERT_EQ(session.Run({"pdfimages", "-list", pdf}, &info), 0) << info;
  EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 2) << "a heading and no image: " << info;

  ASSERT_EQ(session.Run({DZ_PROGRAM, "--export", "pdf", "-o", folder + "/exported.pdf", folder + "/eq.kvf"}, &info,
                        kPatience, kQuiet),
            0)
      << info;
  // The ink of a page, rendered by another program: the box of its dark pixels.
  const auto inkOf = [&](const std::string& file) {
    EXPECT_EQ(session.Run({"pdftoppm", "-r", std::to_string(kDpi), "-gray", "-png", "-singlefile", file, file}, &info), 0)
        << info;
    Tool({"convert", file + ".png", "-threshold", "50%", "-negate", file + ".ink.png"});
    return TrimOf(file + ".ink.png");
  };
  const Trim onPage = inkOf(pdf), ofExport = inkOf(folder + "/exported.pdf");
  fs::copy_file(pdf + ".png", kOutput + "/desktop_printed_page.png", fs::copy_options::overwrite_existing);
  fs::copy_file(folder + "/exported.pdf.png", kOutput + "/desktop_exported_pdf.png", fs::copy_options::overwrite_existing);
  ASSERT_GT(ofExport.width, 20 * kPixelsAPoint);
  EXPECT_NEAR(onPage.width, ofExport.width, kPixelsAPoint);
  EXPECT_NEAR(onPage.height, ofExport.height, kPixelsAPoint);
  EXPECT_GT(onPage.left, 0);
  EXPECT_GT(onPage.top, 0);
  EXPECT_LT(onPage.right(), onPage.imageWidth - 1) << "not cut";
  EXPECT_LT(onPage.top + onPage.height, onPage.imageHeight - 1);
}

// ---- Installed -----------------------------------------------------------------------------------

// Installed into an empty prefix, the program runs on its own files: it
// exports, and its window opens with its menus, its fonts read from the
// prefix.
TEST_F(AssembledProgram, InstalledIntoAnEmptyPrefixItRunsOnItsOwnFiles) {
  const fs::path prefix = fs::path(session.Folder()) / "prefix";
  std::string out;
  ASSERT_EQ(session.Run({DZ_CMAKE, "--install", DZ_BUILD_DIR, "--prefix", prefix.string()}, &out, 120s), 0) << out;
  const fs::path program = prefix / "bin/dezodavov";
  for (const char* file : {"share/dezodavov/fonts/KVCenturyNew.otf", "share/dezodavov/layouts/document.rsrc",
                           "share/dezodavov/dtd/mathml2.dtd", "share/dezodavov/Dezodavov Rire User Data"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;

  fs::copy_file(kQuadratic, session.Folder() + "/q.kvf");
  ASSERT_EQ(session.Run({program.string(), "--export", "png", "-o", session.Folder() + "/q.png", session.Folder() + "/q.kvf"},
                        &out, kPatience, kQuiet),
            0)
      << out;
  EXPECT_EQ(session.Run({"pngcheck", session.Folder() + "/q.png"}, &out), 0) << out;
  fs::copy_file(session.Folder() + "/q.png", kOutput + "/installed_export.png", fs::copy_options::overwrite_existing);

  const pid_t pid = session.Start({program.string(), session.Folder() + "/q.kvf"}, "installed", kQuiet);
  const std::string window = session.AwaitWindow("q.kvf", kPatience);
  ASSERT_NE(window, "") << Out("installed");
  EXPECT_NE(dztest::ReadFile("/proc/" + std::to_string(pid) + "/maps").find((prefix / "share/dezodavov/fonts").string()),
            std::string::npos)
      << "the fonts are the prefix's";
  Focus(window);
  Tool({"xdotool", "mousemove", "--window", window, "20", "10", "click", "1"});  // the title "File"
  std::this_thread::sleep_for(500ms);
  Shot("root", "installed_file_menu");
  EXPECT_GT(session.WindowsOfClass("dezodavov").size(), 1u) << "the File menu is open beside the window";
  Tool({"xdotool", "key", "Escape"});
  session.Stop(pid);
}

}  // namespace
