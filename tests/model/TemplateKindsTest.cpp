// Every template kind as the builders make it agrees with its row, survives
// KVF text, and is reset by the default styles to the sizes its row gives.
#include <functional>
#include <string>

#include "model/EqBuilders.h"
#include "model/EqNames.h"
#include "model/EqTemplateKinds.h"
#include "model/EqTree.h"
#include "model/kvf/ContentKinds.h"
#include "tests/support/KvfTestSupport.h"

namespace {

using namespace eqtest;

// Kinds without a builder of their own are made as the readers make them:
// the template node with the children of its row.
CEq* FromRow(EQTEMP kind) {
  // The result is dereferenced unchecked, so kind must lie between 0 and kTemplateKindCount - 1;
  // eq_template_kind gives null outside that range.
  const TemplateKind& row = *eq_template_kind(kind);
  CEq* temp = eq_create_node(kind, false);
  for (UInt8 i = 0; i < row.slot_count; ++i) {
    const TemplateSlot& slot = row.slots[i];
    CEq* child = nullptr;
    // Wide symbols and stretchy signs get nodes of their own types. Every other role becomes a box
    // whose subtype is derived from the role.
    switch (slot.role) {
      case SlotRole::kWideSymbol:
        child = Node(EQTYPE_WIDE_SYMBOL);
        child->m_value = kSymbolEqual;
        break;
      case SlotRole::kStretchy: child = eq_create_node(EQVARIABLE(kind == EQTEMP_ANGLE_DIVISION ? 55 : 35), 0); break;
      default: child = eq_create_node_box(eq_slot_box_kind(slot.role)); break;
    }
    // The size is computed by the same expression that BuildersMakeTheChildrenOfTheRow expects, so
    // for kinds made here that size check holds by construction.
    child->m_size = eq_slot_size(slot.size, EQSIZE_FULL);
    Append(temp, child);
    // The child is recorded twice, in the linked child list and in m_array. The tests compare the
    // array's count with slot_count, so both must grow together.
    temp->m_array.Append(&child, 1);
  }
  return temp;
}

// What the program's own builders make of each kind.
CEq* Built(SInt32 kind) {
  // The entries are found by position, so their order must follow the numbering of EQTEMP. A new
  // kind needs its entry at its own index; one left out at the end would be an empty
  // std::function, which throws when called.
  static const std::function<CEq*()> kBuilders[kTemplateKindCount] = {
      [] { return eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN); },
      [] { return eq_make_left(EQVARIABLE_LBRACE); },
      [] { return eq_make_right(EQVARIABLE_RBRACKET); },
      [] { return eq_make_upper_horizontal(EQVARIABLE_OVERBRACE, 0); },
      [] { return eq_make_lower_horizontal(EQVARIABLE_UNDERBRACE, 0); },
      [] { return eq_make_mid(EQVARIABLE_LINE); },
      [] { return eq_make_vertical_fraction(EQVARIABLE_LINE2); },
      [] { return eq_make_script_vertical_fraction(); },
      [] { return eq_make_diagonal_fraction(); },
      [] { return eq_make_script_diagonal_fraction(); },
      [] { return eq_make_slash_fraction(); },
      [] { return eq_make_sqrt(); },
      [] { return eq_make_root_of(); },
      [] { return eq_make_division(); },
      [] { return eq_make_division_quotient(); },
      [] { return eq_make_subscript_superscript(); },
      [] { return eq_make_subscript(); },
      [] { return eq_make_superscript(); },
      [] { return eq_make_lsubscript_lsuperscript(); },
      [] { return eq_make_lsubscript(); },
      [] { return eq_make_lsuperscript(); },
      [] { return eq_make_under_over_script(); },
      [] { return eq_make_under_script(); },
      [] { return eq_make_over_script(); },
      [] { return eq_make_op_sub_super(); },
      [] { return eq_make_op_sub(); },
      [] { return eq_make_op_super(); },
      [] { return eq_make_op_under_over(); },
      [] { return eq_make_op_under(); },
      [] { return eq_make_op_over(); },
      [] { return eq_make_int_box(0, EQINTEGRAL_CONTOUR, 2); },
      [] { return eq_make_int_sub_box(1, EQINTEGRAL(0), 1); },
      [] { return eq_make_int_sub_super_box(0, EQINTEGRAL(0), 1); },
      [] { return eq_make_int_under_box(1, EQINTEGRAL_CONTOUR, 3); },
      [] { return eq_make_int_under_over_box(0, EQINTEGRAL(0), 2); },
      [] { return eq_make_op_box(kSymbolSum, 1); },
      [] { return eq_make_op_sub_box(kSymbolSum, 1); },
      [] { return eq_make_op_sub_super_box(kSymbolSum, 1); },
      [] { return eq_make_op_under_box(kSymbolSum, 1); },
      [] { return eq_make_op_under_over_box(kSymbolSum, 2); },
      [] { return eq_make_longarrow_under_over_box(EQVARIABLE_RIGHTARROW); },
      [] { return eq_make_longarrow_under_box(EQVARIABLE_LEFTARROW); },
      [] { return eq_make_longarrow_over_box(EQVARIABLE_LEFTRIGHTARROW); },
      [] { return eq_make_underarrow(EQVARIABLE_LEFTARROW); },
      [] { return eq_make_overarrow(EQVARIABLE_RIGHTARROW); },
      [] { return eq_make_under(EQVARIABLE_LINE2, 0); },
      [] { return eq_make_over(EQVARIABLE_OVERTILDE, 0); },
      [] { return eq_make_matrix(2, 3, EQALIGN_H(1), EQALIGN_V(0)); },
      [] { return eq_make_temp_left_accent(ACCENT_HAT); },
      [] { return eq_make_temp_upper_accent(ACCENT_HAT); },
      [] { return eq_make_temp_right_accent(ACCENT_HAT); },
      [] { return FromRow(EQTEMP_EQUATION); },
      [] { return eq_make_buildrel(); },
      [] { return FromRow(EQTEMP_WIDE); },
      [] { return FromRow(EQTEMP_RDIVISION); },
      [] { return FromRow(EQTEMP_RDIVISION_QUOTIENT); },
      [] { return eq_make_negate(EQVARIABLE_SLASH); },
      [] { return eq_make_box(BOX_STYLE(9)); },
      [] { return eq_make_slot_full(); },
      [] { return eq_make_slot_symbol(); },
      [] { return FromRow(EQTEMP_ANGLE_DIVISION); },
      [] { return eq_make_rsqrt(); },
      [] { return eq_make_rroot_of(); },
      [] { return FromRow(EQTEMP_CENTERARROW); },
  };
  // There is no range check here. Each call builds a fresh tree, which the caller must release
  // with eq_dispose_all.
  return kBuilders[kind]();
}

