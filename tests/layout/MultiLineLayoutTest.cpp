// Multi-line boxes: lines aligned left, centred, right, at a character and
// at alignment marks; lines stacked by the box's size class and their line
// spacing; the box's baseline inside a row and standing alone. At 100% with
// the program's own fonts.
#include <cmath>
#include <string>

#include "layout/EqTemplateSlots.h"
#include "model/EqTree.h"
#include "tests/layout/TemplateLayoutTestSupport.h"

namespace multilinelayout {

using namespace laytest;
using template_slots::baseline_in_parent;

CEq* Lines(EQALIGN_H h, std::initializer_list<const char*> lines, EQSIZE size = EQSIZE_FULL) {
  CEq* box = eq_create_node(h, EQALIGN_V_BASELINE);
  box->m_size = size;
  for (const char* text : lines) {
    CEq* line = TextLine(text);
    line->m_size = size;
    SetSizes(line->m_child, size);
    Append(box, line);
  }
  return box;
}

// Each line of a laid-out box: its left and right, then where each of its
// nodes starts in the box: "0-30: 0 7 20 | 4-26: 4 11".
std::string LinesText(const CEq* box) {
  std::string s;
  for (const CEq* line = box->m_child; line != nullptr; line = line->m_next) {
    if (!s.empty()) s += " | ";
    s += std::to_string(line->m_bounds.left) + "-" + std::to_string(line->m_bounds.right) + ":";
    for (const CEq* c = line->m_child; c != nullptr; c = c->m_next) s += " " + std::to_string(InGrandparent(c).left);
  }
  return s;
}

class MultiLineLayout : public TemplateLayoutTest {
 protected:
  // Stands the box alone as the document's content and lays it out.
  CEq* Alone(CEq* box) {
    doc_->SetContent(box, 1);
    return box;
  }
  SInt32 View(float points) { return SInt32(std::lround(doc_->eq_get_view_size(points))); }
};

// ---- Alignment ----

struct AlignCase {
  EQALIGN_H h;
  std::initializer_list<const char*> lines;
  const char* placed;  // LinesText
};

// clang-format off
const AlignCase kAligns[] = {
    {EQALIGN_H_LEFT, {"a=b", "xyz=c", "mn"}, "0-29: 0 11 22 | 0-38: 0 5 12 22 33 | 0-18: 0 11"},
    {EQALIGN_H_CENTER, {"a=b", "xyz=c", "mn"}, "4-33: 4 15 26 | 0-38: 0 5 12 22 33 | 10-28: 10 21"},
    {EQALIGN_H_RIGHT, {"a=b", "xyz=c", "mn"}, "9-38: 9 20 31 | 0-38: 0 5 12 22 33 | 20-38: 20 31"},
    {EQALIGN_H_EQUAL, {"a=b", "xyz=c", "mn"}, "0-39: 11 22 33 | 0-38: 0 5 12 22 33 | 0-18: 0 11"},
    {EQALIGN_H_EQUAL_MOVE, {"a=b", "xyz=c", "mn"}, "0-39: 11 22 33 | 0-38: 0 5 12 22 33 | 0-40: 22 33"},
    {EQALIGN_H_EQUAL, {"a<b", "xyz=c"}, "0-38: 10 22 32 | 0-38: 0 5 12 22 33"},              // any relation
    {EQALIGN_H_PERIOD, {"1.5", "12.25", "7"}, "0-25: 8 15 18 | 0-32: 1 7 15 17 25 | 0-8: 1"},
    {EQALIGN_H_COMMA, {"a,b", "abc,d", "e"}, "0-29: 12 20 23 | 0-31: 0 7 14 20 23 | 0-6: 0"},
    {EQALIGN_H(9), {"a=b", "xyz=c", "mn"}, "0-29: 0 11 22 | 0-38: 0 5 12 22 33 | 0-18: 0 11"},            // not a value: left
    // Marks: columns as wide as their widest stretch.
    {EQALIGN_H_LEFT, {"a|bb|c", "aaa|b|cc", "x"}, "0-40: 0 21 21 28 35 35 | 0-45: 0 7 14 21 21 35 35 40 | 0-7: 0"},
    {EQALIGN_H_LEFT, {"a!=b", "aaa!=c"}, "0-42: 18 25 25 36 | 0-41: 4 11 18 25 25 36"},             // right-aligned before the mark
    {EQALIGN_H_EQUAL, {"a=b|c", "xyz=cde|f"}, "0-54: 11 22 33 49 49 | 0-56: 0 5 12 22 33 38 45 49 49"},
    // From the line ends: marks line up, the text after them stays.
    {EQALIGN_H_RIGHT, {"a|b", "xyz"}, "5-19: 5 12 12 | 0-19: 0 5 12"},
    {EQALIGN_H_RIGHT, {"x|y|zzzzzz", "xxxxxx|yyyyyy|z"}, "30-109: 30 37 65 72 72 78 84 90 96 102 | 0-109: 0 6 12 18 24 30 37 35 41 47 53 59 65 72 102"},
};
// clang-format on

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << "alignment " << int(c.h);
  for (const char* line : c.lines) *os << " | " << line;
}

