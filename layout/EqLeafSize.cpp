// Leaf sizing: the bounds, frame and baseline of every node without children
// of its own, at the document's view rate. A sizer leaves bounds at the
// origin; the row it stands in moves it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/EqLayout.h"
#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

bool in_box(const CEq* n) { return n->m_parent != nullptr && n->m_parent->m_type == EQTYPE_BOX; }

[[noreturn]] void refuse(const char* what) { throw InternalAssertError(what); }

// Guards the sizers that go on to read the parent's layout size: it throws unless the node has the
// expected type and stands directly in a box, so m_parent can be dereferenced after it.
void require(const CEq* n, EQTYPE type, const char* what) {
  if (n->m_type != type || !in_box(n)) refuse(what);
}

}  // namespace

// The view size a node is laid out at, and the shares of it above and below
// the baseline.
struct EqLeafMetrics {
  const CEqn& doc;
  float v;
  // v is the node's layout size in points converted to view units. Struts and spaces pass their
  // parent here, so they are measured at the size of the box that holds them.
  EqLeafMetrics(const CEqn& d, const CEq* node) : doc(d), v(d.eq_get_view_size(d.eq_get_layout_size(node).points)) {}
  float descent_share() const { return doc.spacing(Sp::kEmDescentShare).value(); }
  // A and D split v at the baseline and add up to it: with a descent share of 20 and v = 50, A is
  // 40 and D is 10.
  float A() const { return (100.0f - descent_share()) / 100.0f * v; }
  float D() const { return descent_share() / 100.0f * v; }
};

namespace {

// Sets a glyph leaf: bounds and frame the ink box at the origin.
void ink_box(CEq* n) {
  const HCharInfo& g = n->m_char_info;
  // The baseline is left to the caller: eq_size_wide_symbol sets one afterwards, eq_size_accent
  // does not.
  n->m_bounds = HRect{0, 0, stretchy::ink_width(g), stretchy::ink_height(g)};
  n->m_frame = n->m_bounds;
}

}  // namespace

void CEqnLayout::eq_size_box(CEq* node) {
  if (node == nullptr) return;
  const EqLeafMetrics m(doc, node);
  StGlyphMetrics::font_info(doc, node);
  // An empty box gets a placeholder of three eighths of its size in width and the full size in
  // height. With v = 40 the bounds are 15 by 40 and the frame runs from 1 to 15 across and from 0
  // to 39 down.
  node->m_bounds = HRect{0, 0, SInt32(0.375f * m.v), SInt32(m.v)};
  node->m_frame = HRect{1, 0, std::abs(node->m_bounds.right), std::abs(node->m_bounds.bottom) - 1};
  node->m_baseline = stretchy::round_px(m.A());
}

namespace {

// A measured character: its ascent is at least the default share of its
// size, its descent at least the font's; a glyph reaching higher or lower
// (a big operator's point, a deep descender) takes its ink's extent, so that
// the bounds hold all it paints.
void text_glyph(CEq* node, float ascent_share) {
  HCharInfo& g = node->m_char_info;
  // m_bottom is used as the ink's reach above the baseline, in a system that grows upwards, while
  // bounds and frame grow downwards.
  const SInt32 y_max = g.m_bottom;
  const SInt32 a = ascent_share > float(y_max) ? SInt32(ascent_share) : y_max;
  g.m_ascent = SInt16(a);
  const SInt32 w = stretchy::ink_width(g);
  node->m_bounds = HRect{0, 0, w, stretchy::text_descent(g) + a};
  // The ink starts below the top of the bounds by whatever the ascent exceeds it. With an ascent
  // share of 32.6 and ink reaching 20, a is 32 and t is 12; with ink reaching 40, a is 40 and t is
  // 0. The baseline equals a in both cases.
  const SInt32 t = std::max(0, a - y_max);
  node->m_frame = HRect{0, t, w, t + stretchy::ink_height(g)};
  node->m_baseline = a;
}

}  // namespace