// Puts a letter into every empty box below n, so that no slot is empty.
void FillBoxes(CEq* n) {
  // Only descendants are visited: n itself is not filled even if it is an empty box.
  for (CEq* c = n->m_child; c != nullptr; c = c->m_next) {
    if (c->m_type == EQTYPE_BOX && c->m_child == nullptr) {
      CEq* x = eq_create_node_char(EQCHAR_ONEBYTE, 'x');
      // The letter takes the size of its box, so a slot smaller than full size gets a letter of
      // that smaller size too.
      x->m_size = c->m_size;
      eq_set_leaf(c, x);
    }
    FillBoxes(c);
  }
}

// Flattens a tree into text, parent before children, so that two trees can be compared as strings.
// A childless node of type 1, subtype 2, size 3 and value 4 gives "1/2 size 3 value 4 { }". Fields
// that are not printed here take no part in the comparison.
std::string Describe(const CEq* n) {
  std::string out = std::to_string(n->m_type) + "/" + std::to_string(n->m_subtype) + " size " +
                    std::to_string(n->m_size) + " value " + std::to_string(n->m_value);
  // Parameters are read only for these three types, and only the first two words. The first word
  // still lets a large operator's count be compared after the round-trip test has zeroed its
  // m_value.
  if (n->m_type == EQTYPE_VARIABLE || n->m_type == EQTYPE_INTEGRAL || n->m_type == EQTYPE_LARGEOP)
    out += " params " + std::to_string(n->GetParamLong(0)) + "," + std::to_string(n->GetParamLong(1));
  out += " {";
  for (const CEq* c = n->m_child; c != nullptr; c = c->m_next) out += " " + Describe(c);
  return out + " }";
}

