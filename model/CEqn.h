// The equation of one document: the root box of its node tree and everything
// that says how the tree is set — view rate, display switches, nudge list,
// and the document's own copies of the font, style, size, spacing and gap
// tables, arrow shapes, large-operator choices and colours. Layout, drawing,
// the KVF text and every exporter read these tables from the document, never
// from the class-wide defaults, which are read only when a document is made.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <string_view>

#include "foundation/HOwningArrays.h"
#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "foundation/rbtree.h"
#include "model/CEq.h"
#include "model/ColorTable.h"
#include "model/EqKinds.h"
#include "model/EqNudgeList.h"
#include "model/EqSpacingSlots.h"
#include "model/EqSymbolTable.h"
#include "model/EqTables.h"

class CEqDraw;

// A nudge (kept in 1/32 point) in view pixels at a view rate in percent,
// rounded half away from zero.
SInt32 eq_nudge_to_view(SInt32 nudge, SInt16 rate);

// Bits of the automatic math style setting.
enum : SInt16 {
  kAutoStyleFunctions = 0x1,  // recognise function names
  kAutoStyleVariables = 0x2,  // letters get the variable style
  kAutoStyleNumbers = 0x4,    // digits get the number style
  kAutoStyleAtSize1 = 0x8,    // the three styles also at size class 1
  kAutoStyleAtSize2 = 0x10,   // ... at size class 2
  kAutoStyleAtSize3 = 0x20,   // ... at size class 3
  kAutoStyleNoUCVariable = 0x80,  // a new document's \NOUCVAR switch
};

inline constexpr SInt32 kFunctionNameCount = 59;
inline constexpr SInt32 kUpperGreekCount = 25;
inline constexpr SInt32 kLowerGreekCount = 31;
// The pairs of old and current names of the Variable fonts.
inline constexpr SInt32 kAlternateKVFontCount = 16;
extern const char* const g_AlternateKVFontTbl[kAlternateKVFontCount];
// The index of the partner of a Pascal font name that is one of the first
// eight names of the table (the only ones looked up); -1 otherwise.
SInt32 eq_alternate_kv_font(const unsigned char* name);

// The size a node is laid out at: its font size in points, and what lengths
// in absolute units are multiplied by there (per-cent lengths follow the
// size itself). See CEqn::eq_get_layout_size.
struct EqLayoutSize {
  float points = 0;
  float magnify = 1;
};

// One entry of the font index of a KVF text: a font's number and name.
struct __fontinfo_t {
  SInt32 index = 0;
  HString name;
};

// The font index of a KVF text, ordered by index or by name; each writer and
// reader keeps its own. An index that never held an entry owns no memory.
class __fonttree_t {
 public:
  enum SEARCH_METHOD : SInt16 { kByIndex = 0, kByName = 1 };
  __fonttree_t();
  ~__fonttree_t();
  __fonttree_t(const __fonttree_t&) = delete;
  __fonttree_t& operator=(const __fonttree_t&) = delete;
  // 1 orders and searches by name, 0 by index; other values change nothing.
  void set_search_by(SInt16 method);
  // Takes entry (made with new) into the tree; false, entry not taken, when
  // an equal entry is held.
  bool Insert(__fontinfo_t* entry);
  __fontinfo_t* Search(const __fontinfo_t& key) const;
  // Frees every entry.
  void Clear();
  rb_tree_t* Root() const { return m_head != nullptr ? m_head->left : nullptr; }
  // Appends "\FONT(index,name)" and a carriage return for every entry of the
  // tree in key order; stops at an entry without data or with an empty name.
  static void save_font(HString& text, rb_tree_t* tree);

 private:
  rb_tree_t* m_head = nullptr;  // made by the first Insert
  rb_compare_t m_compare;
};
SInt16 __rb_font_cmp_index(const void* a, const void* b);
SInt16 __rb_font_cmp_name(const void* a, const void* b);
void __rb_font_free(const void* entry);

// Symbol-table indexes, ordered and compared as numbers.
class CEqCodeArray : public HArray<UInt32> {
 public:
  SInt8 Compare(const UInt32* a, const UInt32* b) const override { return *a > *b ? 1 : *a < *b ? -1 : 0; }
  // A sorted table (the Greek ones: a symbol's automatic style asks them) is
  // searched by halves.
  bool Contains(UInt32 code) const {
    if (GetCount() == 0) return false;
    const UInt32* first = Element(0);
    const UInt32* last = first + GetCount();
    return IsSorted() ? std::binary_search(first, last, code) : std::find(first, last, code) != last;
  }
};

