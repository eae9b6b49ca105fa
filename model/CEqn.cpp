/*
 * Builds and serves one equation document: a tree of CEq nodes plus the document's own copies of
 * fonts, styles, sizes, spacing, arrow heads and colours, taken from class-wide defaults.
 * Construction fills the class tables once, makes the root box, copies the defaults and can then
 * lay the tree out. SetContent later swaps in another tree, rebuilding the child arrays and the
 * nudge list that point into it. Layout itself is reached through hooks in eq_model_services. The
 * remaining calls read the tree, adding up parent-relative bounds and nudges or climbing parents,
 * and scale lengths by the view rate, a percentage.
 */
#include "model/CEqn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/HString.h"
#include "foundation/memory.h"
#include "model/EqServices.h"
#include "model/EqTree.h"
#include "model/OpenTypeFontNames.h"
#include "platform/base/WalkHops.h"
#include "platform/fonts/Fonts.h"

namespace {

// The root of a new document: an empty full-size box, made as every new box is.
CEq* make_root_box() {
  // A null node is turned into an exception here, so the constructor never carries on with a null
  // root.
  CEq* box = eq_create_node(EQBOX_FULL);
  if (box == nullptr) throw MemoryFullError();
  return box;
}

void offset(HRect& r, SInt32 dh, SInt32 dv) {
  r.left += dh;
  r.right += dh;
  r.top += dv;
  r.bottom += dv;
}

// There is no test for an empty rectangle: uniting (10,10,20,20) with an all-zero one stretches
// the result back to the origin.
void unite(HRect& into, const HRect& r) {
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

// Mirrors an arrow about the diagonal by swapping width with height and x with y in every piece.
// With either piece array null only the measures are set; to.pieces itself is never changed, so
// the caller points it at its own array.
void transpose(const GLYPH& from, GLYPH& to, GLYPH_PIECE* pieces) {
  to.count = from.count;
  to.value = from.value;
  to.width = from.height;
  to.height = from.width;
  if (pieces == nullptr || from.pieces == nullptr) return;
  for (SInt32 i = 0; i < kGlyphPieceCount; ++i) pieces[i] = {from.pieces[i].y, from.pieces[i].x};
}

}  // namespace

// ---- Construction ----

CEqn::CEqn(Layout layout) {
  // The class tables must exist before any document uses them; after the first document this
  // returns at once.
  Only_One_Initilize();
  const EqModelSettings settings = eq_settings();
  m_show_control = settings.showControl;
  m_show_empty_box = settings.showEmptyBox;
  m_show_master_baseline = settings.showMasterBaseline;
  m_show_baseline = settings.showBaseline;
  m_show_bounds = settings.showBounds;
  m_show_frames = settings.showFrames;
  m_show_master_center_line = settings.showMasterCenterLine;
  m_show_center_line = settings.showCenterLine;
  m_show_bold_large_symbol = settings.showBoldLargeSymbol;
  m_show_max_width_line = settings.showMaxWidthLine;
  m_show_base = 0;
  m_show_nudged_parts = settings.showNudgedParts;
  // A new document draws in colour; the grey display is the user's choice.
  m_gray_display = 0;
  m_show_nest_level = settings.showNestLevel;
  m_offscreen_valid = 0;

  // Made before the try block: if this throws there is no tree to free yet, while anything that
  // fails later has one.
  m_root = make_root_box();
  try {
    take_default_fonts();
    std::copy(std::begin(m_DefaultEqDefineSizeTbl), std::end(m_DefaultEqDefineSizeTbl), m_size);
    std::copy(std::begin(m_DefaultEqDefineSpaceTbl), std::end(m_DefaultEqDefineSpaceTbl), m_spacing);
    m_sum_index = m_DefaultSumSymbolIdx;
    m_int_index = m_DefaultIntSymbolIdx;
    m_vector_accent = m_DefaultUseGlyphVectorAccent;
    m_no_uc_variable = (settings.autoApplyStyle & kAutoStyleNoUCVariable) ? 1 : 0;
    std::memcpy(m_gap, m_DefaultEqRelationTbl, sizeof m_gap);

    // The structure copy also brings the default's pieces pointer. It is turned to this document's
    // own array on the next line, before the pieces are copied, so that the document does not
    // share the defaults' storage.
    m_left_arrow = m_DefaultLeftArrowGlyph;
    m_left_arrow.pieces = m_left_arrow_pieces;
    std::memcpy(m_left_arrow_pieces, m_DefaultLeftArrowGlyphTbl, sizeof m_left_arrow_pieces);
    m_right_arrow = m_DefaultRightArrowGlyph;
    m_right_arrow.pieces = m_right_arrow_pieces;
    std::memcpy(m_right_arrow_pieces, m_DefaultRightArrowGlyphTbl, sizeof m_right_arrow_pieces);
    m_up_arrow.pieces = m_up_arrow_pieces;
    m_down_arrow.pieces = m_down_arrow_pieces;
    // The vertical arrows are derived from the two horizontal ones, so both of those must be
    // complete by now.
    eq_prepareUpDownArrows();

    m_back_color = 0;
    m_current_color = 0;
    m_colors.reset(new (std::nothrow) CColorTable);
    if (!m_colors) throw MemoryFullError();
    // A result of 0 means the user's table has a first entry, which becomes the document's first
    // colour; otherwise the built-in document colour is used.
    COLOR_UNIT first;
    if (m_UserDefinedColorTable.getByIndex(0, &first) == 0)
      m_colors->appendWithFixedUID(first);
    else
      m_colors->setDefaultDocumentColor();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the tree has to be
    // freed here before the exception goes on.
    eq_dispose_all(m_root);
    m_root = nullptr;
    throw;
  }
  // Layout comes last because it is handed the whole document. Without kLaidOut the nodes stay
  // unmeasured until a later eq_calc_all.
  if (layout == Layout::kLaidOut) eq_calc_all(m_root);
}

CEqn::~CEqn() {
  eq_dispose_all(m_root);
  m_root = nullptr;
}

namespace {

// The default font table as documents and loads take it (see
// default_font_names), with the bytes it was made from.
struct DefaultFontNamesMemo {
  bool known = false;
  Str63 given[kFontTableCount];
  Str63 made[kFontTableCount];
};

// The default style table as a new document takes it, its names fixed
// against the fonts installed: 33 styles' fonts looked up by name. Kept
// for the thread while the defaults' bytes and the font names' generation
// stand, so that a batch's documents look them up once.
struct DefaultStylesMemo {
  bool known = false;
  FontNamesGeneration fonts;
  STYLE_TABLE given[kStyleTableCount];
  STYLE_TABLE made[kStyleTableCount];
};

}  // namespace

// Returns the thread's own memo, remade when the bytes of the default table differ from those it
// was made from. A later call may rewrite the array, so callers copy from it, as
// take_default_fonts does.
const Str63* CEqn::default_font_names() {
  static thread_local DefaultFontNamesMemo memo;
  if (memo.known && std::memcmp(memo.given, m_DefaultEqFontTbl, sizeof memo.given) == 0) return memo.made;
  std::memcpy(memo.given, m_DefaultEqFontTbl, sizeof memo.given);
  std::memcpy(memo.made, m_DefaultEqFontTbl, sizeof memo.made);
  for (Str63& name : memo.made) {
    // The first byte is the length, and a Str63 holds 63 characters after it. A larger value would
    // send the name look-up past the end of the entry.
    if (name[0] > 63) name[0] = 63;
    FIX_VARF_FONT_NAME(name, 0);
  }
  memo.known = true;
  return memo.made;
}

// Fills m_font and m_style. The style memo needs both the same default bytes and the same font
// generation, because fixing a style depends on which fonts are installed.
void CEqn::take_default_fonts() {
  std::memcpy(m_font, default_font_names(), sizeof m_font);
  static thread_local DefaultStylesMemo memo;
  if (memo.known && memo.fonts == font_names_generation() &&
      std::memcmp(memo.given, m_DefaultEqDefineStyleTbl, sizeof memo.given) == 0) {
    std::memcpy(m_style, memo.made, sizeof m_style);
    return;
  }
  fix_default_styles();
  memo.known = true;
  // Taken after the fixing, whose first look-up may build the font list.
  memo.fonts = font_names_generation();
  std::memcpy(memo.given, m_DefaultEqDefineStyleTbl, sizeof memo.given);
  std::memcpy(memo.made, m_style, sizeof m_style);
}

// Entries 0 to 32 have their fonts looked up. Those from 33 on only lose their face and have their
// length byte limited, so they cost no look-up.
void CEqn::fix_default_styles() {
  std::memcpy(m_style, m_DefaultEqDefineStyleTbl, sizeof m_style);
  for (SInt32 i = 33; i < kStyleTableCount; ++i) {
    m_style[i].face = 0;
    if (m_style[i].name[0] > 63) m_style[i].name[0] = 63;
  }
  for (SInt32 i = 0; i <= 32; ++i) eq_fix_style_font(m_style[i]);
}

namespace {

// Both 0 and kInvalidFontFamily count as not found.
bool family_installed(const unsigned char* name) {
  const FMFontFamily family = FMGetFontFamilyFromName(name);
  return family != 0 && family != kInvalidFontFamily;
}

}  // namespace

// The table is laid out in pairs, so the partner of an even index is the next entry and that of an
// odd one the entry before: 0 gives 1, 5 gives 4. The comparison is exact, and -1 means no partner
// was found.
SInt32 eq_alternate_kv_font(const unsigned char* name) {
  const std::string_view s = PStrView(name);
  for (SInt32 i = 0; i < 8; ++i)
    if (s == g_AlternateKVFontTbl[i]) return (i % 2 == 0) ? i + 1 : i - 1;
  return -1;
}

// Rewrites a style in place so that its name can be found among the installed fonts. It tries the
// full OpenType name first, then the name as it stands, then an expansion of family and face, then
// the paired KV font. If all fail, the name is left as it is at that point.
void CEqn::eq_fix_style_font(STYLE_TABLE& style) {
  if (style.name[0] > 63) style.name[0] = 63;
  const std::string_view name = PStrView(style.name);
  // A styled member of the program's OpenType fonts is named by its full name.
  if (style.face != 0 && name.substr(0, 2) == "KV" && isOpenTypeFont(style.name, style.face, nullptr)) {
    const char* suffix = nullptr;
    switch (style.face) {
      case 1: suffix = " Bold"; break;
      case 2: suffix = " Italic"; break;
      case 3: suffix = " Bold Italic"; break;
      case 0x81: suffix = " ExtraBold"; break;
      case 0x83: suffix = " ExtraBold Italic"; break;
      default: break;
    }
    if (suffix != nullptr) {
      // Copied into a string first, because name is a view of the very bytes that PStrSet is about
      // to overwrite.
      std::string full(name);
      full += suffix;
      PStrSet(style.name, full, sizeof(Str63) - 1);
    }
    // The weight and slant now lie in the name; keeping the face as well would ask for them twice.
    style.face = 0;
  }
  if (family_installed(style.name)) return;
  unsigned char family[256];
  unsigned char full[256];
  // Length byte and characters together: at most 64 bytes after the limit above, which fits the
  // 256-byte buffer.
  std::memcpy(family, style.name, size_t(style.name[0]) + 1);
  short face = style.face;
  // Works on copies, so the style changes only when the expansion succeeds.
  if (Expand_OTF_FamilyAndStyle_Into_Fullname(family, face, full)) {
    PStrSet(style.name, PStrView(full), sizeof(Str63) - 1);
    style.face = face;
    return;
  }
  const SInt32 partner = eq_alternate_kv_font(style.name);
  if (partner < 0) return;
  unsigned char other[256];
  PStrSet(other, g_AlternateKVFontTbl[partner], sizeof other - 1);
  // The partner's name is taken only if that font is really installed; otherwise the document
  // keeps the name it asked for.
  if (family_installed(other)) PStrSet(style.name, PStrView(other), sizeof(Str63) - 1);
}

// The order matters: each even entry and the one after it are partners, which eq_alternate_kv_font
// relies on. New names must be added as whole pairs.
const char* const g_AlternateKVFontTbl[kAlternateKVFontCount] = {
    "KVVariable",         "KVVariable2",          "KVVariable Bold",    "KVVariable2 Bold",
    "KVa Variable",       "KVa Variable2",        "KVa Variable Bold",  "KVa Variable2 Bold",
    "KVa Variable S",     "KVa Variable2 S",      "KVa Variable S Bold", "KVa Variable2 S Bold",
    "KVa Variable SS",    "KVa Variable2 SS",     "KVa Variable SS Bold", "KVa Variable2 SS Bold",
};

// ---- Replacing the tree ----

UInt8 CEqn::SetContent(CEq* root, UInt8 calc, ChildArrays arrays, Nudges nudges) {
  // The document takes ownership of root and frees the old tree. A null root is refused with 0 and
  // the old content stays; passing the present root again frees nothing and only redoes the steps
  // below.
  if (root == nullptr) return 0;
  if (root != m_root) eq_dispose_all(m_root);
  m_root = root;
  if (arrays == ChildArrays::kToMake) eq_initial_array(root);
  // The nudge list holds pointers to nodes, so entries for the old tree must go in either case.
  // eq_register_all_nudge empties the list too before it collects.
  if (nudges == Nudges::kToFind)
    eq_register_all_nudge(root);
  else
    m_nudge_list.Delete_All();
  if (calc != 0) eq_calc_all(root);
  return 1;
}

// Steps through phantoms at the top by way of m_phantom_box until it meets a node of another kind,
// then rebuilds that whole subtree. A node without children ends the search with nothing done.
void CEqn::eq_initial_array(CEq* node) {
  while (node != nullptr && node->m_child != nullptr) {
    if (node->m_type != EQTYPE_VPHANTOM && node->m_type != EQTYPE_HPHANTOM) {
      eq_reset_all_array(node);
      return;
    }
    node = node->m_phantom_box;
  }
}

void CEqn::eq_reset_all_array(CEq* node) {
  if (node == nullptr) return;
  eq_reset_array(node);
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) eq_reset_all_array(child);
}

