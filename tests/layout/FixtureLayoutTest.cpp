// Every equation fixture laid out: it loads, the pass is not refused, every
// node's box and ink are sane and lie inside its parent's, and after edits
// deep inside, the incremental pass gives what a full pass gives.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/EquationFixtures.h"
#include "tests/support/FontTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

// The edges of a parent's box that a child may cross.
enum Edge : UInt8 { kNone = 0, kTop = 1 };

// Template slots that the layout rules let reach out of their template's
// box (the template's ink still covers them).
struct Overhang {
  EQTEMP kind;
  int slot;
  Edge edges;
  const char* why;
};
constexpr Overhang kOverhangs[] = {
    {EQTEMP_RDIVISION, 1, kTop,
     "the sign's rule lies a gap under the box's last baseline, and the sign is as tall as that line: with a "
     "descent deeper than the gap, it rises above the template's top"},
    {EQTEMP_RDIVISION_QUOTIENT, 2, kTop, "as the right division's sign"},
    {EQTEMP_ANGLE_DIVISION, 1, kTop,
     "the angle's rule lies under the box's baseline as the right division's, and the angle is at least 80% of "
     "the font size tall: over a box whose baseline is higher, it rises above the template's top"},
};

Edge AllowedOverhang(const CEq* parent, int slot) {
  if (parent->m_type != EQTYPE_TEMPLATE) return kNone;
  for (const Overhang& o : kOverhangs)
    if (o.kind == parent->m_subtype && o.slot == slot) return o.edges;
  return kNone;
}

// A negative space pulls the next node back by its width: its box and ink
// are as wide as that, below zero.
bool NegativeWidthByDesign(const CEq* n) {
  const SInt32 code = SInt8(n->m_subtype);
  return n->m_type == EQTYPE_SPACE && code >= 30 && code <= 39;
}

std::string Where(const CEq* n) {
  std::string path;
  for (const CEq* p = n; p != nullptr; p = p->m_parent)
    path = "/" + std::to_string(p->m_type) + "." + std::to_string(p->m_subtype) + path;
  return path;
}

std::string Text(const HRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// A node's own sizes: no box or ink of negative height, nor of negative
// width but for negative spaces.
void ExpectSaneSizes(const CEq* n, const std::string& file) {
  const bool narrow_ok = NegativeWidthByDesign(n);
  for (const HRect* r : {&n->m_bounds, &n->m_frame}) {
    EXPECT_LE(r->top, r->bottom) << file << " " << Where(n) << " " << Text(*r);
    if (!narrow_ok) {
      EXPECT_LE(r->left, r->right) << file << " " << Where(n) << " " << Text(*r);
    }
  }
}

// A child against its parent: its box inside the parent's box (each node's
// own layout leaves it at the origin, so the parent's box is (0, 0, width,
// height) in the child's coordinates); its ink inside the parent's ink,
// vertically, and its box inside it horizontally (an ink box is as wide as
// the children's boxes, so italic overhangs reach past it by design).
void ExpectInsideParent(const CEq* c, int slot, const std::string& file) {
  const CEq* p = c->m_parent;
  const HRect& b = c->m_bounds;
  const SInt32 width = p->m_bounds.right - p->m_bounds.left, height = p->m_bounds.bottom - p->m_bounds.top;
  const std::string what = file + " " + Where(c) + " at " + Text(b) + " in " + Text(p->m_bounds);
  if (!(AllowedOverhang(p, slot) & kTop)) {
    EXPECT_GE(b.top, 0) << what;
  }
  EXPECT_GE(b.left, 0) << what;
  EXPECT_LE(b.right, width) << what;
  EXPECT_LE(b.bottom, height) << what;
  const bool empty_box = c->m_type == EQTYPE_BOX && c->m_child == nullptr;  // counted by its box
  const SInt32 ink_top = empty_box ? b.top : b.top + c->m_frame.top;
  const SInt32 ink_bottom = empty_box ? b.bottom : b.top + c->m_frame.bottom;
  const std::string ink = what + ", ink " + Text(c->m_frame) + " in " + Text(p->m_frame);
  EXPECT_GE(ink_top, p->m_frame.top) << ink;
  EXPECT_LE(ink_bottom, p->m_frame.bottom) << ink;
  EXPECT_GE(std::min(b.left, b.right), p->m_frame.left) << ink;
  EXPECT_LE(std::max(b.left, b.right), p->m_frame.right) << ink;
}

// The accents of a character widen its box to hold them; lower accents are
// not placed by the character's layout and keep the box of their own.
void ExpectAccentsInside(const CEq* ch, const std::string& file) {
  const SInt32 width = ch->m_bounds.right - ch->m_bounds.left, height = ch->m_bounds.bottom - ch->m_bounds.top;
  for (int position = 0; position < kAccentPositionCount; ++position) {
    if (position == EQACCENT_LOWER) continue;
    for (const CEq* a = ch->GetAccentInfo()->position[position]; a != nullptr; a = a->m_next) {
      const HRect& b = a->m_bounds;
      const std::string what = file + " " + Where(ch) + " accent " + std::to_string(position) + " at " + Text(b) +
                               " on " + Text(ch->m_bounds);
      EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height) << what;
    }
  }
}

