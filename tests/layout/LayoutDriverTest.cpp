// The layout driver: the state bits after each pass, marking changes, the
// incremental pass against the full pass on random edits, view-rate changes,
// the document's own layout at construction, and the finishing steps.
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/fonts/QuickDrawText.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/MixedEquation.h"

namespace {

using namespace laytest;

class LayoutDriver : public LayoutTest {};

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
  // The italic x before the template overhangs into it: the outer row
  // starts again at the x.
  EXPECT_EQ(Root()->m_relayout_start, Child(Root(), 0));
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

// In the pass that follows an edit, each row, once laid out, marks what it
// holds settled; a row further out must not walk again what the rows inside
// it settled, or a deep nesting (a spoken "to the power of" repeated) costs
// the square of its depth. A whole pass settles each node as it goes.
TEST_F(LayoutDriver, NestedRowsAreSettledInWorkThatGrowsWithTheTree) {
  long settled[2] = {};
  for (const int depth : {150, 1200}) {
    CEq* nest = Box({Var('x')});
    for (int level = 1; level < depth; ++level) nest = Box({Var('x'), Template(EQTEMP_EQUATION, {nest})});
    doc_ = std::make_unique<CEqn>();
    Row({Template(EQTEMP_EQUATION, {nest})});
    ExpectAllStates(Root(), kEqStateCalced);
    // Everything new, as after pasting the nest: the pass after the edit.
    doc_->eq_set_all_flag(Root(), 0x500, 1);
    const long before = CEqnLayout::nodes_settled();
    doc_->eq_calc(Root());
    settled[depth == 1200] = CEqnLayout::nodes_settled() - before;
    ExpectAllStates(Root(), kEqStateCalced);
  }
  EXPECT_GT(settled[0], 0);
  EXPECT_LE(settled[1], 9 * settled[0]);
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
  const std::vector<Placement> at100 = Geometry(Root());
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

// Random edits of a tree of rows, equation boxes, script templates of every
// kind, radicals, matrices and multi-line boxes, each batch followed by the incremental pass, give the
// same layout as a full pass of the same tree. Edits go into every row,
// script and radical slots included; inserted templates come from the
// builders and get their sizes from the default styles, as in the editor.
class IncrementalProperty : public EditingTest {
 protected:
  static constexpr CEq* (*kTemplates[])() = {
      eq_make_subscript_superscript, eq_make_subscript,          eq_make_superscript, eq_make_lsubscript_lsuperscript,
      eq_make_lsubscript,            eq_make_lsuperscript,       eq_make_under_over_script,
      eq_make_under_script,          eq_make_over_script,        eq_make_sqrt,
      eq_make_root_of,               eq_make_rsqrt,              eq_make_rroot_of};
  static constexpr int kMaxDepth = 2;  // rows nested in templates below the root row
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
        return Division(kind, box, two ? LeafRow(1 + Pick(3)) : nullptr, Pick(2) == 0);
      }
      default: return Negated(box, kStrokes[Pick(3)]);
    }
  }
  CEq* LeafRow(int length) {
    CEq* box = Box({});
    for (int i = 0; i < length; ++i) Append(box, RandomLeaf());
    return box;
  }
  // A leaf or, while rows may still nest, now and then a template, at the
  // size class of the row it goes into.
  CEq* RandomNode(EQSIZE size, int depth) {
    if (depth < kMaxDepth && Pick(5) == 0) return RandomTemplate(size, depth + 1);
    if (depth < kMaxDepth && Pick(10) == 0) {
      // A bar, frame, division or stroke around a row.
      CEq* inner = Box({});
      inner->m_size = size;
      Fill(inner, Pick(4), depth + 1);
      CEq* decorated = RandomDecoration(inner);
      decorated->m_size = size;
      return decorated;
    }
    if (depth < kMaxDepth && Pick(20) == 0) return Pick(2) == 0 ? RandomMatrix(size, depth + 1) : RandomLines(size, depth + 1);
    if (depth < kMaxDepth && Pick(12) == 0) {
      // A row in the row, bare or wrapped.
      CEq* inner = Box({});
      inner->m_size = size;
      Fill(inner, 1 + Pick(5), depth + 1);
      if (Pick(2) == 0) return inner;
      CEq* t = Template(EQTEMP_EQUATION, {inner});
      t->m_size = size;
      return t;
    }
    CEq* leaf = RandomLeaf();
    leaf->m_size = size;
    return leaf;
  }
  CEq* RandomTemplate(EQSIZE size, int depth) {
    CEq* made = Pick(2) == 0 ? kTemplates[Pick(std::size(kTemplates))]() : RandomFenceFractionArrowOrAccent();
    CEq* t = Made(made, size);
    for (CEq* slot = t->m_child; slot != nullptr; slot = slot->m_next)
      if (slot->m_type == EQTYPE_BOX) Fill(slot, Pick(4), depth);
    return t;
  }
  // A matrix of up to 3 x 3 cells with any alignment, equal column widths
  // or not, and rules of random spans.
  CEq* RandomMatrix(EQSIZE size, int depth) {
    const int columns = 1 + Pick(3), rows = 1 + Pick(3);
    CEq* m = Made(eq_make_matrix(columns, rows, EQALIGN_H(Pick(7)), EQALIGN_V(Pick(3))), size);
    CEqMatrixRecord* record = m->GetMatrixInfo();
    record->m_equal_widths = UInt8(Pick(2));
    for (int i = 0; i < 2; ++i) {
      if (Pick(2) == 0) continue;
      CEq* rule = Node(EQTYPE_VARIABLE, i == 0 ? EQVARIABLE_LINE2 : EQVARIABLE_LINE);
      rule->m_parent = m;
      const SInt16 first = SInt16(Pick(4) - 1), last = SInt16(Pick(4));
      if (i == 0)
        record->SetHRule(Pick(3), first, last, rule);
      else
        record->SetVRule(Pick(3), first, last, rule);
    }
    for (CEq* column = m->m_child; column != nullptr; column = column->m_next)
      for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next) Fill(cell, Pick(4), depth);
    return m;
  }
  // A multi-line box of one to three lines with any alignment.
  CEq* RandomLines(EQSIZE size, int depth) {
    CEq* box = eq_create_node(EQALIGN_H(Pick(7)), EQALIGN_V_BASELINE);
    box->m_size = size;
    for (int i = 0, n = 1 + Pick(3); i < n; ++i) {
      CEq* line = Box({});
      line->m_size = size;
      Append(box, line);
      Fill(line, Pick(5), depth);
    }
    return box;
  }
  void Fill(CEq* box, int length, int depth) {
    for (int i = 0; i < length; ++i) Append(box, RandomNode(EQSIZE(box->m_size), depth));
  }
  CEq* RandomRoot(int length) {
    CEq* root = Box({});
    Fill(root, length, 0);
    return root;
  }
  // How many rows enclose a box's row.
  static int Depth(const CEq* box) {
    int depth = 0;
    for (const CEq* p = box->m_parent; p != nullptr; p = p->m_parent) depth += p->m_type == EQTYPE_BOX;
    return depth;
  }
  // A fence, middle bar, fraction, relation over, arrow or accent template.
  CEq* RandomFenceFractionArrowOrAccent() {
    static constexpr EQVARIABLE kFences[] = {EQVARIABLE_LPAREN, EQVARIABLE_LBRACKET, EQVARIABLE_LBRACE,
                                             EQVARIABLE_LINE, EQVARIABLE_LANGLE};
    static constexpr EQVARIABLE kBars[] = {EQVARIABLE_LINE, EQVARIABLE_VERTICAL_DOUBLE_LINE,
                                           EQVARIABLE_VERTICAL_TRIPLE_LINE};
    static constexpr EQVARIABLE kArrows[] = {EQVARIABLE_RIGHTARROW, EQVARIABLE_LEFTARROW,
                                             EQVARIABLE_LEFTRIGHTARROW, EQVARIABLE_RIGHTHARPOON_UP};
    const EQVARIABLE fence = kFences[Pick(5)], arrow = kArrows[Pick(4)];
    CEq* t = nullptr;
    switch (Pick(18)) {
      case 0: t = eq_make_left_right(fence, fence == EQVARIABLE_LINE ? fence : EQVARIABLE(fence + 1)); break;
      case 1: t = eq_make_left(fence); break;
      case 2: t = eq_make_right(EQVARIABLE(fence + 1)); break;
      case 3: t = eq_make_mid(kBars[Pick(3)]); break;
      case 4: t = eq_make_vertical_fraction(EQVARIABLE_LINE2); break;
      case 5: t = eq_make_script_vertical_fraction(); break;
      case 6: t = eq_make_diagonal_fraction(); break;
      case 7: t = eq_make_slash_fraction(); break;
      case 8: t = eq_make_buildrel(); break;
      case 9: t = eq_make_longarrow_under_over_box(arrow); break;
      case 10: t = eq_make_longarrow_under_box(arrow); break;
      case 11: t = eq_make_longarrow_over_box(arrow); break;
      case 12: t = eq_make_overarrow(arrow); break;
      case 13: t = eq_make_underarrow(arrow); break;
      case 14: t = eq_make_temp_left_accent(ACCENT_PRIME); break;
      case 15: t = eq_make_temp_upper_accent(ACCENT_TILDE); break;
      case 16: t = eq_make_temp_right_accent(ACCENT_PRIME); break;
      default: t = eq_make_vertical_fraction(EQVARIABLE_HORIZONTAL_DOUBLE_LINE); break;
    }
    t->SetTemplateAlign(Pick(3));
    return t;
  }
  std::vector<CEq*> Boxes() {
    std::vector<CEq*> out;
    for (CEq* n : Nodes(Root()))
      if (n->m_type == EQTYPE_BOX) out.push_back(n);
    return out;
  }
  // One edit in a random row: a change in place, an insertion or a deletion.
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
      CEq* after = children.empty() || Pick(4) == 0 ? nullptr : children[Pick(int(children.size()))];
      Insert(box, after, RandomNode(EQSIZE(box->m_size), Depth(box)));
    } else {
      Delete(children[Pick(int(children.size()))]);
    }
  }
};