void CEqn::eq_reset_array(CEq* node) {
  if (node == nullptr) return;
  // Gathered first and appended in one go: the arrays grow a few slots at a
  // time, so a row of many children appended one by one would be copied over
  // and over. The gathering space is kept: rows are reset at every load and
  // edit.
  thread_local std::vector<CEq*> children;
  // One vector serves the whole recursion of eq_reset_all_array: eq_set_array has copied the
  // pointers out before the walk goes down to the children and fills it again.
  children.clear();
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) children.push_back(child);
  eq_set_array(node, children.data(), UInt32(children.size()));
}

// Makes the node's array list exactly these children, in this order, and its mark lists agree with
// them. The child links are not touched, so the caller must pass the same nodes that m_child leads
// to.
void CEqn::eq_set_array(CEq* node, CEq* const* children, UInt32 count) {
  // A node a reader has just made lists nothing yet, and has no marks: the
  // calls that would clear them are skipped.
  if (node->m_array.GetCount() != 0) node->m_array.Delete(0, node->m_array.GetCount());
  // AppendFirst may decline, and the ordinary Append then does the work.
  if (count != 0 && !node->m_array.AppendFirst(children, count)) node->m_array.Append(children, count);
  // Most rows hold no mark: they are listed only when one is there.
  const auto is_mark = [](const CEq* n) { return n->m_type == EQTYPE_TAB || n->m_type == EQTYPE_ALIGN; };
  // An empty row also lands here, since none_of is true for no elements, and so any old marks are
  // cleared.
  if (std::none_of(children, children + count, is_mark)) {
    if (node->HasMarks()) node->SetMarks(nullptr, 0, nullptr, 0);
    return;
  }
  std::vector<CEq*> tabs, aligns;
  // Going through the row once keeps both lists in the order of the children.
  for (UInt32 i = 0; i < count; ++i) {
    if (children[i]->m_type == EQTYPE_TAB) tabs.push_back(children[i]);
    if (children[i]->m_type == EQTYPE_ALIGN) aligns.push_back(children[i]);
  }
  node->SetMarks(tabs.data(), UInt32(tabs.size()), aligns.data(), UInt32(aligns.size()));
}

