// Stretchy glyphs: whether a ready-made size variant of a stretchy symbol can
// serve the extent its template wants (the stretch tests), whether pieces fit
// it (the overlap tests), and which variant is nearest (the variant index).
// The wanted extent is the node's bounds when a test runs.
#include <algorithm>
#include <climits>
#include <vector>

#include "layout/EqStretchy.h"

namespace {

// The wanted extent of a test: the height or width in the node's bounds.
SInt32 wanted(const CEq* node, stretchy::Axis axis) {
  return axis == stretchy::Axis::kVertical ? stretchy::height_of(node->m_bounds) : stretchy::width_of(node->m_bounds);
}

SInt32 extent(const HCharInfo& g, stretchy::Axis axis) {
  return axis == stretchy::Axis::kVertical ? stretchy::ink_height(g) : stretchy::ink_width(g);
}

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
    const SInt16 face = stretchy::measuring_face(doc, node);
    const SInt16 z = stretchy::whole_font_size(doc, node);
    size_t i = 0;
    for (UInt16 row : rows) {
      ok = ok && stretchy::symbol_row(row) != nullptr;
      g[i++] = stretchy::measure_row(doc, row, 0, face, z);
    }
  }
};

// The stretch test: the largest variant (or the spacing slot's limit) still
// serves an extent below `limit`; a wanted extent below `floor` is always
// one glyph.
bool variant_serves(CEqnLayout& layout, CEq* node, UInt16 base, UInt16 last, stretchy::Axis axis, Sp limit_slot,
                    float floor, float measure_size) {
  const SYMBOL_TABLE* row = stretchy::symbol_row(base);
  if (node == nullptr || row == nullptr) return false;
  CEqn& doc = layout.doc;
  const SInt32 want = wanted(node, axis);
  if (floor > float(want)) return true;
  float limit = stretchy::view_length(doc, limit_slot, doc.eq_get_layout_size(node));
  // The variants are measured in their own row's font, not the node's, which
  // follows the node's last choice: a first layout and a second one agree.
  if (limit == 0) {
    const HCharInfo largest =
        stretchy::measure_row(doc, base, last_variant(*row, last), stretchy::measuring_face(doc, node), measure_size);
    limit = float(extent(largest, axis));
  }
  return limit > float(want);
}

// The variant nearest to the wanted extent, judged by the midpoints between
// neighbouring variants; only the variants up to the first one larger than
// the wanted extent are measured, and a sentinel after it makes that one win.
UInt16 nearest_variant(CEqnLayout& layout, CEq* node, UInt16 base, UInt16 last, stretchy::Axis axis) {
  const SYMBOL_TABLE* row = stretchy::symbol_row(base);
  if (node == nullptr || row == nullptr) return 0;
  CEqn& doc = layout.doc;
  last = last_variant(*row, last);
  const SInt32 want = wanted(node, axis);
  const SInt16 face = stretchy::measuring_face(doc, node);
  const float size = doc.eq_get_font_view_size(node);
  std::vector<SInt32> e(size_t(last) + 2, 0);
  for (UInt16 i = 0; i <= last; ++i) {
    e[i] = extent(stretchy::measure_row(doc, base, i, face, size), axis);
    if (e[i] > want) {
      e[i + 1] = axis == stretchy::Axis::kVertical ? stretchy::trunc_px(1.7 * e[i]) : 2 * e[i];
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
  const float one_size = doc.eq_get_font_view_size(node);
  const Sp limit = base == kSymbolXint ? Sp::kIntegralGlyphMaxHeight : Sp::kVerticalGlyphMaxHeight;
  return variant_serves(*this, node, base, last, stretchy::Axis::kVertical, limit, one_size,
                        doc.eq_get_font_view_size(node->m_parent));
}

bool CEqnLayout::ok_horizental_stretch(CEq* node, UInt16 base, UInt16 last) {
  if (node == nullptr) return false;
  const float size_and_half = doc.eq_get_view_size(1.5f * doc.eq_get_font_size(node));
  return variant_serves(*this, node, base, last, stretchy::Axis::kHorizontal, Sp::kHorizontalGlyphMaxWidth,
                        size_and_half, doc.eq_get_font_view_size(node));
}

// The room between the end pieces must hold at least one whole extender.
bool CEqnLayout::ok_vertical_overlap2(CEq* node, UInt16 top, UInt16 extender, UInt16 bottom) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {top, extender, bottom});
  const HCharInfo &t = p.g[0], &e = p.g[1], &b = p.g[2];
  const SInt32 room = stretchy::height_of(node->m_bounds) - t.m_bottom + b.m_top - b.m_ascent;
  return p.ok && stretchy::ink_height(e) <= room;
}

bool CEqnLayout::ok_vertical_overlap3(CEq* node, UInt16 top, UInt16 middle, UInt16 bottom, UInt16 extender) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {top, middle, bottom, extender});
  const HCharInfo &t = p.g[0], &m = p.g[1], &b = p.g[2], &e = p.g[3];
  const SInt32 room_each = (stretchy::height_of(node->m_bounds) - t.m_bottom - m.m_ascent - b.m_ascent + b.m_top) / 2;
  return p.ok && stretchy::ink_height(e) <= room_each;
}

bool CEqnLayout::ok_horizental_overlap2(CEq* node, UInt16 left, UInt16 extender, UInt16 right) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {left, extender, right});
  const HCharInfo &l = p.g[0], &e = p.g[1], &r = p.g[2];
  const SInt32 room = stretchy::width_of(node->m_bounds) - (l.m_width - l.m_lsb) - r.m_lsb - stretchy::ink_width(r);
  return p.ok && stretchy::ink_width(e) <= room;
}

bool CEqnLayout::ok_horizental_overlap3(CEq* node, UInt16 left, UInt16 middle, UInt16 right, UInt16 extender) {
  if (node == nullptr) return false;
  const MeasuredPieces p(*this, node, {left, middle, right, extender});
  const HCharInfo &l = p.g[0], &m = p.g[1], &r = p.g[2], &e = p.g[3];
  const SInt32 room_each =
      (stretchy::width_of(node->m_bounds) - (l.m_width - l.m_lsb) - m.m_width - r.m_lsb - stretchy::ink_width(r)) / 2;
  return p.ok && stretchy::ink_width(e) <= room_each;
}

UInt16 CEqnLayout::get_vertical_stretch_idx(CEq* node, UInt16 base, UInt16 last) {
  return nearest_variant(*this, node, base, last, stretchy::Axis::kVertical);
}

UInt16 CEqnLayout::get_horizental_stretch_idx(CEq* node, UInt16 base, UInt16 last) {
  return nearest_variant(*this, node, base, last, stretchy::Axis::kHorizontal);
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
