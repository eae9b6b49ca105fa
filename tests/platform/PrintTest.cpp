// The print service's headless default: the pages the caller draws at the
// job's resolution become a PDF, scaled to points, written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/print/Print.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

class PrintTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PrintToFile("");
    SetPrintPresenter(nullptr);
    ResetPrintJobs();
  }
  // A filled square one inch across at the job's resolution, an inch from the corner.
  static PrintJob InchSquare() {
    PrintJob job;
    job.name = "square";
    job.draw = [](cairo_t* cr, int, double dpi) {
      cairo_rectangle(cr, dpi, dpi, dpi, dpi);
      cairo_fill(cr);
    };
    return job;
  }
};

TEST_F(PrintTest, TheDrawnPageBecomesAOnePagePdfAtItsSize) {
  const fs::path pdf = fs::path(dztest::kTestOutputDir) / "printed.pdf";
  fs::remove(pdf);
  PrintToFile(pdf.string());
  const PrintResult result = RunPrintJob(InchSquare());
  ASSERT_EQ(result.status, noErr) << result.error;
  std::string info;
  ASSERT_EQ(dztest::RunProgramWithOutput({"pdfinfo", pdf.string()}, &info), 0) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
  // The inch square drawn at 300 dpi covers points 72 to 144: rendered at
  // 72 dpi, pixel (100, 100) is inside it and (150, 150) outside.
  const fs::path gray = fs::path(dztest::kTestOutputDir) / "printed";
  ASSERT_EQ(dztest::RunProgramWithOutput({"pdftoppm", "-r", "72", "-gray", "-singlefile", pdf.string(), gray.string()},
                                         &info),
            0)
      << info;
  std::ifstream in(gray.string() + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  std::string pixels(size_t(width) * size_t(height), '\0');
  in.read(pixels.data(), std::streamsize(pixels.size()));
  ASSERT_EQ(magic, "P5");
  ASSERT_EQ(width, 612);
  EXPECT_EQ(static_cast<unsigned char>(pixels[100 * 612 + 100]), 0);
  EXPECT_EQ(static_cast<unsigned char>(pixels[150 * 612 + 150]), 255);
}

TEST_F(PrintTest, AFileThatCannotBeWrittenIsAnErrorWithItsText) {
  PrintToFile((fs::path(dztest::kTestOutputDir) / "no-such-folder" / "p.pdf").string());
  const PrintResult result = RunPrintJob(InchSquare());
  EXPECT_NE(result.status, noErr);
  EXPECT_FALSE(result.error.empty());
  PrintJob none = InchSquare();
  none.pages = 0;
  EXPECT_EQ(RunPrintJob(none).status, paramErr);
}

}  // namespace