// ---- Layout entry points ----

void CEqn::eq_calc_all(CEq* root) {
  // With no calc_all service installed this does nothing, and the tree keeps whatever measures it
  // had.
  DZ_WALK_HOP();
  if (const auto calc_all = eq_model_services().calc_all) calc_all(*this, root);
}

void CEqn::eq_calc(CEq* root) {
  DZ_WALK_HOP();
  if (const auto calc = eq_model_services().calc) calc(*this, root);
}

// Sets the bits when mode is not 0 and clears them when it is, over a whole subtree. Matrix rules,
// accents and phantom boxes do not hang on m_child, so each needs its own step besides the child
// loop.
void CEqn::eq_set_all_flag(CEq* node, UInt32 bits, UInt8 mode) {
  if (node == nullptr) return;
  auto apply = [&](CEq* n) {
    if (mode != 0)
      n->m_flags |= bits;
    else
      n->m_flags &= ~bits;
  };
  // The kind first: it lies in the node's first cache line, the record's
  // pointer in its last, and a walk over a tree larger than the cache would
  // wait on that line for every node.
  const CEqMatrixRecord* matrix =
      node->m_type == EQTYPE_TEMPLATE && node->m_subtype == EQTEMP_MATRIX ? node->FindMatrixInfo() : nullptr;
  if (matrix != nullptr) {
    for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
      eq_set_all_flag(matrix->HRule(i)->rule(), bits, mode);
      eq_set_all_flag(matrix->VRule(i)->rule(), bits, mode);
    }
  }
  // Accents take exactly the bits asked for: they are laid out by their run.
  if (node->m_type == EQTYPE_CHAR)
    for (CEq* accent = node->GetAccentInfo()->first; accent != nullptr; accent = accent->m_accent_next) apply(accent);
  if (node->m_type == EQTYPE_VPHANTOM || node->m_type == EQTYPE_HPHANTOM)
    eq_set_all_flag(node->m_phantom_box, bits, mode);
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) eq_set_all_flag(child, bits, mode);
  // Forgetting a layout means it must be done again.
  if ((bits & kEqStateCalced) && mode == 0) node->m_flags |= kEqStateRecalc;
  // The node's own bits come last: a call that clears kEqStateCalced and kEqStateRecalc together
  // therefore leaves both clear, although the line above has just set the second.
  apply(node);
}