class MultiLineAlign : public MultiLineLayout, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(MultiLineAlign, LinesAndTheirNodes) {
  const AlignCase& c = GetParam();
  CEq* box = Lay(Lines(c.h, c.lines));
  EXPECT_EQ(LinesText(box), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Values, MultiLineAlign, ::testing::ValuesIn(kAligns));

// Right alignment with two marks a line: both ranks line up, also when the
// first rank moved a line past the left edge.
TEST_F(MultiLineLayout, RightAlignedMarksOfEveryRankLineUp) {
  CEq* box = Lay(Lines(EQALIGN_H_RIGHT, {"x|y|zzzzzz", "xxxxxx|yyyyyy|z"}));
  CEq* first = Child(box, 0);
  CEq* second = Child(box, 1);
  EXPECT_EQ(InGrandparent(Child(first, 1)).left, InGrandparent(Child(second, 6)).left);
  EXPECT_EQ(InGrandparent(Child(first, 3)).left, InGrandparent(Child(second, 13)).left);
  EXPECT_GE(std::min(first->m_bounds.left, second->m_bounds.left), 0);
}

// A sign that starts its line is an anchor like any other; one after a
// strut or a zero space is not.
TEST_F(MultiLineLayout, AnchorsAtTheStartOfALine) {
  SetSpacing(Sp::kUseGlyphBearings, HUnit::kPoint, 0);  // rows start at 0
  CEq* box = Lay(Lines(EQALIGN_H_EQUAL, {"a=b", "=c"}));
  EXPECT_EQ(InGrandparent(Child(Child(box, 0), 1)).left, InGrandparent(Child(Child(box, 1), 0)).left);
  EXPECT_GT(InGrandparent(Child(Child(box, 1), 0)).left, 0);

  for (CEq* before : {Leaf(EQTYPE_MATHSTRUCT), Space(0)}) {
    CEq* line = TextLine("=c");
    eq_set_insert_prev(line->m_child, before);
    CEq* guarded = Lines(EQALIGN_H_EQUAL, {"a=b"});
    Append(guarded, line);
    Lay(guarded);
    EXPECT_LT(InGrandparent(Child(line, 1)).left, InGrandparent(Child(Child(guarded, 0), 1)).left)
        << int(before->m_type);
  }
}

// Anchors far out at a large view rate keep their places.
TEST_F(MultiLineLayout, AnchorsPastSixteenBits) {
  SetRate(3200);
  std::string long_line(200, 'a');
  long_line += "=b";
  CEq* box = Lay(Lines(EQALIGN_H_EQUAL, {long_line.c_str(), "c=d"}));
  const SInt32 sign = InGrandparent(Child(Child(box, 0), 200)).left;
  EXPECT_GT(sign, 32767);
  EXPECT_EQ(InGrandparent(Child(Child(box, 1), 1)).left, sign);
}

// ---- Stacking ----

// The baseline step and the least gap by size class: 150% and 2 pt at full
// size, 130% and 1 pt in scripts.
TEST_F(MultiLineLayout, LinesStepByTheSizeClass) {
  struct Case {
    EQSIZE size;
    float step_percent;
  };
  for (const Case& c : {Case{EQSIZE_FULL, 150}, Case{EQSIZE_SUBSCRIPT, 130}, Case{EQSIZE_SUBSUBSCRIPT, 130}}) {
    CEq* box = Lay(Lines(EQALIGN_H_LEFT, {"x", "x"}, c.size));
    const float size = doc_->eq_get_value(doc_->eq_get_size_unit(c.size), doc_->eq_get_size_full());
    const SInt32 step = baseline_in_parent(Child(box, 1)) - baseline_in_parent(Child(box, 0));
    EXPECT_EQ(step, View(size * c.step_percent / 100)) << int(c.size);
  }
}

// Tall lines keep the least gap between their ink boxes.
TEST_F(MultiLineLayout, TallLinesKeepTheGap) {
  CEq* box = Lay(Lines(EQALIGN_H_LEFT, {"x", "x"}));
  Fill(Child(box, 0), Content::kTall);
  Fill(Child(box, 1), Content::kTall);
  doc_->eq_calc_all(Root());
  EXPECT_EQ(Child(box, 1)->m_bounds.top - Child(box, 0)->m_bounds.bottom, View(2));
}

// Line spacing before a line (1) and after it (2): a negative one before the
// first line is ignored, elsewhere it pulls a line up, never closer than the
// gap; the spacing before the first and after the last line widens the frame.
TEST_F(MultiLineLayout, LineSpacing) {
  struct Case {
    const char* name;
    float first_before, first_after, second_before;
    SInt32 first_top, second_top, frame_top, frame_bottom;
  };
  const Case kCases[] = {
      {"none", 0, 0, 0, 0, 18, 4, 36},
      {"after the first", 0, 6, 0, 0, 24, 4, 42},
      {"before the second", 0, 0, 6, 0, 24, 4, 42},
      {"negative before the first", -6, 0, 0, 0, 18, 4, 36},
      {"negative before the second", 0, 0, -3, 0, 16, 4, 34},
      {"far negative before the second", 0, 0, -30, 0, 16, 4, 34},
      {"before the first", 4, 0, 0, 4, 22, 4, 40},
  };
  for (const Case& c : kCases) {
    CEq* box = Lines(EQALIGN_H_LEFT, {"x", "y"});
    Child(box, 0)->SetLineSpacing(1, HUnit(HUnit::kPoint, c.first_before));
    Child(box, 0)->SetLineSpacing(2, HUnit(HUnit::kPoint, c.first_after));
    Child(box, 1)->SetLineSpacing(1, HUnit(HUnit::kPoint, c.second_before));
    Child(box, 1)->SetLineSpacing(2, HUnit(HUnit::kPoint, 5));
    Lay(box);
    EXPECT_EQ((std::vector<SInt32>{Child(box, 0)->m_bounds.top, Child(box, 1)->m_bounds.top, box->m_frame.top,
                                   box->m_frame.bottom}),
              (std::vector<SInt32>{c.first_top, c.second_top, c.frame_top, c.frame_bottom}))
        << c.name;
  }
}

// ---- Baseline ----

// Inside a row: the middle line's baseline, or for an even count the box's
// font line centred on its height.
TEST_F(MultiLineLayout, InARowTheBoxSitsOnItsMiddle) {
  CEq* three = Lay(Lines(EQALIGN_H_LEFT, {"a", "b", "c"}));
  EXPECT_EQ(three->m_baseline, baseline_in_parent(Child(three, 1)));
  CEq* two = Lay(Lines(EQALIGN_H_LEFT, {"a", "b"}));
  const SInt32 a = two->m_char_info.m_ascent, d = two->m_char_info.m_descent;
  EXPECT_EQ(two->m_baseline, (two->m_bounds.top + two->m_bounds.bottom) / 2 + a - (a + d) / 2);
}

// Standing alone, by the document's choice; the choices that read the frame
// read the one of this layout, also on the box's first layout.
TEST_F(MultiLineLayout, AloneTheBoxSitsWhereTheDocumentChooses) {
  for (int choice = 1; choice <= 7; ++choice) {
    SetSpacing(Sp::kRootMultiboxBaselineMode, HUnit::kPoint, float(choice));
    CEq* box = Alone(Lines(EQALIGN_H_LEFT, {"a", "b", "g"}));
    const HRect& f = box->m_frame;
    const SInt32 kBaselines[] = {0,
                                 baseline_in_parent(Child(box, 0)),
                                 baseline_in_parent(Child(box, 1)),
                                 baseline_in_parent(Child(box, 2)),
                                 f.bottom,
                                 f.top,
                                 SInt32(std::lround(0.85 * (f.bottom - f.top))),
                                 baseline_in_parent(Child(box, 1))};
    EXPECT_NE(f.bottom, 0);
    EXPECT_EQ(box->m_baseline, kBaselines[choice]) << choice;
  }
}

}  // namespace
