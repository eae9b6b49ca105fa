// The template builders: one per template kind, each the model's builder of
// that kind followed by the same steps (stamp, bold with Option, replace the
// selection, link at the caret, enter the slot), and the matrix and accent
// templates, which differ in their steps.
#include "editor/typing/EqTemplateBuilders.h"

#include <memory>
#include <new>

#include "editor/clipboard/EqBlockCopy.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqNodeRuns.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/typing/EqKeptSelection.h"
#include "editor/typing/EqLeafBuilders.h"
#include "foundation/alerts.h"
#include "layout/CEqnLayout.h"
#include "model/EqBuilders.h"
#include "model/EqServices.h"
#include "model/EqTemplateKinds.h"
#include "model/EqTree.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "preferences/CEqPref.h"

namespace {

// What the common steps need to know of a kind beyond its slots: which slot
// the caret enters (the upper box of four kinds, when the preference asks
// for it) and which slots Option makes bold.
struct BuilderRow {
  // A kind's number is the search key of builder_row. The matrix has no row because
  // ed_insert_matrix never consults the table, and neither does ed_make_accent_template.
  EQTEMP kind;
  bool upper_entry;  // slot 1 is the entry when the cursor-move setting is 1, else slot 0
  UInt8 bold_slots;  // bit i: slot i
};

// The result has eight bits, so slots 0 to 7 can be marked: slot_bit(3) is 8, while slot_bit(8)
// would be cut down to 0 and mark nothing.
constexpr UInt8 slot_bit(int i) { return UInt8(1u << i); }
// Slots 1 and 2 together, 2 | 4 = 6, for the one kind that has two bold slots.
constexpr UInt8 kSlots12 = slot_bit(1) | slot_bit(2);

// A new kind that goes through ed_insert_template needs a row here as well as an entry behind
// eq_template_kind; without either one the insertion throws. The bold bit has to follow the
// model's slot order. EQTEMP_INT_SUB_SUPER_BOX, for instance, marks slot 3, its fourth child,
// while EQTEMP_INT_BOX marks slot 1. A bit at or above the kind's slot count has no effect, since
// the bold loop stops at that count.
constexpr BuilderRow kBuilderRows[] = {
    {EQTEMP_LEFT_RIGHT, false, kSlots12},
    {EQTEMP_LEFT, false, slot_bit(1)},
    {EQTEMP_RIGHT, false, slot_bit(1)},
    {EQTEMP_UPPER_HORIZONTAL, false, slot_bit(2)},
    {EQTEMP_LOWER_HORIZONTAL, false, slot_bit(2)},
    {EQTEMP_MID, false, slot_bit(2)},
    {EQTEMP_VERTICAL_FRACTION, true, slot_bit(2)},
    {EQTEMP_SCRIPT_VERTICAL_FRACTION, true, slot_bit(2)},
    {EQTEMP_DIAGONAL_FRACTION, false, slot_bit(2)},
    {EQTEMP_SCRIPT_DIAGONAL_FRACTION, false, slot_bit(2)},
    {EQTEMP_SLASH_FRACTION, false, slot_bit(2)},
    {EQTEMP_SQRT, false, slot_bit(1)},
    {EQTEMP_ROOT_OF, false, slot_bit(2)},
    {EQTEMP_RSQRT, false, slot_bit(1)},
    {EQTEMP_RROOT_OF, false, slot_bit(2)},
    {EQTEMP_DIVISION, false, slot_bit(1)},
    {EQTEMP_DIVISION_QUOTIENT, false, slot_bit(2)},
    {EQTEMP_SUBSCRIPT_SUPERSCRIPT, false, 0},
    {EQTEMP_SUBSCRIPT, false, 0},
    {EQTEMP_SUPERSCRIPT, false, 0},
    {EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, false, 0},
    {EQTEMP_LSUBSCRIPT, false, 0},
    {EQTEMP_LSUPERSCRIPT, false, 0},
    {EQTEMP_UNDER_OVER_SCRIPT, false, 0},
    {EQTEMP_UNDER_SCRIPT, false, 0},
    {EQTEMP_OVER_SCRIPT, false, 0},
    {EQTEMP_TEMP_SLOT_FULL, false, 0},
    {EQTEMP_TEMP_SLOT_SYMBOL, false, 0},
    {EQTEMP_OP_SUB_SUPER, false, slot_bit(0)},
    {EQTEMP_OP_SUB, false, slot_bit(0)},
    {EQTEMP_OP_SUPER, false, slot_bit(0)},
    {EQTEMP_OP_UNDER_OVER, false, slot_bit(0)},
    {EQTEMP_OP_UNDER, false, slot_bit(0)},
    {EQTEMP_OP_OVER, false, slot_bit(0)},
    {EQTEMP_INT_BOX, false, slot_bit(1)},
    {EQTEMP_INT_SUB_BOX, false, slot_bit(2)},
    {EQTEMP_INT_SUB_SUPER_BOX, false, slot_bit(3)},
    {EQTEMP_INT_UNDER_BOX, false, slot_bit(2)},
    {EQTEMP_INT_UNDER_OVER_BOX, false, slot_bit(3)},
    {EQTEMP_OP_BOX, false, slot_bit(1)},
    {EQTEMP_OP_SUB_BOX, false, slot_bit(2)},
    {EQTEMP_OP_SUB_SUPER_BOX, false, slot_bit(3)},
    {EQTEMP_OP_UNDER_BOX, false, slot_bit(2)},
    {EQTEMP_OP_UNDER_OVER_BOX, false, slot_bit(3)},
    {EQTEMP_LONGARROW_UNDER_OVER, true, 0},
    {EQTEMP_LONGARROW_UNDER, false, 0},
    {EQTEMP_LONGARROW_OVER, false, 0},
    {EQTEMP_OVERARROW, false, 0},
    {EQTEMP_UNDERARROW, false, 0},
    {EQTEMP_UNDER, false, 0},
    {EQTEMP_OVER, false, 0},
    {EQTEMP_BUILDREL, true, 0},
    {EQTEMP_NEGATE, false, 0},
    {EQTEMP_TEMP_BOX, false, 0},
};

// Takes a plain integer and returns a pointer into the constant table, so the caller neither frees
// nor changes it.
const BuilderRow* builder_row(SInt32 kind) {
  // The first match wins, so a second row for the same kind would never be reached.
  for (const BuilderRow& row : kBuilderRows)
    if (row.kind == kind) return &row;
  // An unlisted kind gives null, which ed_insert_template turns into an assertion error.
  return nullptr;
}

// The face a bold slot gets.
constexpr SInt16 kBoldFace = 1;

// Either Option key counts. The keys are asked for when this is called, so the answer belongs to
// the moment of insertion and is not carried in from the command that started it.
bool option_held() { return is_pressed(kVK_Option) != 0 || is_pressed(kVK_RightOption) != 0; }

// Slot i of a template: its i-th child.
CEq* slot_at(CEq* tmpl, SInt32 i) {
  // Index 2 takes two steps along m_next from the first child. A chain that is too short gives
  // null. Callers that use the result without a test rely on check_slots having passed for the
  // same slot count.
  CEq* child = tmpl->m_child;
  for (; child != nullptr && i > 0; --i) child = child->m_next;
  return child;
}

// The child array and the child chain of a new template must agree slot by
// slot: every later step finds the slots by either.
void check_slots(CEq* tmpl, SInt32 count) {
  // Only the first count children are compared; further children would go unnoticed. The null test
  // comes before the array lookup and ends the loop by throwing, so the step to m_next never runs
  // on a null child.
  CEq* child = tmpl->m_child;
  for (SInt32 i = 0; i < count; ++i, child = child->m_next) {
    CEq* listed = nullptr;
    if (child == nullptr || !tmpl->m_array.Get(i, &listed) || listed != child)
      throw InternalAssertError("a template's child array and chain disagree");
  }
}

// The slot a template's slot size rule sizes at the current size; the
// symbol-sized slot template is itself symbol-sized.
EQSIZE template_size(EQTEMP kind, EQSIZE current) {
  // With any kind but EQTEMP_TEMP_SLOT_SYMBOL the current size comes back unchanged.
  return kind == EQTEMP_TEMP_SLOT_SYMBOL ? CEqn::eq_size_symbol(current) : current;
}

// Checks the new template's slots and gives it and each slot the
// attributes at the caret, each slot at its size.
void stamp_template(CEqEdit& e, CEq* made, const TemplateKind& shape) {
  // This must come first: the loop below uses what slot_at returns without a null test. When it
  // throws, the caller's owning pointer frees the template.
  check_slots(made, shape.slot_count);
  ed_stamp_node(e, made);
  // The size is assigned after the stamp, so it replaces whatever size the stamp left on the node.
  made->m_size = template_size(EQTEMP(made->m_subtype), e.m_Style.size);
  for (SInt32 i = 0; i < shape.slot_count; ++i) {
    CEq* slot = slot_at(made, i);
    ed_stamp_node(e, slot);
    // Each slot is sized from the caret's size and not from made->m_size. For the symbol-sized
    // slot template those two can differ, and starting from the template's own size would apply
    // the symbol rule before the slot's rule.
    slot->m_size = eq_slot_size(shape.slots[i].size, e.m_Style.size);
  }
}

// The caret goes to the start of the new template's entry slot; a kept
// selection moves into it, selected and restyled for its new place.
void enter_slot(CEqEdit& e, CEq* target, CEqKeptSelection& kept) {
  // A null target leaves the caret alone. ed_insert_matrix passes null when the matrix has no
  // column or its first column has no cell.
  if (target == nullptr) return;
  // A box with a null node and offset 0 means the position before the box's first node.
  e.m_Caret.box = target;
  e.m_Caret.node = nullptr;
  e.m_Caret.offset = 0;
  // When nothing is put into the slot, the work ends here with a plain caret at the slot's start
  // and no new selection.
  if (!kept.PutInto(target)) return;
  e.eq_reset_all_array(target);
  // The start of a selection is given as the node before the first selected one, so null selects
  // from the very beginning of the slot. The end is the last node of the content just put in,
  // which is why this follows PutInto.
  e.ed_select(target, nullptr, target, CEqnLayout(e).eq_get_end_node(target->m_child));
  // The caret is set to the slot's start again after the selection call, so it ends there whatever
  // ed_select did with it.
  e.m_Caret.node = nullptr;
  kept.SetDefaultStyle(e);
  // Only this bit is added; the other status bits stay as they were.
  e.m_Status |= CEqEdit::kStatusStyleStale;
}

}  // namespace