void CEqnLayout::eq_size_english(CEq* node) {
  if (node == nullptr) return;
  // Going through UInt8 first keeps a negative value from being sign-extended: -1 becomes 255, not
  // 65535.
  node->m_char_info.m_code = UInt16(UInt8(node->m_value));
  StGlyphMetrics::char_info(doc, node);
  text_glyph(node, EqLeafMetrics(doc, node).A());
}

void CEqnLayout::eq_size_twobyte(CEq* node) {
  if (node == nullptr) return;
  doc.eq_get_twobyte_info(node);
  text_glyph(node, EqLeafMetrics(doc, node).A());
}

void CEqnLayout::eq_size_symbol(CEq* node) {
  if (node == nullptr) return;
  // The value indexes the symbol table on the next line, so a negative or too large one must be
  // refused before that.
  if (node->m_value < 0 || UInt32(node->m_value) >= kEqSymbolCount) refuse("symbol outside the symbol table");
  UInt8 code = UInt8(doc.m_EqSymbolTbl[node->m_value].glyph);
  if ((node->m_style == EQSTYLE_LGREEK || node->m_style == EQSTYLE_UGREEK) && !doc.isKVGreekCodedFont(node))
    code = doc.m_GreekCodeMapTbl[code][0];
  node->m_char_info.m_code = code;
  StGlyphMetrics::char_info(doc, node);
  text_glyph(node, EqLeafMetrics(doc, node).A());
}

void CEqnLayout::eq_size_char(CEq* node) {
  if (node == nullptr) return;
  // Accents hang on their own list, not among the children the driver walks, so they are sized and
  // flagged as laid out here. This comes before eq_fix_accent, which runs only once both the
  // accents and the character have been measured.
  const bool accents = node->GetAccentInfo()->first != nullptr;
  for (CEq* a = node->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) {
    eq_size_accent(a);
    a->m_flags = (a->m_flags & ~0x600u) | EQFLAG_CALCED;
  }
  switch (node->m_subtype) {
    case EQCHAR_ONEBYTE: eq_size_english(node); break;
    case EQCHAR_TWOBYTE: eq_size_twobyte(node); break;
    case EQCHAR_SYMBOL: eq_size_symbol(node); break;
    default: break;
  }
  if (accents) eq_fix_accent(node);
  // A width strut before the run gives it a minimum width.
  const CEq* strut = node->m_prev;
  if (strut != nullptr && strut->m_type == EQTYPE_MATHSTRUCT_H) {
    // The character becomes as wide as the strut's frame unless it is already wider. With a strut
    // of 40 and a character of 24, the bounds grow to 40 and the ink moves by 16 for EM_RIGHT, by
    // 8 for EM and not at all for other values. The driver's widened() recognises such a character
    // by bounds wider than its ink, and measures it again when the node before it changes.
    const SInt32 m = std::max(template_slots::frame_width(strut), std::abs(node->m_bounds.right - node->m_bounds.left));
    node->m_bounds.right = node->m_bounds.left + m;
    SInt32 shift = 0;
    if (strut->m_value == MATH_STRUCT_H_EM_RIGHT) shift = m - template_slots::frame_width(node);
    if (strut->m_value == MATH_STRUCT_H_EM) shift = (m - template_slots::frame_width(node)) / 2;
    node->m_frame.left += shift;
    node->m_frame.right += shift;
  }
}

