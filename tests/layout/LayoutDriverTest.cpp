// The layout driver: the state bits after each pass, marking changes, the
// incremental pass against the full pass on random edits, view-rate changes,
// the document's own layout at construction, and the finishing steps.
#include <random>
#include <vector>

#include "platform/fonts/QuickDrawText.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

class LayoutDriver : public LayoutTest {};

// Every node of a tree, children before their next sibling.
void Walk(CEq* n, std::vector<CEq*>& out) {
  for (; n != nullptr; n = n->m_next) {
    out.push_back(n);
    Walk(n->m_child, out);
  }
}
std::vector<CEq*> Nodes(CEq* root) {
  std::vector<CEq*> out;
  out.push_back(root);
  Walk(root->m_child, out);
  return out;
}

struct Snapshot {
  HRect bounds, frame;
  SInt32 baseline;
  bool operator==(const Snapshot&) const = default;
};
std::vector<Snapshot> Geometry(CEq* root) {
  std::vector<Snapshot> out;
  for (CEq* n : Nodes(root)) out.push_back({n->m_bounds, n->m_frame, n->m_baseline});
  return out;
}

void ExpectAllStates(CEq* root, UInt32 state) {
  for (CEq* n : Nodes(root)) EXPECT_EQ(n->m_flags & kEqStateMask, state) << "type " << n->m_type;
}

TEST_F(LayoutDriver, ConstructionLaysTheRootOutAtTheDocumentsRate) {
  CEqn doc;  // made at 300%
  EXPECT_EQ(doc.m_view_rate, 300);
  EXPECT_EQ(doc.m_root->m_bounds, (HRect{0, 0, 13, 36}));
  EXPECT_EQ(doc.m_root->m_baseline, 31);
  EXPECT_EQ(doc.m_root->m_flags & kEqStateMask, kEqStateCalced);
}

TEST_F(LayoutDriver, StateBitsAfterEachPass) {
  CEq* inner = Box({Var('a'), Char('+'), Var('b')});
  Row({Var('x'), Template(EQTEMP_EQUATION, {inner}), Var('y')});
  ExpectAllStates(Root(), kEqStateCalced);
  EXPECT_EQ(Root()->m_relayout_start, nullptr);

  // Marking a letter of the inner row marks it, its ancestors and records
  // where each row starts again; the drawn bit goes.
  CEq* b = Child(inner, 2);
  for (CEq* n : Nodes(Root())) n->m_flags |= EQFLAG_DRAWN;
  Layout().set_recalc_flag(b);
  EXPECT_EQ(b->m_flags & (kEqStateMask | EQFLAG_DRAWN), kEqStateCalced | kEqStateRecalc);
  EXPECT_EQ(inner->m_relayout_start, b);
  EXPECT_EQ(inner->m_flags & kEqStateRecalc, kEqStateRecalc);
  EXPECT_EQ(Child(Root(), 1)->m_flags & kEqStateRecalc, kEqStateRecalc);
  EXPECT_EQ(Root()->m_relayout_start, Child(Root(), 1));
  EXPECT_EQ(Root()->m_flags & kEqStateRecalc, kEqStateRecalc);
  EXPECT_EQ(Child(inner, 0)->m_flags & kEqStateMask, kEqStateCalced);

  doc_->eq_calc(Root());
  ExpectAllStates(Root(), kEqStateCalced);
  EXPECT_EQ(inner->m_relayout_start, nullptr);
  EXPECT_EQ(Root()->m_relayout_start, nullptr);

  // Forgetting layout and picture leaves every node to be laid out again.
  doc_->eq_set_all_flag(Root(), 0xA00, 0);
  for (CEq* n : Nodes(Root())) EXPECT_EQ(n->m_flags & (kEqStateMask | EQFLAG_DRAWN), kEqStateRecalc);
  doc_->eq_calc(Root());
  ExpectAllStates(Root(), kEqStateCalced);

  // A new subtree is new until its row is laid out with it.
  doc_->eq_set_all_flag(Root(), 0x500, 1);
  ExpectAllStates(Root(), 0x700);
  doc_->eq_calc_all(Root());
  ExpectAllStates(Root(), kEqStateCalced);
}