// GoogleTest makes a new fixture for each test, but the loops inside a test use one doc for all
// kinds, so document state carries over from one kind to the next.
class TemplateKinds : public kvftest::KvfTest {
 protected:
  std::string Write(CEq* box) {
    CKvfWriter w(doc);
    HString out;
    w.eq_save_box(out, box);
    return Str(out);
  }
  // Wraps the object text in the least document eq_load is given here: info, settings and one
  // content block. The caller disposes of the returned tree.
  CEq* Read(const std::string& object) {
    const std::string text = Info("7, 3, 0") + Settings("") + "\\CONTENT\r{\r" + object + "\r}\r";
    return eq_load(doc, text.c_str(), EQSIZE_FULL);
  }
  CEqn doc;
};

TEST_F(TemplateKinds, RowsAreInKindOrderWithTheirSpacingClasses) {
  // Looking a row up by kind works only while row k describes kind k, and the other tests here
  // rely on that.
  for (SInt32 k = 0; k < kTemplateKindCount; ++k) EXPECT_EQ(eq_template_kind(k)->kind, k);
  EXPECT_EQ(eq_template_kind(-1), nullptr);
  EXPECT_EQ(eq_template_kind(kTemplateKindCount), nullptr);
  // A sample of rows. The two superscript kinds mirror each other, so swapped left and right
  // classes would show up.
  struct {
    EQTEMP kind;
    EQPART left, right;
  } cases[] = {
      {EQTEMP_LEFT_RIGHT, EQPART_OPENING, EQPART_CLOSING},
      {EQTEMP_SUPERSCRIPT, EQPART_ORDINARY, EQPART_INNER},
      {EQTEMP_LSUPERSCRIPT, EQPART_INNER, EQPART_ORDINARY},
      {EQTEMP_TEMP_SLOT_SYMBOL, EQPART_LARGEOP, EQPART_ORDINARY},
      // The centre arrow spaces as a relation, like the long arrows.
      {EQTEMP_CENTERARROW, EQPART_RELATION, EQPART_RELATION},
      {EQTEMP_EQUATION, EQPART_ORDINARY, EQPART_ORDINARY},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eq_template_kind(c.kind)->left_class, c.left) << c.kind;
    EXPECT_EQ(eq_template_kind(c.kind)->right_class, c.right) << c.kind;
  }
}

TEST_F(TemplateKinds, BuildersMakeTheChildrenOfTheRow) {
  for (SInt32 k = 0; k < kTemplateKindCount; ++k) {
    CEq* t = Built(k);
    ASSERT_NE(t, nullptr) << k;
    const TemplateKind& row = *eq_template_kind(k);
    EXPECT_EQ(t->m_subtype, k);
    // For the matrix only the subtype is checked; its children are not compared with the row.
    if (k != EQTEMP_MATRIX) {
      // A template without children must have an empty array. It passes only if its row has no
      // slots, since the loop below stops the test at the first missing child.
      EXPECT_EQ(t->m_array.GetCount(), t->m_child == nullptr ? 0u : UInt32(row.slot_count)) << k;
      CEq* c = t->m_child;
      for (UInt8 i = 0; i < row.slot_count; ++i, c = c->m_next) {
        ASSERT_NE(c, nullptr) << k;
        const TemplateSlot& slot = row.slots[i];
        EXPECT_EQ(c->m_size, eq_slot_size(slot.size, EQSIZE_FULL)) << "kind " << k << " slot " << int(i);
        // Slots that are not boxes are checked for size alone, not for type or subtype.
        if (slot.is_box()) {
          EXPECT_EQ(c->m_type, EQTYPE_BOX) << "kind " << k << " slot " << int(i);
          EXPECT_EQ(c->m_subtype, eq_slot_box_kind(slot.role)) << "kind " << k << " slot " << int(i);
        }
      }
      // After slot_count steps the list must be used up, which catches a child too many.
      EXPECT_EQ(c, nullptr) << k;
    }
    eq_dispose_all(t);
  }
}