void CEqnLayout::eq_size_accent(CEq* node) {
  if (node == nullptr) return;
  const SInt32 kind = node->GetParamLong(0);
  // The range test depends on the order of the ACCENT_ constants: a kind added between these two
  // would be taken for an arrow and fall into the default case of the switch.
  const bool arrow = kind == ACCENT_VEC || (kind >= ACCENT_LRVEC && kind <= ACCENT_LHARPOONUP);
  // Arrows are built to a size only while m_vector_accent is zero; otherwise they take a glyph
  // from the symbol table like other accents.
  if (arrow && doc.m_vector_accent == 0) {
    // Arrows of 5 pt (8 pt with two heads), magnified with the accent.
    const float magnify = doc.eq_get_layout_size(node).magnify;
    const auto points = [&](float p) { return unsigned(doc.eq_get_view_size(p * magnify)); };
    switch (kind) {
      case ACCENT_VEC: eq_size_variable_rightarrow(node, points(5)); break;
      case ACCENT_LRVEC: eq_size_variable_leftarrow(node, points(8)); break;
      case ACCENT_RVEC: eq_size_variable_leftarrow(node, points(5)); break;
      case ACCENT_RHARPOONUP:
        node->m_subtype = EQVARIABLE_RIGHTHARPOON_UP;
        eq_size_variable_rightarrow(node, points(5));
        break;
      default:
        node->m_subtype = EQVARIABLE_LEFTHARPOON_UP;
        eq_size_variable_leftarrow(node, points(5));
        break;
    }
    return;
  }
  if (node->m_value < 0 || UInt32(node->m_value) >= kEqSymbolCount) refuse("accent outside the symbol table");
  node->m_char_info.m_code = doc.m_EqSymbolTbl[node->m_value].glyph;
  StGlyphMetrics::char_info(doc, node);
  ink_box(node);
}

void CEqnLayout::eq_size_large_symbol(CEq* node) {
  if (node == nullptr || node->m_parent == nullptr) return;
  if (node->m_subtype == kSymbolSum) {
    // The choice counts from 1; a number outside the table falls back to the first entry.
    const SInt32 i = doc.m_sum_index >= 1 && doc.m_sum_index <= SInt32(kSumSymbolCount) ? doc.m_sum_index : 1;
    node->m_char_info.m_code = doc.m_SumSymbolTbl[i - 1].glyph;
  } else {
    if (node->m_subtype < 0 || UInt32(node->m_subtype) >= kEqSymbolCount) refuse("operator outside the symbol table");
    node->m_char_info.m_code = doc.m_EqSymbolTbl[node->m_subtype].glyph;
  }
  StGlyphMetrics::char_info(doc, node);
  const HCharInfo& g = node->m_char_info;
  const SInt32 n = node->GetSignCount();
  // Repeated signs stand one advance apart and the last adds its ink width: with ink 30, advance
  // 32 and three signs the width is 30 + 64 - 1 = 93.
  node->m_bounds = HRect{0, 0, stretchy::ink_width(g) + (n - 1) * g.m_width - 1, stretchy::ink_height(g)};
  node->m_frame = node->m_bounds;
  const float axis = stretchy::minus_middle(doc, EqLeafMetrics(doc, node->m_parent).v);
  // The sign is centred on the maths axis of the surrounding text, hence the parent's size in the
  // line above. For a height of 60 and an axis 12 above the baseline, the baseline lies 42 below
  // the top, which leaves the middle at 30, 12 above it.
  node->m_baseline = stretchy::round_px(float(node->m_bounds.top + node->m_bounds.bottom) * 0.5f + axis);
}

void CEqnLayout::eq_size_integral(CEq* node) {
  if (node == nullptr || node->m_parent == nullptr) return;
  const SInt32 i = doc.m_int_index >= 1 && doc.m_int_index <= SInt32(kIntSymbolCount) ? doc.m_int_index : 1;
  // The shared "\int" record draws this document's choice.
  doc.m_EqSymbolTbl[kSymbolInt].font = doc.m_IntSymbolTbl[i - 1].font;
  doc.m_EqSymbolTbl[kSymbolInt].glyph = doc.m_IntSymbolTbl[i - 1].glyph;
  node->m_char_info.m_code = doc.m_IntSymbolTbl[i - 1].glyph;
  StGlyphMetrics::char_info(doc, node);
  // Zero for a plain integral, so the maximum below falls back to the ink width. With ink 20,
  // circle 28, advance 18 and two signs, the width is 28 + 18 = 46.
  const SInt32 c = node->m_subtype != EQINTEGRAL_PLAIN ? doc.eq_get_integral_circle_width(node) : 0;
  const HCharInfo& g = node->m_char_info;
  const SInt32 n = node->GetSignCount();
  node->m_bounds = HRect{0, 0, std::max(stretchy::ink_width(g), c) + (n - 1) * g.m_width, stretchy::ink_height(g)};
  node->m_frame = node->m_bounds;
  const float axis = stretchy::minus_middle(doc, EqLeafMetrics(doc, node->m_parent).v);
  node->m_baseline = stretchy::round_px(float(node->m_bounds.top + node->m_bounds.bottom) * 0.5f + axis);
}

