/*
 * Builds equation subtrees from a kind number and a few symbol choices. Most templates go through
 * build(), which walks the slots in the kind's table row, makes the boxes itself and draws the
 * remaining children from an ordered list of Content values. The public functions therefore do
 * little more than check arguments and describe their symbols. The matrix has its own function
 * because its number of children depends on its arguments, and the small nodes without children
 * come from make_node(). A failure part way frees the whole partial tree through its root, so each
 * new node must be linked before the next one is made.
 */
#include "model/EqBuilders.h"

#include <initializer_list>

#include "foundation/memory.h"
#include "model/EqTemplateKinds.h"
#include "model/EqTree.h"

namespace {

// What a builder puts into a template's slots that are not boxes, in slot
// order; the boxes and every size class come from the kind's row.
struct Content {
  // kRefused lets a helper that returns a Content by value reject its arguments: make_content()
  // turns it into null, and build() then frees the template and returns null.
  enum What { kStretchy, kIntegral, kLargeOp, kAccent, kRefused } what;
  // The meaning of this and the next field depends on what, so a Content must be read through the
  // same case that filled it.
  SInt32 kind;       // stretchy kind, integral kind, operator symbol, accent position
  SInt32 value = 0;  // stretchy value, integral count, operator count, accent kind
  SInt32 frame = 0;  // a frame symbol's outline (its first parameter word)
};

Content stretchy(SInt32 kind, SInt32 value = 0) { return {Content::kStretchy, kind, value}; }

// The node returned is not linked and its size class is not settled; add_child() does both. Null
// means either a refused content or a node that could not be made, and build() treats the two
// alike.
CEq* make_content(const Content& c) {
  switch (c.what) {
    case Content::kStretchy: {
      CEq* n = eq_create_node_variable(EQVARIABLE(c.kind), short(c.value));
      // Parameter word 0 is written for each stretchy symbol; it is 0 except where eq_make_box()
      // has set frame.
      if (n != nullptr) n->SetParamLong(0, c.frame);
      return n;
    }
    case Content::kIntegral:
      return eq_create_node_integral(EQINTEGRAL(c.kind), int(c.value));
    case Content::kLargeOp: {
      CEq* n = eq_create_node();
      if (n == nullptr) return nullptr;
      n->m_type = EQTYPE_LARGEOP;
      n->m_subtype = c.kind;
      // The operator count is stored twice, in m_value and in parameter word 0. A change to one
      // must be made to the other.
      n->m_value = c.value;
      n->SetParamLong(0, c.value);
      return n;
    }
    case Content::kAccent:
      return eq_create_node_accent(EQACCENT(c.kind), ACCENT(c.value));
    case Content::kRefused:
      break;
  }
  return nullptr;
}

// Hangs child under parent after previous (or as its first child), gives it
// its size class and enters it in parent's child array.
void add_child(CEq* parent, CEq* previous, CEq* child, EQSIZE size) {
  // The link comes before the array entry on purpose. If Append throws, the child already hangs in
  // the tree, so the caller's eq_delete_all() on the root reaches it too.
  if (previous == nullptr)
    eq_set_leaf(parent, child);
  else
    eq_set_append(previous, child);
  child->m_size = size;
  parent->m_array.Append(&child, 1);
}

// Makes the template of a kind with the children its row lists, taking the
// contents of the slots that are not boxes in order; on any failure frees
// what was made and returns null.
CEq* build(EQTEMP kind, bool vline, std::initializer_list<Content> contents = {}) {
  // The row is dereferenced without a test, so kind must have one in the table.
  const TemplateKind& row = *eq_template_kind(kind);
  CEq* temp = eq_create_node(kind, vline);
  if (temp == nullptr) return nullptr;
  temp->m_size = EQSIZE_FULL;
  try {
    // Contents are matched by order, not by slot number, as a box slot takes none. For a row of
    // symbol, box, symbol, the first content fills slot 0 and the second slot 2.
    const Content* content = contents.begin();
    CEq* previous = nullptr;
    for (UInt8 i = 0; i < row.slot_count; ++i) {
      const TemplateSlot& slot = row.slots[i];
      CEq* child = nullptr;
      if (slot.is_box())
        child = eq_create_node_box(eq_slot_box_kind(slot.role));
      else if (content != contents.end())
        child = make_content(*content++);
      // Reached also when the row has more symbol slots than the caller gave contents, so a
      // mismatch between a builder and its row shows up as null. Surplus contents are ignored
      // without notice.
      if (child == nullptr) {
        eq_delete_all(temp);
        return nullptr;
      }
      // The second argument repeats the size given to the template above; the two must change
      // together, since the children's classes are worked out from it.
      add_child(temp, previous, child, eq_slot_size(slot.size, EQSIZE_FULL));
      previous = child;
    }
  } catch (const MemoryFullError&) {
    eq_delete_all(temp);
    return nullptr;
  }
  return temp;
}

// Supplies the vline argument with which the fence and bar templates are created. EQVARIABLE_LINE2
// is not among the kinds, nor are the horizontal lines.
bool is_vertical_line(EQVARIABLE kind) {
  return kind == EQVARIABLE_LINE || kind == EQVARIABLE_VERTICAL_DOUBLE_LINE || kind == EQVARIABLE_VERTICAL_TRIPLE_LINE;
}

// The sign of an integral template: a stretchy integral of the kind's shape
// with count as its value, or an integral node.
Content integral_sign(int stretchy, EQINTEGRAL kind, int count) {
  // The parameter hides the stretchy() helper inside this function, so the Content values are
  // written out. The kind is not range-checked on this path.
  if (stretchy == 0) return {Content::kIntegral, kind, count};
  // Indexed by integral kind, so the order must follow EQINTEGRAL: kind 2, the clockwise contour,
  // gives EQVARIABLE_OINT_ARROWR. The range test below guards the lookup.
  static constexpr EQVARIABLE kShape[] = {EQVARIABLE_INTEGRAL, EQVARIABLE_OINTEGRAL, EQVARIABLE_OINT_ARROWR,
                                          EQVARIABLE_OINT_ARROWL};
  if (kind < 0 || kind > 3) return {Content::kRefused, 0};
  return {Content::kStretchy, kShape[kind], SInt16(count)};
}

Content large_op(int symbol, int count) { return {Content::kLargeOp, symbol, count}; }

// Position goes into kind and the mark into value, the order in which make_content() hands them to
// eq_create_node_accent().
Content accent(EQACCENT position, ACCENT kind) { return {Content::kAccent, position, kind}; }

// Meant for nodes without contents of their own. The subtype is not touched, and the caller must
// link the node or free it.
CEq* make_node(EQTYPE type, SInt32 value = 0) {
  CEq* n = eq_create_node();
  if (n == nullptr) return nullptr;
  n->m_type = type;
  n->m_value = value;
  n->m_size = EQSIZE_FULL;
  return n;
}

}  // namespace