TEST_F(IncrementalProperty, IncrementalPassEqualsFullPass) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    rng.seed(seed);
    for (int round = 0; round < 25; ++round) {
      doc_->SetContent(RandomRoot(4 + Pick(16)), 1);
      for (int step = 0; step < 8; ++step) {
        const int edits = 1 + Pick(3);
        for (int e = 0; e < edits; ++e) Edit();
        ExpectIncrementalEqualsFull(*doc_, "seed " + std::to_string(seed) + " round " + std::to_string(round) +
                                               " step " + std::to_string(step));
        if (HasFailure()) return;
      }
    }
  }
}

// Single edits that once left the incremental pass behind the full pass.
class IncrementalEdits : public EditingTest {};

TEST_F(IncrementalEdits, EveryChangedNodeIsLaidOutAndPlaced) {
  using Case = std::pair<const char*, std::function<void()>>;
  const Case cases[] = {
      // A fraction keeps its measures for a change inside its numerator; a
      // numerator made smaller asks for other gaps (which differ in pixels
      // at 400 %).
      {"numerator of a nested fraction made a size smaller",
       [this] {
         CEq* inner = eq_make_vertical_fraction(EQVARIABLE_LINE2);
         Append(Child(inner, 1), Var('a'));
         Append(Child(inner, 0), Char('2'));
         CEq* outer = eq_make_vertical_fraction(EQVARIABLE_LINE2);
         Append(Child(outer, 1), Made(inner));
         Append(Child(outer, 0), Char('3'));
         SetRate(400);
         Row({Var('x'), Made(outer)});
         CEq* upper = Child(inner, 1);
         Insert(upper, Child(upper, 0), Var('b'));
         doc_->eq_calc(Root());
         upper->m_size = EQSIZE_SUBSCRIPT;
         for (CEq* c = upper->m_child; c != nullptr; c = c->m_next) {
           c->m_size = EQSIZE_SUBSCRIPT;
           Layout().set_recalc_flag(c);
         }
       }},
      // A template inserted first in its row, with a radical first in its
      // slot: a second insertion in that slot records a start after the
      // radical, which was never laid out and must still be measured.
      {"template inserted first, then a letter in its slot",
       [this] {
         Row({Var('x'), Char('+'), Var('y')});
         CEq* root = eq_make_root_of();
         Append(Child(root, 0), Var('a'));
         Append(Child(root, 1), Var('n'));
         CEq* sqrt = eq_make_sqrt();
         Append(Child(sqrt, 0), root);
         Append(Child(sqrt, 0), Char('2'));
         Insert(Root(), nullptr, Made(sqrt));
         Insert(Child(sqrt, 0), Child(Child(sqrt, 0), 1), Var('b'));
       }},
      // A row box laid out again leaves itself at the origin, and an emptied
      // one takes the size of an empty slot: the row around it must still
      // place it and what follows.
      {"letter deleted in a row box that is not first",
       [this] {
         Row({Var('c'), Box({Var('a'), Var('b')}), Var('d')});
         Delete(Child(Child(Root(), 1), 0));
       }},
      {"only letter deleted from a row box",
       [this] {
         Row({Char('2'), Box({Var('m')}), Var('d')});
         Delete(Child(Child(Root(), 1), 0));
       }},
      // A sign that ends a script row is spaced as an ordinary character:
      // a letter typed after it changes the advance of the digit before it.
      {"letter typed after a sign that ended a subscript",
       [this] {
         CEq* sub = eq_make_subscript();
         Append(Child(sub, 0), Char('9'));
         Append(Child(sub, 0), Symbol(kSymbolPlus));
         Row({Var('x'), Made(sub)});
         CEq* slot = Child(sub, 0);
         Insert(slot, Child(slot, 1), Var('n'));
       }},
      // Completing a function name restyles the whole word: the scripts
      // before its first letter move with it (a subscript without ink hangs
      // from the letter's centre).
      {"function name completed after left scripts",
       [this] {
         CEq* scripts = eq_make_lsubscript_lsuperscript();
         Append(Child(scripts, 0), Leaf(EQTYPE_ALIGN));
         Append(Child(scripts, 1), Char('2'));
         Row({Made(scripts), Var('s'), Var('i')});
         Insert(Root(), Child(Root(), 2), Var('n'));
       }},
  };
  for (const auto& [what, edit] : cases) {
    SetRate(100);
    doc_->SetContent(Box({}), 1);
    edit();
    ExpectIncrementalEqualsFull(*doc_, what);
  }
}