void CEqnLayout::eq_size_wide_symbol(CEq* node) {
  if (node == nullptr || node->m_parent == nullptr) return;
  if (node->m_value < 0 || UInt32(node->m_value) >= kEqSymbolCount) refuse("symbol outside the symbol table");
  node->m_char_info.m_code = doc.m_EqSymbolTbl[node->m_value].glyph;
  StGlyphMetrics::char_info(doc, node);
  ink_box(node);
  // The whole ink height lies above the baseline, so the symbol stands on it.
  node->m_baseline = stretchy::ink_height(node->m_char_info);
}

void CEqnLayout::eq_size_mathstruct(CEq* node) {
  if (node == nullptr) return;
  require(node, EQTYPE_MATHSTRUCT, "strut outside a box");
  const EqLeafMetrics m(doc, node->m_parent);
  // No width, but the full height of the parent's size: the strut holds a line's height open
  // without moving its neighbours.
  node->m_bounds = HRect{0, 0, 0, stretchy::round_px(m.v)};
  node->m_frame = node->m_bounds;
  node->m_baseline = stretchy::round_px(m.A());
}

void CEqnLayout::eq_size_mathstruct_ascent(CEq* node) {
  if (node == nullptr) return;
  require(node, EQTYPE_MATHSTRUCT_ASCENT, "ascent strut outside a box");
  const EqLeafMetrics m(doc, node->m_parent);
  node->m_bounds = HRect{0, 0, 0, SInt32(m.A())};
  node->m_frame = node->m_bounds;
  node->m_baseline = stretchy::round_px(m.A());
}

void CEqnLayout::eq_size_mathstruct_descent(CEq* node) {
  if (node == nullptr) return;
  require(node, EQTYPE_MATHSTRUCT_DESCENT, "descent strut outside a box");
  // All of it lies below the baseline: the line's descent.
  const EqLeafMetrics m(doc, node->m_parent);
  node->m_bounds = HRect{0, 0, 0, stretchy::round_px(m.D())};
  node->m_frame = node->m_bounds;
  // A baseline at the top edge puts the whole height below the line.
  node->m_baseline = 0;
}

void CEqnLayout::eq_size_mathstruct_h(CEq* node) {
  if (node == nullptr) return;
  require(node, EQTYPE_MATHSTRUCT_H, "width strut outside a box");
  const EqLeafMetrics m(doc, node->m_parent);
  const SInt32 b = stretchy::round_px(m.A());
  SInt32 w = 0;
  // Values 3 to 5 give the full size as width and 6 to 8 half of it; others leave it at zero.
  if (node->m_value >= 3 && node->m_value <= 5) w = stretchy::round_px(m.v);
  if (node->m_value >= 6 && node->m_value <= 8) w = stretchy::round_px(m.v * 0.5f);
  // The bounds stay empty, so the strut itself takes no room. Its width lives in the frame alone,
  // where eq_size_char reads it for the character that follows.
  node->m_bounds = HRect{};
  node->m_frame = HRect{0, SInt32(float(b) - doc.eq_get_view_size(2)), w, b};
  node->m_baseline = b;
}

