// Stretchy symbols drawn with strokes beside a box (lines and angles) and the
// stretchy integral sign, with the committed fonts.
#include "model/EqBuilders.h"
#include "tests/layout/StretchyTestSupport.h"

namespace {

using namespace laytest;

class VerticalSizing : public StretchyTest {
 protected:
  // An integral template made by its builder, with a stretchy sign of count
  // signs and a body whose bounds and ink are `height` pixels high.
  Holder Integral(CEq* (*make)(int, EQINTEGRAL, int), SInt32 count, SInt32 height) {
    CEq* t = make(1, EQINTEGRAL_PLAIN, count);
    owned_.push_back(t);
    CEq* sign = t->m_child;
    while (sign->m_next != nullptr) sign = sign->m_next;
    t->m_child->m_bounds = HRect{0, 0, 20, height};
    t->m_child->m_frame = t->m_child->m_bounds;
    return {t, t->m_child, sign, nullptr};
  }
  std::string SizedSign(CEq* sign) {
    static const StretchyRows kIntegral{711, 4, Pieces::kTwo, {291, 290, 289}};
    return Sized(sign, &kIntegral);
  }
};

// The sign covers the body's ink symmetrically about its centre, at least
// one size (12 pt of the template) high, less a pixel; it is one size variant
// while the largest is taller (measured at the template's size), else pieces
// when they fit, else the nearest variant. Limits make no difference.
TEST_F(VerticalSizing, IntegralSignAroundItsBodyWithAndWithoutLimits) {
  const struct {
    SInt16 rate;
    SInt32 body;
    SInt32 signs;
    const char* sized;
  } cases[] = {
      {100, 0, 1, "v0 9x23/15"},    {100, 30, 1, "v1 9x29/18"},
      {100, 40, 1, "v3 11x39/23"},  // taller than any variant, too short for pieces
      {100, 60, 1, "p2 12x59/33"},  {100, 200, 2, "p16 26x199/103"},
      {300, 0, 1, "v1 29x71/45"},   {300, 180, 1, "p3 35x179/99"},
      {300, 300, 2, "p7 78x299/159"},
  };
  for (const auto& c : cases) {
    Rate(c.rate);
    for (auto make : {eq_make_int_box, eq_make_int_sub_super_box, eq_make_int_under_over_box}) {
      const Holder i = Integral(make, c.signs, c.body);
      Layout().eq_size_variable_integral(i.first, i.box);
      EXPECT_EQ(SizedSign(i.first), c.sized) << c.rate << "% body " << c.body << " kind " << i.temp->m_subtype;
      EXPECT_EQ(i.first->m_frame, i.first->m_bounds);
    }
  }
}

TEST_F(VerticalSizing, IntegralOfInkBelowItsCentre) {
  // Ink from 10 to 40 of a body whose middle is taken at 15: 25 below it,
  // mirrored above.
  const Holder i = Integral(eq_make_int_box, 1, 40);
  i.box->m_frame = HRect{0, 10, 20, 40};
  Layout().eq_size_variable_integral(i.first, i.box);
  EXPECT_EQ(i.first->m_bounds.bottom, 49);
}

TEST_F(VerticalSizing, SignCountsAreKeptToWhatTheProgramMakes) {
  const auto width = [&](SInt32 signs) {
    const Holder i = Integral(eq_make_int_box, 1, 20);
    i.first->m_value = signs;
    Layout().eq_size_variable_integral(i.first, i.box);
    return i.first->m_bounds.right;
  };
  const SInt32 one = width(1);
  const SInt32 advance = width(2) - one;
  EXPECT_EQ(one, 9);
  EXPECT_EQ(advance, 12);
  EXPECT_EQ(width(0), one);
  EXPECT_EQ(width(-7), one);
  EXPECT_EQ(width(100000), one + (kMaxSignCount - 1) * advance);
}

TEST_F(VerticalSizing, AMultiLineBodyIsCentredOnTheAxisLikeTheSign) {
  const Holder i = Integral(eq_make_int_box, 1, 60);
  i.box->m_type = EQTYPE_MULTIBOX;
  i.box->m_baseline = 50;
  Layout().eq_size_variable_integral(i.first, i.box);
  EXPECT_EQ(i.first->m_baseline, 33);
  EXPECT_EQ(i.box->m_baseline, 33);
}

TEST_F(VerticalSizing, TheSignIsTheDocumentsIntegralDesign) {
  // The three designs' smallest variants, a damaged index taking the first.
  for (const auto& [index, code] : {std::pair{2, 106}, std::pair{3, 111}, std::pair{9, 101}}) {
    doc_->m_int_index = SInt16(index);
    const Holder i = Integral(eq_make_int_box, 1, 0);
    Layout().eq_size_variable_integral(i.first, i.box);
    EXPECT_EQ(i.first->m_char_info.m_code - i.first->GetStretchIdx(), code) << index;
  }
}

TEST_F(VerticalSizing, LinesKeepTheirOwnClearance) {
  Rate(300);
  const auto height = [&](SInt32 box_height) {
    const Holder f = Fences(EQVARIABLE_LINE, box_height);
    Layout().eq_size_vertical_line(f.first, f.box, Sp::kFenceLineThickness);
    EXPECT_EQ(f.first->m_frame, f.first->m_bounds);
    return f.first->m_bounds.bottom;
  };
  EXPECT_EQ(height(1), 6);  // never under 2 pt
  SetSpacing(Sp::kFenceOverhang, 10);
  EXPECT_EQ(height(30), 30);
  SetSpacing(Sp::kLineFenceOverhang, 10);
  EXPECT_EQ(height(30), 38);
}

TEST_F(VerticalSizing, OnlyFenceTemplatesAlignTheirLines) {
  Rate(300);
  const struct {
    EQTEMP kind;
    SInt32 height;
  } cases[] = {{EQTEMP_MID, 36}, {EQTEMP_LEFT, 36}, {EQTEMP_SUBSCRIPT, 60}};
  for (const auto& c : cases) {
    const Holder t = Around(c.kind, 60, {EQVARIABLE_VERTICAL_DOUBLE_LINE});
    t.temp->SetTemplateAlign(5);
    Layout().eq_size_vertical_double_line(t.first, t.box, Sp::kFenceLineThickness);
    EXPECT_EQ(t.first->m_bounds, (HRect{0, 0, 7, c.height})) << c.kind;
  }
}

TEST_F(VerticalSizing, AnglesAreAQuarterSizeWideOrASeventhOfTallInk) {
  Rate(300);
  const struct {
    SInt32 align;
    SInt32 box;
    SInt16 face;
    SInt32 pen, width;
  } cases[] = {{5, 140, 0, 2, 9}, {5, 140, 1, 3, 9}, {0, 60, 0, 2, 9}, {0, 140, 0, 2, 20}, {0, 140, 1, 3, 20}};
  for (const auto& c : cases) {
    const Holder f = Fences(EQVARIABLE_LANGLE, c.box, c.align);
    f.first->m_char_info.m_face = c.face;
    Layout().eq_size_vertical_angle(f.first, f.box, Sp::kFenceLineThickness);
    EXPECT_EQ(f.first->m_value, c.pen) << c.align << " " << c.box;
    EXPECT_EQ(f.first->m_bounds.right, c.width) << c.align << " " << c.box;
  }
}

}  // namespace
