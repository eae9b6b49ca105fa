// The layout of one document's equation: the driver's passes, the per-node
// step, rows and automatic spacing, leaf sizes and the box queries, as
// members of a short-lived object over the document. The document keeps its
// data and its two entry points (eq_calc_all, eq_calc), which the layout
// engine installed by eq_use_layout_driver() serves.
//
//   CEqnLayout(doc).eq_size_line(node)
#pragma once

#include <array>
#include <string_view>

#include "model/CEqn.h"

namespace template_rules {
class Lengths;
}

// The side of its box a fence stands on.
enum class FenceSide : UInt8 { kLeft, kRight };

// The widths of the gap codes (CEqn::eq_get_space_width) are measured once
// for the length of a pass: automatic spacing asks them for every pair of
// neighbours, and each asking measures a letter of the document's font.
class StSpaceWidths {
 public:
  StSpaceWidths();
  ~StSpaceWidths();
  StSpaceWidths(const StSpaceWidths&) = delete;
  StSpaceWidths& operator=(const StSpaceWidths&) = delete;

  // doc.eq_get_space_width(code, size), measured once while a pass runs.
  static float of(CEqn& doc, char code, float size);
};

// Glyph and line metrics are measured once a pass for each font (name, face,
// view size) and code: a row of letters asks the same few dozen again and
// again, and each asking resolves the font by name and sets up the port.
class StGlyphMetrics {
 public:
  StGlyphMetrics();
  ~StGlyphMetrics();
  StGlyphMetrics(const StGlyphMetrics&) = delete;
  StGlyphMetrics& operator=(const StGlyphMetrics&) = delete;

  // doc.eq_get_char_info(node), measured once while a pass runs.
  static void char_info(CEqn& doc, CEq* node);
  // doc.eq_get_font_info(node), measured once while a pass runs.
  static void font_info(CEqn& doc, CEq* node);
  // A glyph of the named font (face, view size when 1 or more), measured as
  // HCharInfo::get_char_info measures it, once while a pass runs.
  static HCharInfo glyph(std::string_view font, SInt16 face, float size, UInt8 code);
  // The middle of that glyph's ink (half its top and bottom), without a copy
  // of its record: a fraction in each of thousands of rows asks it.
  static float ink_middle(std::string_view font, SInt16 face, float size, UInt8 code);
};

class CEqnLayout {
 public:
  explicit CEqnLayout(CEqn& document) : doc(document) {}

  // ---- Driver ----
  void __eq_calc_all(CEq* node);
  void __eq_calc(CEq* node);
  // What else a tree may hold marked for layout when set_recalc_flag marks
  // a change in it.
  enum class OtherMarks {
    // Anything: the pass looks along each row for a marked child before the
    // change.
    kAny,
    // Only what holds a mark of its own: a row that was clean then holds
    // nothing marked before the change, and the pass starts there at once.
    kUnderMarkedRowsOnly,
  };
  void set_recalc_flag(CEq* node, OtherMarks others = OtherMarks::kAny);
  void eq_fixed(CEq* node);
  void fix_frame(CEq* node);
  void fix_rect(CEq* node);
  // A frame worked out elsewhere (a row's, from what its children reach),
  // kept to the least height a box may have as fix_rect keeps its own.
  void set_frame(CEq* node, const HRect& frame);
  // Marks node and what it holds laid out: calculated, neither to be laid
  // out again nor newly added. A part already so marked was settled with its
  // own row, and so was everything in it: the walk stops there, and nested
  // rows are settled in work that grows with the tree, not with its depth.
  static void settle(CEq* node);
  // The nodes settle has marked so far (on this thread).
  static long nodes_settled();
  // The nodes eq_fixed has laid out so far (on this thread).
  static long nodes_laid_out();
  // The child from which the incremental pass lays a box's row out again:
  // the recorded re-layout start or an earlier child that must be laid out
  // again (looked for unless the record says there is none); the first child
  // when the box was never laid out or the record is stale.
  static CEq* relayout_from(CEq* box);
  // The children relayout_from has looked at before a recorded start so far
  // (on this thread).
  static long children_searched();
  // The children whose places and extents row placements have read so far
  // (on this thread): those placed again and those before them that the
  // row's record of them did not hold.
  static long row_children_read();
  void eq_fix_box(CEq* box);
  // Places a laid-out row's children again from its start, as its first
  // layout did: what an alignment of its lines moved inside it is undone.
  void eq_place_row_again(CEq* box);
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
  // The node a sub- or superscript template (kinds 15-20) attaches to; null
  // for any other node or when there is none.
  static CEq* script_base(CEq* t);

