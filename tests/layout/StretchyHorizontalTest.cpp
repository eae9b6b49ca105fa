// Horizontal stretchy symbols with the committed fonts: braces, brackets and
// parentheses over and under a box, the wide tilde and hat, arrows from the
// document's arrow records, and the fence height the fence dialog shows.
#include <algorithm>
#include <tuple>

#include "tests/layout/StretchyTestSupport.h"

namespace {

using namespace laytest;

class HorizontalSizing : public StretchyTest {};

struct Wide {
  SInt32 kind;
  void (CEqnLayout::*sizer)(CEq*, CEq*);
  StretchyRows rows;
};

const Wide kWide[] = {
    {EQVARIABLE_OVERBRACE, &CEqnLayout::eq_size_variable_overbrace, {471, 2, Pieces::kThree, {475, 474, 472, 473}}},
    {EQVARIABLE_UNDERBRACE, &CEqnLayout::eq_size_variable_underbrace, {646, 2, Pieces::kThree, {650, 649, 647, 648}}},
    {EQVARIABLE_OVERBRACKET, &CEqnLayout::eq_size_variable_overbracket, {476, 2, Pieces::kTwo, {479, 478, 477}}},
    {EQVARIABLE_UNDERBRACKET, &CEqnLayout::eq_size_variable_underbracket, {651, 2, Pieces::kTwo, {654, 653, 652}}},
    {EQVARIABLE_OVERPAREN, &CEqnLayout::eq_size_variable_overparen, {480, 4, Pieces::kTwo, {483, 482, 481}}},
    {EQVARIABLE_UNDERPAREN, &CEqnLayout::eq_size_variable_underparen, {655, 4, Pieces::kTwo, {658, 657, 656}}},
    {EQVARIABLE_OVERTILDE, &CEqnLayout::eq_size_variable_overtilde, {705, 4, Pieces::kNone, {}}},
    {EQVARIABLE_OVERHAT, &CEqnLayout::eq_size_variable_overhat, {707, 4, Pieces::kNone, {}}},
};

// Each symbol over a box from very narrow to very wide: one variant below 1.5
// sizes, the nearest variant up to 2.5 sizes (30 pixels at 100%), pieces
// beyond ("p5": five extenders), the tilde and hat always a variant. Over
// kinds stand on their baseline, under kinds hang from it.
TEST_F(HorizontalSizing, OverAndUnderSymbolsFromVeryShortToVeryLongContent) {
  const std::vector<SInt32> widths = {2, 10, 17, 18, 20, 29, 30, 40, 100, 400};
  const struct {
    SInt32 kind;
    SInt16 rate;
    const char* sized;
  } cases[] = {
      {15, 100, "v0 2x4/4 | v0 10x4/4 | v1 17x4/4 | v1 18x4/4 | v1 20x4/4 | v1 29x4/4 | p5 30x4/4 | p9 40x4/4 | "
                "p39 100x4/4 | p189 400x4/4"},
      {16, 100, "v0 2x3/0 | v0 10x3/0 | v1 17x5/0 | v1 18x5/0 | v1 20x5/0 | v1 29x5/0 | p5 30x3/0 | p9 40x3/0 | "
                "p39 100x3/0 | p189 400x3/0"},
      {17, 100, "v0 2x4/4 | v0 10x4/4 | v1 17x4/4 | v1 18x4/4 | v1 20x4/4 | v2 29x4/4 | p10 30x4/4 | p15 40x4/4 | "
                "p45 100x4/4 | p195 400x4/4"},
      {18, 100, "v0 2x4/0 | v0 10x4/0 | v1 17x4/0 | v1 18x4/0 | v1 20x4/0 | v2 29x5/0 | p10 30x5/0 | p15 40x5/0 | "
                "p45 100x5/0 | p195 400x5/0"},
      {19, 100, "v0 2x2/2 | v0 10x2/2 | v1 17x4/4 | v1 18x4/4 | v2 20x4/4 | v3 29x4/4 | p7 30x2/2 | p12 40x2/2 | "
                "p42 100x2/2 | p192 400x2/2"},
      {20, 100, "v0 2x3/0 | v0 10x3/0 | v1 17x4/0 | v1 18x4/0 | v2 20x4/0 | v3 29x5/0 | p7 30x3/0 | p12 40x3/0 | "
                "p42 100x3/0 | p192 400x3/0"},
      {41, 100, "v0 2x3/3 | v1 10x3/3 | v3 17x3/3 | v3 18x3/3 | v4 20x3/3 | v4 29x3/3 | v4 30x3/3 | v4 40x3/3 | "
                "v4 100x3/3 | v4 400x3/3"},
      {42, 100, "v0 2x3/3 | v1 10x3/3 | v3 17x3/3 | v4 18x3/3 | v4 20x3/3 | v4 29x3/3 | v4 30x3/3 | v4 40x3/3 | "
                "v4 100x3/3 | v4 400x3/3"},
      {15, 300, "v0 6x10/10 | v0 30x10/10 | v1 51x12/12 | v1 54x12/12 | v1 60x12/12 | v1 87x12/12 | p5 90x10/10 | "
                "p10 120x10/10 | p40 300x10/10 | p190 1200x10/10"},
      {16, 300, "v0 6x9/0 | v0 30x9/0 | v1 51x12/0 | v1 54x12/0 | v1 60x12/0 | v1 87x12/0 | p5 90x9/0 | p10 120x9/0 | "
                "p40 300x9/0 | p190 1200x9/0"},
      {17, 300, "v0 6x9/9 | v0 30x9/9 | v1 51x10/10 | v1 54x10/10 | v1 60x10/10 | v2 87x11/11 | p10 90x9/9 | "
                "p15 120x9/9 | p45 300x9/9 | p195 1200x9/9"},
      {18, 300, "v0 6x10/0 | v0 30x10/0 | v1 51x10/0 | v1 54x10/0 | v1 60x10/0 | v2 87x11/0 | p10 90x11/0 | "
                "p15 120x11/0 | p45 300x11/0 | p195 1200x11/0"},
      {19, 300, "v0 6x6/6 | v0 30x6/6 | v1 51x10/10 | v1 54x10/10 | v2 60x10/10 | v3 87x10/10 | p7 90x6/6 | "
                "p12 120x6/6 | p42 300x6/6 | p192 1200x6/6"},
      {20, 300, "v0 6x6/0 | v0 30x6/0 | v1 51x10/0 | v1 54x10/0 | v2 60x10/0 | v3 87x11/0 | p7 90x8/0 | p12 120x8/0 | "
                "p42 300x8/0 | p192 1200x8/0"},
      {41, 300, "v0 6x8/8 | v1 30x8/8 | v3 51x8/8 | v3 54x8/8 | v4 60x8/8 | v4 87x8/8 | v4 90x8/8 | v4 120x8/8 | "
                "v4 300x8/8 | v4 1200x8/8"},
      {42, 300, "v0 6x8/8 | v1 30x8/8 | v3 51x8/8 | v4 54x8/8 | v4 60x8/8 | v4 87x8/8 | v4 90x8/8 | v4 120x8/8 | "
                "v4 300x8/8 | v4 1200x8/8"},
  };
  for (const auto& c : cases) {
    Rate(c.rate);
    const Wide& w = *std::find_if(std::begin(kWide), std::end(kWide), [&](const Wide& x) { return x.kind == c.kind; });
    std::string got;
    for (SInt32 width : widths) {
      const Holder h = Around(EQTEMP_UPPER_HORIZONTAL, 10, {w.kind});
      h.box->m_bounds.right = width * c.rate / 100;
      (Layout().*w.sizer)(h.first, h.box);
      EXPECT_EQ(h.first->m_frame, h.first->m_bounds);
      got += (got.empty() ? "" : " | ") + Sized(h.first, &w.rows, true);
    }
    EXPECT_EQ(got, c.sized) << "kind " << c.kind << " at " << c.rate << "%";
  }
}

TEST_F(HorizontalSizing, DrawnBracketsAreAsHighAsTheirArm) {
  SetSpacing(Sp::kDrawBracketsAsLines, 1);
  for (const auto& [rate, pen, height] : {std::tuple{100, 1, 3}, std::tuple{300, 2, 8}}) {
    Rate(SInt16(rate));
    const Holder h = Around(EQTEMP_LOWER_HORIZONTAL, 10, {EQVARIABLE_UNDERBRACKET});
    h.box->m_bounds.right = 200;
    Layout().eq_size_variable_underbracket(h.first, h.box);
    EXPECT_EQ(h.first->m_value, pen) << rate;
    EXPECT_EQ(h.first->m_bounds, (HRect{0, 0, 200, height})) << rate;
  }
}

TEST_F(HorizontalSizing, AnUnderbraceOutsideATemplateAndMissingPartsChangeNothing) {
  CEq* box = Box();
  owned_.push_back(box);
  CEq* brace = Node(EQTYPE_VARIABLE, EQVARIABLE_UNDERBRACE);
  Append(box, brace);
  Layout().eq_size_variable_underbrace(brace, box);
  EXPECT_EQ(brace->m_bounds, HRect{});
  const Holder h = Around(EQTEMP_UPPER_HORIZONTAL, 10, {EQVARIABLE_OVERBRACE});
  Layout().eq_size_variable_overbrace(h.first, nullptr);
  Layout().eq_size_variable_overhat(nullptr, h.box);
  EXPECT_EQ(h.first->m_bounds, HRect{});
  CEq* orphan = Node(EQTYPE_VARIABLE, EQVARIABLE_RIGHTARROW);
  owned_.push_back(orphan);
  Layout().eq_size_variable_rightarrow(orphan, 10);
  EXPECT_EQ(orphan->m_bounds, HRect{});
}

// Arrows from the factory records (a head 120 x 80 units, 33 units a point):
// the length asked for, never shorter than the head; a pair is two heads
// high; a harpoon from its barb to the far side of the shaft, its baseline
// on the shaft at least a pixel inside.
TEST_F(HorizontalSizing, ArrowsFromTheArrowRecords) {
  using Sizer = void (CEqnLayout::*)(CEq*, unsigned);
  const Sizer right = &CEqnLayout::eq_size_variable_rightarrow;
  const Sizer left = &CEqnLayout::eq_size_variable_leftarrow;
  const Sizer both = &CEqnLayout::eq_size_variable_leftrightarrow;
  const struct {
    SInt16 rate;
    Sizer sizer;
    SInt32 kind;
    unsigned length;
    HRect bounds;
    SInt32 baseline;
  } cases[] = {
      {100, right, EQVARIABLE_RIGHTARROW, 0, {0, 0, 3, 2}, 1},
      {100, right, EQVARIABLE_RIGHTARROW, 50, {0, 0, 50, 2}, 1},
      {100, right, EQVARIABLE_LRIGHT_SLEFT_ARROWS, 0, {0, 0, 3, 5}, 2},
      {100, right, EQVARIABLE_RIGHTHARPOON_UP, 9, {0, 0, 9, 1}, 0},
      {100, right, EQVARIABLE_RIGHTHARPOON_DOWN, 9, {0, 0, 9, 1}, 1},
      {100, left, EQVARIABLE_LEFTARROW, 0, {0, 0, 3, 2}, 1},
      {100, left, EQVARIABLE_SRIGHT_LLEFT_HARPOONS, 20, {0, 0, 20, 5}, 2},
      {100, left, EQVARIABLE_LEFTHARPOON_UP, 9, {0, 0, 9, 1}, 0},
      {100, left, EQVARIABLE_LEFTHARPOON_DOWN, 9, {0, 0, 9, 1}, 1},
      {100, both, EQVARIABLE_LEFTRIGHTARROW, 0, {0, 0, 7, 2}, 1},
      {100, both, EQVARIABLE_LRIGHT_LLEFT_ARROWS, 0, {0, 0, 7, 5}, 2},
      {300, right, EQVARIABLE_RIGHTARROW, 0, {0, 0, 10, 7}, 3},
      {300, right, EQVARIABLE_LRIGHT_SLEFT_HARPOONS, 0, {0, 0, 10, 15}, 7},
      {300, right, EQVARIABLE_RIGHTHARPOON_UP, 40, {0, 0, 40, 4}, 3},
      {300, right, EQVARIABLE_RIGHTHARPOON_DOWN, 40, {0, 0, 40, 4}, 1},
      {300, left, EQVARIABLE_LEFTHARPOON_UP, 40, {0, 0, 40, 4}, 3},
      {300, left, EQVARIABLE_LEFTHARPOON_DOWN, 40, {0, 0, 40, 4}, 1},
      {300, both, EQVARIABLE_LRIGHT_LLEFT_HARPOONS, 100, {0, 0, 100, 15}, 7},
  };
  for (const auto& c : cases) {
    Rate(c.rate);
    const Holder h = Around(EQTEMP_OVERARROW, 10, {c.kind});
    (Layout().*c.sizer)(h.first, c.length);
    EXPECT_EQ(h.first->m_bounds, c.bounds) << "kind " << c.kind << " at " << c.rate << "%";
    EXPECT_EQ(h.first->m_frame, c.bounds);
    EXPECT_EQ(h.first->m_baseline, c.baseline) << "kind " << c.kind << " at " << c.rate << "%";
  }
}

TEST_F(HorizontalSizing, ArrowRecordsThatCannotScaleSizeAsTheFactorysAndNoSizeDividesByZero) {
  const auto sized = [&](void (*damage)(CEqn&)) {
    damage(*doc_);
    const Holder h = Around(EQTEMP_OVERARROW, 10, {EQVARIABLE_LRIGHT_LLEFT_ARROWS});
    Layout().eq_size_variable_leftrightarrow(h.first, 0);
    return h.first->m_bounds;
  };
  const HRect factory{0, 0, 7, 5};
  EXPECT_EQ(sized([](CEqn& d) { d.m_right_arrow.value = 0; }), factory);
  EXPECT_EQ(sized([](CEqn& d) { d.m_left_arrow.value = -33; }), factory);
  EXPECT_EQ(sized([](CEqn& d) { d.m_right_arrow.count = 0; }), factory);
  EXPECT_EQ(sized([](CEqn& d) { d.m_left_arrow.count = 6; }), factory);
  // A full size of nothing: no arrow to speak of, and no division by it.
  EXPECT_EQ(sized([](CEqn& d) { d.m_size[0] = HUnit(HUnit::kPoint, 0); }), (HRect{0, 0, 1, 1}));
}

TEST_F(HorizontalSizing, FenceHeightInPointsForTheFenceDialog) {
  Rate(300);
  Holder pair = Around(EQTEMP_LEFT_RIGHT, 60, {EQVARIABLE_LPAREN, EQVARIABLE_RPAREN});
  pair.first->m_frame = HRect{0, 0, 10, 90};
  EXPECT_EQ(Layout().eq_get_fence_height(pair.temp), 30.0f);
  Holder bar = Around(EQTEMP_MID, 60, {EQVARIABLE_LINE});
  Append(bar.temp, Node(EQTYPE_VARIABLE, EQVARIABLE_LINE));
  doc_->eq_initial_array(bar.temp);
  Child(bar.temp, 2)->m_frame = HRect{0, 0, 2, 45};
  EXPECT_EQ(Layout().eq_get_fence_height(bar.temp), 15.0f);
  const Holder other = Around(EQTEMP_SUBSCRIPT, 60, {EQVARIABLE_LINE});
  EXPECT_EQ(Layout().eq_get_fence_height(other.temp), 0.0f);
  const Holder alone = Around(EQTEMP_LEFT, 60, {});
  EXPECT_EQ(Layout().eq_get_fence_height(alone.temp), 0.0f);
  EXPECT_EQ(Layout().eq_get_fence_height(pair.first), 0.0f);
  EXPECT_EQ(Layout().eq_get_fence_height(nullptr), 0.0f);
}

}  // namespace
