#include "model/EqSymbolTable.h"

#include <algorithm>
#include <iterator>

namespace {

// The four records that follow the document's choices, as they start.
struct Rewritable {
  UInt16 index;
  UInt16 font;
  UInt16 glyph;
};

Rewritable g_initial[4];
bool g_initial_saved = false;

void save_initial() {
  if (g_initial_saved) return;
  const UInt16 indexes[4] = {kSymbolSum, kSymbolInt, kSymbolOint, kSymbolXint};
  for (int i = 0; i < 4; ++i) {
    const SYMBOL_TABLE& r = CEqnSymbolTables::m_EqSymbolTbl[indexes[i]];
    g_initial[i] = {indexes[i], r.font, r.glyph};
  }
  g_initial_saved = true;
}

void copy_design(UInt16 index, const SYMBOL_TABLE& design) {
  save_initial();
  CEqnSymbolTables::m_EqSymbolTbl[index].font = design.font;
  CEqnSymbolTables::m_EqSymbolTbl[index].glyph = design.glyph;
}

}  // namespace

void CEqnSymbolTables::Initial_SymbolTbl_Hash() {
  for (SInt32& entry : m_EqSymbolTblOffset) entry = -1;
  unsigned char previous = static_cast<unsigned char>(m_EqSymbolTbl[0].name[1]);
  m_EqSymbolTblOffset[previous] = 0;
  for (UInt32 i = 1; i < kEqSymbolCount; ++i) {
    const unsigned char c = static_cast<unsigned char>(m_EqSymbolTbl[i].name[1]);
    if (c != previous) m_EqSymbolTblOffset[c] = static_cast<SInt32>(i);
    previous = c;
  }
}

SInt16 CEqnSymbolTables::eqn_get_part_symbol_tbl(unsigned long index) {
  return index < kEqSymbolCount ? static_cast<SInt16>(m_EqSymbolTbl[index].part) : 0;
}

SInt16 CEqnSymbolTables::eqn_get_part_relation_tbl(unsigned long code) {
  return code < 256 ? m_EqPartRelationTbl[code] : 0;
}

void CEqnSymbolTables::eq_select_sum_symbol(SInt32 sum_index) {
  if (sum_index < 1 || sum_index > static_cast<SInt32>(kSumSymbolCount)) sum_index = 1;
  copy_design(kSymbolSum, m_SumSymbolTbl[sum_index - 1]);
}

void CEqnSymbolTables::eq_select_integral_symbols(SInt32 int_index) {
  if (int_index < 1 || int_index > 3) int_index = 1;
  copy_design(kSymbolInt, m_IntSymbolTbl[int_index - 1]);
  copy_design(kSymbolOint, m_IntSymbolTbl[int_index + 2]);
  copy_design(kSymbolXint, m_IntSymbolTbl[int_index + 5]);
}

void CEqnSymbolTables::ResetSymbolTable() {
  if (!g_initial_saved) return;
  for (const Rewritable& r : g_initial) {
    m_EqSymbolTbl[r.index].font = r.font;
    m_EqSymbolTbl[r.index].glyph = r.glyph;
  }
}

UInt32 CEqnSymbolTables::eq_own_font_character(std::string_view family, UInt8 code) {
  for (const EqOwnFontCharacters& font : m_OwnFontCharacters)
    if (family == font.family) return font.unicode[code];
  return 0;
}