  // ---- Radical templates ----
  void eq_fix_sqrt(CEq* t);
  void eq_fix_root_of(CEq* t);
  void eq_fix_rsqrt(CEq* t);
  void eq_fix_rroot_of(CEq* t);

  // ---- Bars, braces and wide accents over and under a box ----
  void eq_fix_upper_horizontal(CEq* t);
  void eq_fix_lower_horizontal(CEq* t);
  // Throw InternalAssertError for a template of another kind.
  void eq_fix_under(CEq* t);
  void eq_fix_over(CEq* t);
  void eq_fix_wide(CEq* t);

  // ---- Enclosures ----
  void eq_fix_templ_box(CEq* t);

  // ---- Long divisions ----
  void eq_fix_division(CEq* t);
  void eq_fix_division_quotient(CEq* t);
  void eq_fix_rdivision(CEq* t);
  void eq_fix_rdivision_quotient(CEq* t);
  void eq_fix_angle_division(CEq* t);

  // ---- Lines of a multi-line box or a matrix column; matrices ----
  // Aligns the lines (children) of node by an EQALIGN_H value; any value
  // not listed aligns left.
  void eq_fix_align(CEq* node, EQALIGN_H h);
  void eq_fix_align_left(CEq* node);
  void eq_fix_align_center(CEq* node);
  void eq_fix_align_right(CEq* node);
  // Aligns the lines at their first ch; with moveLinesWithout, a line
  // without one starts at the column of the others'.
  void eq_fix_align_At(CEq* node, short ch, bool moveLinesWithout);
  // Throws InternalAssertError for a matrix without its record or beyond
  // its 32 rows or columns.
  void eq_fix_matrix(CEq* m);

  // ---- Negation ----
  void eq_fix_negate(CEq* t);

  // ---- What template layouts share ----
  // The template's baseline by its alignment word, once its bounds are
  // final: 1 centres the line of `line` (its ascent and descent) on the
  // template's height; 2 puts it on the lowest baseline inside `reference`
  // (or the reference's own when that is lower); any other value gives
  // `otherwise`.
  SInt32 eq_template_baseline(CEq* t, CEq* reference, const HFontInfo& line, SInt32 otherwise);
  // Reads the line metrics (ascent, descent) of the node's font at the view
  // rate into its glyph record.
  void eq_refresh_line_metrics(CEq* node);

  // ---- Large operators and integrals with limits ----
  void eq_fix_op_sub_super(CEq* t);
  void eq_fix_op_sub(CEq* t);
  void eq_fix_op_super(CEq* t);
  void eq_fix_op_under_over(CEq* t);
  void eq_fix_op_under(CEq* t);
  void eq_fix_op_over(CEq* t);
  void eq_fix_int_box(CEq* t);
  void eq_fix_int_sub_box(CEq* t);
  void eq_fix_int_sub_super_box(CEq* t);
  void eq_fix_int_under_box(CEq* t);
  void eq_fix_int_under_over_box(CEq* t);
  void eq_fix_op_box(CEq* t);
  void eq_fix_op_sub_box(CEq* t);
  void eq_fix_op_sub_super_box(CEq* t);
  void eq_fix_op_under_box(CEq* t);
  void eq_fix_op_under_over_box(CEq* t);

  // ---- Fence templates ----
  void eq_fix_left_right(CEq* t);
  void eq_fix_left(CEq* t);
  void eq_fix_right(CEq* t);
  void eq_fix_mid(CEq* t);