// Whether the word of one-byte letters a node belongs to begins with a
// capital. It keeps two nodes of the word it answered for last: the node
// asked last and the leftmost one it knows. Asked along a row from left to
// right, each question walks back only as far as the node asked before it,
// so a pass over a row costs its length, however long its words; a question
// a few letters before the nodes kept (a key's pass starts a function name's
// length or two before the letter typed) finds them ahead. The answers hold
// while nothing changes at or before the nodes kept.
class CEqWordCase {
 public:
  bool starts_upper(const CEq* node);
  // The links walked by every question so far (on this thread).
  static long links_walked();

 private:
  bool kept(const CEq* n) const { return n == m_leftmost || n == m_asked; }
  const CEq* walk_back(const CEq* n, long most) const;
  bool kept_ahead(const CEq* n) const;

  const CEq* m_leftmost = nullptr;
  const CEq* m_asked = nullptr;
  bool m_upper = false;
};

class CEqn : public CEqnTables, public CEqnSymbolTables {
 public:
  // A new tree is laid out for a view to show; a conversion that only reads
  // and writes trees asks for none, and so measures no font.
  enum class Layout { kLaidOut, kNone };
  explicit CEqn(Layout layout = Layout::kLaidOut);
  virtual ~CEqn();
  CEqn(const CEqn&) = delete;
  CEqn& operator=(const CEqn&) = delete;

  // Whether a tree's child arrays list its children: made by the code that
  // links nodes one by one, or listed already (the KVF reader lists each
  // node's children as it links them, and making them again cost a fifth as
  // much as the reading).
  enum class ChildArrays { kToMake, kListed };
  // Whether any node of a new tree may carry a nudge: the search for them is
  // a pass over the whole tree, which a reader that saw none spares (on a
  // large tree it cost a third as much as the reading).
  enum class Nudges { kToFind, kNone };
  // Replaces the tree by root (null: 0, nothing changes), makes its child
  // arrays unless they are listed, and its nudge list, lays it out when calc
  // is not 0; 1. An override takes the same defaults.
  virtual UInt8 SetContent(CEq* root, UInt8 calc, ChildArrays arrays = ChildArrays::kToMake,
                           Nudges nudges = Nudges::kToFind);

  // ---- Class set-up ----
  // One-time initialisation of the class: function names, Greek tables, the
  // symbol index, the missing-fonts check. 1 when it ran, 0 after the first time.
  static SInt16 Only_One_Initilize();
  static SInt16 eq_prepare_function_table();
  static SInt16 eq_prepare_greek_table();
  // The default font table as a new document and a load start from it: each
  // name cut to 63 bytes and an old variable font's letter renamed. Made
  // again only when the defaults' bytes change (kFontTableCount names).
  static const Str63* default_font_names();
  // Forgets the one-time set-up (for tests).
  static void ResetClassState();

  // ---- Child arrays ----
  void eq_initial_array(CEq* node);
  void eq_reset_all_array(CEq* node);
  void eq_reset_array(CEq* node);
  // The same from the node's children already gathered, in sibling order
  // (for a reader that lists each child as it links it).
  void eq_set_array(CEq* node, CEq* const* children, UInt32 count);

  // ---- Layout entry points (the driver is installed by the layout library) ----
  void eq_calc_all(CEq* root);
  void eq_calc(CEq* root);
  // Sets (mode 1) or clears (mode 0) bits on a node and its whole subtree,
  // accent chains, phantom boxes and matrix rules included.
  void eq_set_all_flag(CEq* node, UInt32 bits, UInt8 mode);
  // Empties the nudge list and adds every nudged node of the tree.
  void eq_register_all_nudge(CEq* root);
  static EQSIZE eq_size_script(EQSIZE size);
  static EQSIZE eq_size_symbol(EQSIZE size);

  // ---- View rate, sizes and lengths ----
  SInt16 eq_set_view_rate(SInt16 rate);
  float eq_get_view_size(float points) const;
  float eq_get_size_full() const;
  HUnit eq_get_size_unit(EQSIZE size) const;
  float eq_get_value(const HUnit& u, float base) const;
  float eq_get_view_value(const HUnit& u, float base) const;
  // A length of the tables at a node's layout size, in points and in view
  // units.
  float eq_get_value(const HUnit& u, const EqLayoutSize& size) const;
  float eq_get_view_value(const HUnit& u, const EqLayoutSize& size) const;
  // A node given a point size of its own (the size commands give one to
  // every node they reach) is laid out as a full-size node magnified to that
  // size, so that its gaps and strokes keep the proportions they have at the
  // full size: per-cent lengths are of its size, lengths in absolute units
  // grow by its ratio to the full size. Any other node is laid out at the
  // size of its size class (struts, phantoms and marks at the full size).
  EqLayoutSize eq_get_layout_size(const CEq* node) const;
  float eq_get_space_width(char code, float size);