// Build, write, read: the same tree, but where the row says the reader makes
// a slot otherwise (the text does not carry a box's kind, and a few stretchy
// symbols are read at a size of their own), and but for two values the text
// does not carry: a stretchy symbol's value, which layout sets (to its line
// thickness), unless its kind counts signs; and a large operator's copy of
// its count, which travels in its first parameter word.
TEST_F(TemplateKinds, EveryBuiltKindReadsBackFromKvfText) {
  for (SInt32 k = 0; k < kTemplateKindCount; ++k) {
    CEq* box = Box({Built(k)});
    FillBoxes(box);
    const std::string text = Write(box);
    CEq* read = Read(text);
    ASSERT_NE(read, nullptr) << k << " " << text;
    // Writing the tree again shows that the text is stable, but not that the trees are equal: a
    // field the writer leaves out would go unnoticed. The Describe comparison below covers that.
    EXPECT_EQ(Write(read), text) << k;

    // What the reader is meant to make: the built tree with the row's
    // reading rules applied to its slots.
    CEq* expected = box->m_child;
    const TemplateKind& row = *eq_template_kind(k);
    // The slots are changed in place inside box, not in a copy, so this must come after Write(box)
    // has produced the text.
    CEq* c = expected->m_child;
    // The matrix is included here, so the loop also stops when the children run out, whatever the
    // row's slot count.
    for (UInt8 i = 0; i < row.slot_count && c != nullptr; ++i, c = c->m_next) {
      const TemplateSlot& slot = row.slots[i];
      if (slot.is_box()) c->m_subtype = eq_slot_box_kind(slot.read_role);
      // The size the reader gives can differ from the one the builder gave, hence read_size here
      // and size in the builder test.
      if (slot.role == SlotRole::kStretchy) c->m_size = eq_slot_size(slot.read_size, EQSIZE_FULL);
      if (c->m_type == EQTYPE_VARIABLE && !kvf_variable_has_value(c->m_subtype)) c->m_value = 0;
      if (c->m_type == EQTYPE_LARGEOP) c->m_value = 0;
    }
    EXPECT_EQ(Describe(read), Describe(box)) << "kind " << k << " (" << eq_template_name(k) << ")\n" << text;
    eq_dispose_all(read);
    eq_dispose_all(box);
  }
}

TEST_F(TemplateKinds, DefaultStylesGiveEachSlotTheSizeOfItsRow) {
  for (SInt32 k = 0; k < kTemplateKindCount; ++k) {
    if (k == EQTEMP_MATRIX) continue;
    CEq* t = Built(k);
    // The trees are built at full size and reset with the subscript size as base, so a slot that
    // was passed over keeps its old size and fails wherever the two differ.
    doc.set_default(EQSIZE_SUBSCRIPT, t);
    const TemplateKind& row = *eq_template_kind(k);
    CEq* c = t->m_child;
    // The walk trusts slot_count without testing c for null; it depends on the child count that
    // BuildersMakeTheChildrenOfTheRow checks.
    for (UInt8 i = 0; i < row.slot_count; ++i, c = c->m_next) {
      const TemplateSlot& slot = row.slots[i];
      if (slot.is_box()) {
        EXPECT_EQ(c->m_size, eq_slot_size(slot.size, EQSIZE_SUBSCRIPT)) << "kind " << k << " slot " << int(i);
      } else if (slot.role == SlotRole::kStretchy && !row.default_skips_stretchy) {
        // A stretchy sign takes the base size itself, not one worked out from its slot. Rows with
        // default_skips_stretchy are not checked for it.
        EXPECT_EQ(c->m_size, EQSIZE_SUBSCRIPT) << "kind " << k << " slot " << int(i);
      }
    }
    // Both sides are reduced to yes or no: the template must be marked exactly when its row asks
    // for a mark, but which mark it is goes uncompared.
    EXPECT_EQ(t->m_visited != 0, row.marks != DefaultMarks::kNone) << k;
    eq_dispose_all(t);
  }
}

}  // namespace