// Rebuilds the list from nothing, so calling it twice gives no duplicates. Accents and matrix
// rules are added by hand because the child loop does not reach them.
void CEqn::eq_register_all_nudge(CEq* root) {
  m_nudge_list.Delete_All();
  struct Walk {
    CEqNudgeList& list;
    void add(CEq* n) {
      // A node is listed when either direction is nudged; one with both at zero would add nothing
      // to the extent.
      if (n != nullptr && (n->m_nudge.h != 0 || n->m_nudge.v != 0)) list.Add(n);
    }
    void visit(CEq* n) {
      if (n == nullptr) return;
      add(n);
      if (n->m_type == EQTYPE_CHAR)
        for (CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) add(a);
      if (n->m_type == EQTYPE_TEMPLATE && n->m_subtype == EQTEMP_MATRIX) {
        if (const CEqMatrixRecord* matrix = n->FindMatrixInfo()) {
          for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
            add(matrix->HRule(i)->rule());
            add(matrix->VRule(i)->rule());
          }
        }
      }
      for (CEq* c = n->m_child; c != nullptr; c = c->m_next) visit(c);
    }
  } walk{m_nudge_list};
  walk.visit(root);
}

// One step down for a script. The smallest sizes have no further step and return unchanged, so
// deep nesting stops shrinking.
EQSIZE CEqn::eq_size_script(EQSIZE size) {
  switch (size) {
    case EQSIZE_FULL: return EQSIZE_SUBSCRIPT;
    case EQSIZE_SUBSCRIPT: return EQSIZE_SUBSUBSCRIPT;
    case EQSIZE_SUBSUBSCRIPT: return EQSIZE_SUBSUBSUBSCRIPT;
    case EQSIZE_SYMBOL: return EQSIZE_SUBSYMBOL;
    case EQSIZE_INTEGRAL: return EQSIZE_SUBINTEGRAL;
    default: return size;
  }
}