namespace {

// A phantom takes the room of the box it measures, already laid out by the
// driver, and draws none of it: the horizontal phantom the box's whole
// extent, the vertical one its height alone, at no width.
void measure_phantom_box(CEq* phantom, bool keeps_width) {
  const CEq* box = phantom->m_phantom_box;
  // A phantom without a box is valid and collapses to nothing.
  if (box == nullptr) {
    phantom->m_bounds = phantom->m_frame = HRect{};
    phantom->m_baseline = 0;
    return;
  }
  const SInt32 width = keeps_width ? box->m_bounds.right - box->m_bounds.left : 0;
  // The box may already have been moved from the origin, so its extent is taken as differences.
  // The frame and baseline are copied unshifted.
  phantom->m_bounds = HRect{0, 0, width, box->m_bounds.bottom - box->m_bounds.top};
  const SInt32 frame_left = keeps_width ? box->m_frame.left : 0;
  const SInt32 frame_right = keeps_width ? box->m_frame.right : 0;
  phantom->m_frame = HRect{frame_left, box->m_frame.top, frame_right, box->m_frame.bottom};
  phantom->m_baseline = box->m_baseline;
}

}  // namespace

void CEqnLayout::eq_size_vphantom(CEq* node) {
  if (node == nullptr) return;
  require(node, EQTYPE_VPHANTOM, "phantom outside a box");
  measure_phantom_box(node, false);
}

void CEqnLayout::eq_size_hphantom(CEq* node) {
  if (node == nullptr) return;
  require(node, EQTYPE_HPHANTOM, "phantom outside a box");
  measure_phantom_box(node, true);
}

void CEqnLayout::eq_size_align(CEq* node) {
  if (node == nullptr) return;
  if (!in_box(node)) refuse("alignment mark outside a box");
  const SInt32 r = doc.m_view_rate;
  node->m_bounds = HRect{0, 0, 0, r / 50};
  // The frame reaches out on both sides of bounds that have no width, so the mark has an extent of
  // its own without pushing its neighbours apart. At a view rate of 600 it spans -6 to 6 and is 12
  // high.
  node->m_frame = HRect{-(r / 100), 0, r / 100, r / 50};
  node->m_baseline = stretchy::round_px(float(r) / 50.0f);
}

// A tab is not measured: its bounds, frame and baseline stay as they were.
void CEqnLayout::eq_size_tab(CEq*) {}

void CEqnLayout::eq_size_space(CEq* node) {
  if (node == nullptr) return;
  require(node, EQTYPE_SPACE, "space outside a box");
  StGlyphMetrics::font_info(doc, node);
  const EqLeafMetrics m(doc, node->m_parent);
  const SInt32 a = stretchy::round_px(m.A());
  const SInt32 ch = SInt8(node->m_subtype);
  SInt32 w = 0;
  if (ch >= 30 && ch <= 39) {
    // A row never starts with a negative space.
    if (node->m_prev != nullptr)
      w = stretchy::round_px(doc.eq_get_space_width(char(ch), doc.eq_get_font_view_size(node)));
  } else if (ch != 0) {
    w = stretchy::round_px(doc.eq_get_space_width(char(ch), doc.eq_get_font_view_size(node)));
  } else {
    // Code 0 is a space of one point, cut to whole view units.
    w = SInt32(doc.eq_get_view_size(1));
  }
  // Half the ascent, but at least a hundredth of the view rate, so that small sizes keep some
  // height. With a = 40 and a rate of 600 this is max(20, 6) = 20.
  const SInt32 h = std::max<SInt32>(stretchy::round_px(float(a) * 0.5f), doc.m_view_rate / 100);
  node->m_bounds = HRect{0, 0, w, h};
  node->m_frame = node->m_bounds;
  node->m_baseline = h;
}

void CEqnLayout::eq_size_hfill(CEq* node) {
  if (node == nullptr) return;
  if (!in_box(node)) refuse("fill outside a box");
  const SInt32 r = doc.m_view_rate;
  // A fill starts without width, as it gets its share only when the row is placed; eq_fixed
  // likewise sets the width of a fill laid out before back to zero.
  node->m_bounds = HRect{0, 0, 0, r / 50};
  node->m_frame = node->m_bounds;
  node->m_baseline = stretchy::round_px(float(r) / 50.0f);
}