  // ---- Fractions and the relation over ----
  void eq_fix_vertical_fraction(CEq* t);
  // A vertical fraction's measures from its font and its parts' sizes: kept
  // from its last layout when they still hold, else asked and kept.
  const CEqStackMeasures& stack_measures(CEq* t, CEq* upper, CEq* lower, CEq* bar);
  void eq_fix_diagonal_fraction(CEq* t);
  void eq_fix_slash_fraction(CEq* t);
  void eq_fix_buildrel(CEq* t);

  // ---- Arrow templates ----
  void eq_fix_longarrow_under_over_box(CEq* t);
  void eq_fix_longarrow_under_box(CEq* t);
  void eq_fix_longarrow_over_box(CEq* t);
  void eq_fix_overarrow(CEq* t);
  void eq_fix_underarrow(CEq* t);
  void eq_fix_centerarrow(CEq* t);

  // ---- Accent templates ----
  void eq_fix_left_accent(CEq* t);
  void eq_fix_upper_accent(CEq* t);
  void eq_fix_right_accent(CEq* t);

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

  // ---- Stretchy glyphs: a ready-made size variant or pieces ----
  // Each judges the extent wanted in the node's bounds; rows are rows of the
  // symbol table, base the smallest size variant and last the largest tried.
  bool ok_vertical_stretch(CEq* node, UInt16 base, UInt16 last);
  bool ok_horizental_stretch(CEq* node, UInt16 base, UInt16 last);
  bool ok_vertical_overlap2(CEq* node, UInt16 top, UInt16 extender, UInt16 bottom);
  bool ok_vertical_overlap3(CEq* node, UInt16 top, UInt16 middle, UInt16 bottom, UInt16 extender);
  bool ok_horizental_overlap2(CEq* node, UInt16 left, UInt16 extender, UInt16 right);
  bool ok_horizental_overlap3(CEq* node, UInt16 left, UInt16 middle, UInt16 right, UInt16 extender);
  UInt16 get_vertical_stretch_idx(CEq* node, UInt16 base, UInt16 last);
  UInt16 get_horizental_stretch_idx(CEq* node, UInt16 base, UInt16 last);

  // ---- Stretchy symbols beside a box: lines, angles, the integral sign ----
  // Each takes the symbol and the box it must fit; a missing one changes
  // nothing. Lines and angles throw InternalAssertError outside a template.
  void eq_size_vertical_fence(CEq* fence, CEq* box);
  void eq_size_vertical_line(CEq* fence, CEq* box, Sp pen);
  void eq_size_vertical_double_line(CEq* fence, CEq* box, Sp pen);
  void eq_size_vertical_triple_line(CEq* fence, CEq* box, Sp pen);
  void eq_size_vertical_angle(CEq* fence, CEq* box, Sp pen);
  void eq_size_variable_integral(CEq* sign, CEq* box);

  // ---- Glyph fences of a fence template (InternalAssertError outside one) ----
  void eq_size_variable_lparen(CEq* fence, CEq* box);
  void eq_size_variable_rparen(CEq* fence, CEq* box);
  void eq_size_variable_lbracket(CEq* fence, CEq* box);
  void eq_size_variable_rbracket(CEq* fence, CEq* box);
  void eq_size_variable_lbbracket(CEq* fence, CEq* box);
  void eq_size_variable_rbbracket(CEq* fence, CEq* box);
  void eq_size_variable_lbrace(CEq* fence, CEq* box);
  void eq_size_variable_rbrace(CEq* fence, CEq* box);
  void eq_size_variable_lfloor(CEq* fence, CEq* box);
  void eq_size_variable_rfloor(CEq* fence, CEq* box);
  void eq_size_variable_lceil(CEq* fence, CEq* box);
  void eq_size_variable_rceil(CEq* fence, CEq* box);
  void eq_size_variable_lopenbracket(CEq* fence, CEq* box);
  void eq_size_variable_ropenbracket(CEq* fence, CEq* box);
  // The sizer of a fence's stretchy kind; a kind without a sizer of its own
  // (or a number that is no kind) is sized as a bracket of its side, an
  // arrow as a bracket as wide as an arrow head.
  void eq_size_fence(CEq* fence, CEq* box, FenceSide side);

