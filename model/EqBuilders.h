// The template builders: each makes one template with its slot boxes and
// fixed symbols, ready to be inserted. A builder never inserts, lays out or
// records undo; it returns a free-standing subtree that the caller owns, or
// null when its arguments are refused or memory runs out (nothing is left
// behind then). Every template's child array lists its children in list
// order.
//
// Kinds 51, 53, 54, 55, 60 and 63 have no builder: only the readers of
// equation text make them.
#pragma once

#include "model/CEq.h"
#include "model/EqKinds.h"

// Fences, bars, fractions, roots and divisions.
CEq* eq_make_left_right(EQVARIABLE left, EQVARIABLE right);  // both 0: refused
CEq* eq_make_left(EQVARIABLE kind);                          // 0: refused
CEq* eq_make_right(EQVARIABLE kind);                         // 0: refused
CEq* eq_make_upper_horizontal(EQVARIABLE kind, int value);
CEq* eq_make_lower_horizontal(EQVARIABLE kind, int value);
CEq* eq_make_mid(EQVARIABLE kind);
CEq* eq_make_vertical_fraction(EQVARIABLE kind);
CEq* eq_make_script_vertical_fraction();
CEq* eq_make_diagonal_fraction();
CEq* eq_make_script_diagonal_fraction();
CEq* eq_make_slash_fraction();
CEq* eq_make_sqrt();
CEq* eq_make_root_of();
CEq* eq_make_division();
CEq* eq_make_division_quotient();
CEq* eq_make_rsqrt();
CEq* eq_make_rroot_of();

// Scripts and limits.
CEq* eq_make_subscript_superscript();
CEq* eq_make_subscript();
CEq* eq_make_superscript();
CEq* eq_make_lsubscript_lsuperscript();
CEq* eq_make_lsubscript();
CEq* eq_make_lsuperscript();
CEq* eq_make_under_over_script();
CEq* eq_make_under_script();
CEq* eq_make_over_script();
CEq* eq_make_op_sub_super();
CEq* eq_make_op_sub();
CEq* eq_make_op_super();
CEq* eq_make_op_under_over();
CEq* eq_make_op_under();
CEq* eq_make_op_over();

// Integrals: stretchy non-zero makes the sign a stretchy symbol (integral
// kinds 0-3 only; any other is refused), zero an integral node; count is the
// number of signs.
CEq* eq_make_int_box(int stretchy, EQINTEGRAL kind, int count);
CEq* eq_make_int_sub_box(int stretchy, EQINTEGRAL kind, int count);
CEq* eq_make_int_sub_super_box(int stretchy, EQINTEGRAL kind, int count);
CEq* eq_make_int_under_box(int stretchy, EQINTEGRAL kind, int count);
CEq* eq_make_int_under_over_box(int stretchy, EQINTEGRAL kind, int count);

// Large operators: symbol is the operator's symbol-table index (0 refused).
CEq* eq_make_op_box(int symbol, int count);
CEq* eq_make_op_sub_box(int symbol, int count);
CEq* eq_make_op_sub_super_box(int symbol, int count);
CEq* eq_make_op_under_box(int symbol, int count);
CEq* eq_make_op_under_over_box(int symbol, int count);

// Arrows and over/under symbols.
CEq* eq_make_longarrow_under_over_box(EQVARIABLE kind);
CEq* eq_make_longarrow_under_box(EQVARIABLE kind);
CEq* eq_make_longarrow_over_box(EQVARIABLE kind);
CEq* eq_make_underarrow(EQVARIABLE kind);
CEq* eq_make_overarrow(EQVARIABLE kind);
CEq* eq_make_under(EQVARIABLE kind, int value);
CEq* eq_make_over(EQVARIABLE kind, int value);

// A matrix of columns x rows empty cells (at least one of each is made; the
// record keeps the counts passed). Callers keep both within 1 to 32.
CEq* eq_make_matrix(int columns, int rows, EQALIGN_H h, EQALIGN_V v);

// Accent templates, relations, negation, frames and slots.
CEq* eq_make_temp_left_accent(ACCENT kind);
CEq* eq_make_temp_upper_accent(ACCENT kind);
CEq* eq_make_temp_right_accent(ACCENT kind);
CEq* eq_make_buildrel();
CEq* eq_make_negate(EQVARIABLE kind);
CEq* eq_make_box(BOX_STYLE style);
CEq* eq_make_slot_full();
CEq* eq_make_slot_symbol();

// Small non-template nodes the palettes insert.
CEq* eq_make_align();
CEq* eq_make_mathstruct();
CEq* eq_make_mathstruct_ascent();
CEq* eq_make_mathstruct_descent();
CEq* eq_make_mathstruct_horizontal(MATH_STRUCT kind);
CEq* eq_make_space(char kind);
