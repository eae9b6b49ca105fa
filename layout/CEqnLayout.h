// The layout of one document's equation: the driver's passes, the per-node
// step, rows and automatic spacing, leaf sizes and the box queries, as
// members of a short-lived object over the document. The document keeps its
// data and its two entry points (eq_calc_all, eq_calc), which the layout
// engine installed by eq_use_layout_driver() serves.
//
//   CEqnLayout(doc).eq_size_line(node)
#pragma once

#include <array>

#include "model/CEqn.h"

class CEqnLayout {
 public:
  explicit CEqnLayout(CEqn& document) : doc(document) {}

  // ---- Driver ----
  void __eq_calc_all(CEq* node);
  void __eq_calc(CEq* node);
  void set_recalc_flag(CEq* node);
  void eq_fixed(CEq* node);
  void fix_frame(CEq* node);
  void fix_rect(CEq* node);
  void clear_added_flag(CEq* node);
  void clear_calced_flag(CEq* node);
  void clear_recalc_flag(CEq* node);
  void eq_fix_box(CEq* box);
  void eq_fix_equation(CEq* node);
  void eq_fix_multibox(CEq* multibox);
  void eq_fix_accent(CEq* run);

  // ---- Script templates ----
  void eq_fix_subscript_superscript(CEq* t);
  void eq_fix_subscript(CEq* t);
  void eq_fix_superscript(CEq* t);
  void eq_fix_lsubscript_lsuperscript(CEq* t);
  void eq_fix_lsubscript(CEq* t);
  void eq_fix_lsuperscript(CEq* t);
  void eq_fix_under_over_script(CEq* t);
  void eq_fix_under_script(CEq* t);
  void eq_fix_over_script(CEq* t);
  void eq_fix_templ_box_slot(CEq* t);

  // ---- Automatic spacing between neighbours of a row ----
  SInt32 eq_fix_auto_space(CEq* node);
  SInt32 __eq_fix_auto_space(CEq* a, CEq* b);
  SInt32 eq_fix_english_english(CEq* a, CEq* b);
  SInt32 eq_fix_english_twobyte(CEq* a, CEq* b);
  SInt32 eq_fix_english_symbol(CEq* a, CEq* b);
  SInt32 eq_fix_english_template(CEq* a, CEq* b);
  SInt32 eq_fix_twobyte_english(CEq* a, CEq* b);
  SInt32 eq_fix_twobyte_twobyte(CEq* a, CEq* b);
  SInt32 eq_fix_twobyte_symbol(CEq* a, CEq* b);
  SInt32 eq_fix_twobyte_template(CEq* a, CEq* b);
  SInt32 eq_fix_symbol_english(CEq* a, CEq* b);
  SInt32 eq_fix_symbol_twobyte(CEq* a, CEq* b);
  SInt32 eq_fix_symbol_symbol(CEq* a, CEq* b);
  SInt32 eq_fix_symbol_template(CEq* a, CEq* b);
  SInt32 eq_fix_template_english(CEq* a, CEq* b);
  SInt32 eq_fix_template_twobyte(CEq* a, CEq* b);
  SInt32 eq_fix_template_symbol(CEq* a, CEq* b);
  SInt32 eq_fix_template_template(CEq* a, CEq* b);
  static bool isRightSideCurvedFence(CEq* node);
  float fix_get_script_weight(short view_size, float weight);
  // Script weights by character code: entries 0-3 for a script left of the
  // character, 4-7 right of it, each group by face (plain, bold, italic,
  // bold italic).
  static const std::array<std::array<float, 8>, 256> m_SuperScriptWeightTbl;
  static const std::array<std::array<float, 8>, 256> m_SubScriptWeightTbl;
  // The column of a face in a weight group: plain, bold (or extra bold),
  // italic, bold italic; -1 for any other face, which kerns nothing.
  static SInt32 script_weight_column(SInt16 face);

  // ---- Leaf sizes ----
  void eq_size_box(CEq* node);
  void eq_size_char(CEq* node);
  void eq_size_english(CEq* node);
  void eq_size_twobyte(CEq* node);
  void eq_size_symbol(CEq* node);
  void eq_size_accent(CEq* node);
  void eq_size_large_symbol(CEq* node);
  void eq_size_wide_symbol(CEq* node);
  void eq_size_integral(CEq* node);
  void eq_size_mathstruct(CEq* node);
  void eq_size_mathstruct_ascent(CEq* node);
  void eq_size_mathstruct_descent(CEq* node);
  void eq_size_mathstruct_h(CEq* node);
  void eq_size_vphantom(CEq* node);
  void eq_size_hphantom(CEq* node);
  void eq_size_align(CEq* node);
  void eq_size_tab(CEq* node);
  void eq_size_space(CEq* node);
  void eq_size_hfill(CEq* node);
  void eq_size_variable_rightarrow(CEq* arrow, unsigned length);
  void eq_size_variable_leftarrow(CEq* arrow, unsigned length);

  // ---- Box queries ----
  CEq* eq_get_first_box(CEq* first);
  CEq* eq_get_end_box(CEq* first);
  CEq* eq_get_begin_node(CEq* node);
  CEq* eq_get_end_node(CEq* node);
  CEq* eq_get_template(CEq* node);
  SInt32 eq_get_bottom_baseline(CEq* run, EQSIZE size);
  EQSIZE eq_size_line(CEq* node);

  CEqn& doc;

 private:
  // The sub- and superscript templates (kinds 15-20) share one layout.
  void eq_fix_script(CEq* t);
  void eq_fix_under_over(CEq* t, CEq* base, CEq* under, CEq* over);
};
