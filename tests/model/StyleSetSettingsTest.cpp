// The comparisons that decide whether a document uses a style set, each
// table by its own rule, and the groups the defaults, the factory settings
// and a KVF text give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "model/StyleSetSettings.h"
#include "model/kvf/KvfState.h"

namespace {

void SetName(unsigned char* pascal, const std::string& macRoman) {
  pascal[0] = UInt8(macRoman.size());
  std::memcpy(pascal + 1, macRoman.data(), macRoman.size());
}

// Mac OS Roman: e with acute 0x8E, E with acute 0x83.
constexpr const char kCafe[] = "Caf\x8E", kCafeUpper[] = "CAF\x83", kCafePlain[] = "Cafe";

TEST(StyleSetSettings, EachTableComparesByItsOwnRule) {
  struct Case {
    const char* what;
    std::function<void(StyleSetSettings&)> change;
    bool sameTables;  // the four tables
    bool sameSet;     // everything but the arrows
  } cases[] = {
      {"spacing 1.0004 against 1.0", [](StyleSetSettings& s) { s.spacing[3] = HUnit(HUnit::kPoint, 1.0004f); },
       true, true},
      {"spacing 1.0006 against 1.0", [](StyleSetSettings& s) { s.spacing[3] = HUnit(HUnit::kPoint, 1.0006f); },
       false, false},
      {"a size in another unit", [](StyleSetSettings& s) { s.sizes[2] = HUnit(HUnit::kPoint, 1.0f); }, false, false},
      {"a NaN size", [](StyleSetSettings& s) { s.sizes[2] = HUnit(HUnit::kPercent, std::nanf("")); }, false, false},
      {"a style's name in other case, marks kept", [](StyleSetSettings& s) { SetName(s.styles[5].name, kCafeUpper); },
       true, true},
      {"a style's name without its mark", [](StyleSetSettings& s) { SetName(s.styles[5].name, kCafePlain); }, false,
       false},
      {"a style's face", [](StyleSetSettings& s) { s.styles[32].face = 2; }, false, false},
      {"style entries 33-35 are not compared", [](StyleSetSettings& s) { s.styles[34].face = 2; }, true, true},
      {"a gap byte", [](StyleSetSettings& s) { s.gaps[131] = 9; }, false, false},
      {"a font's name in other case and without its mark",
       [](StyleSetSettings& s) { SetName(s.fonts[4], "cafe"); }, true, true},
      {"another font", [](StyleSetSettings& s) { SetName(s.fonts[4], "Times"); }, true, false},
      {"the sum symbol", [](StyleSetSettings& s) { s.sumIndex = 4; }, true, false},
      {"the integral symbol", [](StyleSetSettings& s) { s.intIndex = 2; }, true, false},
      {"the accent switch's bit 0", [](StyleSetSettings& s) { s.vectorAccent = 0; }, true, false},
      {"the accent switch above bit 0", [](StyleSetSettings& s) { s.vectorAccent = 3; }, true, true},
      {"the upright switch", [](StyleSetSettings& s) { s.noUprightVariable = 0; }, true, false},
      {"no upright switch on one side", [](StyleSetSettings& s) { s.noUprightVariable.reset(); }, true, true},
      {"the arrows", [](StyleSetSettings& s) { s.leftArrow.pieces[2].x = 99; }, true, true},
  };
  StyleSetSettings base = StyleSetSettings::Factory();
  base.spacing[3] = HUnit(HUnit::kPoint, 1.0f);
  SetName(base.styles[5].name, kCafe);
  SetName(base.fonts[4], kCafe);
  base.noUprightVariable = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StyleSetSettings other = base;
    c.change(other);
    EXPECT_EQ(IsSameStyleTables(base, other), c.sameTables);
    EXPECT_EQ(IsSameStyleTables(other, base), c.sameTables);
    EXPECT_EQ(IsSameStyleSet(base, other), c.sameSet);
  }
  EXPECT_TRUE(IsSameStyleSet(base, base));
  EXPECT_FALSE(isSameFontTable(base.fonts, nullptr));
}

TEST(StyleSetSettings, TheFactorySettingsAndTheDefaults) {
  const StyleSetSettings factory = StyleSetSettings::Factory();
  EXPECT_EQ(factory.sumIndex, 3);
  EXPECT_EQ(factory.intIndex, 1);
  EXPECT_EQ(factory.vectorAccent, 1);
  EXPECT_FALSE(factory.noUprightVariable.has_value());
  EXPECT_EQ(factory.leftArrow.glyph.width, CEqnTables::m_FactoryLeftArrowGlyph.width);
  EXPECT_EQ(factory.leftArrow.glyph.pieces, nullptr);
  EXPECT_EQ(factory.rightArrow.pieces[1].y, CEqnTables::m_FactoryRightArrowGlyphTbl[1].y);

  CEqnTables::m_DefaultSumSymbolIdx = 5;
  SetName(CEqnTables::m_DefaultEqFontTbl[0], "Times");
  const StyleSetSettings defaults = StyleSetSettings::Defaults();
  CEqnTables::ResetDefaults();
  EXPECT_EQ(defaults.sumIndex, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(defaults.fonts[0] + 1), defaults.fonts[0][0]), "Times");
  EXPECT_FALSE(defaults.noUprightVariable.has_value());
}

TEST(StyleSetSettings, ALoadTablesGroupKeepsItsUprightSwitchAndArrows) {
  KvfLoadTables tables{};
  tables.sumidx = 7;
  tables.noUCVarForWord = 1;
  tables.gap_tbl[5] = -2;
  tables.DefaultRightArrowGlyph.count = 4;
  tables.DefaultRightArrowGlyphTbl[3] = {8, 9};
  const StyleSetSettings s = StyleSetSettings::OfLoadTables(tables);
  EXPECT_EQ(s.sumIndex, 7);
  EXPECT_EQ(s.noUprightVariable, 1);
  EXPECT_EQ(s.gaps[5], 0xFE);
  EXPECT_EQ(s.rightArrow.glyph.count, 4);
  EXPECT_EQ(s.rightArrow.pieces[3].y, 9);
}

}  // namespace
