#include "model/EqPlugIn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "model/CEqn.h"
#include "platform/base/LException.h"

namespace {

CEqn* Doc(void* doc) { return static_cast<CEqn*>(doc); }

template <class T>
bool InTable(long index, const T& table) {
  return index >= 0 && index < long(std::size(table));
}

// The point size a node is laid out at.
float SizeBase(const CEqn& doc, const CEq& node) { return doc.eq_get_layout_size(&node).points; }

SInt32 ArrowPoint(const GLYPH& glyph, SInt16 index, SInt16 which) {
  if (glyph.pieces == nullptr || index < 0 || index >= std::min<SInt32>(glyph.count, kGlyphPieceCount)) return 0;
  switch (which) {
    case 0: return glyph.pieces[index].x;
    case 1: return glyph.pieces[index].y;
    default: return 0;
  }
}

const GLYPH& Arrow(const CEqn& doc, bool left) { return left ? doc.m_left_arrow : doc.m_right_arrow; }

float ArrowRatio(void* doc, CEq* node, bool left) {
  if (doc == nullptr || node == nullptr) return 1.0f;
  const CEqn& d = *Doc(doc);
  const float divisor = float(UInt16(Arrow(d, left).value)) * d.eq_get_size_full();
  const float ratio = d.eq_get_view_size(SizeBase(d, *node)) / divisor;
  return divisor > 0 && std::isfinite(ratio) ? ratio : 1.0f;
}

}  // namespace

int eq_set_view_rate_plug_in(void* doc, int rate) {
  if (doc == nullptr) return 0;
  Doc(doc)->eq_set_view_rate(SInt16(std::clamp(rate, 1, 32767)));
  return 0;
}

CEq* eq_calc_plug_in(void* doc) {
  if (doc == nullptr || Doc(doc)->m_root == nullptr) return nullptr;
  Doc(doc)->eq_calc_all(Doc(doc)->m_root);
  return Doc(doc)->m_root;
}

int get_cur_view_rate_plug_in(void* doc) { return doc == nullptr ? 400 : Doc(doc)->m_view_rate; }

float eq_get_font_size_plug_in(void* doc, CEq* node) {
  return doc == nullptr || node == nullptr ? 0 : Doc(doc)->eq_get_font_view_size(node);
}

Handle eq_get_font_name_plug_in(void* doc, CEq* node) {
  if (doc == nullptr || node == nullptr) return nullptr;
  const HString name = Doc(doc)->eq_get_font_name(node);
  const std::string_view text = name.view();
  Handle block = NewHandleClear(Size(text.size() + 1));
  if (block == nullptr) throw MemoryFullError();
  std::memcpy(*block, text.data(), text.size());
  return block;
}

SInt16 eq_get_font_face_plug_in(void* doc, CEq* node) {
  return doc == nullptr || node == nullptr ? 0 : Doc(doc)->eq_get_font_face(node);
}

SInt16 eq_get_font_num_plug_in(void* doc, CEq* node) {
  return doc == nullptr || node == nullptr ? 0 : Doc(doc)->eq_get_font_num(node);
}

float eq_get_size_base_plug_in(void* doc, CEq* node) {
  return doc == nullptr || node == nullptr ? 0 : SizeBase(*Doc(doc), *node);
}

float get_spacetbl_plug_in(void* doc, CEq* node, SInt16 entry) {
  if (doc == nullptr || node == nullptr || !InTable(entry, Doc(doc)->m_spacing)) return 0;
  return Doc(doc)->eq_get_view_value(Doc(doc)->m_spacing[entry], Doc(doc)->eq_get_layout_size(node));
}

const UInt8* DefaultEqFontTbl_plug_in(void* doc, SInt16 row) {
  return doc == nullptr || !InTable(row, Doc(doc)->m_font) ? nullptr : Doc(doc)->m_font[row];
}

SInt16 get_fidx_from_sbtable_plug_in(void* doc, SInt16 row, SInt16 kind) {
  if (doc == nullptr) return 0;
  // The integral symbols follow the document's choice of form.
  CEqnSymbolTables::eq_select_integral_symbols(Doc(doc)->m_int_index);
  if (!InTable(row, CEqnSymbolTables::m_EqSymbolTbl)) return 0;
  const SYMBOL_TABLE& r = CEqnSymbolTables::m_EqSymbolTbl[row];
  switch (kind) {
    case 0: return SInt16(r.font);
    case 1: return SInt16(r.glyph);
    case 2: return SInt16(r.id);
    case 3: return SInt16(r.part);
    default: return 0;
  }
}

