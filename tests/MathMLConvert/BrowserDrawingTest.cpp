// END-TO-END: the XHTML page of every realistic fixture, drawn by a browser
// (Debian's chromium, headless, with no network). The page's script cannot
// load offline, so what shows is the browser's own MathML: fences, fractions,
// roots and scripts must be drawn from the markup alone. The screenshot goes
// to the build folder (browser-pages/) for a person to set beside the
// program's drawing; the test holds the browser to drawing the pages.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestOutput.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program from an argument vector; its exit status (-1 when it could
// not run) and what it wrote to standard output.
int RunProgram(std::vector<std::string> args, std::string* output = nullptr) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    if (output) output->append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

// The pages' bodies on one sheet under the head they share, each after its
// fixture's name, with every page's own stylesheet, for the fixtures whose
// name and page `take` accepts: one browser run draws them all, into
// browser-pages/<name>.png. The number of pages drawn.
int DrawSheet(const std::string& name, const std::function<bool(const std::string&, const std::string&)>& take) {
  const std::string chromium = Chromium();
  std::string head, styles, bodies;
  int pages = 0;
  for (const auto& entry : eqtest::ReadEquationIndex()) {
    std::string page;
    if (!exporttest::ToXhtmlPage(eqtest::ReadEquationFixture(entry), page)) {
      ADD_FAILURE() << entry.file << ": " << EngineError().m_strDetail;
      continue;
    }
    if (!take(entry.file, page)) continue;
    const std::size_t body = page.find("<body>\n"), end = page.rfind("</body>");
    if (body == std::string::npos || end == std::string::npos) {
      ADD_FAILURE() << entry.file << ": a page without a body";
      continue;
    }
    if (head.empty()) head = page.substr(0, std::min(page.find("<style"), page.find("</head>")));
    const std::size_t style = page.find("<style"), styleEnd = page.find("</style>\n");
    if (style < body && styleEnd < body) styles += page.substr(style, styleEnd + 9 - style);
    bodies += "<p>" + entry.file + "</p>\n" + page.substr(body + 7, end - body - 7);
    ++pages;
  }
  const fs::path xhtml = dztest::TestOutputPath("browser-pages/" + name + ".xhtml"),
                 png = dztest::TestOutputPath("browser-pages/" + name + ".png");
  std::ofstream(xhtml, std::ios::binary) << head << styles << "</head>\n<body>\n" << bodies << "</body>\n</html>\n";
  fs::remove(png);
  char profile[] = "/tmp/dz_chromium_XXXXXX";
  if (mkdtemp(profile) == nullptr) {
    ADD_FAILURE() << "no profile folder";
    return pages;
  }
  const int status = RunProgram({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                          "--disable-background-networking", "--disable-component-update", "--disable-sync",
                          "--hide-scrollbars", std::string("--user-data-dir=") + profile,
                          "--window-size=900," + std::to_string(110 * pages), "--screenshot=" + png.string(),
                          "file://" + xhtml.string()});
  fs::remove_all(profile);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(png));
  // Something is drawn: a blank page has one colour.
  std::string colours;
  if (RunProgram({"identify", "-format", "%k", png.string()}, &colours) == 0) {
    EXPECT_GT(std::stoi(colours), 2) << png;
  }
  return pages;
}

}  // namespace

TEST(BrowserDrawing, RealisticFixturesDrawnByTheBrowsersOwnMathML) {
  if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it)";
  EXPECT_GT(DrawSheet("realistic-fixtures", [](const std::string& file, const std::string&) {
              return file.rfind("equation-", 0) == 0;
            }),
            20);
}

// Every fixture with a frame or a strike (which browsers' own MathML does
// not draw: the page's stylesheet does), for a person to set beside the
// program's drawing of the same fixtures.
TEST(BrowserDrawing, FramesAndStrikesDrawnByThePagesStylesheet) {
  if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it)";
  static const std::regex frame(
      "<menclose notation=\"[a-z ]*(box|circle|left|right|top|bottom|actuarial|strike)[a-z ]*\"");
  EXPECT_GT(DrawSheet("frames-and-strikes",
                      [](const std::string&, const std::string& page) { return std::regex_search(page, frame); }),
            0);
}