// ---- Fences, bars, fractions, roots, divisions ----

CEq* eq_make_left_right(EQVARIABLE left, EQVARIABLE right) {
  // One side may be 0. With LPAREN and 0, both contents are still passed and the right one becomes
  // a stretchy node of kind 0. That number is also EQVARIABLE_SQRT, so a root sign cannot be asked
  // for as a single fence.
  if (left == 0 && right == 0) return nullptr;
  return build(EQTEMP_LEFT_RIGHT, is_vertical_line(left), {stretchy(left), stretchy(right)});
}

CEq* eq_make_left(EQVARIABLE kind) {
  if (kind == 0) return nullptr;
  return build(EQTEMP_LEFT, is_vertical_line(kind), {stretchy(kind)});
}

CEq* eq_make_right(EQVARIABLE kind) {
  if (kind == 0) return nullptr;
  return build(EQTEMP_RIGHT, is_vertical_line(kind), {stretchy(kind)});
}

CEq* eq_make_upper_horizontal(EQVARIABLE kind, int value) {
  // The cast keeps the low 16 bits of value: 40000 arrives as -25536.
  return build(EQTEMP_UPPER_HORIZONTAL, false, {stretchy(kind, SInt16(value))});
}

CEq* eq_make_lower_horizontal(EQVARIABLE kind, int value) {
  return build(EQTEMP_LOWER_HORIZONTAL, false, {stretchy(kind, SInt16(value))});
}

