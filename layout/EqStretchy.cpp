// What the sizers of stretchy symbols share.
#include "layout/EqStretchy.h"

#include <algorithm>
#include <climits>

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
SInt32 text_descent(const HCharInfo& g) { return std::max<SInt32>(g.m_descent, -g.m_top); }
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
float view_length(const CEqn& doc, Sp slot, const EqLayoutSize& size) {
  return doc.eq_get_view_value(doc.spacing(slot), size);
}

const SYMBOL_TABLE* symbol_row(UInt16 row) {
  return row < kEqSymbolCount ? &CEqnSymbolTables::m_EqSymbolTbl[row] : nullptr;
}

SInt16 measuring_face(const CEqn& doc, CEq* node) {
  node->m_flags &= ~UInt32(EQFLAG_FACE_SUPPRESSED);
  return SInt16(doc.eq_get_font_face(node) & 0x81);
}

SInt16 whole_font_size(const CEqn& doc, CEq* node) {
  return SInt16(std::clamp(round_px(doc.eq_get_font_view_size(node)), -32768, 32767));
}

HCharInfo measure_row(const CEqn& doc, UInt16 row, UInt16 offset, SInt16 face, float size) {
  const SYMBOL_TABLE* r = symbol_row(row);
  if (r == nullptr) return HCharInfo();
  return StGlyphMetrics::glyph(doc.font_entry_name(r->font), face, size, UInt8(r->glyph + offset));
}

float minus_middle(const CEqn& doc, float view_size) {
  return StGlyphMetrics::ink_middle(doc.font_entry_name(3), 0, view_size, '-');
}

HCharInfo circle_arrow_glyph(const CEqn& doc, CEq* node, UInt16 row, SInt32 cw, float startSize) {
  const SYMBOL_TABLE& r = CEqnSymbolTables::m_EqSymbolTbl[row];
  HCharInfo g;
  g.m_name = doc.font_entry(r.font);
  g.m_face = doc.eq_get_font_face(node);
  g.m_code = r.glyph;
  if (startSize > 0) g.m_size = startSize;
  g.get_char_info();
  for (SInt32 size = cw; size < 3 * cw; ++size) {
    if (size > 0) g.m_size = float(size);
    g.get_char_info();
    if (ink_height(g) > cw) break;
  }
  return g;
}

SInt32 circle_arrow_pen_x(const HCharInfo& arrow, SInt32 left, SInt32 right, bool clockwise) {
  const SInt32 dx = round_px((ink_width(arrow) - ink_height(arrow)) / 2.1);
  return (left + right) / 2 - arrow.m_width / 2 + (clockwise ? -dx : dx);
}

void store_glyph(CEq* node, const HCharInfo& measured, UInt16 code) {
  node->m_char_info.take_metrics(measured);
  node->m_char_info.m_code = code;
}

SInt32 pen_width(const CEqn& doc, CEq* node, Sp pen, const EqLayoutSize& size, double times) {
  const double p = view_length(doc, pen, size) * times;
  const bool bold = (measuring_face(doc, node) & 1) != 0;
  const double widen = 1.0 + doc.spacing(Sp::kBoldBarThickening).value() / 100.0;
  return std::max<SInt32>(round_px(bold ? p * widen : p), 1);
}

}  // namespace stretchy