// Deleting any node of an equation with pre-scripts.
TEST_F(IncrementalEdits, AnyDeletionInAFixture) {
  const std::string text = ReadEquationFixture({"equation-nuclear-decay.kvf", ""});
  ASSERT_TRUE(LoadEquation(*doc_, text, true));
  const size_t count = Nodes(Root()).size();
  for (size_t i = 1; i < count; ++i) {
    ASSERT_TRUE(LoadEquation(*doc_, text, true));
    CEq* node = Nodes(Root())[i];
    if (node->m_parent->m_type != EQTYPE_BOX) continue;
    Delete(node);
    ExpectIncrementalEqualsFull(*doc_, "deleting node " + std::to_string(i));
  }
}

// The benchmark's equation, smaller: a character typed deep inside a mix
// of every kind laid out, then deleted again.
TEST_F(IncrementalEdits, TypingDeepInsideAMixOfEveryKind) {
  doc_->SetContent(MakeMixedEquation(*doc_, 2'000), 1);
  std::set<SInt32> kinds;
  bool lines = false;
  for (CEq* n : Nodes(Root())) {
    if (n->m_type == EQTYPE_TEMPLATE) kinds.insert(n->m_subtype);
    lines |= n->m_type == EQTYPE_MULTIBOX;
  }
  EXPECT_EQ(kinds.size(), size_t(kTemplateKindCount));
  EXPECT_TRUE(lines);
  const TypingPlace place = DeepInsideTheMiddleChain(Root());
  CEq* typed = Made(Var('q'), EQSIZE(place.row->m_size));
  Insert(place.row, place.after, typed);
  ExpectIncrementalEqualsFull(*doc_, "typed");
  Delete(typed);
  ExpectIncrementalEqualsFull(*doc_, "deleted");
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
  doc_->SetContent(Box({Template(EQTEMP(kTemplateKindCount), {Box({}), Box({})})}), 0);
  EXPECT_THROW(doc_->eq_calc_all(Root()), InternalAssertError);
  EXPECT_FALSE(GetOutlinePreferred());
  EXPECT_FALSE(GetPreserveGlyph());
  SetOutlinePreferred(true);
  SetPreserveGlyph(true);
}

}  // namespace