// Unlike the left and right fences, kind 0 is not refused here.
CEq* eq_make_mid(EQVARIABLE kind) { return build(EQTEMP_MID, is_vertical_line(kind), {stretchy(kind)}); }

CEq* eq_make_vertical_fraction(EQVARIABLE kind) {
  return build(EQTEMP_VERTICAL_FRACTION, false, {stretchy(kind)});
}

CEq* eq_make_script_vertical_fraction() {
  return build(EQTEMP_SCRIPT_VERTICAL_FRACTION, false, {stretchy(EQVARIABLE_LINE2)});
}

CEq* eq_make_diagonal_fraction() {
  return build(EQTEMP_DIAGONAL_FRACTION, false, {stretchy(EQVARIABLE_SLASH)});
}

CEq* eq_make_script_diagonal_fraction() {
  // The numerator's box comes first.
  return build(EQTEMP_SCRIPT_DIAGONAL_FRACTION, false, {stretchy(EQVARIABLE_SLASH)});
}

CEq* eq_make_slash_fraction() {
  return build(EQTEMP_SLASH_FRACTION, false, {stretchy(EQVARIABLE_SLASH)});
}

CEq* eq_make_sqrt() { return build(EQTEMP_SQRT, false, {stretchy(EQVARIABLE_SQRT)}); }
CEq* eq_make_root_of() { return build(EQTEMP_ROOT_OF, false, {stretchy(EQVARIABLE_SQRT)}); }
CEq* eq_make_division() { return build(EQTEMP_DIVISION, false, {stretchy(EQVARIABLE_DIVISION)}); }
CEq* eq_make_division_quotient() {
  return build(EQTEMP_DIVISION_QUOTIENT, false, {stretchy(EQVARIABLE_DIVISION)});
}
CEq* eq_make_rsqrt() { return build(EQTEMP_RSQRT, false, {stretchy(EQVARIABLE_RSQRT)}); }
CEq* eq_make_rroot_of() { return build(EQTEMP_RROOT_OF, false, {stretchy(EQVARIABLE_RSQRT)}); }

// ---- Scripts and limits ----

CEq* eq_make_subscript_superscript() { return build(EQTEMP_SUBSCRIPT_SUPERSCRIPT, false); }
// The script and limit builders pass no contents, so their rows must hold box slots only; a symbol
// slot would find the list empty and the result would be null.
CEq* eq_make_subscript() { return build(EQTEMP_SUBSCRIPT, false); }
CEq* eq_make_superscript() { return build(EQTEMP_SUPERSCRIPT, false); }
CEq* eq_make_lsubscript_lsuperscript() { return build(EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, false); }
CEq* eq_make_lsubscript() { return build(EQTEMP_LSUBSCRIPT, false); }
CEq* eq_make_lsuperscript() { return build(EQTEMP_LSUPERSCRIPT, false); }
CEq* eq_make_under_over_script() { return build(EQTEMP_UNDER_OVER_SCRIPT, false); }
CEq* eq_make_under_script() { return build(EQTEMP_UNDER_SCRIPT, false); }
CEq* eq_make_over_script() { return build(EQTEMP_OVER_SCRIPT, false); }
CEq* eq_make_op_sub_super() { return build(EQTEMP_OP_SUB_SUPER, false); }
CEq* eq_make_op_sub() { return build(EQTEMP_OP_SUB, false); }
CEq* eq_make_op_super() { return build(EQTEMP_OP_SUPER, false); }
CEq* eq_make_op_under_over() { return build(EQTEMP_OP_UNDER_OVER, false); }
CEq* eq_make_op_under() { return build(EQTEMP_OP_UNDER, false); }
CEq* eq_make_op_over() { return build(EQTEMP_OP_OVER, false); }

// ---- Integrals ----

CEq* eq_make_int_box(int stretchy, EQINTEGRAL kind, int count) {
  // A stretchy sign of a kind outside 0 to 3 is turned down only inside build(), after the
  // template node exists, and that node is freed again.
  return build(EQTEMP_INT_BOX, false, {integral_sign(stretchy, kind, count)});
}