void ExpectSaneTree(const CEq* n, const std::string& file) {
  ExpectSaneSizes(n, file);
  if (n->m_type == EQTYPE_CHAR) ExpectAccentsInside(n, file);
  int slot = 0;
  for (const CEq* c = n->m_child; c != nullptr; c = c->m_next, ++slot) {
    ExpectInsideParent(c, slot, file);
    ExpectSaneTree(c, file);
  }
}

class FixtureLayout : public EditingTest {
 protected:
  struct Loaded {
    std::string file, text;
  };
  // The text of every fixture.
  static std::vector<Loaded> Fixtures() {
    std::vector<Loaded> out;
    for (const EquationFixture& f : ReadEquationIndex())
      out.push_back({f.file, ReadEquationFixture(f)});
    return out;
  }
  bool Load(const Loaded& f) { return LoadEquation(*doc_, f.text, true); }
};

// The font names of a tree that no installed font has.
std::string UnknownFontNames(CEqn& doc, CEq* root) {
  std::set<std::string> names;
  for (CEq* n : Nodes(root))
    if (doc.eq_get_font_num(n) == kInvalidFontFamily) names.insert(std::string(doc.eq_get_font_name(n).view()));
  std::string text;
  for (const std::string& name : names) text += "\"" + name + "\" ";
  return text;
}

// Every fixture is laid out in its own fonts (none falls back to another).
TEST_F(FixtureLayout, EveryFixtureIsLaidOutWithSaneBoxes) {
  for (const Loaded& f : Fixtures()) {
    ASSERT_TRUE(LoadEquation(*doc_, f.text, false)) << f.file;
    ResetFontFallbacks();
    ASSERT_NO_THROW(doc_->eq_calc_all(Root())) << f.file;
    EXPECT_EQ(dztest::FontFallbacks(), "") << f.file << ": fonts not installed: " << UnknownFontNames(*doc_, Root());
    EXPECT_EQ(Root()->m_bounds.left, 0) << f.file;
    EXPECT_EQ(Root()->m_bounds.top, 0) << f.file;
    ExpectSaneTree(Root(), f.file);
    if (HasFailure()) return;  // one fixture's faults at a time
  }
}

// The rows of a tree, deepest first (the root row last).
std::vector<CEq*> RowsDeepestFirst(CEq* root) {
  std::vector<std::pair<int, CEq*>> rows;
  for (CEq* n : Nodes(root)) {
    if (n->m_type != EQTYPE_BOX) continue;
    int depth = 0;
    for (const CEq* p = n->m_parent; p != nullptr; p = p->m_parent) ++depth;
    rows.push_back({depth, n});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<CEq*> out;
  for (const auto& [depth, row] : rows) out.push_back(row);
  return out;
}

CEq* Middle(CEq* box) {
  CEq* c = box->m_child;
  int count = 0;
  for (CEq* n = c; n != nullptr; n = n->m_next) ++count;
  for (int i = 0; i < count / 2 && c != nullptr; ++i) c = c->m_next;
  return c;
}

// In each row of every fixture, from the deepest up: a letter typed in the
// middle, a letter at the start changed in place, then the middle node
// deleted (the letter typed, or what stood there before). Each edit alone is
// laid out incrementally and compared with a full pass.
TEST_F(FixtureLayout, IncrementalPassEqualsFullPassAfterEditsInEveryRow) {
  for (const Loaded& f : Fixtures()) {
    ASSERT_TRUE(Load(f)) << f.file;
    // A deletion may take rows with it: the rows are counted again, and
    // the row of an edit found again by its rank.
    for (size_t r = 0; r < RowsDeepestFirst(Root()).size(); ++r) {
      const auto row = [&] { return RowsDeepestFirst(Root())[r]; };
      const std::string where = f.file + " row " + std::to_string(r);
      CEq* box = row();
      CEq* middle = Middle(box);
      Insert(box, middle != nullptr ? middle->m_prev : nullptr, Made(Var('m'), EQSIZE(box->m_size)));
      ExpectIncrementalEqualsFull(*doc_, where + ": letter typed");
      if (CEq* first = row()->m_child; first != nullptr && first->m_type == EQTYPE_CHAR) {
        if (first->m_subtype == EQCHAR_ONEBYTE) first->m_value = 'w';
        Layout().set_recalc_flag(first);
        ExpectIncrementalEqualsFull(*doc_, where + ": first letter changed");
      }
      Delete(Middle(row()));
      ExpectIncrementalEqualsFull(*doc_, where + ": node deleted");
      if (HasFailure()) return;
    }
  }
}

}  // namespace