// ---- The common steps ----

bool ed_insert_template(CEqEdit& e, do_info_t* info, CEq* made) {
  if (info == nullptr || made == nullptr) return false;
  // From here the template has one owner, so each early return and each throw below frees it with
  // its slots.
  std::unique_ptr<CEq, void (*)(CEq*)> tmpl(made, eq_dispose_all);
  const EQTEMP kind = EQTEMP(made->m_subtype);
  const TemplateKind* shape = eq_template_kind(kind);
  const BuilderRow* row = builder_row(kind);
  // Both tables must know the kind: the first gives the slots and their sizes, the second the
  // entry slot and the bold slots.
  if (shape == nullptr || row == nullptr) throw InternalAssertError("a template kind without a builder");
  // Stamping happens before the selection is replaced, so the template takes the style that is
  // current while the old content is still in place.
  stamp_template(e, made, *shape);
  if (row->bold_slots != 0 && option_held()) {
    for (SInt32 i = 0; i < shape->slot_count; ++i) {
      // For EQTEMP_LEFT_RIGHT the mask is 6: slot 0 is skipped because 6 & 1 is 0, and slots 1 and
      // 2 pass with 6 & 2 and 6 & 4.
      if ((row->bold_slots & slot_bit(i)) == 0) continue;
      CEq* slot = slot_at(made, i);
      slot->m_char_info.m_face = kBoldFace;
      // The flag accompanies the face set on the slot, and the slot's other flags are kept.
      slot->m_flags |= EQFLAG_FACE;
    }
    // The new template is not linked yet, so this clears the drawn flag on the nodes already in
    // the equation.
    e.eq_set_all_flag(e.m_root, EQFLAG_DRAWN, 0);
  }

  // The condition groups as (upper_entry and setting equals 1). A vertical fraction enters slot 1
  // with cursorMove 1 and slot 0 with any other value; a square root enters slot 0 whatever the
  // setting.
  const SInt32 entry = row->upper_entry && eq_settings().cursorMove == 1 ? 1 : 0;
  CEqKeptSelection kept;
  // The content has to be taken before ed_replace_selection removes it from the tree. With no
  // selected content, or with the preference off, kept stays as constructed.
  if (e.ed_selection_has_content() && CEqPref::sKeepSelection != 0) kept.Take(e);
  // On failure the owner frees the template, and the kind and node of the record have not been
  // written.
  if (!ed_replace_selection(e, *info)) return false;
  info->kind = do_info_t::kTemplate;
  info->node = made;

  // Ownership passes to the tree here. The plain pointer made stays usable for the next step, but
  // this function must no longer free it.
  ed_link_at_caret(e, tmpl.release());
  // The caret may enter the slot only after linking: ed_link_at_caret inserts at the caret, so an
  // earlier move would aim the template at its own slot.
  enter_slot(e, slot_at(made, entry), kept);
  return true;
}