const char* get_sbtb_plug_in(void* doc, long row) {
  return doc == nullptr || !InTable(row, CEqnSymbolTables::m_EqSymbolTbl) ? nullptr
                                                                          : CEqnSymbolTables::m_EqSymbolTbl[row].name;
}

SInt16 get_styletbl_plug_in(void* doc, SInt16 style) {
  return doc == nullptr || !InTable(style, CEqnTables::m_DefaultEqDefineStyleTbl)
             ? 0
             : CEqnTables::m_DefaultEqDefineStyleTbl[style].face;
}

long get_sytable_size_plug_in(void* doc) { return doc == nullptr ? 0 : long(CEqnSymbolTables::get_symbol_table_size()); }

long get_sytable_off_plug_in(void* doc, int code) {
  return doc == nullptr || !InTable(code, CEqnSymbolTables::m_EqSymbolTblOffset)
             ? -1
             : CEqnSymbolTables::m_EqSymbolTblOffset[code];
}

SInt32 get_left_arrow_glyph_plug_in(void* doc, SInt16 index, SInt16 which) {
  return doc == nullptr ? 0 : ArrowPoint(Doc(doc)->m_left_arrow, index, which);
}

SInt32 get_right_arrow_glyph_plug_in(void* doc, SInt16 index, SInt16 which) {
  return doc == nullptr ? 0 : ArrowPoint(Doc(doc)->m_right_arrow, index, which);
}

SInt16 get_arrow_glyph_count_plug_in(void* doc, UInt8 left) {
  return doc == nullptr ? 0 : Arrow(*Doc(doc), left != 0).count;
}

SInt32 get_arrow_glyph_width_or_height_plug_in(void* doc, UInt8 width, UInt8 left) {
  if (doc == nullptr) return 0;
  const GLYPH& glyph = Arrow(*Doc(doc), left != 0);
  return width != 0 ? glyph.width : glyph.height;
}

float get_left_arrow_glyph_ratio_plug_in(void* doc, CEq* node) { return ArrowRatio(doc, node, true); }
float get_right_arrow_glyph_ratio_plug_in(void* doc, CEq* node) { return ArrowRatio(doc, node, false); }

UInt8 eq_is_function_plug_in(void* doc, CEq* node, long* position, long* length) {
  if (doc == nullptr || node == nullptr || position == nullptr || length == nullptr) return 0;
  return Doc(doc)->eq_is_function(node, *position, *length) ? 1 : 0;
}

UInt8 eq_is_function_str_plug_in(void* doc, const char* text, long* position, long* length) {
  if (doc == nullptr || text == nullptr || position == nullptr || length == nullptr) return 0;
  return CEqn::eq_is_function_str(text, *position, *length) ? 1 : 0;
}

EQSIZE eq_size_script_plug_in(void* doc, EQSIZE size) {
  return doc == nullptr ? EQSIZE(0) : CEqn::eq_size_script(size);
}

EQSIZE eq_size_symbol_plug_in(void* doc, EQSIZE size) {
  return doc == nullptr ? EQSIZE(0) : CEqn::eq_size_symbol(size);
}

float get_sqrt_tailwidth(void* doc, CEq* node) {
  if (doc == nullptr || node == nullptr || node->m_child == nullptr) return 0;
  const CEqn& d = *Doc(doc);
  const CEq& radicand = *node->m_child;
  const float v = SizeBase(d, *node);
  const float s = d.eq_get_view_size(v);
  auto percent = [&](Sp slot) { return d.spacing(slot).value() / 100.0f; };
  // The hook's three steps, each a share of the font size.
  const float b = percent(Sp::kRadicalTopVertexX) + (percent(Sp::kRadicalBottomVertexX) + percent(Sp::kRadicalTickPeakX));
  const float l = percent(Sp::kRadicalHookGrowth);
  const float x = d.eq_get_view_value(d.spacing(Sp::kRadicalMaxHookWidth), v);
  const float c = x > s * b ? x : s * b;
  const float h = float(std::abs(radicand.m_bounds.bottom - radicand.m_bounds.top));
  const float tail = s * b + (h - s) * l * b;
  return tail > c ? c : tail;
}