  // ---- Horizontal stretchy symbols ----
  // Over and under a box, as wide as the box.
  void eq_size_variable_overbrace(CEq* symbol, CEq* box);
  void eq_size_variable_underbrace(CEq* symbol, CEq* box);
  void eq_size_variable_overbracket(CEq* symbol, CEq* box);
  void eq_size_variable_underbracket(CEq* symbol, CEq* box);
  void eq_size_variable_overparen(CEq* symbol, CEq* box);
  void eq_size_variable_underparen(CEq* symbol, CEq* box);
  void eq_size_variable_overtilde(CEq* symbol, CEq* box);
  void eq_size_variable_overhat(CEq* symbol, CEq* box);
  // Arrows of a wanted length in view pixels, from the document's arrow records.
  void eq_size_variable_rightarrow(CEq* arrow, unsigned length);
  void eq_size_variable_leftarrow(CEq* arrow, unsigned length);
  void eq_size_variable_leftrightarrow(CEq* arrow, unsigned length);
  // The height in points at 100% of a fence template's (first) fence or
  // middle bar; 0 for any other node.
  float eq_get_fence_height(CEq* temp);

  // ---- Box queries ----
  // Whether a box's highest (lowest) ink is an over (under) bar or arrow
  // template among its children; y is then the stacking line of the highest
  // (lowest) such one, in the box's coordinates.
  bool is_over_bar_or_arrow_inside(CEq* box, SInt32& y);
  bool is_under_bar_or_arrow_inside(CEq* box, SInt32& y);
  CEq* eq_get_first_box(CEq* first);
  CEq* eq_get_end_box(CEq* first);
  CEq* eq_get_begin_node(CEq* node);
  CEq* eq_get_end_node(CEq* node);
  CEq* eq_get_template(CEq* node);
  SInt32 eq_get_bottom_baseline(CEq* run, EQSIZE size);
  // The spacing slot of the line thickness of template node's rule: the thin
  // line in script-sized and nested fractions, the normal one elsewhere.
  Sp eq_size_line(CEq* node);

  CEqn& doc;
  // The pass lays out what an edit marked, not the whole tree: what nodes
  // kept from their last layout holds where the marks do not reach.
  bool m_after_edit = false;

 private:
  // A row's placement, from its start or from its re-layout start.
  void fix_row(CEq* box, bool full);
  // The columns that alignment marks open inside the lines of node.
  void align_mark_columns(CEq* node);

  // The sub- and superscript templates (kinds 15-20) share one layout.
  void eq_fix_script(CEq* t);
  void eq_fix_under_over(CEq* t, CEq* base, CEq* under, CEq* over);
  // The four radical templates share one layout.
  void eq_fix_radical(CEq* t);
  SInt32 radical_baseline(CEq* t, CEq* radicand, const CEq* sign);
  // The sixteen operator and integral templates share one layout.
  void eq_fix_big_operator(CEq* t);

  // The fence templates share one layout; a missing fence is null.
  void eq_fix_fences(CEq* t, CEq* box, CEq* left, CEq* right);
  // An arrow sized by the way its kind points.
  void eq_size_arrow(CEq* arrow, SInt32 length);
  // The long arrows share one layout, as do the arrows over, under and
  // through a box; a missing box is null.
  void eq_fix_longarrow(CEq* t, CEq* below, CEq* above, CEq* arrow);
  void eq_fix_box_arrow(CEq* t, CEq* box, CEq* arrow);
  void place_box_arrow(CEq* t, CEq* box, CEq* arrow, const template_rules::Lengths& len);
  // The three accent templates share one layout.
  void eq_fix_accent_template(CEq* t);
};