// ---- One builder per kind ----

#define DZ_TEMPLATE_BUILDER(name, call) \
  bool name { return ed_start_leaf(e, info) && ed_insert_template(e, info, call); }

// Each line expands to a complete function. The builder call is pasted behind the && and so runs
// only after ed_start_leaf succeeds; on a refusal no template is made and there is nothing to
// free. The parameters must be named e and info, because the macro's body uses those names.
DZ_TEMPLATE_BUILDER(ed_make_temp_left_right(CEqEdit& e, do_info_t* info, EQVARIABLE left, EQVARIABLE right),
                    eq_make_left_right(left, right))
DZ_TEMPLATE_BUILDER(ed_make_temp_left(CEqEdit& e, do_info_t* info, EQVARIABLE kind), eq_make_left(kind))
DZ_TEMPLATE_BUILDER(ed_make_temp_right(CEqEdit& e, do_info_t* info, EQVARIABLE kind), eq_make_right(kind))
DZ_TEMPLATE_BUILDER(ed_make_temp_upper_horizontal(CEqEdit& e, do_info_t* info, EQVARIABLE kind, int value),
                    eq_make_upper_horizontal(kind, value))
DZ_TEMPLATE_BUILDER(ed_make_temp_lower_horizontal(CEqEdit& e, do_info_t* info, EQVARIABLE kind, int value),
                    eq_make_lower_horizontal(kind, value))
