#include "tests/support/TestDocuments.h"

#include <cstring>

#include "model/CEqn.h"

namespace eqtest {

void UseFactoryDefaults() {
  std::memcpy(CEqnTables::m_DefaultEqFontTbl, CEqnTables::m_FactoryEqFontTbl, sizeof CEqnTables::m_DefaultEqFontTbl);
  std::memcpy(CEqnTables::m_DefaultEqDefineStyleTbl, CEqnTables::m_FactoryEqDefineStyleTbl,
              sizeof CEqnTables::m_DefaultEqDefineStyleTbl);
  for (SInt32 i = 0; i < kSizeTableCount; ++i)
    CEqnTables::m_DefaultEqDefineSizeTbl[i] = CEqnTables::m_FactoryEqDefineSizeTbl[i];
  for (SInt32 i = 0; i < kSpacingTableCount; ++i)
    CEqnTables::m_DefaultEqDefineSpaceTbl[i] = CEqnTables::m_FactoryEqDefineSpaceTbl[i];
  std::memcpy(CEqnTables::m_DefaultEqRelationTbl, CEqnTables::m_FactoryEqRelationTbl,
              sizeof CEqnTables::m_DefaultEqRelationTbl);
  // The arrow glyphs point at piece arrays of their own, which stay theirs.
  GLYPH_PIECE* left = CEqnTables::m_DefaultLeftArrowGlyph.pieces;
  GLYPH_PIECE* right = CEqnTables::m_DefaultRightArrowGlyph.pieces;
  CEqnTables::m_DefaultLeftArrowGlyph = CEqnTables::m_FactoryLeftArrowGlyph;
  CEqnTables::m_DefaultLeftArrowGlyph.pieces = left;
  CEqnTables::m_DefaultRightArrowGlyph = CEqnTables::m_FactoryRightArrowGlyph;
  CEqnTables::m_DefaultRightArrowGlyph.pieces = right;
  std::memcpy(left, CEqnTables::m_FactoryLeftArrowGlyphTbl, sizeof CEqnTables::m_FactoryLeftArrowGlyphTbl);
  std::memcpy(right, CEqnTables::m_FactoryRightArrowGlyphTbl, sizeof CEqnTables::m_FactoryRightArrowGlyphTbl);
}

EqModelSettings& Settings() {
  static EqModelSettings settings = [] {
    EqModelSettings s;
    s.checkMissingFonts = 0;
    return s;
  }();
  return settings;
}

void UseFactoryDocumentState() {
  CEqnTables::ResetDefaults();
  UseFactoryDefaults();
  eq_model_services().read_settings = [](EqModelSettings& out) { out = Settings(); };
}

}  // namespace eqtest
