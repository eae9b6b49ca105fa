// A document drawn and pictured with no window at all: the port drawer draws
// a fixture into an off-screen world and makes its PICT, and the editor gets
// its clipboard pictures through its services once the view installs them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "editor/core/EqEditorServices.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "view/CEqPortDraw.h"
#include "view/EqPicture.h"

namespace {

class PortDrawer : public laytest::LayoutTest {
 protected:
  void SetUp() override {
    laytest::LayoutTest::SetUp();
    QDResetState();
    saved = *CEqPref::sImpExpOptions;
    savedCopyRate = CEqPref::sCopyRateStatus;
    ImportExportOption& o = *CEqPref::sImpExpOptions;
    o.useBitmapPICT = 0;
    o.imageResolution = 72;
    o.whiteBackground = 0;
    o.useMinimumBoundingBox = 0;
    CEqPref::sCopyRateStatus = 100;
    doc = std::make_unique<CEqEdit>();
    ASSERT_TRUE(eqtest::LoadEquation(*doc, eqtest::ReadEquationFixture({"equation-quadratic-formula.kvf", ""}), true));
    doc->eq_set_view_rate(100);
    // Without margins a picture's frame is the equation's bounds.
    for (Sp slot : {Sp::kBBoxMarginLeft, Sp::kBBoxMarginRight, Sp::kBBoxMarginTop, Sp::kBBoxMarginBottom})
      doc->m_spacing[size_t(slot)] = HUnit(HUnit::kPoint, 0);
  }
  void TearDown() override {
    static_cast<ImportExportOption&>(*CEqPref::sImpExpOptions) = saved;
    CEqPref::sCopyRateStatus = savedCopyRate;
    doc.reset();
    QDResetState();
    laytest::LayoutTest::TearDown();
  }

  // A white world of the equation's size, current.
  GWorldPtr NewWorld() {
    const HRect& b = doc->m_root->m_bounds;
    const Rect r{0, 0, SInt16(b.bottom - b.top), SInt16(b.right - b.left)};
    GWorldPtr world = nullptr;
    EXPECT_EQ(NewGWorld(&world, 0, &r, nullptr, nullptr, 0), noErr);
    SetGWorld(world, nullptr);
    EraseRect(&r);
    return world;
  }

  std::unique_ptr<CEqEdit> doc;
  ImportExportOption saved;
  SInt16 savedCopyRate = 100;
};

long InkOf(GWorldPtr world) {
  Rect r;
  GetPortBounds(world, &r);
  long ink = 0;
  for (SInt16 v = r.top; v < r.bottom; ++v)
    for (SInt16 h = r.left; h < r.right; ++h) ink += (QDGetPixel(world, h, v) & 0xFFFFFF) != 0xFFFFFF;
  return ink;
}

TEST_F(PortDrawer, DrawsAFixtureIntoAWorldAndItsPictureWithNoWindow) {
  CEqPortDraw draw(doc.get());
  GWorldPtr drawn = NewWorld();
  const HRect& b = doc->m_root->m_bounds;
  doc->m_rect1 = {0, 0, b.right - b.left, b.bottom - b.top};
  draw.eq_draw_all(HRect{-b.left, -b.top, 0, 0});
  EXPECT_GT(InkOf(drawn), 200);
  EXPECT_TRUE(dztest::WritePortPng(drawn, dztest::TestOutputPath("port-drawer/quadratic-formula.png")));

  PicHandle picture = draw.eq_make_picture();
  ASSERT_NE(picture, nullptr);
  const size_t size = size_t(GetHandleSize(reinterpret_cast<Handle>(picture)));
  std::ofstream(dztest::TestOutputPath("port-drawer/quadratic-formula.pict"), std::ios::binary)
      .write(reinterpret_cast<const char*>(*picture), std::streamsize(size));
  // Played back, the picture shows what the drawer drew.
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  ASSERT_EQ(frame.right - frame.left, b.right - b.left);
  ASSERT_EQ(frame.bottom - frame.top, b.bottom - b.top);
  GWorldPtr played = NewWorld();
  const Rect at{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
  DrawPicture(picture, &at);
  long differ = 0;
  for (SInt16 v = 0; v < at.bottom; ++v)
    for (SInt16 h = 0; h < at.right; ++h) differ += QDGetPixel(played, h, v) != QDGetPixel(drawn, h, v);
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(dztest::WritePortPng(played, dztest::TestOutputPath("port-drawer/quadratic-formula-pict.png")));

  EXPECT_EQ(GetWindowList(), nullptr);  // no window was made on the way
  KillPicture(picture);
  DisposeGWorld(played);
  DisposeGWorld(drawn);
}

TEST_F(PortDrawer, TheEditorsClipboardPicturesAreTheViewsOnceInstalled) {
  EqEditorServices& services = eq_editor_services();
  const EqEditorServices saved = services;
  services.make_picture = nullptr;  // unavailable until a library installs it
  eq_use_view_pictures();
  ASSERT_NE(services.make_picture, nullptr);
  PicHandle picture = services.make_picture(*doc, nullptr);
  services = saved;
  ASSERT_NE(picture, nullptr);
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  const HRect& b = doc->m_root->m_bounds;
  EXPECT_EQ(frame.right - frame.left, b.right - b.left);
  EXPECT_EQ(doc->m_draw, nullptr);  // a working drawer, gone with the picture
  KillPicture(picture);
}

}  // namespace
