// The template builders: one per template kind, and the matrix and accent
// templates.
#pragma once

#include "model/EqKinds.h"

class CEq;
class CEqEdit;
struct do_info_t;

// Each makes one template with the model's builder of its kind, stamps it
// and its slots with the attributes at the caret (bold fences and signs
// while Option is held), replaces the selection (keeping its content in
// the entry slot with the keep-selection preference), links it at the
// caret and puts the caret in the entry slot. False, nothing changed,
// when there is no box to insert into or a step fails. None lays out.
bool ed_make_temp_left_right(CEqEdit& edit, do_info_t* info, EQVARIABLE left, EQVARIABLE right);
bool ed_make_temp_left(CEqEdit& edit, do_info_t* info, EQVARIABLE kind);
bool ed_make_temp_right(CEqEdit& edit, do_info_t* info, EQVARIABLE kind);
bool ed_make_temp_upper_horizontal(CEqEdit& edit, do_info_t* info, EQVARIABLE kind, int value);
bool ed_make_temp_lower_horizontal(CEqEdit& edit, do_info_t* info, EQVARIABLE kind, int value);
bool ed_make_temp_mid(CEqEdit& edit, do_info_t* info, EQVARIABLE kind);
bool ed_make_temp_vertical_fraction(CEqEdit& edit, do_info_t* info, EQVARIABLE bar);
bool ed_make_temp_script_vertical_fraction(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_diagonal_fraction(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_script_diagonal_fraction(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_slash_fraction(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_sqrt(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_root_of(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_rsqrt(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_rroot_of(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_division(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_division_quotient(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_subscript_superscript(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_subscript(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_superscript(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_lsubscript_lsuperscript(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_lsubscript(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_lsuperscript(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_under_over_script(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_under_script(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_over_script(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_slot_full(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_slot_symbol(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_op_sub_super(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_op_sub(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_op_super(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_op_under_over(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_op_under(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_op_over(CEqEdit& edit, do_info_t* info);
// stretchy non-zero: the sign is a stretchy symbol; count: the number of signs.
bool ed_make_temp_int_box(CEqEdit& edit, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind, int count);
bool ed_make_temp_int_sub_box(CEqEdit& edit, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind, int count);
bool ed_make_temp_int_sub_super_box(CEqEdit& edit, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind, int count);
bool ed_make_temp_int_under_box(CEqEdit& edit, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind, int count);
bool ed_make_temp_int_under_over_box(CEqEdit& edit, do_info_t* info, unsigned char stretchy, EQINTEGRAL kind,
                                     int count);
bool ed_make_temp_op_box(CEqEdit& edit, do_info_t* info, int symbol, int count);
bool ed_make_temp_op_sub_box(CEqEdit& edit, do_info_t* info, int symbol, int count);
bool ed_make_temp_op_sub_super_box(CEqEdit& edit, do_info_t* info, int symbol, int count);
bool ed_make_temp_op_under_box(CEqEdit& edit, do_info_t* info, int symbol, int count);
bool ed_make_temp_op_under_over_box(CEqEdit& edit, do_info_t* info, int symbol, int count);
bool ed_make_temp_longarrow_under_over(CEqEdit& edit, do_info_t* info, EQVARIABLE arrow);
bool ed_make_temp_longarrow_under(CEqEdit& edit, do_info_t* info, EQVARIABLE arrow);
bool ed_make_temp_longarrow_over(CEqEdit& edit, do_info_t* info, EQVARIABLE arrow);
bool ed_make_temp_overarrow(CEqEdit& edit, do_info_t* info, EQVARIABLE arrow);
bool ed_make_temp_underarrow(CEqEdit& edit, do_info_t* info, EQVARIABLE arrow);
bool ed_make_temp_under(CEqEdit& edit, do_info_t* info, EQVARIABLE kind, int value);
bool ed_make_temp_over(CEqEdit& edit, do_info_t* info, EQVARIABLE kind, int value);
bool ed_make_temp_buildrel(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_negate(CEqEdit& edit, do_info_t* info, EQVARIABLE stroke);
bool ed_make_temp_box(CEqEdit& edit, do_info_t* info, BOX_STYLE style);
// A matrix of empty cells; the caret goes to its first cell.
bool ed_make_temp_matrix(CEqEdit& edit, do_info_t* info, int columns, int rows, EQALIGN_H h, EQALIGN_V v);
// A matrix made elsewhere (the matrix dialog), taken over, in place of the
// selection as the builder puts its own; false (the matrix freed,
// nothing changed) when it cannot go in.
bool ed_insert_matrix(CEqEdit& edit, do_info_t* info, CEq* matrix);
// What stands before the caret (a template with the scripts that follow
// it) goes under a new accent template; the caret stands after it.
bool ed_make_temp_upper_accent(CEqEdit& edit, do_info_t* info, ACCENT kind);
bool ed_make_temp_left_accent(CEqEdit& edit, do_info_t* info, ACCENT kind);
bool ed_make_temp_right_accent(CEqEdit& edit, do_info_t* info, ACCENT kind);
// The steps of the accent templates after the model made one.
bool ed_make_accent_template(CEqEdit& edit, do_info_t* info, CEq* made);
// The common steps after the model made a template (null: false).
bool ed_insert_template(CEqEdit& edit, do_info_t* info, CEq* made);
