// The font a node is drawn and measured in (name, face, size), its glyph
// metrics, the missing-fonts check and the font index of KVF text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/HFontInfo.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/CEqn.h"
#include "model/EqServices.h"
#include "model/OpenTypeFontNames.h"
#include "platform/fonts/Fonts.h"
#include "platform/resources/Resources.h"

namespace {

// The flag alone is not enough: a node flagged as having its own font but holding an empty name
// falls back to its style or symbol font.
bool own_name_set(const CEq* node) { return (node->m_flags & EQFLAG_FONT) && !node->m_char_info.m_name.is_empty(); }

// Among symbols outside the Greek and operator styles, just these three may be drawn in a font set
// on the node; the others keep the font of their symbol record.
bool is_operator_symbol(SInt32 value) { return value == kSymbolEqual || value == kSymbolMinus || value == kSymbolPlus; }

// A name field holds at most 63 characters, whatever its length byte says.
std::string_view field_name(const unsigned char* field) {
  // The clamp keeps the view inside a Str63: a length byte of 200 still gives 63 characters.
  return {reinterpret_cast<const char*>(field + 1), size_t(field[0] > 63 ? 63 : field[0])};
}

std::string_view style_name(const STYLE_TABLE& style) { return field_name(style.name); }

// A 1-based index of a design table; a damaged index takes design 1.
SInt32 design(SInt32 index, UInt32 count) { return index >= 1 && UInt32(index) <= count ? index - 1 : 0; }

HString to_hstring(std::string_view text) {
  HString s;
  s.ncopy(text.data(), long(text.size()));
  return s;
}

std::string_view text_of(const HString& s) { return s.view(); }

// Names compared as strings have always been: up to the first NUL, and an
// empty name equal to any.
bool same_name(std::string_view name, std::string_view other) {
  // Only the first argument is cut at a NUL, so "KVGreek", NUL and leftover bytes still match
  // "KVGreek". An empty first argument matches whatever it is compared with.
  return name.empty() || name.substr(0, name.find('\0')) == other;
}

// The buffer must hold 256 bytes, the length byte and up to 255 characters; longer text is cut
// without notice.
void to_pascal(std::string_view text, unsigned char* out) {
  out[0] = UInt8(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

}  // namespace

const SYMBOL_TABLE* CEqn::symbol_record(SInt32 value) {
  // The sign is tested before the cast, since a negative value would turn into a huge unsigned
  // one. Callers answer the null with font entry 1.
  return value >= 0 && UInt32(value) < kEqSymbolCount ? &m_EqSymbolTbl[value] : nullptr;
}

std::string_view CEqn::font_entry_name(SInt32 entry) const {
  if (entry < 0 || entry >= kFontTableCount) entry = 1;
  return field_name(m_font[entry]);
}

HString CEqn::font_entry(SInt32 entry) const { return to_hstring(font_entry_name(entry)); }

HString CEqn::eq_get_font_name(CEq* node) { return to_hstring(eq_font_name(node)); }

// Works in two steps: the node's type, style and value pick a family name, then a styled member
// with a font of its own replaces it by its full name. The call also writes to the node: it sets
// or clears EQFLAG_FACE_SUPPRESSED, which eq_get_font_face reads. So ask for the name first and
// the face second.
std::string_view CEqn::eq_font_name(CEq* node) {
  if (node == nullptr) return font_entry_name(1);
  std::string_view name;
  switch (node->m_type) {
    case EQTYPE_CHAR:
      if (node->m_subtype == EQCHAR_SYMBOL) {
        // These three styles take their font from the document's style table, ahead of both a name
        // set on the node and the font in the symbol record.
        if (node->m_style == EQSTYLE_LGREEK || node->m_style == EQSTYLE_UGREEK || node->m_style == EQSTYLE_OPERATOR)
          name = style_name(m_style[node->m_style]);
        else if (is_operator_symbol(node->m_value) && own_name_set(node))
          name = node->m_char_info.m_name.view();
        else if (const SYMBOL_TABLE* record = symbol_record(node->m_value))
          name = font_entry_name(record->font);
        else
          name = font_entry_name(1);
      } else if (own_name_set(node)) {
        name = node->m_char_info.m_name.view();
      } else if (node->m_value < 32 || node->m_value >= 128) {
        // Codes outside 32 to 127 use the text style's font whatever style the node has, so the
        // style switch below sees one-byte printable codes and 127 only.
        name = style_name(m_style[EQSTYLE_TEXT]);
      } else {
        switch (node->m_style) {
          // These five styles have fixed fonts here; the document's style table is not asked for
          // them.
          case EQSTYLE_BLACKBOARD: name = "KVa Fermat"; break;
          case EQSTYLE_CALLIGRAPHIC: name = "KVa Pascal"; break;
          case EQSTYLE_FRAKTUR: name = "KVa Fraktur"; break;
          case EQSTYLE_SANSSERIF: name = "Geneva"; break;
          case EQSTYLE_MONOSPACE: name = "Courier New"; break;
          default:
            // A style past the table (a damaged document) reads entry 0.
            name = style_name(m_style[node->m_style >= 0 && node->m_style < kStyleTableCount ? node->m_style : 0]);
            break;
        }
      }
      break;
    case EQTYPE_ACCENT:
    case EQTYPE_WIDE_SYMBOL: {
      const SYMBOL_TABLE* record = symbol_record(node->m_value);
      name = font_entry_name(record != nullptr ? record->font : 1);
      break;
    }
    case EQTYPE_VARIABLE:
      // A stretch glyph and the two division kinds need the font entry that belongs to the
      // variable's kind; the remaining variables are drawn from entry 9.
      if (node->GetStretchGlyph() != 0 || node->m_subtype == EQVARIABLE_DIVISION ||
          node->m_subtype == EQVARIABLE_RDIVISION)
        name = font_entry_name(eq_variable_font_entry(node->m_subtype));
      else
        name = font_entry_name(9);
      break;
    case EQTYPE_LARGEOP:
      if (node->m_subtype == kSymbolSum) {
        // The document's design number counts from 1: 1 reads row 0 of the table, and 0 or a
        // number past the end also reads row 0.
        name = font_entry_name(m_SumSymbolTbl[design(m_sum_index, kSumSymbolCount)].font);
      } else {
        const SYMBOL_TABLE* record = symbol_record(node->m_subtype);
        name = font_entry_name(record != nullptr ? record->font : 1);
      }
      break;
    case EQTYPE_INTEGRAL:
      // The integral table is read for three designs: m_int_index 3 reads row 2, while 4 falls
      // back to row 0.
      name = font_entry_name(m_IntSymbolTbl[design(m_int_index, 3)].font);
      break;
    default:
      name = font_entry_name(1);
      break;
  }

  // A styled member that is a font of its own is named by its full name;
  // the face is then in the name and must not be applied again.
  node->m_flags &= ~EQFLAG_FACE_SUPPRESSED;
  // The flag had to be cleared first, because eq_get_font_face answers 0 while it is set. With a
  // flag left from an earlier call, a bold node would lose its full name at every second call.
  const SInt16 face = eq_get_font_face(node);
  if (face != 0 && !name.empty()) {
    unsigned char family[256];
    to_pascal(name, family);
    if (isOpenTypeFont(family, face, nullptr)) {
      short out_face = face;
      m_full_font_name[0] = 0;
      if (Expand_OTF_FamilyAndStyle_Into_Fullname(family, out_face, m_full_font_name)) {
        node->m_flags |= EQFLAG_FACE_SUPPRESSED;
        // This view points into the document's single buffer, so the next styled member overwrites
        // it; copy the name before asking about another node.
        return {reinterpret_cast<const char*>(m_full_font_name + 1), m_full_font_name[0]};
      }
    }
  }
  return name;
}

SInt16 CEqn::eq_get_font_num(CEq* node) {
  unsigned char pascal[256];
  to_pascal(eq_font_name(node), pascal);
  const FMFontFamily family = FMGetFontFamilyFromName(pascal);
  // A lookup that finds nothing gives 0, which callers receive as kInvalidFontFamily.
  return family == 0 ? kInvalidFontFamily : family;
}

// The answer depends on the last eq_font_name call for this node: once that gave a full name, the
// face is 0 here because the name already carries it.
SInt16 CEqn::eq_get_font_face(CEq* node) const {
  if (node == nullptr || (node->m_flags & EQFLAG_FACE_SUPPRESSED)) return 0;
  switch (node->m_type) {
    case EQTYPE_VARIABLE:
    case EQTYPE_LARGEOP:
    case EQTYPE_WIDE_SYMBOL:
    // Only the bold bit counts for these types: a face of 3, bold and italic, gives 1.
    case EQTYPE_INTEGRAL: return SInt16(node->m_char_info.m_face & 1);
    case EQTYPE_CHAR: {
      // A face set on the node replaces the style's face and is not merged with it, so a flagged
      // face of 0 makes a plain letter even in a bold style. Without the flag, a style outside 0
      // to 32 gives a plain face.
      SInt16 face = 0;
      if (node->m_flags & EQFLAG_FACE)
        face = node->m_char_info.m_face;
      else if (node->m_style >= 0 && node->m_style <= 32)
        face = m_style[node->m_style].face;
      // Extra bold is drawn bold.
      if (face & 0x80) face |= 1;
      return face;
    }
    case EQTYPE_ACCENT: return (node->m_flags & EQFLAG_FACE) ? node->m_char_info.m_face : SInt16(0);
    default: return 0;
  }
}

namespace {

// The point size a node was given of its own, or 0. Boxes, templates and
// every leaf can carry one; spaces, struts, phantoms and marks cannot.
float own_size(const CEq& node) {
  // The type test is a range, so it relies on the order of the EQTYPE values from EQTYPE_BOX to
  // EQTYPE_INTEGRAL; a type added between them can carry its own size too.
  if (node.m_type < EQTYPE_BOX || node.m_type > EQTYPE_INTEGRAL || !(node.m_flags & EQFLAG_FONT_SIZE)) return 0;
  return node.m_char_info.m_size > 0 ? node.m_char_info.m_size : 0;
}

bool at_full_size(const CEq& node) {
  switch (node.m_type) {
    case EQTYPE_MATHSTRUCT:
    case EQTYPE_VPHANTOM:
    case EQTYPE_HPHANTOM:
    case EQTYPE_ALIGN:
    case EQTYPE_TAB:
    case EQTYPE_HFILL:
    case EQTYPE_MATHSTRUCT_ASCENT:
    case EQTYPE_MATHSTRUCT_DESCENT:
    case EQTYPE_MATHSTRUCT_H: return true;
    default: return false;
  }
}

}  // namespace

EqLayoutSize CEqn::eq_get_layout_size(const CEq* node) const {
  const float full = eq_get_size_full();
  if (node == nullptr || at_full_size(*node)) return EqLayoutSize{full};
  // With a full size of 12, a node given 18 points gets points 18 and magnify 1.5. The test of
  // full avoids a division by zero. Nodes that take the other two returns keep magnify 1.
  if (const float own = own_size(*node); own > 0) return EqLayoutSize{own, full > 0 ? own / full : 1.0f};
  return EqLayoutSize{eq_get_size_unit(EQSIZE(node->m_size)).to_point(full)};
}

float CEqn::eq_get_font_size(CEq* node) const { return eq_get_layout_size(node).points; }

float CEqn::eq_get_font_view_size(CEq* node) const { return eq_get_view_size(eq_get_font_size(node)); }

namespace {

// The line metrics of a description, into the node's glyph metrics.
void store_line_metrics(CEq* node, const HFontInfo& info) {
  node->m_char_info.m_ascent = info.m_ascent;
  node->m_char_info.m_descent = info.m_descent;
  node->m_char_info.m_widMax = info.m_widMax;
  node->m_char_info.m_leading = info.m_leading;
}

void store_glyph_metrics(CEq* node, const HCharInfo& info) { node->m_char_info.take_metrics(info); }

}  // namespace

namespace {

// Describes the node's font (name, face, view size) in info.
void describe(CEqn& doc, CEq* node, HFontInfo& info) {
  // The name comes before the face, since finding it decides whether the face is suppressed. It is
  // copied at once because the view may point into the document's shared buffer.
  const std::string_view name = doc.eq_font_name(node);
  info.m_name.ncopy(name.data(), long(name.size()));
  info.m_face = doc.eq_get_font_face(node);
  const float size = doc.eq_get_font_view_size(node);
  // A size of zero or less is not passed on; info keeps the size it was constructed with.
  if (size > 0) info.m_size = size;
}

}  // namespace

void CEqn::eq_get_font_info(CEq* node) {
  if (node == nullptr) return;
  HFontInfo info;
  describe(*this, node, info);
  info.get_font_info();
  store_line_metrics(node, info);
  // The line metrics describe no single glyph, so the width and left bearing are zeroed; otherwise
  // those of an earlier glyph would stay on the node.
  node->m_char_info.m_width = 0;
  node->m_char_info.m_lsb = 0;
}

void CEqn::eq_get_char_info(CEq* node) {
  if (node == nullptr) return;
  HCharInfo info;
  describe(*this, node, info);
  // The glyph measured is the one in m_char_info.m_code, not m_value, so that code must be set
  // before this call.
  info.m_code = node->m_char_info.m_code;
  info.get_char_info();
  store_glyph_metrics(node, info);
}

void CEqn::eq_get_twobyte_info(CEq* node) {
  if (node == nullptr) return;
  // The family has to be fetched before the face: eq_get_font_num goes through eq_font_name, which
  // settles the suppression flag the next line depends on.
  const SInt16 family = eq_get_font_num(node);
  const SInt16 face = eq_get_font_face(node);
  const SInt16 size = port_text_size(eq_get_font_view_size(node));
  HCharInfo info;
  info.get_twobyte_info(family, face, size, UInt16(node->m_value));
  store_glyph_metrics(node, info);
}

bool CEqn::isGreekAndItalic(CEq* node) {
  if (node == nullptr || node->m_type != EQTYPE_CHAR || node->m_subtype != EQCHAR_SYMBOL) return false;
  const std::string_view name = eq_font_name(node);
  // If eq_font_name gave a full name, this face is 0 and the italic is visible only in the name.
  // The "KV" branch below therefore splits the name into family and face again.
  const SInt16 face = eq_get_font_face(node);
  unsigned char full[256];
  to_pascal(name, full);
  const bool open_type = !name.empty() && isOpenTypeFont(full, face, nullptr);
  // These two fonts count as italic whatever the face says, as long as they are not OpenType
  // fonts. An empty name passes as well, because same_name takes it as equal to any.
  if ((same_name(name, "KVGreek") || same_name(name, "KVCenturyOldGreek")) && !open_type) return true;
  if (name.substr(0, 2) == "KV" && open_type) {
    unsigned char family[256];
    short simple = face;
    Simplify_OTF_FullName_Into_FamilyAndFace(full, face, family, simple);
    const std::string_view fam(reinterpret_cast<const char*>(family + 1), family[0]);
    if ((simple & 2) && fam.find("Greek") != std::string_view::npos) return true;
  }
  return (face & 2) && (node->m_style == EQSTYLE_LGREEK || node->m_style == EQSTYLE_UGREEK);
}

bool CEqn::isKVGreekCodedFont(CEq* node) {
  if (node == nullptr) return false;
  const std::string_view s = eq_font_name(node);
  // The search starts after the prefix, so "KVGreek" matches at position 2 and "KVCenturyOldGreek"
  // at 12. Case matters, and the node's type is not looked at.
  return s.substr(0, 2) == "KV" && s.find("Greek", 2) != std::string_view::npos;
}

// ---- Missing fonts ----

namespace {

bool installed(const unsigned char* name) {
  const FMFontFamily family = FMGetFontFamilyFromName(name);
  return family != 0 && family != kInvalidFontFamily;
}

// The report's longest text before it is cut, and what it is cut to.
constexpr long kReportLimit = 121;
// 119 characters and the three dots make the 122 the report may hold.
constexpr long kReportKept = 119;
constexpr SInt16 kMissingFontsAlertID = 129;

}  // namespace

HString CEqn::eq_missing_fonts_report() {
  HString report;
  // Entries 0 to 2 are not checked. The scan works on the class-wide default table itself and may
  // change its entries.
  for (SInt32 i = 3; i < kFontTableCount; ++i) {
    unsigned char* name = m_DefaultEqFontTbl[i];
    // The clamped length also bounds the comparison further down to the 64 bytes of an entry.
    if (name[0] > 63) name[0] = 63;
    if (installed(name)) continue;
    const SInt32 partner = eq_alternate_kv_font(name);
    if (partner >= 0) {
      Str63 other;
      const size_t n = std::strlen(g_AlternateKVFontTbl[partner]);
      other[0] = static_cast<unsigned char>(n);
      std::memcpy(other + 1, g_AlternateKVFontTbl[partner], n);
      if (installed(other)) {
        // Copies the length byte and the name over the default entry, so documents made later
        // start from the installed partner, and the old name is not reported.
        std::memcpy(name, other, n + 1);
        continue;
      }
    }
    bool repeated = false;
    // Runs after the partner was tried, so an equal earlier entry was missing too and is already
    // in the report. Comparing one byte more than the length includes the length byte itself.
    for (SInt32 j = 3; j < i && !repeated; ++j)
      repeated = std::memcmp(m_DefaultEqFontTbl[j], name, size_t(name[0]) + 1) == 0;
    if (repeated) continue;
    if (!report.is_empty()) report.cat(", ");
    report.ncat(reinterpret_cast<const char*>(name + 1), name[0]);
    // Tested after each name is added, separators included: at 120 characters the scan goes on, at
    // 121 or more the text is cut and the remaining entries are not looked at.
    if (report.length() >= kReportLimit) {
      HString cut;
      cut.ncopy(report.view().data(), kReportKept);
      cut.cat("...");
      return cut;
    }
  }
  return report;
}

bool CEqn::check_dezodavov_fonts() {
  const HString report = eq_missing_fonts_report();
  if (report.is_empty()) return true;
  const EqModelServices& hooks = eq_model_services();
  // Without an installer, or when it returns false, the user gets the alert. When it succeeds its
  // word is taken, and the table is not scanned a second time.
  if (hooks.install_missing_fonts == nullptr || !hooks.install_missing_fonts(report)) {
    CautionAlertToUser(kMessageStrings, msg::kProgramFontsMissing, text_of(report), kMissingFontsAlertID);
    return false;
  }
  if (hooks.fonts_installed != nullptr) hooks.fonts_installed();
  return true;
}

// ---- The font index of KVF text ----

SInt16 __rb_font_cmp_index(const void* a, const void* b) {
  if (a == nullptr || b == nullptr) return 0;
  // Indexes are compared as unsigned numbers, so -1 sorts after every non-negative index.
  // Comparing rather than subtracting also avoids a difference that would not fit the SInt16
  // result.
  const UInt32 x = UInt32(static_cast<const __fontinfo_t*>(a)->index);
  const UInt32 y = UInt32(static_cast<const __fontinfo_t*>(b)->index);
  return x > y ? 1 : x < y ? -1 : 0;
}

SInt16 __rb_font_cmp_name(const void* a, const void* b) {
  if (a == nullptr || b == nullptr) return 0;
  const std::string_view x = static_cast<const __fontinfo_t*>(a)->name.view();
  const std::string_view y = static_cast<const __fontinfo_t*>(b)->name.view();
  return x > y ? 1 : x < y ? -1 : 0;
}

// The cast back to the real type is needed for the name's destructor to run.
void __rb_font_free(const void* entry) { delete static_cast<const __fontinfo_t*>(entry); }

__fonttree_t::__fonttree_t() : m_compare(__rb_font_cmp_index) {}

__fonttree_t::~__fonttree_t() { rb_dispose(m_head, __rb_font_free); }

// Entries already in the tree are not reordered. Change the method only while the tree is empty,
// or searches and inserts will follow an order the nodes do not have.
void __fonttree_t::set_search_by(SInt16 method) {
  if (method == kByName) m_compare = __rb_font_cmp_name;
  if (method == kByIndex) m_compare = __rb_font_cmp_index;
}

bool __fonttree_t::Insert(__fontinfo_t* entry) {
  // The head is no entry: the real root hangs on its left link, which is what Root returns.
  if (m_head == nullptr) m_head = rb_make_node();
  // On false the caller still owns the entry and must free it.
  return rb_insert(m_head, entry, m_compare) != 0;
}

// Only the field of the current method is read from the key, its index or its name. The entry
// returned still belongs to the tree and dies with Clear or the tree.
__fontinfo_t* __fonttree_t::Search(const __fontinfo_t& key) const {
  rb_tree_t* node = rb_search(m_head, &key, m_compare);
  return node != nullptr ? static_cast<__fontinfo_t*>(node->data) : nullptr;
}

void __fonttree_t::Clear() {
  if (m_head == nullptr) return;
  rb_dispose(m_head->left, __rb_font_free);
  // Without this the head would point at freed nodes. The head itself and the chosen order stay
  // for the next Insert.
  m_head->left = nullptr;
}

namespace {

// In key order; false once an entry without data or name ends the list.
bool save_fonts(HString& text, rb_tree_t* node) {
  if (node == nullptr) return true;
  // The false is handed up through every level, so nothing after the bad entry is written, neither
  // its right subtree nor the entries above it. What was appended before it stays in the text.
  if (!save_fonts(text, node->left)) return false;
  const auto* entry = static_cast<const __fontinfo_t*>(node->data);
  if (entry == nullptr || entry->name.is_empty()) return false;
  // An entry with index 3 and the name Geneva becomes "\FONT(3,Geneva)" and a carriage return. The
  // cast matches the %ld of the format.
  text.cat("\\FONT(%ld,", long(entry->index));
  text.cat(entry->name);
  text.cat(")\r");
  return save_fonts(text, node->right);
}

}  // namespace

// The result is dropped, so a caller is not told when the list ended early.
void __fonttree_t::save_font(HString& text, rb_tree_t* tree) { save_fonts(text, tree); }
