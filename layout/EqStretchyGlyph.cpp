// Stretchy glyphs: whether a ready-made size variant of a stretchy symbol can
// serve the extent its template wants (the stretch tests), whether pieces fit
// it (the overlap tests), and which variant is nearest (the variant index).
// The wanted extent is the node's bounds when a test runs.
#include <algorithm>
#include <climits>
#include <vector>

#include "layout/EqStretchy.h"

namespace stretchy {

SInt32 trunc_px(double x) {
  if (std::isnan(x)) return 0;
  return SInt32(std::clamp(std::trunc(x), double(INT_MIN), double(INT_MAX)));
}

SInt32 round_px(double x) {
  if (std::isnan(x)) return 0;
  return SInt32(std::clamp(std::round(x), double(INT_MIN), double(INT_MAX)));
}

SInt32 ink_width(const HCharInfo& g) { return std::abs(g.m_right - g.m_left); }
SInt32 ink_height(const HCharInfo& g) { return std::abs(g.m_bottom - g.m_top); }
SInt32 joined_width(const HCharInfo& a, const HCharInfo& b) {
  const SInt32 right = std::max(a.m_lsb + ink_width(a), b.m_lsb + ink_width(b));
  return right - std::min(a.m_lsb, b.m_lsb);
}
SInt32 height_of(const HRect& r) { return std::abs(r.bottom - r.top); }
SInt32 width_of(const HRect& r) { return std::abs(r.right - r.left); }

float size_value(const CEqn& doc, EQSIZE size) {
  return doc.eq_get_value(doc.eq_get_size_unit(size), doc.eq_get_size_full());
}

float view_length(const CEqn& doc, Sp slot, float size) { return doc.eq_get_view_value(doc.spacing(slot), size); }

const SYMBOL_TABLE* symbol_row(UInt16 row) {
  return row < kEqSymbolCount ? &CEqnSymbolTables::m_EqSymbolTbl[row] : nullptr;
}

SInt16 measuring_face(const CEqn& doc, CEq* node) {
  node->m_flags &= ~UInt32(EQFLAG_FACE_SUPPRESSED);
  return SInt16(doc.eq_get_font_face(node) & 0x81);
}

namespace {

// A font-table entry as a font name; the table's fields hold at most 63
// characters whatever their length byte says.
HString font_name(const CEqn& doc, UInt16 slot) {
  const unsigned char* field = doc.m_font[slot < kFontTableCount ? slot : 1];
  HString name;
  name.ncopy(reinterpret_cast<const char*>(field + 1), field[0] > 63 ? 63 : field[0]);
  return name;
}

HCharInfo measure(const HString& font, UInt8 code, SInt16 face, float size) {
  HCharInfo g;
  g.m_name = font;
  g.m_face = face;
  if (size >= 1) g.m_size = size;
  g.m_code = code;
  g.get_char_info();
  return g;
}

}  // namespace

HCharInfo measure_row(const CEqn& doc, UInt16 row, UInt16 offset, SInt16 face, float size) {
  const SYMBOL_TABLE* r = symbol_row(row);
  if (r == nullptr) return HCharInfo();
  return measure(font_name(doc, r->font), UInt8(r->glyph + offset), face, size);
}

float minus_middle(const CEqn& doc, float view_size) {
  const HCharInfo g = measure(font_name(doc, 3), '-', 0, view_size);
  return float(g.m_top + g.m_bottom) * 0.5f;
}

void store_glyph(CEq* node, const HCharInfo& measured, UInt16 code) {
  node->m_char_info.take_metrics(measured);
  node->m_char_info.m_code = code;
}

SInt32 pen_width(const CEqn& doc, CEq* node, Sp pen, float size) {
  const double p = view_length(doc, pen, size);
  const bool bold = (measuring_face(doc, node) & 1) != 0;
  const double widen = 1.0 + doc.spacing(Sp::kBoldBarThickening).value() / 100.0;
  return std::max<SInt32>(round_px(bold ? p * widen : p), 1);
}

}  // namespace stretchy

using namespace stretchy;