TEST_F(LayoutDriver, AccentsTakeOnlyTheBitsAsked) {
  CEq* run = Var('a');
  CEq* accent = Node(EQTYPE_ACCENT, EQACCENT_UPPER);
  accent->m_parent = run;
  accent->m_flags = kEqStateCalced;
  run->GetAccentInfo()->first = accent;
  run->GetAccentInfo()->position[EQACCENT_UPPER] = accent;
  Append(Root(), run);
  doc_->eq_set_all_flag(Root(), 0xA00, 0);
  EXPECT_EQ(accent->m_flags & kEqStateMask, 0u);
  EXPECT_EQ(run->m_flags & kEqStateRecalc, kEqStateRecalc);
  run->GetAccentInfo()->first = nullptr;
  run->GetAccentInfo()->position[EQACCENT_UPPER] = nullptr;
  delete accent;
}

TEST_F(LayoutDriver, OverhangingLetterBeforeAChangeIsMarkedToo) {
  Row({Var('f'), Var('x')});
  CEq* f = Child(Root(), 0);
  // An ink box reaching past the advance.
  ASSERT_TRUE(f->m_char_info.m_lsb + std::abs(f->m_char_info.m_right - f->m_char_info.m_left) >
              f->m_char_info.m_width);
  Layout().set_recalc_flag(Child(Root(), 1));
  EXPECT_EQ(f->m_flags & kEqStateRecalc, kEqStateRecalc);
  EXPECT_EQ(Root()->m_relayout_start, f);
}

TEST_F(LayoutDriver, ViewRateChangeForcesAFullPass) {
  Row({Var('x'), Char('='), Var('y')});
  const std::vector<Snapshot> at100 = Geometry(Root());
  // The rate changes but the view has not drawn at it yet: nothing is
  // marked, and still every node is measured again.
  doc_->m_view_rate = 200;
  doc_->eq_calc(Root());
  EXPECT_NE(Geometry(Root()), at100);
  EXPECT_EQ(Root()->m_bounds.bottom, 2 * at100[0].bounds.bottom);
  ExpectAllStates(Root(), kEqStateCalced);
  // Once drawn at that rate, an unmarked tree is left alone.
  doc_->m_drawn_view_rate = 200;
  Child(Root(), 0)->m_bounds.right += 50;
  const HRect stale = Child(Root(), 0)->m_bounds;
  doc_->eq_calc(Root());
  EXPECT_EQ(Child(Root(), 0)->m_bounds, stale);
}

