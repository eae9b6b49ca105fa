// Printing on the desktop: the program asked to print a file goes through
// the desktop's print operation (exported to a PDF file, as a printer would
// have been given it) and prints one page with the equation at its size in
// points, the size of its picture exported at 100 %.
#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/DesktopSession.h"
#include "tests/support/InkBox.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kFixture = std::string(DZ_FIXTURES_DIR) + "/equations/equation-basel-problem.kvf";

TEST(DesktopPrint, APrintRequestGivesOnePageWithTheEquationAtItsPictureSize) {
  dztest::DesktopSession session;
  ASSERT_EQ(session.Error(), "");
  for (const char* tool : {"pdfinfo", "pdftoppm", "convert", "xdotool"}) {
    std::string why;
    ASSERT_FALSE(dztest::FindTool(tool, &why).empty()) << why;
  }
  const std::string folder = session.Folder();
  fs::copy_file(kFixture, folder + "/eq.kvf");
  const std::string pdf = folder + "/printed.pdf";
  const pid_t program = session.Start({DZ_PROGRAM, "--print", folder + "/eq.kvf"}, "print",
                                      {"DZ_PRINT_EXPORT=" + pdf, "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(program, 0);
  const bool printed = dztest::WaitUntil([&] { return fs::exists(pdf); }, 60s);
  // The document the request opened is closed again once printed.
  const auto documentWindows = [&] {
    std::string found;
    session.Run({"xdotool", "search", "--name", "eq.kvf"}, &found, 20s);
    return found;
  };
  EXPECT_TRUE(dztest::WaitUntil([&] { return documentWindows().empty(); }, 30s)) << "eq.kvf is still open";
  EXPECT_EQ(session.SignalAndWait(program, SIGTERM, 30s), 0);
  ASSERT_TRUE(printed) << "no page came out";
  EXPECT_FALSE(fs::exists(pdf + ".part"));
  fs::copy_file(pdf, std::string(DZ_TEST_OUTPUT_DIR) + "/desktop_printed.pdf", fs::copy_options::overwrite_existing);

  std::string info;
  ASSERT_EQ(dztest::RunProgramWithOutput({"pdfinfo", pdf}, &info), 0) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  dztest::GrayImage page, picture;
  ASSERT_TRUE(dztest::RenderPdfPage(pdf, 72, &page, &info)) << info;

  // The picture at 100 %, as the program exports it.
  fs::create_directory(folder + "/png");
  ASSERT_EQ(session.Run({DZ_PROGRAM, "--export", "png", "-o", folder + "/png", folder + "/eq.kvf"}, &info, 60s,
                        {"ASAN_OPTIONS=detect_leaks=0"}),
            0)
      << info;
  ASSERT_EQ(dztest::RunProgramWithOutput(
                {"convert", folder + "/png/eq.png", "-colorspace", "Gray", "-depth", "8", folder + "/picture.pgm"},
                &info),
            0)
      << info;
  ASSERT_TRUE(dztest::ReadPgm(folder + "/picture.pgm", &picture));
  const dztest::InkBox onPaper = dztest::InkBoxOf(page), ofPicture = dztest::InkBoxOf(picture);
  ASSERT_GT(ofPicture.width(), 20);
  EXPECT_NEAR(onPaper.width(), ofPicture.width(), 1);
  EXPECT_NEAR(onPaper.height(), ofPicture.height(), 1);
}

}  // namespace