namespace {

// The wanted extent of a test: the height or width in the node's bounds.
SInt32 wanted(const CEq* node, Axis axis) {
  return axis == Axis::kVertical ? height_of(node->m_bounds) : width_of(node->m_bounds);
}

SInt32 extent(const HCharInfo& g, Axis axis) { return axis == Axis::kVertical ? ink_height(g) : ink_width(g); }

// The last variant of a row that stays within its font's 256 codes.
UInt16 last_variant(const SYMBOL_TABLE& base, UInt16 last) {
  return UInt16(std::min<SInt32>(last, std::max<SInt32>(0, 255 - SInt32(base.glyph))));
}

// Measures the pieces of an overlap test in their own rows' fonts.
struct MeasuredPieces {
  HCharInfo g[4];
  bool ok = true;
  MeasuredPieces(CEqnLayout& layout, CEq* node, std::initializer_list<UInt16> rows) {
    CEqn& doc = layout.doc;
    const SInt16 face = measuring_face(doc, node);
    const SInt16 z = SInt16(std::clamp(round_px(doc.eq_get_font_view_size(node)), -32768, 32767));
    size_t i = 0;
    for (UInt16 row : rows) {
      ok = ok && symbol_row(row) != nullptr;
      g[i++] = measure_row(doc, row, 0, face, z);
    }
  }
};

// The stretch test: the largest variant (or the spacing slot's limit) still
// serves an extent below `limit`; a wanted extent below `floor` is always
// one glyph.
bool variant_serves(CEqnLayout& layout, CEq* node, UInt16 base, UInt16 last, Axis axis, Sp limit_slot, float floor,
                    float measure_size) {
  const SYMBOL_TABLE* row = symbol_row(base);
  if (node == nullptr || row == nullptr) return false;
  CEqn& doc = layout.doc;
  const SInt32 want = wanted(node, axis);
  if (floor > float(want)) return true;
  float limit = view_length(doc, limit_slot, size_value(doc, node->m_size));
  // The variants are measured in their own row's font, not the node's, which
  // follows the node's last choice: a first layout and a second one agree.
  if (limit == 0)
    limit = float(extent(measure_row(doc, base, last_variant(*row, last), measuring_face(doc, node), measure_size), axis));
  return limit > float(want);
}

// The variant nearest to the wanted extent, judged by the midpoints between
// neighbouring variants; only the variants up to the first one larger than
// the wanted extent are measured, and a sentinel after it makes that one win.
UInt16 nearest_variant(CEqnLayout& layout, CEq* node, UInt16 base, UInt16 last, Axis axis) {
  const SYMBOL_TABLE* row = symbol_row(base);
  if (node == nullptr || row == nullptr) return 0;
  CEqn& doc = layout.doc;
  last = last_variant(*row, last);
  const SInt32 want = wanted(node, axis);
  const SInt16 face = measuring_face(doc, node);
  const float size = doc.eq_get_font_view_size(node);
  std::vector<SInt32> e(size_t(last) + 2, 0);
  for (UInt16 i = 0; i <= last; ++i) {
    e[i] = extent(measure_row(doc, base, i, face, size), axis);
    if (e[i] > want) {
      e[i + 1] = axis == Axis::kVertical ? trunc_px(1.7 * e[i]) : 2 * e[i];
      break;
    }
  }
  for (UInt16 j = 0; j < last; ++j)
    if (want < (e[j] + e[j + 1]) / 2) return j;
  return last;
}

}  // namespace

bool CEqnLayout::ok_vertical_stretch(CEq* node, UInt16 base, UInt16 last) {
  if (node == nullptr) return false;
  const float one_size = doc.eq_get_view_size(size_value(doc, node->m_size));
  const Sp limit = base == kSymbolXint ? Sp::kIntegralGlyphMaxHeight : Sp::kVerticalGlyphMaxHeight;
  return variant_serves(*this, node, base, last, Axis::kVertical, limit, one_size,
                        doc.eq_get_font_view_size(node->m_parent));
}

