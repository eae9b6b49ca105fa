// Enclosures: every frame shape around a letter, the plain frame around
// every sample box, and the rules of the shapes' widths, at 100% with the
// program's own fonts.
#include <cmath>
#include <ostream>

#include "foundation/polygon.h"
#include "tests/support/LayoutTestSupport.h"

namespace framelayout {

using namespace laytest;

class FrameLayout : public LayoutTest {
 protected:
  CEq* Lay(CEq* t) {
    doc_->SetContent(Box({t}), 1);
    return t;
  }
  void SetSpacing(Sp slot, char unit, float value) { doc_->m_spacing[size_t(slot)] = HUnit(unit, value); }
};

SInt32 WidthOf(const CEq* n) { return n->m_bounds.right - n->m_bounds.left; }
SInt32 HeightOf(const CEq* n) { return n->m_bounds.bottom - n->m_bounds.top; }

struct Case {
  SInt32 style;
  Sample content;
  const char* placed;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "style " << c.style << " " << SampleName(c.content); }

// clang-format off
const Case kCases[] = {
    {0, Sample::kSmall, "11x15/11 | 2,1,9,15/10 | 0,0,11,14/11=1"},
    {0, Sample::kTall, "28x20/16 | 2,2,26,20/14 | 0,0,28,20/16=1"},
    {0, Sample::kWide, "41x16/11 | 2,1,39,15/10 | 0,0,41,16/11=1"},
    {0, Sample::kEmpty, "8x15/12 | 2,2,6,14/10 | 0,0,8,15/12=1"},
    {7, Sample::kSmall, "14x15/11 | 3,1,10,15/10 | 0,0,14,14/11=1"},
    {7, Sample::kTall, "24x20/16 | 0,2,24,20/14 | 2,0,22,20/16=1"},
    {7, Sample::kWide, "37x16/11 | 0,1,37,15/10 | 10,0,26,16/11=1"},
    {7, Sample::kEmpty, "15x15/12 | 5,2,9,14/10 | 0,0,15,15/12=1"},
    {8, Sample::kSmall, "14x15/11 | 3,1,10,15/10 | 0,0,14,14/11=1"},
    {9, Sample::kSmall, "14x15/11 | 3,1,10,15/10 | 0,0,14,14/11=1"},
    {16, Sample::kSmall, "16x15/11 | 4,1,11,15/10 | 0,0,16,14/11=1"},
    {17, Sample::kSmall, "12x15/11 | 2,1,9,15/10 | 0,0,12,14/11=1"},
    {18, Sample::kSmall, "14x15/11 | 3,1,10,15/10 | 0,0,14,14/11=1"},
    {20, Sample::kSmall, "16x15/11 | 4,1,11,15/10 | 0,0,16,14/11=1"},
    {21, Sample::kSmall, "12x15/11 | 2,1,9,15/10 | 0,0,12,14/11=1"},
    {22, Sample::kSmall, "14x15/11 | 3,1,10,15/10 | 0,0,14,14/11=1"},
    {29, Sample::kSmall, "15x15/11 | 4,1,11,15/10 | 0,0,15,14/11=1"},
    {29, Sample::kWide, "37x16/11 | 0,1,37,15/10 | 10,0,27,16/11=1"},
    {30, Sample::kSmall, "13x15/11 | 3,1,10,15/10 | 0,0,13,14/11=1"},
    {30, Sample::kWide, "37x16/11 | 0,1,37,15/10 | 11,0,26,16/11=1"},
    {31, Sample::kSmall, "14x15/11 | 3,1,10,15/10 | 0,0,14,14/11=1"},
    {35, Sample::kSmall, "14x15/11 | 3,1,10,15/10 | 0,0,14,14/11=1"},
    {35, Sample::kWide, "41x16/11 | 2,1,39,15/10 | 0,0,41,16/11=1"},
    {36, Sample::kSmall, "15x15/11 | 4,1,11,15/10 | 0,0,15,14/11=1"},
    {37, Sample::kSmall, "11x15/11 | 2,1,9,15/10 | 0,0,11,14/11=1"},
    {38, Sample::kSmall, "11x15/11 | 2,1,9,15/10 | 0,0,11,14/11=1"},
};
// clang-format on

class FrameTable : public FrameLayout, public ::testing::WithParamInterface<Case> {};

TEST_P(FrameTable, FrameAndBoxPlaced) {
  const Case& c = GetParam();
  EXPECT_EQ(PlacedLine(Lay(Framed(SampleBox(c.content), c.style))), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameTable, ::testing::ValuesIn(kCases));

TEST_F(FrameLayout, PlainFrameAtFactorySettings) {
  // Around a letter 7 px wide whose ink reaches 6 px above its baseline: the
  // line (3.75%, 0.45 px) draws a pixel wide, the margin is 10% (1.2 px), so
  // the frame is round(7 + 2 x 2.2) wide; its top lies round(max(85%,
  // 7 + 10%) + 1) above the baseline.
  CEq* t = Lay(Framed(Box({Var('x')}), BOX_STYLE_ALL));
  const CEq* box = Child(t, 0);
  const CEq* frame = Child(t, 1);
  EXPECT_EQ(WidthOf(box), 7);
  EXPECT_EQ(box->m_baseline - box->m_frame.top, 6);
  EXPECT_EQ(WidthOf(frame), 11);
  EXPECT_EQ(frame->m_baseline, 11);
  EXPECT_EQ(box->m_bounds.left, 2);
  EXPECT_EQ(frame->m_frame, (HRect{0, 0, 11, 14}));
}

TEST_F(FrameLayout, ShapesTakeTheirWidthFromTheirHeight) {
  for (SInt32 style = -1; style <= 40; ++style) {
    CEq* t = Lay(Framed(Box({Var('x')}), style));
    const CEq* box = Child(t, 0);
    const CEq* frame = Child(t, 1);
    const SInt32 h = HeightOf(frame), w = WidthOf(frame);
    EXPECT_EQ(h, 14) << style;
    switch (style) {
      case 7: EXPECT_EQ(w, h); break;
      case 16:
      case 20: EXPECT_EQ(w, std::lround(2.0 * h / 1.73205)) << style; break;
      case 17:
      case 21: EXPECT_EQ(w, std::lround(h * 0.866025)) << style; break;
      case 29:
      case 36: EXPECT_EQ(w, GetPolygonWidth(7, -1.5707963267949, 5) + 1) << style; break;
      case 30: EXPECT_EQ(w, GetPolygonWidth(7, 1.5707963267949, 6) + 1); break;
      case 35: EXPECT_EQ(w, h); break;  // wider than the padded 11
      case 8:
      case 9:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
      case 18:
      case 19:
      case 22:
      case 23:
      case 24:
      case 25:
      case 26:
      case 27:
      case 28:
      case 31:
      case 32:
      case 33:
      case 34: EXPECT_EQ(w, 14) << style; break;  // the wider margin: round(7 + 2 x 3.4)
      default: EXPECT_EQ(w, 11) << style; break;  // plain, and any number no shape has
    }
    // The frame and the box share the baseline and the box sits inside.
    EXPECT_EQ(frame->m_bounds.top + frame->m_baseline, box->m_bounds.top + box->m_baseline) << style;
    EXPECT_EQ(t->m_baseline, frame->m_baseline) << style;
    EXPECT_GE(box->m_bounds.left, frame->m_bounds.left) << style;
    EXPECT_LE(box->m_bounds.right, frame->m_bounds.right) << style;
  }
}

TEST_F(FrameLayout, LineThickness) {
  struct Line {
    float percent;  // of 12 pt
    bool bold;
    SInt32 value, width;  // the line, and the frame around a 7 px letter
  };
  // 20% is 2.4 px (2), bold 2.88 (3); 5% is 0.6 px, drawn a pixel wide; none
  // stays none, and the frame is then the letter and its margins.
  for (const Line& l : {Line{20, false, 2, 14}, Line{20, true, 3, 15}, Line{5, false, 1, 11}, Line{0, false, 0, 9},
                        Line{0, true, 0, 9}}) {
    SetSpacing(Sp::kFrameLineThickness, HUnit::kPercent, l.percent);
    CEq* t = Framed(Box({Var('x')}), BOX_STYLE_ALL);
    Child(t, 1)->m_char_info.m_face = l.bold ? 1 : 0;
    Lay(t);
    EXPECT_EQ(Child(t, 1)->m_value, l.value) << l.percent << " " << l.bold;
    EXPECT_EQ(WidthOf(Child(t, 1)), l.width) << l.percent << " " << l.bold;
  }
}

TEST_F(FrameLayout, Alignment) {
  const auto baseline = [&](SInt32 align) {
    CEq* t = Framed(Box({Var('x')}), BOX_STYLE_ALL);
    t->SetTemplateAlign(align);
    Lay(t);
    const CEq* box = Child(t, 0);
    const SInt32 a = box->m_char_info.m_ascent, d = box->m_char_info.m_descent;
    if (align == EQALIGN_TEMPLATE_CENTER) return t->m_baseline - (t->m_bounds.bottom / 2 + a - (a + d) / 2);
    return t->m_baseline - (box->m_bounds.top + box->m_baseline);
  };
  for (SInt32 align : {0, 1, 2, 9}) EXPECT_EQ(baseline(align), 0) << align;
}

TEST_F(FrameLayout, MissingFrameChangesNothing) {
  CEq* box = Box({Var('x')});
  CEq* t = Lay(Template(EQTEMP_TEMP_BOX, {box}));
  EXPECT_EQ(box->m_bounds.left, 0);
  EXPECT_EQ(box->m_bounds.top, 0);
  EXPECT_EQ(WidthOf(t), 0);
  EXPECT_NO_THROW(Layout().eq_fix_templ_box(nullptr));
}

}  // namespace
