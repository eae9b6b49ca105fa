// Printing a document: one page holding the equation as vectors at its size
// in points, the view rate kept, and what the print dialog's answers (a
// range past the only page, a cancel, an error) lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/print/Print.h"
#include "preferences/CEqPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/InkBox.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using dztest::GrayImage;
using dztest::InkBox;

// Each test prints into its own PDF under the test folder, so the result can be inspected as a
// file and its absence shows that nothing was printed.
class DocumentPrint : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    pdf = folder / "printed.pdf";
    PrintToFile(pdf.string());
  }
  CEqDocument* OpenBasel() { return Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf")); }

  fs::path pdf;
};

// The page beside the PDF export at 100 %, both rendered at 144 dpi by
// another program: the same ink to a point, placed on the page, not cut.
TEST_F(DocumentPrint, OnePageShowsTheEquationAsVectorsAtItsSizeInPoints) {
  // Two pixels make a point. The integer division is exact only while the resolution is a multiple
  // of 72.
  constexpr int kDpi = 144, kPixelsAPoint = kDpi / 72;
  CEqDocument* document = OpenBasel();
  // A view rate other than 100 makes two faults visible: a print that followed the view would come
  // out at twice the export's size, and one that changed the rate without restoring it would fail
  // the check after the command.
  document->GetEditor()->eq_set_view_rate(200);
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  document->FindCommandStatus(cmd_Print, enabled, usesMark, mark, nullptr);
  EXPECT_TRUE(enabled);

  document->ProcessCommand(cmd_Print);
  EXPECT_EQ(document->GetEditor()->m_view_rate, 200);
  EXPECT_TRUE(AlertsShown().empty()) << LastAlertText();
  ASSERT_EQ(PrintJobsRun().size(), 1u);
  EXPECT_EQ(PrintJobsRun()[0].name, Title(*document));
  EXPECT_EQ(PrintJobsRun()[0].pagesPrinted, 1);
  fs::copy_file(pdf, fs::path(DZ_TEST_OUTPUT_DIR) / "printed_equation.pdf", fs::copy_options::overwrite_existing);
  std::string info;
  ASSERT_EQ(dztest::RunProgramWithOutput({"pdfinfo", pdf.string()}, &info), 0) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  ASSERT_EQ(dztest::RunProgramWithOutput({"pdfimages", "-list", pdf.string()}, &info), 0) << info;
  // The listing starts with two lines, the column names and a rule, and adds one line per image.
  // Two newlines therefore mean that the equation was not drawn as a bitmap.
  EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 2) << "a heading and no image: " << info;

  CEqPref::sCopyRateStatus = 100;
  const fs::path exported = folder / "exported.pdf";
  ASSERT_TRUE(document->Plug_In_DoAESave(FSRef{exported}, FourCC("PDF "))) << LastAlertText();
  GrayImage page, picture;
  ASSERT_TRUE(dztest::RenderPdfPage(pdf.string(), kDpi, &page, &info)) << info;
  ASSERT_TRUE(dztest::RenderPdfPage(exported.string(), kDpi, &picture, &info)) << info;
  const InkBox printed = dztest::InkBoxOf(page), ofExport = dztest::InkBoxOf(picture);
  // The export must hold ink wider than 20 points, 40 pixels here, or two blank pages would agree
  // with each other below.
  ASSERT_GT(ofExport.width(), 20 * kPixelsAPoint);
  EXPECT_NEAR(printed.width(), ofExport.width(), kPixelsAPoint);
  EXPECT_NEAR(printed.height(), ofExport.height(), kPixelsAPoint);
  // Its picture's corner at the page's: the ink starts within an inch.
  EXPECT_GT(printed.left, 0);
  EXPECT_GT(printed.top, 0);
  // At this resolution kDpi pixels are one inch.
  EXPECT_LT(printed.left, kDpi);
  EXPECT_LT(printed.top, kDpi);
  EXPECT_LT(printed.right, page.width - 1) << "not cut";
  EXPECT_LT(printed.bottom, page.height - 1);
}

TEST_F(DocumentPrint, TheDialogsAnswersPrintNothingOrTellTheError) {
  struct Case {
    const char* what;
    PrintDialogAnswer answer;
    // A job that runs and prints no page (0) differs from a job that never starts (-1): the range
    // 2 to 5 misses the only page but still leaves a job on record.
    int pagesPrinted;  // -1: no job ran
    size_t alerts;
  };
  const Case cases[] = {
      {"pages 2 to 5", {noErr, 2, 5, ""}, 0, 0},
      {"cancelled", {kPrintCancelled, 1, 1, ""}, -1, 0},
      {"cancelled, as printers number it", {128, 1, 1, ""}, -1, 0},
      {"error 3", {3, 1, 1, "The printer is not there."}, -1, 1},
  };
  CEqDocument* document = OpenBasel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One document serves all the cases, so the recorded jobs, the alerts and the file are cleared
    // each time; otherwise a result left by one case could be counted in the next. Removing a file
    // that does not exist is no error.
    ResetPrintJobs();
    ResetAlerts();
    fs::remove(pdf);
    ScriptPrintDialog(c.answer);
    document->ProcessCommand(cmd_Print);
    EXPECT_FALSE(fs::exists(pdf)) << "nothing printed";
    if (c.pagesPrinted < 0) {
      EXPECT_TRUE(PrintJobsRun().empty());
    } else {
      ASSERT_EQ(PrintJobsRun().size(), 1u);
      EXPECT_EQ(PrintJobsRun()[0].pagesPrinted, c.pagesPrinted);
    }
    // This stops the test on a wrong count, so the first alert is read only when there is one.
    ASSERT_EQ(AlertsShown().size(), c.alerts);
    if (c.alerts == 1) {
      EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kStop);
      EXPECT_EQ(AlertsShown()[0].params[0], "The document could not be printed (error 3).");
      EXPECT_EQ(AlertsShown()[0].params[1], "The printer is not there.");
    }
  }
}

}  // namespace
