// A typed key lays out what it changed: the typed row and its ancestors'
// places, not what the rows hold nested. Through the typing action, every
// node ends where a full layout puts it, and the nodes a key lays out do not
// grow with what the typed row holds.
#include "tests/editor/EditorTest.h"

namespace edtest {
namespace {

using eqtest::Geometry;
using eqtest::Nodes;

class TypingLayout : public EditorTest {
 protected:
  // Types key with the caret in box after node (null: at its start), as
  // after the view drew the equation (the incremental pass runs); the nodes
  // the key laid out, or -1 when the key was refused.
  long Type(CEq* box, CEq* after, char key) {
    edit->ed_place_caret(box, after);
    Settle();
    edit->m_drawn_view_rate = edit->m_view_rate;
    const long before = CEqnLayout::nodes_laid_out();
    edit->EChar(UInt8(key));  // 0 also when the key joins the typing run
    if (edit->m_Caret.node == after) return -1;
    return CEqnLayout::nodes_laid_out() - before;
  }

  // Every node laid out and in the place a full layout gives it.
  void ExpectFullLayoutAgrees(const std::string& what) {
    for (CEq* n : Nodes(edit->m_root))
      ASSERT_EQ(n->m_flags & kEqStateMask, kEqStateCalced) << what << ": a node left marked, type " << n->m_type;
    const std::vector<eqtest::Placement> typed = Geometry(edit->m_root);
    edit->ed_mark_all_changed();
    edit->eq_calc_all(edit->m_root);
    const std::vector<eqtest::Placement> full = Geometry(edit->m_root);
    const std::vector<CEq*> nodes = Nodes(edit->m_root);
    ASSERT_EQ(typed.size(), full.size()) << what;
    for (size_t i = 0; i < full.size(); ++i) {
      const HRect& b = typed[i].bounds;
      const HRect& f = full[i].bounds;
      ASSERT_EQ(typed[i], full[i]) << what << ": node " << i << " of type " << nodes[i]->m_type << "."
                                   << nodes[i]->m_subtype << " at (" << b.left << ", " << b.top << ", " << b.right
                                   << ", " << b.bottom << "), full layout (" << f.left << ", " << f.top << ", "
                                   << f.right << ", " << f.bottom << ")";
    }
  }