  // ---- Geometry in document coordinates ----
  void eq_get_rect(CEq* node, HRect& bounds, HRect& frame) const;
  void eq_get_frame_nudge(CEq* node, HRect& bounds, HRect& frame) const;
  void eq_get_frame2_nudge(CEq* node, HRect& bounds, HRect& frame) const;
  void eq_get_all_frame(HRect& bounds, HRect& frame) const;
  void eq_get_frame_range(CEq* a, CEq* b, HRect& bounds, HRect& frame) const;

  // ---- Finding nodes ----
  static bool is_script_template(CEq* node);
  static CEq* eq_find_template(CEq* node, EQTEMP kind);
  // The nearest template of any of the count kinds; *levels the number of
  // levels climbed when not null.
  static CEq* eq_find_template(CEq* node, const EQTEMP* kinds, SInt32 count, SInt32* levels = nullptr);
  static CEq* eq_find_SymbolOp(CEq* node);
  static CEq* eq_find_type(CEq* node, EQTYPE type);

  // ---- The spacing and gap tables by name ----
  const HUnit& spacing(Sp slot) const { return m_spacing[static_cast<size_t>(slot)]; }
  UInt8 gap(Gap entry) const { return m_gap[static_cast<size_t>(entry)]; }
  // The space code between a left and a right neighbour of spacing classes
  // 0-10; classes outside the table read as ordinary.
  SInt32 gap_code(SInt32 left, SInt32 right) const;
  // The gap table's switch turns automatic spacing off at a size class; there
  // is a switch for classes 0-7 only.
  bool no_auto_space_at(EQSIZE size) const;

  // ---- Spacing-table settings ----
  float getBoundingBoxLeftMargin(char unit) const;
  float getBoundingBoxRightMargin(char unit) const;
  float getBoundingBoxTopMargin(char unit) const;
  float getBoundingBoxBottomMargin(char unit) const;
  float getFakeBoldFaceShift(char unit) const;
  SInt32 eq_get_integral_circle_width(CEq* node);

  // ---- Arrow heads ----
  // Fill glyph (whose pieces must point at 5 entries) from the left / right arrow.
  void GetUpArrow(GLYPH& glyph) const;
  void GetDownArrow(GLYPH& glyph) const;
  void eq_prepareUpDownArrows();

  // ---- Font and glyph access ----
  // A font-table entry as text; entry 1 for an entry out of range.
  HString font_entry(SInt32 entry) const;
  std::string_view font_entry_name(SInt32 entry) const;
  // The name of the font the node is drawn in. The view holds until the
  // node's own font, the document's tables or the next call for a styled
  // OpenType member (whose full name the document keeps) change it.
  std::string_view eq_font_name(CEq* node);
  // The same as a string of its own.
  HString eq_get_font_name(CEq* node);
  SInt16 eq_get_font_num(CEq* node);
  SInt16 eq_get_font_face(CEq* node) const;
  float eq_get_font_size(CEq* node) const;
  float eq_get_font_view_size(CEq* node) const;
  void eq_get_font_info(CEq* node);
  void eq_get_char_info(CEq* node);
  void eq_get_twobyte_info(CEq* node);
  bool isGreekAndItalic(CEq* node);
  bool isKVGreekCodedFont(CEq* node);
  // The missing-fonts check; false when the user was told fonts are missing.
  static bool check_dezodavov_fonts();
  // The report text of the check's scan (names, ", "-separated, cut to 122
  // characters), filling in installed partners of old font names; empty
  // when nothing is missing.
  static HString eq_missing_fonts_report();

  // ---- Default styles ----
  void set_default(EQSIZE size, CEq* node);
  void set_default_style(EQSIZE size, CEq* node);
  void set_default_style_box(EQSIZE size, CEq* box);
  void set_default_style_multibox(EQSIZE size, CEq* multibox);
  using DefaultStyleRule = void (*)(CEqn*, EQSIZE, CEq*);
  // By template kind, from the default rule of the kind's row.
  static const std::array<DefaultStyleRule, kTemplateKindCount> __set_default_style;

  // ---- Automatic math style ----
  // What a typing run has learnt of the word at its keys, while one of them
  // goes in (null otherwise): the key's pass starts from it instead of
  // walking back to the start of a long word at every key.
  CEqWordCase* m_typing_word = nullptr;
  CEq* eq_check_all_math_style(CEq* box);
  CEq* eq_check_math_style(CEq* box, CEq* node);
  CEq* ___check_math_style(CEq* box, CEq* node);
  bool eq_is_function(CEq* node, long& index, long& length);
  static bool eq_is_function_str(const char* text, long& index, long& length);
  // The same over a text that holds no NUL; a run's reader knows its length.
  // Inline: a run's reader asks at every letter, and most letters start no name.
  static bool eq_is_function_str(std::string_view text, long& index, long& length) {
    index = 0;
    length = 0;
    return !text.empty() && starts_function(text[0], text.size() > 1 ? text[1] : 0) &&
           longest_function_at(text, index, length);
  }
  static bool isFirstCharUpperForWord(CEq* node);

