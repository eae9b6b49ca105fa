/*
 * Maps a template kind's number to the function that lays that kind out. The list pairs kinds with
 * CEqnLayout methods, each wrapped in a plain function so that it fits the TemplateLayout pointer
 * type. At compile time the list is spread into an array indexed by kind, so a lookup is a range
 * check and one read, with no search. Numbers outside the array and kinds without an entry both
 * lead to a function that throws, so a caller gets a callable pointer for whatever number it
 * passes.
 */
#include "layout/TemplateLayouts.h"

#include <array>

namespace {

// The kinds' layouts, through the names the layout keeps for them.
template <void (CEqnLayout::*fix)(CEq*)>
void member(CEqnLayout& layout, CEq* n) {
  (layout.*fix)(n);
}

// One row of the list. Rows may stand in any order, since the kind and not the position decides
// the place in the table, and several kinds may name the same method, as the two vertical
// fractions do.
struct LayoutEntry {
  EQTEMP kind;
  TemplateLayout layout;
};

// The layout of every kind.
constexpr LayoutEntry kLayouts[] = {
    {EQTEMP_SUBSCRIPT_SUPERSCRIPT, member<&CEqnLayout::eq_fix_subscript_superscript>},
    {EQTEMP_SUBSCRIPT, member<&CEqnLayout::eq_fix_subscript>},
    {EQTEMP_SUPERSCRIPT, member<&CEqnLayout::eq_fix_superscript>},
    {EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, member<&CEqnLayout::eq_fix_lsubscript_lsuperscript>},
    {EQTEMP_LSUBSCRIPT, member<&CEqnLayout::eq_fix_lsubscript>},
    {EQTEMP_LSUPERSCRIPT, member<&CEqnLayout::eq_fix_lsuperscript>},
    {EQTEMP_UNDER_OVER_SCRIPT, member<&CEqnLayout::eq_fix_under_over_script>},
    {EQTEMP_UNDER_SCRIPT, member<&CEqnLayout::eq_fix_under_script>},
    {EQTEMP_OVER_SCRIPT, member<&CEqnLayout::eq_fix_over_script>},
    {EQTEMP_SQRT, member<&CEqnLayout::eq_fix_sqrt>},
    {EQTEMP_ROOT_OF, member<&CEqnLayout::eq_fix_root_of>},
    {EQTEMP_RSQRT, member<&CEqnLayout::eq_fix_rsqrt>},
    {EQTEMP_RROOT_OF, member<&CEqnLayout::eq_fix_rroot_of>},
    {EQTEMP_OP_SUB_SUPER, member<&CEqnLayout::eq_fix_op_sub_super>},
    {EQTEMP_OP_SUB, member<&CEqnLayout::eq_fix_op_sub>},
    {EQTEMP_OP_SUPER, member<&CEqnLayout::eq_fix_op_super>},
    {EQTEMP_OP_UNDER_OVER, member<&CEqnLayout::eq_fix_op_under_over>},
    {EQTEMP_OP_UNDER, member<&CEqnLayout::eq_fix_op_under>},
    {EQTEMP_OP_OVER, member<&CEqnLayout::eq_fix_op_over>},
    {EQTEMP_INT_BOX, member<&CEqnLayout::eq_fix_int_box>},
    {EQTEMP_INT_SUB_BOX, member<&CEqnLayout::eq_fix_int_sub_box>},
    {EQTEMP_INT_SUB_SUPER_BOX, member<&CEqnLayout::eq_fix_int_sub_super_box>},
    {EQTEMP_INT_UNDER_BOX, member<&CEqnLayout::eq_fix_int_under_box>},
    {EQTEMP_INT_UNDER_OVER_BOX, member<&CEqnLayout::eq_fix_int_under_over_box>},
    {EQTEMP_OP_BOX, member<&CEqnLayout::eq_fix_op_box>},
    {EQTEMP_OP_SUB_BOX, member<&CEqnLayout::eq_fix_op_sub_box>},
    {EQTEMP_OP_SUB_SUPER_BOX, member<&CEqnLayout::eq_fix_op_sub_super_box>},
    {EQTEMP_OP_UNDER_BOX, member<&CEqnLayout::eq_fix_op_under_box>},
    {EQTEMP_OP_UNDER_OVER_BOX, member<&CEqnLayout::eq_fix_op_under_over_box>},
    {EQTEMP_EQUATION, member<&CEqnLayout::eq_fix_equation>},
    {EQTEMP_LEFT_RIGHT, member<&CEqnLayout::eq_fix_left_right>},
    {EQTEMP_LEFT, member<&CEqnLayout::eq_fix_left>},
    {EQTEMP_RIGHT, member<&CEqnLayout::eq_fix_right>},
    {EQTEMP_MID, member<&CEqnLayout::eq_fix_mid>},
    {EQTEMP_VERTICAL_FRACTION, member<&CEqnLayout::eq_fix_vertical_fraction>},
    {EQTEMP_SCRIPT_VERTICAL_FRACTION, member<&CEqnLayout::eq_fix_vertical_fraction>},
    {EQTEMP_DIAGONAL_FRACTION, member<&CEqnLayout::eq_fix_diagonal_fraction>},
    {EQTEMP_SCRIPT_DIAGONAL_FRACTION, member<&CEqnLayout::eq_fix_diagonal_fraction>},
    {EQTEMP_SLASH_FRACTION, member<&CEqnLayout::eq_fix_slash_fraction>},
    {EQTEMP_BUILDREL, member<&CEqnLayout::eq_fix_buildrel>},
    {EQTEMP_LONGARROW_UNDER_OVER, member<&CEqnLayout::eq_fix_longarrow_under_over_box>},
    {EQTEMP_LONGARROW_UNDER, member<&CEqnLayout::eq_fix_longarrow_under_box>},
    {EQTEMP_LONGARROW_OVER, member<&CEqnLayout::eq_fix_longarrow_over_box>},
    {EQTEMP_UNDERARROW, member<&CEqnLayout::eq_fix_underarrow>},
    {EQTEMP_OVERARROW, member<&CEqnLayout::eq_fix_overarrow>},
    {EQTEMP_CENTERARROW, member<&CEqnLayout::eq_fix_centerarrow>},
    {EQTEMP_LEFT_ACCENT, member<&CEqnLayout::eq_fix_left_accent>},
    {EQTEMP_UPPER_ACCENT, member<&CEqnLayout::eq_fix_upper_accent>},
    {EQTEMP_RIGHT_ACCENT, member<&CEqnLayout::eq_fix_right_accent>},
    {EQTEMP_TEMP_SLOT_FULL, member<&CEqnLayout::eq_fix_templ_box_slot>},
    {EQTEMP_TEMP_SLOT_SYMBOL, member<&CEqnLayout::eq_fix_templ_box_slot>},
    {EQTEMP_UPPER_HORIZONTAL, member<&CEqnLayout::eq_fix_upper_horizontal>},
    {EQTEMP_LOWER_HORIZONTAL, member<&CEqnLayout::eq_fix_lower_horizontal>},
    {EQTEMP_UNDER, member<&CEqnLayout::eq_fix_under>},
    {EQTEMP_OVER, member<&CEqnLayout::eq_fix_over>},
    {EQTEMP_WIDE, member<&CEqnLayout::eq_fix_wide>},
    {EQTEMP_TEMP_BOX, member<&CEqnLayout::eq_fix_templ_box>},
    {EQTEMP_DIVISION, member<&CEqnLayout::eq_fix_division>},
    {EQTEMP_DIVISION_QUOTIENT, member<&CEqnLayout::eq_fix_division_quotient>},
    {EQTEMP_RDIVISION, member<&CEqnLayout::eq_fix_rdivision>},
    {EQTEMP_RDIVISION_QUOTIENT, member<&CEqnLayout::eq_fix_rdivision_quotient>},
    {EQTEMP_ANGLE_DIVISION, member<&CEqnLayout::eq_fix_angle_division>},
    {EQTEMP_NEGATE, member<&CEqnLayout::eq_fix_negate>},
    {EQTEMP_MATRIX, member<&CEqnLayout::eq_fix_matrix>},
};

// Has the signature of a layout so that it can stand in the table like one. The throw therefore
// comes when the layout is called, not when it is looked up.
void not_a_kind(CEqnLayout&, CEq*) { throw InternalAssertError("no template kind of that number"); }

// Evaluated by the compiler, so an entry whose kind lies outside the table stops the build instead
// of writing out of bounds. A kind that has no entry does not stop it: that shows only when such a
// template is laid out.
constexpr std::array<TemplateLayout, kTemplateKindCount> by_kind() {
  std::array<TemplateLayout, kTemplateKindCount> table{};
  // The braces above leave null pointers, and calling one would be undefined. Filling comes before
  // the entries are written, as the reverse order would wipe them out.
  for (TemplateLayout& t : table) t = not_a_kind;
  // If a kind is listed twice, the later row silently wins.
  for (const LayoutEntry& e : kLayouts) table[e.kind] = e.layout;
  return table;
}

// Being constexpr, the table is ready before any code runs, so a lookup during static
// initialisation finds it filled.
constexpr std::array<TemplateLayout, kTemplateKindCount> kByKind = by_kind();

}  // namespace

// The kind is a plain number, so it is checked at both ends before it is used as an index: -1 and
// kTemplateKindCount both give not_a_kind, while kTemplateKindCount - 1 is the last number read
// from the table. The result is never null.
TemplateLayout eq_template_layout(SInt32 kind) {
  return kind >= 0 && kind < kTemplateKindCount ? kByKind[kind] : not_a_kind;
}