  // A nest of rows `depth` deep: each row `letters` letters and an equation
  // template holding the next row; the innermost row the letters alone. The
  // root row's box is returned in outer, the innermost in inner.
  void Nest(int depth, CEq*& outer, CEq*& inner, int letters = 2) {
    auto row_of_letters = [letters] {
      CEq* row = eqtest::Box();
      for (int i = 0; i < letters; ++i) eqtest::Append(row, laytest::Var(char('a' + i % 2)));
      return row;
    };
    inner = row_of_letters();
    CEq* row = inner;
    for (int level = 1; level < depth; ++level) {
      CEq* around = row_of_letters();
      eqtest::Append(around, eqtest::Template(EQTEMP_EQUATION, {row}));
      row = around;
    }
    edit->SetContent(row, 1);
    outer = edit->m_root;
  }
};

// In the rows of every fixture: a letter in the middle and a digit at the
// start, each laid out as a full layout would, each taken back to the text
// the fixture had (the automatic style's changes beside it included).
TEST_F(TypingLayout, EveryKeyInEveryFixtureRowLaysOutAsAFullLayout) {
  const struct {
    char key;
    bool middle;
  } kKeys[] = {{'x', true}, {'2', false}};
  for (const eqtest::EquationFixture& f : eqtest::ReadEquationIndex()) {
    Open(f.file);
    const std::string text = Text();
    std::vector<CEq*> rows;
    for (CEq* n : Nodes(edit->m_root))
      if (n->m_type == EQTYPE_BOX) rows.push_back(n);
    // The cells of a large matrix are alike: some spread over it will do.
    const size_t stride = rows.size() / 64 + 1;
    for (size_t r = 0; r < rows.size(); r += stride) {
      for (const auto& k : kKeys) {
        CEq* box = rows[r];
        CEq* after = nullptr;
        if (k.middle) {
          // Half way along: one step for every two children.
          for (CEq* c = box->m_child; c != nullptr && c->m_next != nullptr; c = c->m_next->m_next)
            after = after == nullptr ? box->m_child : after->m_next;
        }
        const std::string what = f.file + " row " + std::to_string(r) + " key " + k.key;
        if (Type(box, after, k.key) < 0) continue;
        ExpectFullLayoutAgrees(what);
        ASSERT_NE(edit->m_ActionMgr.Undo(), 0) << what;
      }
    }
    EXPECT_EQ(eqtest::FirstDifference(text, Text()), "") << f.file << ": every key undone";
  }
}

// A word typed letter by letter becomes a function name and stops being
// one; each key's restyling of the letters before it is laid out in place.
TEST_F(TypingLayout, RestyledWordsLayOutAsAFullLayout) {
  CEq* outer = nullptr;
  CEq* inner = nullptr;
  Nest(3, outer, inner);
  CEq* after = inner->m_child->m_next;
  for (const char key : std::string("+sinhx")) {
    ASSERT_GT(Type(inner, after, key), 0) << key;
    ExpectFullLayoutAgrees(std::string("key ") + key);
    after = edit->m_Caret.node;
  }
}

// A key in the outer row lays out that row and what follows it, never the
// rows nested in it; a key in the innermost row lays out the rows around it,
// a few nodes a level.
TEST_F(TypingLayout, AKeyLaysOutItsRowAndItsAncestorsOnly) {
  long outerKey[2] = {};
  long innerKey[2] = {};
  const int depths[2] = {20, 200};
  for (int i = 0; i < 2; ++i) {
    CEq* outer = nullptr;
    CEq* inner = nullptr;
    Nest(depths[i], outer, inner);
    outerKey[i] = Type(outer, outer->m_child, 'x');
    ExpectFullLayoutAgrees("outer row, depth " + std::to_string(depths[i]));
    innerKey[i] = Type(inner, inner->m_child, 'x');
    ExpectFullLayoutAgrees("inner row, depth " + std::to_string(depths[i]));
  }
  // The outer row: a few of its own nodes, however deep the nest.
  EXPECT_GT(outerKey[0], 0);
  EXPECT_LE(outerKey[0], 5);
  EXPECT_EQ(outerKey[1], outerKey[0]);
  // The inner row as much; each level around it its template and its row.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(innerKey[i], outerKey[i] + 2 * (depths[i] - 1)) << depths[i];
}

// The rows around the typed one are laid out from the change on without a
// look at the letters before it: what a key looks at stays the same however
// deep the nest and however many letters each level holds before the next.
// Once a key has laid the rows out from the change, what those letters reach
// is known too: at the next key each level more adds as many children read
// whatever the levels hold.
TEST_F(TypingLayout, AKeyLooksAtNoLettersBeforeTheChangeInTheRowsAroundIt) {
  const struct {
    int depth, letters;
  } kNests[] = {{20, 2}, {200, 2}, {20, 40}, {200, 40}};
  std::vector<long> searched, read;
  for (const auto& nest : kNests) {
    CEq* outer = nullptr;
    CEq* inner = nullptr;
    Nest(nest.depth, outer, inner, nest.letters);
    const std::string what = "depth " + std::to_string(nest.depth) + ", " + std::to_string(nest.letters) + " letters";
    const long before = CEqnLayout::children_searched();
    ASSERT_GT(Type(inner, inner->m_child, 'x'), 0);
    searched.push_back(CEqnLayout::children_searched() - before);
    ExpectFullLayoutAgrees(what);  // a whole layout: the rows keep no records
    ASSERT_GT(Type(inner, inner->m_child, 'y'), 0);
    const long readBefore = CEqnLayout::row_children_read();
    ASSERT_GT(Type(inner, inner->m_child, 'z'), 0);
    read.push_back(CEqnLayout::row_children_read() - readBefore);
    ExpectFullLayoutAgrees(what + ", third key");
  }
  for (size_t i = 1; i < searched.size(); ++i) EXPECT_EQ(searched[i], searched[0]) << kNests[i].depth;
  EXPECT_LE(searched[0], 2);
  EXPECT_GT(read[1], read[0]);
  EXPECT_EQ(read[3] - read[2], read[1] - read[0]) << "180 levels more, with 40 letters a level or 2";
}

// A fraction in the innermost row makes it reach higher and moves the
// baseline of every row around it: the letters before the change, whose
// extents the rows' records hold, move down with it, and a key after it
// finds them where the records say.
TEST_F(TypingLayout, AChangeThatMovesTheBaselinesAroundItLaysOutAsAFullLayout) {
  CEq* outer = nullptr;
  CEq* inner = nullptr;
  Nest(6, outer, inner, 3);
  ASSERT_GT(Type(inner, inner->m_child, 'x'), 0);
  ASSERT_GT(Type(inner, inner->m_child, 'y'), 0);
  const SInt32 baseline = outer->m_baseline;
  edit->ed_place_caret(inner, inner->m_child);
  Settle();
  ASSERT_NE(edit->ETemplate(1, 0), 0);
  ASSERT_GT(outer->m_baseline, baseline) << "the outer row's baseline moved down";
  ExpectFullLayoutAgrees("a fraction in the innermost row");
  ASSERT_GT(Type(edit->m_Caret.box, edit->m_Caret.node, 'y'), 0);
  ExpectFullLayoutAgrees("a key in the fraction");
  ASSERT_NE(edit->m_ActionMgr.Undo(), 0);
  ASSERT_NE(edit->m_ActionMgr.Undo(), 0);
  ExpectFullLayoutAgrees("both undone");
  EXPECT_EQ(outer->m_baseline, baseline);
}

// A key leaves the nudged nodes listed as a fresh look through the tree
// lists them, in its order, and so does its undo.
TEST_F(TypingLayout, NudgedNodesStayListedInTreeOrder) {
  CEq* outer = nullptr;
  CEq* inner = nullptr;
  Nest(4, outer, inner, 3);
  for (CEq* row : {inner, outer}) row->m_child->m_next->m_nudge = HPoint{64, -32};
  edit->eq_register_all_nudge(edit->m_root);
  auto listed = [&] {
    std::vector<CEq*> nodes;
    edit->m_nudge_list.ForEach([&](CEq* n) { nodes.push_back(n); });
    return nodes;
  };
  const std::vector<CEq*> before = listed();
  ASSERT_EQ(before.size(), 2u);
  for (CEq* row : {inner, outer, inner->m_parent->m_parent}) {
    ASSERT_GT(Type(row, row->m_child, 'x'), 0);
    EXPECT_EQ(listed(), before);
    edit->eq_register_all_nudge(edit->m_root);
    EXPECT_EQ(listed(), before) << "as a fresh look lists them";
    ASSERT_NE(edit->m_ActionMgr.Undo(), 0);
    EXPECT_EQ(listed(), before);
  }
}

}  // namespace
}  // namespace edtest