// Random edits of a row-and-box tree, each followed by the incremental pass,
// give the same layout as a full pass of the same tree.
class IncrementalProperty : public LayoutTest {
 protected:
  static constexpr EQTEMP kRadicals[] = {EQTEMP_SQRT, EQTEMP_ROOT_OF, EQTEMP_RSQRT, EQTEMP_RROOT_OF};
  std::mt19937 rng;
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  CEq* RandomLeaf() {
    static const char kChars[] = "abcxyzfjLT0123456789+-=(),.<>";
    switch (Pick(12)) {
      case 0: return Symbol(std::vector<UInt32>{kSymbolEqual, kSymbolMinus, kSymbolPlus}[Pick(3)]);
      case 1: return Space(SInt8(std::vector<int>{0, 1, 5, 8, 31}[Pick(5)]));
      case 2: return Leaf(EQTYPE_MATHSTRUCT_H, 3 + Pick(6));
      case 3: return Leaf(std::vector<EQTYPE>{EQTYPE_MATHSTRUCT, EQTYPE_ALIGN, EQTYPE_HFILL}[Pick(3)]);
      default: {
        CEq* c = Char(static_cast<unsigned char>(kChars[Pick(sizeof kChars - 1)]));
        c->m_style = std::vector<EQSTYLE>{EQSTYLE_MATH, EQSTYLE_VARIABLE, EQSTYLE_FUNCTION}[Pick(3)];
        return c;
      }
    }
  }
  // A bar, frame, division or stroke around a box.
  CEq* RandomDecoration(CEq* box) {
    static constexpr EQTEMP kBars[] = {EQTEMP_UNDER, EQTEMP_OVER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL};
    static constexpr SInt32 kBarSymbols[] = {EQVARIABLE_LINE2, EQVARIABLE_OVERBRACE, EQVARIABLE_UNDERBRACKET,
                                             EQVARIABLE_HORIZONTAL_DOUBLE_LINE, EQVARIABLE_OVERTILDE, 84};
    static constexpr EQTEMP kDivisions[] = {EQTEMP_DIVISION, EQTEMP_DIVISION_QUOTIENT, EQTEMP_RDIVISION,
                                            EQTEMP_RDIVISION_QUOTIENT, EQTEMP_ANGLE_DIVISION};
    static constexpr SInt32 kStrokes[] = {EQVARIABLE_SLASH, EQVARIABLE_LINE, EQVARIABLE_HORIZONTAL_DOUBLE_LINE};
    switch (Pick(5)) {
      case 0: return Bar(kBars[Pick(4)], box, kBarSymbols[Pick(6)], "nk3"[Pick(3)]);
      case 1: return Framed(box, Pick(40));
      case 2: return Wide(box, UInt16(704 + Pick(4)));
      case 3: {
        const EQTEMP kind = kDivisions[Pick(5)];
        const bool two = kind == EQTEMP_DIVISION_QUOTIENT || kind == EQTEMP_RDIVISION_QUOTIENT;
        return Division(kind, box, two ? RandomRow(1 + Pick(3), 0) : nullptr, Pick(2) == 0);
      }
      default: return Negated(box, kStrokes[Pick(3)]);
    }
  }
  CEq* RandomRow(int length, int depth) {
    CEq* box = Box({});
    for (int i = 0; i < length; ++i) {
      if (depth > 0 && Pick(8) == 0)
        Append(box, Template(EQTEMP_EQUATION, {RandomRow(1 + Pick(6), depth - 1)}));
      else if (depth > 0 && Pick(10) == 0)
        Append(box, Radical(kRadicals[Pick(4)], RandomRow(Pick(4), depth - 1), "nk3"[Pick(3)]));
      else if (depth > 0 && Pick(6) == 0)
        Append(box, RandomDecoration(RandomRow(Pick(4), depth - 1)));
      else
        Append(box, RandomLeaf());
    }
    return box;
  }
  std::vector<CEq*> Boxes() {
    std::vector<CEq*> out;
    for (CEq* n : Nodes(Root()))
      if (n->m_type == EQTYPE_BOX) out.push_back(n);
    return out;
  }
  void Unlink(CEq* n) {
    CEq* parent = n->m_parent;
    if (n->m_prev != nullptr) n->m_prev->m_next = n->m_next;
    else parent->m_child = n->m_next;
    if (n->m_next != nullptr) n->m_next->m_prev = n->m_prev;
  }
  // One edit as the editor makes it: change in place, insert or delete,
  // then mark.
  void Edit() {
    std::vector<CEq*> boxes = Boxes();
    CEq* box = boxes[Pick(int(boxes.size()))];
    std::vector<CEq*> children;
    for (CEq* c = box->m_child; c != nullptr; c = c->m_next) children.push_back(c);
    const int what = children.empty() ? 1 : Pick(3);
    if (what == 0) {
      CEq* c = children[Pick(int(children.size()))];
      if (c->m_type == EQTYPE_CHAR && c->m_subtype == EQCHAR_ONEBYTE) c->m_value = "mwi=+-1"[Pick(7)];
      Layout().set_recalc_flag(c);
    } else if (what == 1) {
      CEq* n = RandomLeaf();
      CEq* after = children.empty() ? nullptr : children[Pick(int(children.size()))];
      n->m_parent = box;
      if (after == nullptr || Pick(4) == 0) {
        n->m_next = box->m_child;
        if (box->m_child != nullptr) box->m_child->m_prev = n;
        box->m_child = n;
      } else {
        n->m_prev = after;
        n->m_next = after->m_next;
        if (after->m_next != nullptr) after->m_next->m_prev = n;
        after->m_next = n;
      }
      doc_->eq_set_all_flag(n, 0x500, 1);
      doc_->eq_reset_array(box);
      Layout().set_recalc_flag(n);
    } else {
      CEq* c = children[Pick(int(children.size()))];
      if (c->m_child != nullptr || children.size() < 2) return;
      CEq* neighbour = c->m_next != nullptr ? c->m_next : c->m_prev;
      Unlink(c);
      if (box->m_relayout_start == c) box->m_relayout_start = nullptr;
      delete c;
      doc_->eq_reset_array(box);
      Layout().set_recalc_flag(neighbour);
    }
  }
};