DZ_TEMPLATE_BUILDER(ed_make_temp_mid(CEqEdit& e, do_info_t* info, EQVARIABLE kind), eq_make_mid(kind))
DZ_TEMPLATE_BUILDER(ed_make_temp_vertical_fraction(CEqEdit& e, do_info_t* info, EQVARIABLE bar),
                    eq_make_vertical_fraction(bar))
DZ_TEMPLATE_BUILDER(ed_make_temp_script_vertical_fraction(CEqEdit& e, do_info_t* info),
                    eq_make_script_vertical_fraction())
DZ_TEMPLATE_BUILDER(ed_make_temp_diagonal_fraction(CEqEdit& e, do_info_t* info), eq_make_diagonal_fraction())
DZ_TEMPLATE_BUILDER(ed_make_temp_script_diagonal_fraction(CEqEdit& e, do_info_t* info),
                    eq_make_script_diagonal_fraction())
DZ_TEMPLATE_BUILDER(ed_make_temp_slash_fraction(CEqEdit& e, do_info_t* info), eq_make_slash_fraction())
DZ_TEMPLATE_BUILDER(ed_make_temp_sqrt(CEqEdit& e, do_info_t* info), eq_make_sqrt())
DZ_TEMPLATE_BUILDER(ed_make_temp_root_of(CEqEdit& e, do_info_t* info), eq_make_root_of())
DZ_TEMPLATE_BUILDER(ed_make_temp_rsqrt(CEqEdit& e, do_info_t* info), eq_make_rsqrt())
DZ_TEMPLATE_BUILDER(ed_make_temp_rroot_of(CEqEdit& e, do_info_t* info), eq_make_rroot_of())
DZ_TEMPLATE_BUILDER(ed_make_temp_division(CEqEdit& e, do_info_t* info), eq_make_division())
DZ_TEMPLATE_BUILDER(ed_make_temp_division_quotient(CEqEdit& e, do_info_t* info), eq_make_division_quotient())
DZ_TEMPLATE_BUILDER(ed_make_temp_subscript_superscript(CEqEdit& e, do_info_t* info), eq_make_subscript_superscript())
DZ_TEMPLATE_BUILDER(ed_make_temp_subscript(CEqEdit& e, do_info_t* info), eq_make_subscript())
DZ_TEMPLATE_BUILDER(ed_make_temp_superscript(CEqEdit& e, do_info_t* info), eq_make_superscript())
DZ_TEMPLATE_BUILDER(ed_make_temp_lsubscript_lsuperscript(CEqEdit& e, do_info_t* info),
                    eq_make_lsubscript_lsuperscript())