CEq* eq_make_int_sub_box(int stretchy, EQINTEGRAL kind, int count) {
  return build(EQTEMP_INT_SUB_BOX, false, {integral_sign(stretchy, kind, count)});
}

CEq* eq_make_int_sub_super_box(int stretchy, EQINTEGRAL kind, int count) {
  return build(EQTEMP_INT_SUB_SUPER_BOX, false, {integral_sign(stretchy, kind, count)});
}

CEq* eq_make_int_under_box(int stretchy, EQINTEGRAL kind, int count) {
  return build(EQTEMP_INT_UNDER_BOX, false, {integral_sign(stretchy, kind, count)});
}

CEq* eq_make_int_under_over_box(int stretchy, EQINTEGRAL kind, int count) {
  return build(EQTEMP_INT_UNDER_OVER_BOX, false, {integral_sign(stretchy, kind, count)});
}

// ---- Large operators ----

CEq* eq_make_op_box(int symbol, int count) {
  // Symbol 0 is rejected before anything is allocated. The count is passed on unchecked.
  if (symbol == 0) return nullptr;
  return build(EQTEMP_OP_BOX, false, {large_op(symbol, count)});
}

CEq* eq_make_op_sub_box(int symbol, int count) {
  if (symbol == 0) return nullptr;
  return build(EQTEMP_OP_SUB_BOX, false, {large_op(symbol, count)});
}

CEq* eq_make_op_sub_super_box(int symbol, int count) {
  if (symbol == 0) return nullptr;
  return build(EQTEMP_OP_SUB_SUPER_BOX, false, {large_op(symbol, count)});
}

CEq* eq_make_op_under_box(int symbol, int count) {
  if (symbol == 0) return nullptr;
  return build(EQTEMP_OP_UNDER_BOX, false, {large_op(symbol, count)});
}

CEq* eq_make_op_under_over_box(int symbol, int count) {
  if (symbol == 0) return nullptr;
  return build(EQTEMP_OP_UNDER_OVER_BOX, false, {large_op(symbol, count)});
}

// ---- Arrows and over/under symbols ----

CEq* eq_make_longarrow_under_over_box(EQVARIABLE kind) {
  // The arrow kind is given twice, as the subtype and as the stretchy value, in this builder and
  // the four after it.
  return build(EQTEMP_LONGARROW_UNDER_OVER, false, {stretchy(kind, kind)});
}

CEq* eq_make_longarrow_under_box(EQVARIABLE kind) {
  return build(EQTEMP_LONGARROW_UNDER, false, {stretchy(kind, kind)});
}

CEq* eq_make_longarrow_over_box(EQVARIABLE kind) {
  return build(EQTEMP_LONGARROW_OVER, false, {stretchy(kind, kind)});
}

CEq* eq_make_underarrow(EQVARIABLE kind) { return build(EQTEMP_UNDERARROW, false, {stretchy(kind, kind)}); }
CEq* eq_make_overarrow(EQVARIABLE kind) { return build(EQTEMP_OVERARROW, false, {stretchy(kind, kind)}); }

CEq* eq_make_under(EQVARIABLE kind, int value) {
  return build(EQTEMP_UNDER, false, {stretchy(kind, SInt16(value))});
}

CEq* eq_make_over(EQVARIABLE kind, int value) {
  return build(EQTEMP_OVER, false, {stretchy(kind, SInt16(value))});
}

// ---- Matrix ----