TEST_F(IncrementalProperty, IncrementalPassEqualsFullPass) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    rng.seed(seed);
    for (int round = 0; round < 25; ++round) {
      doc_->SetContent(RandomRow(4 + Pick(20), 2), 1);
      for (int step = 0; step < 8; ++step) {
        const int edits = 1 + Pick(3);
        for (int e = 0; e < edits; ++e) Edit();
        doc_->eq_calc(Root());
        ExpectAllStates(Root(), kEqStateCalced);
        const std::vector<Snapshot> incremental = Geometry(Root());
        doc_->eq_set_all_flag(Root(), 0xA00, 0);
        doc_->eq_calc_all(Root());
        const std::vector<Snapshot> full = Geometry(Root());
        const std::vector<CEq*> nodes = Nodes(Root());
        ASSERT_EQ(incremental.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i) {
          EXPECT_EQ(incremental[i], full[i])
              << "seed " << seed << " round " << round << " step " << step << " node " << i << " type "
              << nodes[i]->m_type << " left " << incremental[i].bounds.left << "/" << full[i].bounds.left
              << " right " << incremental[i].bounds.right << "/" << full[i].bounds.right;
        }
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(LayoutDriver, MinimumAscentAndDescentOfABox) {
  // A row of a comma only: its ink is low, so the minimum ascent (50%) and
  // descent (15%) of the box decide its frame.
  Root()->m_flags |= EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT;
  Row({Char('.')});
  EXPECT_EQ(Root()->m_frame.top, Root()->m_baseline - 6);
  EXPECT_EQ(Root()->m_frame.bottom, Root()->m_baseline + 1);
  // Size class 3 never gets them.
  Root()->m_size = EQSIZE_SYMBOL;
  doc_->eq_calc_all(Root());
  EXPECT_GT(Root()->m_frame.top, Root()->m_baseline - 6);
}

TEST_F(LayoutDriver, FixRectCountsAnEmptyBoxWithItsBounds) {
  CEq* empty = Box({});
  Row({Template(EQTEMP_EQUATION, {empty})});
  CEq* t = Child(Root(), 0);
  EXPECT_EQ(t->m_frame, empty->m_bounds);
}

}  // namespace

namespace {

using namespace laytest;

TEST_F(LayoutDriver, TextSwitchesHoldForThePassOnly) {
  SetOutlinePreferred(false);
  SetPreserveGlyph(false);
  Row({Var('a')});
  EXPECT_FALSE(GetOutlinePreferred());
  EXPECT_FALSE(GetPreserveGlyph());
  // Also when the pass is refused half-way.
  doc_->SetContent(Box({Template(EQTEMP_VERTICAL_FRACTION, {Box({}), Box({})})}), 0);
  EXPECT_THROW(doc_->eq_calc_all(Root()), InternalAssertError);
  EXPECT_FALSE(GetOutlinePreferred());
  EXPECT_FALSE(GetPreserveGlyph());
  SetOutlinePreferred(true);
  SetPreserveGlyph(true);
}

}  // namespace