  // ---- Class-wide tables ----
  static bool m_Only_One_Flag;
  static const char* const m_FunctionTbl[kFunctionNameCount];
  static HStrMgr m_EqFunctionMgr;  // sorted by text
  static SInt32 m_Max_FuncLen;
  static SInt32 m_FunctionTblHash[128];
  // The first two bytes of every function name (all are two letters or
  // more), as first * 128 + second.
  static std::bitset<128 * 128> m_FunctionStarts;
  static const char* const UC_GREEK_TBL[kUpperGreekCount];  // symbol names
  static const char* const LC_GREEK_TBL[kLowerGreekCount];
  static CEqCodeArray m_UGreek_Tbl;  // sorted symbol indexes
  static CEqCodeArray m_LGreek_Tbl;

  // ---- The document ----
  CEqDraw* m_draw = nullptr;
  CEq* m_root = nullptr;
  HRect m_rect1;
  HRect m_rect2;
  SInt16 m_view_rate = 300;
  SInt16 m_drawn_view_rate = 300;
  // Display switches.
  UInt8 m_show_control = 0;
  UInt8 m_show_empty_box = 0;
  UInt8 m_show_master_baseline = 0;
  UInt8 m_show_baseline = 0;
  UInt8 m_show_bounds = 0;
  UInt8 m_show_frames = 0;
  UInt8 m_show_master_center_line = 0;
  UInt8 m_show_center_line = 0;
  UInt8 m_show_bold_large_symbol = 0;
  UInt8 m_show_max_width_line = 0;
  UInt8 m_show_base = 0;
  UInt8 m_show_nudged_parts = 0;
  UInt8 m_gray_display = 0;
  UInt8 m_show_nest_level = 0;
  UInt8 m_offscreen_valid = 0;
  UInt8 m_outline_preferred = 1;
  UInt8 m_preserve_glyph = 1;
  CEqNudgeList m_nudge_list;
  UInt8 m_gap[kGapTableSize] = {};
  Str63 m_font[kFontTableCount] = {};
  STYLE_TABLE m_style[kStyleTableCount] = {};
  HUnit m_size[kSizeTableCount];
  HUnit m_spacing[kSpacingTableCount];
  GLYPH m_right_arrow{};
  GLYPH_PIECE m_right_arrow_pieces[kGlyphPieceCount] = {};
  GLYPH m_left_arrow{};
  GLYPH_PIECE m_left_arrow_pieces[kGlyphPieceCount] = {};
  GLYPH m_up_arrow{};
  GLYPH_PIECE m_up_arrow_pieces[kGlyphPieceCount] = {};
  GLYPH m_down_arrow{};
  GLYPH_PIECE m_down_arrow_pieces[kGlyphPieceCount] = {};
  SInt16 m_sum_index = 1;
  SInt16 m_int_index = 1;
  SInt16 m_vector_accent = 0;
  UInt8 m_no_uc_variable = 0;
  std::unique_ptr<CColorTable> m_colors;
  UInt32 m_back_color = 0;
  UInt32 m_current_color = 0;

 private:
  // Whether a function name begins with these two bytes.
  static bool starts_function(char first_byte, char second_byte) {
    const auto first = static_cast<unsigned char>(first_byte), second = static_cast<unsigned char>(second_byte);
    return first < 128 && second < 128 && m_FunctionStarts[first * 128 + second];
  }
  // The longest function name text begins with (its index and length);
  // false for none.
  static bool longest_function_at(std::string_view text, long& index, long& length);

  // The full name eq_font_name last gave for a styled OpenType member.
  Str255 m_full_font_name = {};
  // Construction: folds the face of one of the program's OpenType fonts into
  // the name, and replaces a missing font by an installed equivalent.
  static void eq_fix_style_font(STYLE_TABLE& style);
  // Construction: the font and style tables from the defaults, fixed as
  // above (the thread's last fixing when nothing it depends on changed).
  void take_default_fonts();
  void fix_default_styles();
  // The symbol record of a value; null past the table.
  static const SYMBOL_TABLE* symbol_record(SInt32 value);
  // The style of a one-byte letter or digit by the letter, vector and digit rules.
  void apply_char_rules(CEq* node, SInt16 settings, CEqWordCase& word);
  // Gives the count characters from node on the function style of name index.
  CEq* apply_function_style(CEq* node, long count, long index, SInt16 settings);
};