DZ_TEMPLATE_BUILDER(ed_make_temp_lsubscript(CEqEdit& e, do_info_t* info), eq_make_lsubscript())
DZ_TEMPLATE_BUILDER(ed_make_temp_lsuperscript(CEqEdit& e, do_info_t* info), eq_make_lsuperscript())
DZ_TEMPLATE_BUILDER(ed_make_temp_under_over_script(CEqEdit& e, do_info_t* info), eq_make_under_over_script())
DZ_TEMPLATE_BUILDER(ed_make_temp_under_script(CEqEdit& e, do_info_t* info), eq_make_under_script())
DZ_TEMPLATE_BUILDER(ed_make_temp_over_script(CEqEdit& e, do_info_t* info), eq_make_over_script())
DZ_TEMPLATE_BUILDER(ed_make_temp_slot_full(CEqEdit& e, do_info_t* info), eq_make_slot_full())
DZ_TEMPLATE_BUILDER(ed_make_temp_slot_symbol(CEqEdit& e, do_info_t* info), eq_make_slot_symbol())
DZ_TEMPLATE_BUILDER(ed_make_temp_op_sub_super(CEqEdit& e, do_info_t* info), eq_make_op_sub_super())
DZ_TEMPLATE_BUILDER(ed_make_temp_op_sub(CEqEdit& e, do_info_t* info), eq_make_op_sub())
DZ_TEMPLATE_BUILDER(ed_make_temp_op_super(CEqEdit& e, do_info_t* info), eq_make_op_super())
DZ_TEMPLATE_BUILDER(ed_make_temp_op_under_over(CEqEdit& e, do_info_t* info), eq_make_op_under_over())
DZ_TEMPLATE_BUILDER(ed_make_temp_op_under(CEqEdit& e, do_info_t* info), eq_make_op_under())
DZ_TEMPLATE_BUILDER(ed_make_temp_op_over(CEqEdit& e, do_info_t* info), eq_make_op_over())
DZ_TEMPLATE_BUILDER(ed_make_temp_int_box(CEqEdit& e, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind,
                                         int count),
                    eq_make_int_box(stretchy, kind, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_int_sub_box(CEqEdit& e, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind,
                                             int count),
                    eq_make_int_sub_box(stretchy, kind, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_int_sub_super_box(CEqEdit& e, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind,
                                                   int count),
                    eq_make_int_sub_super_box(stretchy, kind, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_int_under_box(CEqEdit& e, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind,
                                               int count),
                    eq_make_int_under_box(stretchy, kind, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_int_under_over_box(CEqEdit& e, do_info_t* info, unsigned char stretchy,
                                                    EQINTEGRAL kind, int count),
                    eq_make_int_under_over_box(stretchy, kind, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_op_box(CEqEdit& e, do_info_t* info, int symbol, int count),
                    eq_make_op_box(symbol, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_op_sub_box(CEqEdit& e, do_info_t* info, int symbol, int count),
                    eq_make_op_sub_box(symbol, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_op_sub_super_box(CEqEdit& e, do_info_t* info, int symbol, int count),
                    eq_make_op_sub_super_box(symbol, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_op_under_box(CEqEdit& e, do_info_t* info, int symbol, int count),
                    eq_make_op_under_box(symbol, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_op_under_over_box(CEqEdit& e, do_info_t* info, int symbol, int count),
                    eq_make_op_under_over_box(symbol, count))
DZ_TEMPLATE_BUILDER(ed_make_temp_longarrow_under_over(CEqEdit& e, do_info_t* info, EQVARIABLE arrow),
                    eq_make_longarrow_under_over_box(arrow))
DZ_TEMPLATE_BUILDER(ed_make_temp_longarrow_under(CEqEdit& e, do_info_t* info, EQVARIABLE arrow),
                    eq_make_longarrow_under_box(arrow))
DZ_TEMPLATE_BUILDER(ed_make_temp_longarrow_over(CEqEdit& e, do_info_t* info, EQVARIABLE arrow),
                    eq_make_longarrow_over_box(arrow))
DZ_TEMPLATE_BUILDER(ed_make_temp_overarrow(CEqEdit& e, do_info_t* info, EQVARIABLE arrow), eq_make_overarrow(arrow))
DZ_TEMPLATE_BUILDER(ed_make_temp_underarrow(CEqEdit& e, do_info_t* info, EQVARIABLE arrow), eq_make_underarrow(arrow))
DZ_TEMPLATE_BUILDER(ed_make_temp_under(CEqEdit& e, do_info_t* info, EQVARIABLE kind, int value),
                    eq_make_under(kind, value))
DZ_TEMPLATE_BUILDER(ed_make_temp_over(CEqEdit& e, do_info_t* info, EQVARIABLE kind, int value),
                    eq_make_over(kind, value))
DZ_TEMPLATE_BUILDER(ed_make_temp_buildrel(CEqEdit& e, do_info_t* info), eq_make_buildrel())
DZ_TEMPLATE_BUILDER(ed_make_temp_negate(CEqEdit& e, do_info_t* info, EQVARIABLE stroke), eq_make_negate(stroke))
DZ_TEMPLATE_BUILDER(ed_make_temp_box(CEqEdit& e, do_info_t* info, BOX_STYLE style), eq_make_box(style))

#undef DZ_TEMPLATE_BUILDER

// ---- The matrix ----

bool ed_make_temp_matrix(CEqEdit& e, do_info_t* info, int columns, int rows, EQALIGN_H h, EQALIGN_V v) {
  // The test precedes eq_make_matrix, so a refusal leaves no matrix to free.
  if (!ed_start_leaf(e, info)) return false;
  return ed_insert_matrix(e, info, eq_make_matrix(columns, rows, h, v));
}

// A matrix cannot take the common steps: it has no builder row, and its children are columns that
// hold the cells, one level deeper than ordinary slots. Option has no effect here.
bool ed_insert_matrix(CEqEdit& e, do_info_t* info, CEq* made) {
  // Ownership is taken before any test, so a matrix refused for a missing record or a wrong kind
  // is freed too.
  std::unique_ptr<CEq, void (*)(CEq*)> matrix(made, eq_dispose_all);
  if (info == nullptr || matrix == nullptr || matrix->m_type != EQTYPE_TEMPLATE || matrix->m_subtype != EQTEMP_MATRIX)
    return false;
  // The matrix node itself takes only the caret's colour; the full stamp goes to its columns and
  // cells.
  matrix->m_color = e.m_current_color;
  // Columns and their cells take every attribute at the caret, at full size.
  for (CEq* column = matrix->m_child; column != nullptr; column = column->m_next) {
    ed_stamp_node(e, column);
    for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next) ed_stamp_node(e, cell);
  }
  CEqKeptSelection kept;
  // As in ed_insert_template, the content is taken before the replacement removes it.
  if (e.ed_selection_has_content() && CEqPref::sKeepSelection != 0) kept.Take(e);
  if (!ed_replace_selection(e, *info)) return false;
  info->kind = do_info_t::kTemplate;
  info->node = matrix.get();
  CEq* linked = matrix.release();
  ed_link_at_caret(e, linked);
  // The entry is the first cell of the first column, two levels below the matrix, and kept content
  // goes there.
  enter_slot(e, linked->m_child != nullptr ? linked->m_child->m_child : nullptr, kept);
  return true;
}

// ---- Accent templates ----

// What stands before the caret goes under the accent: the caret node, and
// when it is a script template, the scripts before it back to the node they
// attach to. The copies go into the template's box, the nodes themselves
// leave the tree by one block delete, and the caret stands after the new
// template.
bool ed_make_accent_template(CEqEdit& e, do_info_t* info, CEq* made) {
  // An accent needs something to cover, and a null caret node means that nothing stands before the
  // caret in its box. The template is freed by hand because its owner is only set up below.
  if (info == nullptr || e.m_Caret.node == nullptr || e.m_Caret.box == nullptr) {
    eq_dispose_all(made);
    return false;
  }
  std::unique_ptr<CEq, void (*)(CEq*)> tmpl(made, eq_dispose_all);
  if (made == nullptr) return false;
  // Only the slot description is needed. No builder row is read, because accents have no bold
  // slots and the caret does not enter the template.
  const TemplateKind* shape = eq_template_kind(EQTEMP(made->m_subtype));
  if (shape == nullptr) throw InternalAssertError("a template kind without a builder");
  stamp_template(e, made, *shape);
  // The node is remembered because the caret is cleared for the delete below and must be put back
  // if that fails.
  CEq* const caret = e.m_Caret.node;
  // The walk goes back while the node is a script template and has a predecessor. With a, b,
  // script, script and the caret after the last one, it passes both scripts and stops at b, so b
  // and its scripts go under the accent and a stays. With the caret after a plain node, first and
  // caret are the same node. Scripts at the very start of a box stop the walk at the first of
  // them.
  CEq* first = caret;
  while (first->m_prev != nullptr && CEqn::is_script_template(first)) first = first->m_prev;
  // The copies go straight into the accented box, so that a failure frees
  // them with the template.
  if (!ed_copy_run_into(e, slot_at(made, 0), first, caret, nullptr)) return false;
  // The node before the run marks the selection's start; it is null when the run begins the box.
  e.ed_select(e.m_Caret.box, first->m_prev, e.m_Caret.box, caret);
  // The caret must not keep naming a node that is about to leave the tree.
  e.m_Caret.node = nullptr;
  // The delete fills a record of its own, so the caller's record stays untouched until the delete
  // has succeeded.
  do_info_t removal;
  if (!ed_replace_selection(e, removal) || removal.removal == nullptr) {
    // The selection was made only for the delete, so it is dropped and the caret gets its node
    // back.
    e.m_Selection.active = 0;
    e.m_Caret.node = caret;
    return false;
  }
  info->kind = do_info_t::kTemplate;
  // The removed run moves into the caller's record, which then holds both the deletion and the new
  // template as one change.
  info->removal = std::move(removal.removal);
  info->node = made;
  ed_link_at_caret(e, tmpl.release());
  e.eq_reset_all_array(e.m_Caret.box);
  // The new template is marked before eq_calc_all runs from the root. Unlike ed_insert_template
  // and ed_insert_matrix, this function recalculates the equation itself.
  CEqnLayout(e).set_recalc_flag(made);
  e.eq_calc_all(e.m_root);
  // This comes last, when the chain, the arrays and the caret have their final state.
  e.ed_set_current_index();
  return true;
}

// The tests stand before the call because its argument is evaluated first: without them the model
// would make a template only for it to be freed. ed_make_accent_template tests again, and also
// checks the box, since it can be called directly.
bool ed_make_temp_upper_accent(CEqEdit& e, do_info_t* info, ACCENT kind) {
  return info != nullptr && e.m_Caret.node != nullptr &&
         ed_make_accent_template(e, info, eq_make_temp_upper_accent(kind));
}
bool ed_make_temp_left_accent(CEqEdit& e, do_info_t* info, ACCENT kind) {
  return info != nullptr && e.m_Caret.node != nullptr &&
         ed_make_accent_template(e, info, eq_make_temp_left_accent(kind));
}
// The three accent builders differ only in the model call; the run that goes under the accent is
// chosen the same way for each.
bool ed_make_temp_right_accent(CEqEdit& e, do_info_t* info, ACCENT kind) {
  return info != nullptr && e.m_Caret.node != nullptr &&
         ed_make_accent_template(e, info, eq_make_temp_right_accent(kind));
}