// The size a large symbol takes beside text of the given size; a size without a symbol class of
// its own comes back as it was.
EQSIZE CEqn::eq_size_symbol(EQSIZE size) {
  switch (size) {
    case EQSIZE_FULL: return EQSIZE_SYMBOL;
    case EQSIZE_SUBSCRIPT:
    case EQSIZE_SUBSUBSCRIPT: return EQSIZE_SUBSYMBOL;
    default: return size;
  }
}

// ---- View rate, sizes and lengths ----

SInt16 CEqn::eq_set_view_rate(SInt16 rate) {
  m_view_rate = rate;
  // Every measure and drawn position belongs to the old rate. Clearing 0xA00 takes away 0x800
  // among others, so no node still counts as drawn and unchanged. This must precede eq_calc_all,
  // which lays out at the rate just stored.
  eq_set_all_flag(m_root, 0x500, 1);
  eq_set_all_flag(m_root, 0xA00, 0);
  eq_calc_all(m_root);
  return 1;
}

// The rate is a percentage: 12 points at a rate of 200 give 24.
float CEqn::eq_get_view_size(float points) const { return points * m_view_rate / 100.0f; }

float CEqn::eq_get_size_full() const { return m_size[0].to_point(0); }

HUnit CEqn::eq_get_size_unit(EQSIZE size) const {
  // Integrals have no size entry of their own and borrow the symbol's. These two tests come before
  // the range check, so they hold wherever the integral values lie.
  if (size == EQSIZE_INTEGRAL) return m_size[EQSIZE_SYMBOL];
  if (size == EQSIZE_SUBINTEGRAL) return m_size[EQSIZE_SUBSYMBOL];
  // A damaged size class measures as the full size rather than past the table.
  if (size < 0 || size >= kSizeTableCount) return m_size[0];
  return m_size[size];
}

float CEqn::eq_get_value(const HUnit& u, float base) const { return u.to_point(base); }

float CEqn::eq_get_view_value(const HUnit& u, float base) const {
  return eq_get_value(u, base) * m_view_rate / 100.0f;
}

float CEqn::eq_get_value(const HUnit& u, const EqLayoutSize& size) const {
  const float length = eq_get_value(u, size.points);
  // Only absolute lengths are magnified: 6 points with a magnify of 2 become 12. A percentage
  // follows the size through its base instead.
  return u.unit() == HUnit::kPercent ? length : length * size.magnify;
}

float CEqn::eq_get_view_value(const HUnit& u, const EqLayoutSize& size) const {
  return eq_get_value(u, size) * m_view_rate / 100.0f;
}

namespace {

enum class SpaceRule { kZero, kRateAtLeast, kEm, kSpaceChar, kSize, kRate, kEn };
struct SpaceWidth {
  // How factor is read depends on this: 8 under kSize divides the size by 8, while 2 under kRate
  // multiplies the rate by 2.
  SpaceRule rule;
  float factor;     // the divisor of kEm, kSize and kEn, else the multiplier
  float least = 0;  // kRateAtLeast: the smallest width
};

// Space codes 0-39; the width of a code, as the status line names it.
constexpr SpaceWidth kSpaceWidths[40] = {
    {SpaceRule::kZero, 0},          {SpaceRule::kRateAtLeast, 1, 1},  {SpaceRule::kEm, 6},
    {SpaceRule::kEm, 3},            {SpaceRule::kEm, 2},           {SpaceRule::kSpaceChar, 0},
    {SpaceRule::kEm, 1},            {SpaceRule::kEm, 8},           {SpaceRule::kEm, 4},
    {SpaceRule::kSize, 8},          {SpaceRule::kSize, 6},         {SpaceRule::kSize, 4},
    {SpaceRule::kSize, 3},          {SpaceRule::kSize, 2},         {SpaceRule::kSize, 1},
    {SpaceRule::kRateAtLeast, 2, 2},   {SpaceRule::kRateAtLeast, 3, 3},  {SpaceRule::kRateAtLeast, 4, 4},
    {SpaceRule::kRate, 0.708661f},  {SpaceRule::kRate, 1.417322f}, {SpaceRule::kRate, 2.125983f},
    {SpaceRule::kRate, 2.834644f},  {SpaceRule::kRate, 3.543305f}, {SpaceRule::kRateAtLeast, 0.5f, 1},
    {SpaceRule::kRate, 0.3543305f}, {SpaceRule::kEm, 16},          {SpaceRule::kSize, 16},
    {SpaceRule::kZero, 0},          {SpaceRule::kEn, 1},           {SpaceRule::kEn, 2},
    {SpaceRule::kRate, -0.5f},      {SpaceRule::kRate, -1},        {SpaceRule::kRate, -1.5f},
    {SpaceRule::kRate, -2},         {SpaceRule::kRate, -3},        {SpaceRule::kRate, -4},
    {SpaceRule::kRate, -0.3543305f}, {SpaceRule::kRate, -0.708661f}, {SpaceRule::kRate, -1.0629915f},
    {SpaceRule::kRate, -1.417322f},
};

}  // namespace

