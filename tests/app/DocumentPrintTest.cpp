// Printing a document: one page holding the equation at the size of its
// 100 % picture, the view rate kept, and what the print dialog's answers
// (a range past the only page, a cancel, an error) lead to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/draw/QDCairo.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/picture/Pictures.h"
#include "platform/print/Print.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/InkBox.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestPaths.h"
#include "view/CEqView.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using dztest::GrayImage;
using dztest::InkBox;

class DocumentPrint : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    pdf = folder / "printed.pdf";
    PrintToFile(pdf.string());
  }
  CEqDocument* OpenBasel() { return Open(CopyFixture("equation-basel-problem.kvf", "basel.kvf")); }

  // The document's picture at 100 %, drawn at its frame, as gray pixels.
  static GrayImage PictureAt100(CEqDocument& document) {
    CEqEdit& editor = *document.GetEditor();
    const SInt16 rate = editor.m_view_rate;
    PicHandle picture = document.GetEqView()->Drawer().eq_can_make_picture(37, 100);
    editor.eq_set_view_rate(rate);
    GrayImage image;
    if (!picture) return image;
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) == noErr) {
      {
        StGrafPortSaver port(reinterpret_cast<GrafPtr>(world));
        DrawPicture(picture, &frame);
      }
      cairo_surface_t* surface = QDGetPortSurface(world);
      cairo_surface_flush(surface);
      image.width = cairo_image_surface_get_width(surface);
      image.height = cairo_image_surface_get_height(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      for (int v = 0; v < image.height; ++v)
        for (int h = 0; h < image.width; ++h) {
          const UInt32 pixel = reinterpret_cast<const UInt32*>(data + size_t(v) * size_t(stride))[h];
          image.pixels += char((((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3);
        }
      DisposeGWorld(world);
    }
    KillPicture(picture);
    return image;
  }

  fs::path pdf;
};

TEST_F(DocumentPrint, OnePageShowsTheEquationAtItsSizeInPointsAndTheViewRateStays) {
  CEqDocument* document = OpenBasel();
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

  std::string info;
  ASSERT_EQ(dztest::RunProgramWithOutput({"pdfinfo", pdf.string()}, &info), 0) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  fs::copy_file(pdf, fs::path(DZ_TEST_OUTPUT_DIR) / "printed_equation.pdf", fs::copy_options::overwrite_existing);
  GrayImage page;
  ASSERT_TRUE(dztest::RenderPdfPage(pdf.string(), 72, &page, &info)) << info;
  const InkBox printed = dztest::InkBoxOf(page);
  const InkBox picture = dztest::InkBoxOf(PictureAt100(*document));
  ASSERT_GT(picture.width(), 20);
  for (auto [got, want, what] : {std::tuple{printed.left, picture.left, "left"}, {printed.top, picture.top, "top"},
                                 {printed.right, picture.right, "right"}, {printed.bottom, picture.bottom, "bottom"}})
    EXPECT_NEAR(got, want, 1) << what;
}

TEST_F(DocumentPrint, TheDialogsAnswersPrintNothingOrTellTheError) {
  struct Case {
    const char* what;
    PrintDialogAnswer answer;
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
    ASSERT_EQ(AlertsShown().size(), c.alerts);
    if (c.alerts == 1) {
      EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kStop);
      EXPECT_EQ(AlertsShown()[0].params[0], "The document could not be printed (error 3).");
      EXPECT_EQ(AlertsShown()[0].params[1], "The printer is not there.");
    }
  }
}

}  // namespace