CEq* eq_make_matrix(int columns, int rows, EQALIGN_H h, EQALIGN_V v) {
  CEq* temp = eq_create_node(EQTEMP_MATRIX, false);
  if (temp == nullptr) return nullptr;
  temp->m_size = EQSIZE_FULL;
  try {
    CEqMatrixRecord* record = temp->GetMatrixInfo();
    record->m_rows = SInt16(rows);
    record->m_columns = SInt16(columns);
    record->m_valign = v;
    record->m_halign = h;
    record->m_equal_widths = 0;
    record->m_second_switch = 0;
    // All kMaxRules entries are cleared, not just those the given size would use, so the record
    // starts without rules whatever the counts.
    for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
      record->SetHRule(i, 0, 0, nullptr);
      record->SetVRule(i, 0, 0, nullptr);
    }
    // The columns, each with its first cell; at least one of each.
    CEq* previous = nullptr;
    // A count below 1 still gives one column. Each column is linked to the template before its
    // first cell is made, so a failure on the cell frees the column as well.
    for (int c = 0; c < (columns > 1 ? columns : 1); ++c) {
      CEq* column = make_node(EQTYPE_ROWBOX);
      // Thrown only to reach the handler below, which is the single place that frees the partial
      // matrix.
      if (column == nullptr) throw MemoryFullError();
      column->SetAlign(h, v);
      add_child(temp, previous, column, EQSIZE_FULL);
      previous = column;
      CEq* cell = eq_create_node(EQBOX_FULL);
      if (cell == nullptr) throw MemoryFullError();
      add_child(column, nullptr, cell, EQSIZE_FULL);
    }
    // Then the further cells of each column, top to bottom.
    for (CEq* column = temp->m_child; column != nullptr; column = column->m_next) {
      CEq* last = column->m_child;
      // Starts at 1 because the first cell exists already. With 3 columns and 2 rows, the loop
      // above made three cells and this one adds one to each column, six in all; with rows 0 or 1
      // it adds none.
      for (int r = 1; r < rows; ++r) {
        CEq* cell = eq_create_node(EQBOX_FULL);
        if (cell == nullptr) throw MemoryFullError();
        add_child(column, last, cell, EQSIZE_FULL);
        last = cell;
      }
    }
  } catch (const MemoryFullError&) {
    eq_delete_all(temp);
    return nullptr;
  }
  return temp;
}

// ---- Accent templates, relations, negation, frames, slots ----

CEq* eq_make_temp_left_accent(ACCENT kind) {
  // The accent's position is fixed by the template kind; the caller chooses just the mark.
  return build(EQTEMP_LEFT_ACCENT, false, {accent(EQACCENT_LEFT, kind)});
}

CEq* eq_make_temp_upper_accent(ACCENT kind) {
  return build(EQTEMP_UPPER_ACCENT, false, {accent(EQACCENT_UPPER, kind)});
}

CEq* eq_make_temp_right_accent(ACCENT kind) {
  return build(EQTEMP_RIGHT_ACCENT, false, {accent(EQACCENT_RIGHT, kind)});
}

CEq* eq_make_buildrel() { return build(EQTEMP_BUILDREL, false); }
CEq* eq_make_negate(EQVARIABLE kind) { return build(EQTEMP_NEGATE, false, {stretchy(kind)}); }

CEq* eq_make_box(BOX_STYLE style) {
  // The symbol's kind stays EQVARIABLE_BOX for each style. BOX_STYLE_OVAL, for instance, differs
  // only in that parameter word 0 becomes 7.
  Content frame = stretchy(EQVARIABLE_BOX);
  frame.frame = style;  // and no extra lines (second word 0)
  return build(EQTEMP_TEMP_BOX, false, {frame});
}

CEq* eq_make_slot_full() { return build(EQTEMP_TEMP_SLOT_FULL, false); }
CEq* eq_make_slot_symbol() { return build(EQTEMP_TEMP_SLOT_SYMBOL, false); }

// ---- Non-template nodes ----

CEq* eq_make_align() { return make_node(EQTYPE_ALIGN); }
CEq* eq_make_mathstruct() { return make_node(EQTYPE_MATHSTRUCT); }
CEq* eq_make_mathstruct_ascent() { return make_node(EQTYPE_MATHSTRUCT_ASCENT); }
CEq* eq_make_mathstruct_descent() { return make_node(EQTYPE_MATHSTRUCT_DESCENT); }
// The strut kind is stored in m_value, not in the subtype, and is not checked against the
// horizontal kinds.
CEq* eq_make_mathstruct_horizontal(MATH_STRUCT kind) { return make_node(EQTYPE_MATHSTRUCT_H, kind); }

CEq* eq_make_space(char kind) {
  CEq* space = eq_create_node_space(kind, 0u);
  // The size class is set here because this node does not pass through make_node().
  if (space != nullptr) space->m_size = EQSIZE_FULL;
  return space;
}