float CEqn::eq_get_space_width(char code, float size) {
  // A plain char may be signed; without the cast a code above 127 would turn negative, pass the
  // check below and index before the table.
  const SInt32 c = static_cast<unsigned char>(code);
  if (c >= 40) return 0;
  const SpaceWidth& w = kSpaceWidths[c];
  const float rate = m_view_rate / 100.0f;
  // The ink width of a letter, or the advance of the space, in font entry 1.
  auto measure = [&](char letter, bool advance) {
    HCharInfo info;
    info.m_name = font_entry(1);
    info.m_face = 0;
    info.m_size = size;
    info.m_code = static_cast<unsigned char>(letter);
    info.get_char_info();
    return float(advance ? info.m_width : info.m_right - info.m_left);
  };
  // Only the two rate rules apply the view rate. The others scale through size alone, so the
  // caller must pass a size already at the view rate to get a width that matches the view.
  switch (w.rule) {
    case SpaceRule::kZero: return 0;
    // Keeps narrow spaces from vanishing at small rates. Code 15 has factor 2 and least 2: at 50
    // per cent the product is 1 and the result 2, at 200 per cent it is 4.
    case SpaceRule::kRateAtLeast: return std::max(w.least, w.factor * rate);
    case SpaceRule::kEm: return measure('M', false) / w.factor;
    case SpaceRule::kSpaceChar: return measure(' ', true);
    case SpaceRule::kSize: return size / w.factor;
    // No lower limit here, as negative factors are meant to pull back: code 31 at 200 per cent
    // gives -2.
    case SpaceRule::kRate: return w.factor * rate;
    case SpaceRule::kEn: return measure('n', false) / w.factor;
  }
  return 0;
}

// ---- Geometry in document coordinates ----

void CEqn::eq_get_rect(CEq* node, HRect& bounds, HRect& frame) const {
  // A null node leaves both outputs untouched, so callers should set them beforehand.
  if (node == nullptr) return;
  frame = node->m_frame;
  bounds = node->m_bounds;
  // Each ancestor adds its own corner: a node at 5 in a parent at 20 in a root at 3 lies at 28.
  // The frame is not moved; it stays relative to the node's bounds.
  for (CEq* p = node->m_parent; p != nullptr; p = p->m_parent) offset(bounds, p->m_bounds.left, p->m_bounds.top);
}

void CEqn::eq_get_frame_nudge(CEq* node, HRect& bounds, HRect& frame) const {
  if (node == nullptr) return;
  eq_get_rect(node, bounds, frame);
  // Starts at the node itself, since its own nudge moves it just as those of its ancestors do.
  // Each nudge is rounded to view units before it is added, not the sum.
  for (CEq* n = node; n != nullptr; n = n->m_parent)
    offset(bounds, eq_nudge_to_view(n->m_nudge.h, m_view_rate), eq_nudge_to_view(n->m_nudge.v, m_view_rate));
}

void CEqn::eq_get_frame2_nudge(CEq* node, HRect& bounds, HRect& frame) const {
  if (node == nullptr) return;
  frame = node->m_frame;
  // Climbs through m_frame2 instead of m_bounds, which gives the place of the last drawing even
  // after a new layout has changed the bounds.
  bounds = node->m_frame2;
  for (CEq* p = node->m_parent; p != nullptr; p = p->m_parent) offset(bounds, p->m_frame2.left, p->m_frame2.top);
}

void CEqn::eq_get_all_frame(HRect& bounds, HRect& frame) const {
  if (m_root == nullptr) {
    bounds = HRect();
    frame = HRect();
    return;
  }
  bounds = m_root->m_bounds;
  frame = m_root->m_frame;
  // Here the frame is moved into document coordinates as well, unlike the frame eq_get_rect
  // returns, so that the union below compares like with like.
  offset(frame, m_root->m_bounds.left, m_root->m_bounds.top);
  // A nudge can carry a node outside the root's box, so the extent grows by the nudged place of
  // each listed node. This relies on the list being up to date.
  m_nudge_list.ForEach([&](CEq* n) {
    HRect b, f;
    eq_get_frame_nudge(n, b, f);
    unite(bounds, b);
    offset(f, b.left, b.top);
    unite(frame, f);
  });
}

