// A phantom keeps the room of what it holds and draws none of it, on the
// screen and in every picture export, whatever the page's colour: the
// equation "a [WWW] b" with its middle hidden is as large as with it shown,
// and has no ink where the middle stands.
#include "ExportTestSupport.h"
#include "export/raster/RasterExport.h"
#include "tests/support/TestTrees.h"

using namespace extest;

namespace {

class PhantomDrawing : public EpsTest {
 protected:
  // "a", the middle, "b" as the equation, laid out; the middle is the
  // second child of the root.
  void ShowRow(CEq* middle) {
    Doc().SetContent(eqtest::Box({eqtest::Char('a'), middle, eqtest::Char('b')}), 1);
    Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
    Doc().eq_calc_all(Doc().m_root);
  }
  static CEq* Middle() { return eqtest::Box({eqtest::Char('W'), eqtest::Char('W'), eqtest::Char('W')}); }
  static CEq* Hidden() {
    CEq* phantom = eqtest::Node(EQTYPE_HPHANTOM);
    phantom->m_phantom_box = Middle();
    phantom->m_phantom_box->m_parent = phantom;
    return phantom;
  }
  // The columns of the screen shot the middle stands on.
  std::pair<int, int> MiddleColumns(SInt32 ox) {
    const HRect& b = Doc().m_root->m_child->m_next->m_bounds;
    return {b.left - ox, b.right - ox};
  }
  static int InkBetween(const Ink& ink, std::pair<int, int> columns) {
    int n = 0;
    for (int v = 0; v < ink.height; ++v)
      for (int h = columns.first; h < columns.second; ++h) n += ink.at(h, v);
    return n;
  }
};

TEST_F(PhantomDrawing, KeepsTheRoomAndDrawsNothing) {
  SInt32 ox, oy;
  ShowRow(Middle());
  const ScreenShot shown = Screen(100, ox, oy);
  const std::pair<int, int> columns = MiddleColumns(ox);
  const Ink shown_ink = InkOf(shown.rgb, shown.width, shown.height);
  ASSERT_GT(InkBetween(shown_ink, columns), 0);

  ShowRow(Hidden());
  const ScreenShot hidden = Screen(100, ox, oy);
  EXPECT_EQ(hidden.width, shown.width);
  EXPECT_EQ(hidden.height, shown.height);
  EXPECT_EQ(MiddleColumns(ox), columns);
  const Ink hidden_ink = InkOf(hidden.rgb, hidden.width, hidden.height);
  EXPECT_EQ(InkBetween(hidden_ink, columns), 0);
  EXPECT_GT(hidden_ink.count(), 0u) << "a and b are drawn";

  extest::Picture picture = PictureOfEquation();
  Block web = WebData(Kvf());
  const PngFile png = ReadPng(BytesOf(Block(ExportPNG(&Doc(), picture.get(), web.get())).get()));
  ASSERT_TRUE(png.ok);
  const Ink png_ink = InkOf(RgbOf(png), png.width, png.height);
  EXPECT_GT(png_ink.count(), 0u);
  EXPECT_EQ(png_ink.count(), hidden_ink.count());
}

}  // namespace