bool CEqnLayout::ok_horizental_stretch(CEq* node, UInt16 base, UInt16 last) {
  if (node == nullptr) return false;
  const float size_and_half = doc.eq_get_view_size(1.5f * size_value(doc, node->m_size));
  return variant_serves(*this, node, base, last, Axis::kHorizontal, Sp::kHorizontalGlyphMaxWidth, size_and_half,
                        doc.eq_get_font_view_size(node));
}

// The room between the end pieces must hold at least one whole extender.
bool CEqnLayout::ok_vertical_overlap2(CEq* node, UInt16 top, UInt16 extender, UInt16 bottom) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {top, extender, bottom});
  const HCharInfo &t = p.g[0], &e = p.g[1], &b = p.g[2];
  const SInt32 room = height_of(node->m_bounds) - t.m_bottom + b.m_top - b.m_ascent;
  return p.ok && ink_height(e) <= room;
}

bool CEqnLayout::ok_vertical_overlap3(CEq* node, UInt16 top, UInt16 middle, UInt16 bottom, UInt16 extender) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {top, middle, bottom, extender});
  const HCharInfo &t = p.g[0], &m = p.g[1], &b = p.g[2], &e = p.g[3];
  const SInt32 room_each =
      (height_of(node->m_bounds) - t.m_bottom - m.m_ascent - b.m_ascent + b.m_top) / 2;
  return p.ok && ink_height(e) <= room_each;
}

bool CEqnLayout::ok_horizental_overlap2(CEq* node, UInt16 left, UInt16 extender, UInt16 right) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {left, extender, right});
  const HCharInfo &l = p.g[0], &e = p.g[1], &r = p.g[2];
  const SInt32 room = width_of(node->m_bounds) - (l.m_width - l.m_lsb) - r.m_lsb - ink_width(r);
  return p.ok && ink_width(e) <= room;
}

bool CEqnLayout::ok_horizental_overlap3(CEq* node, UInt16 left, UInt16 middle, UInt16 right, UInt16 extender) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {left, middle, right, extender});
  const HCharInfo &l = p.g[0], &m = p.g[1], &r = p.g[2], &e = p.g[3];
  const SInt32 room_each =
      (width_of(node->m_bounds) - (l.m_width - l.m_lsb) - m.m_width - r.m_lsb - ink_width(r)) / 2;
  return p.ok && ink_width(e) <= room_each;
}

UInt16 CEqnLayout::get_vertical_stretch_idx(CEq* node, UInt16 base, UInt16 last) {
  return nearest_variant(*this, node, base, last, Axis::kVertical);
}

UInt16 CEqnLayout::get_horizental_stretch_idx(CEq* node, UInt16 base, UInt16 last) {
  return nearest_variant(*this, node, base, last, Axis::kHorizontal);
}

namespace stretchy {

bool choose_glyph(CEqnLayout& layout, CEq* node, const StretchyRows& shape, Axis axis) {
  const bool vertical = axis == Axis::kVertical;
  const bool variant = vertical ? layout.ok_vertical_stretch(node, shape.base, shape.last)
                                : layout.ok_horizental_stretch(node, shape.base, shape.last);
  const UInt16* r = shape.rows;
  bool pieces = false;
  if (!variant && shape.pieces == Pieces::kTwo)
    pieces = vertical ? layout.ok_vertical_overlap2(node, r[0], r[1], r[2])
                      : layout.ok_horizental_overlap2(node, r[0], r[1], r[2]);
  if (!variant && shape.pieces == Pieces::kThree)
    pieces = vertical ? layout.ok_vertical_overlap3(node, r[0], r[1], r[2], r[3])
                      : layout.ok_horizental_overlap3(node, r[0], r[1], r[2], r[3]);
  if (pieces) {
    node->SetStretchGlyph(0);
    node->SetStretchIdx(0);
    return true;
  }
  node->SetStretchGlyph(1);
  node->SetStretchIdx(SInt16(vertical ? layout.get_vertical_stretch_idx(node, shape.base, shape.last)
                                      : layout.get_horizental_stretch_idx(node, shape.base, shape.last)));
  return false;
}

}  // namespace stretchy