void CEqn::eq_get_frame_range(CEq* a, CEq* b, HRect& bounds, HRect& frame) const {
  // Only siblings make a range; for others the outputs stay as they were.
  if (a == nullptr || b == nullptr || a->m_parent != b->m_parent) return;
  if (a == b) {
    eq_get_frame_nudge(a, bounds, frame);
    return;
  }
  // The walk follows m_next, so it must begin at the left-hand node. The right edges tell which
  // that is, which requires a laid-out row.
  CEq* first = a->m_bounds.right <= b->m_bounds.right ? a : b;
  CEq* last = first == a ? b : a;
  bool started = false;
  SInt32 top = 0, bottom = 0;
  for (CEq* n = first; n != nullptr; n = n->m_next) {
    HRect nb, nf;
    eq_get_frame_nudge(n, nb, nf);
    if (!started) {
      bounds = nb;
      // Frames are relative to their own bounds, so they are compared in document coordinates and
      // made relative to the union at the end. With bounds tops 10 and 6 and frame tops 0 and 1,
      // the absolute tops are 10 and 7; the union starts at 6 and the frame top becomes 1.
      top = nf.top + nb.top;
      bottom = nf.bottom + nb.top;
      started = true;
    } else {
      unite(bounds, nb);
      top = std::min(top, nf.top + nb.top);
      bottom = std::max(bottom, nf.bottom + nb.top);
    }
    if (n == last) break;
  }
  frame.left = 0;
  frame.right = bounds.right - bounds.left;
  frame.top = top - bounds.top;
  frame.bottom = bottom - bounds.top;
}

// ---- Finding nodes ----

bool CEqn::is_script_template(CEq* node) {
  // A range test: it depends on the script kinds standing together in EQTEMP between these two
  // values.
  return node != nullptr && node->m_type == EQTYPE_TEMPLATE && node->m_subtype >= EQTEMP_SUBSCRIPT_SUPERSCRIPT &&
         node->m_subtype <= EQTEMP_LSUPERSCRIPT;
}

CEq* CEqn::eq_find_template(CEq* node, EQTEMP kind) { return eq_find_template(node, &kind, 1, nullptr); }

CEq* CEqn::eq_find_template(CEq* node, const EQTEMP* kinds, SInt32 count, SInt32* levels) {
  // Counts every parent step, not only templates: from a character in a box in the wanted template
  // it is 2, and 0 when node itself matches. Without a match, levels is not written.
  SInt32 climbed = 0;
  for (CEq* n = node; n != nullptr; n = n->m_parent, ++climbed) {
    if (n->m_type != EQTYPE_TEMPLATE) continue;
    for (SInt32 i = 0; i < count; ++i) {
      if (n->m_subtype == kinds[i]) {
        if (levels != nullptr) *levels = climbed;
        return n;
      }
    }
  }
  return nullptr;
}

CEq* CEqn::eq_find_SymbolOp(CEq* node) {
  if (node == nullptr) return nullptr;
  // Looks at direct children only and tells the operator by its size class, returning the first
  // one.
  for (CEq* c = node->m_child; c != nullptr; c = c->m_next)
    if (c->m_size == EQSIZE_SYMBOL || c->m_size == EQSIZE_SUBSYMBOL || c->m_size == EQSIZE_INTEGRAL ||
        c->m_size == EQSIZE_SUBINTEGRAL)
      return c;
  return nullptr;
}

CEq* CEqn::eq_find_type(CEq* node, EQTYPE type) {
  for (CEq* n = node; n != nullptr; n = n->m_parent)
    if (n->m_type == type) return n;
  return nullptr;
}

// ---- Spacing-table settings ----

namespace {

float slot_in_unit(const HUnit& slot, char unit, float full) {
  // Converts a copy, so the document's table keeps the unit its slot was given in.
  HUnit u = slot;
  u.convert_unit(unit, full);
  return u.value();
}

}  // namespace

SInt32 CEqn::gap_code(SInt32 left, SInt32 right) const {
  // A class outside the table is treated as class 0 rather than read past the row.
  const auto row = [](SInt32 c) { return c >= 0 && c < kSpacingClassCount ? c : 0; };
  // Row by left class, column by right class. The byte is read as signed, so 255 comes out as -1.
  return SInt32(SInt8(m_gap[row(left) * kSpacingClassCount + row(right)]));
}

bool CEqn::no_auto_space_at(EQSIZE size) const {
  // The flags lie one after another, one per size, from kNoAutoSpaceSize0. The range is checked
  // first, so other sizes answer false without touching the table.
  return size >= EQSIZE_FULL && size <= EQSIZE_USER3 &&
         m_gap[static_cast<size_t>(Gap::kNoAutoSpaceSize0) + size] == 1;
}

// This getter and the four after it return a spacing slot in the unit asked for, with the
// document's full size as the base of the conversion.
float CEqn::getBoundingBoxLeftMargin(char unit) const { return slot_in_unit(spacing(Sp::kBBoxMarginLeft), unit, eq_get_size_full()); }
float CEqn::getBoundingBoxRightMargin(char unit) const { return slot_in_unit(spacing(Sp::kBBoxMarginRight), unit, eq_get_size_full()); }
float CEqn::getBoundingBoxTopMargin(char unit) const { return slot_in_unit(spacing(Sp::kBBoxMarginTop), unit, eq_get_size_full()); }
float CEqn::getBoundingBoxBottomMargin(char unit) const {
  return slot_in_unit(spacing(Sp::kBBoxMarginBottom), unit, eq_get_size_full());
}
float CEqn::getFakeBoldFaceShift(char unit) const { return slot_in_unit(spacing(Sp::kFakeBoldShift), unit, eq_get_size_full()); }

SInt32 CEqn::eq_get_integral_circle_width(CEq* node) {
  // The first integral in the table is measured whatever symbol the node holds; the node supplies
  // only the face and the view size.
  const SYMBOL_TABLE& integral = m_IntSymbolTbl[0];
  HCharInfo info;
  info.m_name = font_entry(integral.font);
  info.m_face = eq_get_font_face(node);
  info.m_size = eq_get_font_view_size(node);
  info.m_code = integral.glyph;
  info.get_char_info();
  // The slot's value is a percentage of the glyph's width, never less than half: 30 gives 0.5, so
  // a width of 40 yields 20, while 120 yields 48.
  const float share = std::max(spacing(Sp::kContourRingWidth).value() / 100.0f, 0.5f);
  return SInt32(std::lround(info.m_width * share));
}

// ---- Arrow heads ----

void CEqn::eq_prepareUpDownArrows() {
  m_up_arrow.pieces = m_up_arrow_pieces;
  m_down_arrow.pieces = m_down_arrow_pieces;
  // Up comes from right and down from left. These are copies, so this must be called again
  // whenever a horizontal arrow changes.
  transpose(m_right_arrow, m_up_arrow, m_up_arrow_pieces);
  transpose(m_left_arrow, m_down_arrow, m_down_arrow_pieces);
}

namespace {

void copy_arrow(const GLYPH& from, const GLYPH_PIECE* pieces, GLYPH& to) {
  to.count = from.count;
  to.value = from.value;
  to.width = from.width;
  to.height = from.height;
  // The pieces go into the caller's own array, which must have room for kGlyphPieceCount of them;
  // with a null pointer only the measures are returned.
  if (to.pieces != nullptr) std::memcpy(to.pieces, pieces, sizeof(GLYPH_PIECE) * kGlyphPieceCount);
}

}  // namespace

void CEqn::GetUpArrow(GLYPH& glyph) const { copy_arrow(m_up_arrow, m_up_arrow_pieces, glyph); }

void CEqn::GetDownArrow(GLYPH& glyph) const { copy_arrow(m_down_arrow, m_down_arrow_pieces, glyph); }

// ---- Class set-up ----

bool CEqn::m_Only_One_Flag = false;

SInt16 CEqn::Only_One_Initilize() {
  // Returns 0 when the tables were already there and 1 when this call filled them.
  if (m_Only_One_Flag) return 0;
  eq_prepare_function_table();
  eq_prepare_greek_table();
  Initial_SymbolTbl_Hash();
  // Set before the font check and the palette redraw, so a document made during either finds the
  // tables ready and does not start the set-up again.
  m_Only_One_Flag = true;
  if (eq_settings().checkMissingFonts != 0) {
    check_dezodavov_fonts();
    if (const auto redraw = eq_model_services().redraw_palettes) redraw();
  }
  return 1;
}

// Lowering the flag makes the next document fill the class tables again; the lists are emptied so
// that filling them does not add to the old entries.
void CEqn::ResetClassState() {
  m_Only_One_Flag = false;
  m_EqFunctionMgr.Destroy();
  m_UGreek_Tbl.Delete(0, m_UGreek_Tbl.GetCount());
  m_LGreek_Tbl.Delete(0, m_LGreek_Tbl.GetCount());
  m_Max_FuncLen = 0;
  for (SInt32& h : m_FunctionTblHash) h = 0;
}

// Scales a nudge by rate / 3200 to whole view units: 32 gives 1 at a rate of 100 and 2 at 200.
// Halves round away from zero, so 16 and -16 at 100 give 1 and -1. The product is taken in double,
// where it cannot overflow an integer.
SInt32 eq_nudge_to_view(SInt32 nudge, SInt16 rate) {
  // Asked of every node a pass walks, nearly all of them not nudged.
  return nudge == 0 ? 0 : SInt32(std::lround(double(nudge) * rate / 3200.0));
}
