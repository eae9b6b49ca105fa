#include "model/EqSymbolTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

using T = CEqnSymbolTables;

class SymbolTable : public ::testing::Test {
 protected:
  void SetUp() override { T::Initial_SymbolTbl_Hash(); }
  void TearDown() override { T::ResetSymbolTable(); }
};

int index_of(const char* name) {
  for (UInt32 i = 0; i < kEqSymbolCount; ++i)
    if (std::strcmp(T::m_EqSymbolTbl[i].name, name) == 0) return int(i);
  return -1;
}

TEST_F(SymbolTable, IdsAreEachOnceAndTheIndexTableFindsThem) {
  std::set<UInt32> ids;
  for (const SYMBOL_TABLE& r : T::m_EqSymbolTbl) {
    EXPECT_LT(r.id, kEqSymbolCount) << r.name;
    ids.insert(r.id);
  }
  EXPECT_EQ(ids.size(), kEqSymbolCount);
  for (UInt32 id = 0; id < kEqSymbolCount; ++id) {
    const UInt16 index = T::m_EqSymbolIndexTbl[id];
    ASSERT_LT(index, kEqSymbolCount);
    EXPECT_EQ(T::m_EqSymbolTbl[index].id, id);
  }
  EXPECT_EQ(T::get_symbol_table_size(), 11456u);
}

TEST_F(SymbolTable, RecordsTheProgramNamesByIndex) {
  struct Case {
    UInt16 index;
    const char* name;
    UInt32 id;
  };
  const Case cases[] = {{kSymbolEqual, "\\equal", 187}, {kSymbolMinus, "\\minus", 291},
                        {kSymbolPlus, "\\plus", 378},   {kSymbolSum, "\\sum", 450},
                        {kSymbolInt, "\\int", 228},     {kSymbolOint, "\\oint", 346},
                        {kSymbolXint, "\\xint", 529},   {0, "\\Alpha", 0},
                        {715, "\\zzeuroc", 541}};
  for (const Case& c : cases) {
    EXPECT_STREQ(T::m_EqSymbolTbl[c.index].name, c.name);
    EXPECT_EQ(T::m_EqSymbolTbl[c.index].id, c.id) << c.name;
  }
  EXPECT_EQ(T::m_EqSymbolIndexTbl[187], 233);
}

TEST_F(SymbolTable, NamesAreUniqueAndCapitalsComeFirst) {
  std::set<std::string> names;
  bool seen_lower = false;
  for (const SYMBOL_TABLE& r : T::m_EqSymbolTbl) {
    ASSERT_EQ(r.name[0], '\\');
    const unsigned char first = static_cast<unsigned char>(r.name[1]);
    ASSERT_TRUE(std::isalpha(first)) << r.name;
    if (std::islower(first)) seen_lower = true;
    EXPECT_FALSE(seen_lower && std::isupper(first)) << r.name << " follows the lower-case groups";
    EXPECT_TRUE(names.insert(r.name).second) << r.name;
    EXPECT_EQ(r.reserved, 0);
  }
}

TEST_F(SymbolTable, CountsPerFontEntryAndClassesByRole) {
  std::map<UInt16, int> per_font;
  for (const SYMBOL_TABLE& r : T::m_EqSymbolTbl) {
    ++per_font[r.font];
    EXPECT_TRUE(r.part == 0 || r.part == 3 || r.part == 4 || r.part == 9) << r.name;
    EXPECT_EQ(r.part == 9, r.font == 4) << r.name << ": letters are exactly the Greek font's";
  }
  const std::map<UInt16, int> expected = {{3, 3},  {4, 57},  {5, 96}, {6, 85},  {7, 89},
                                          {8, 95}, {9, 75},  {10, 103}, {11, 90}, {12, 23}};
  EXPECT_EQ(per_font, expected);
  struct Case {
    const char* name;
    UInt16 part;
  };
  const Case roles[] = {{"\\equal", 4}, {"\\plus", 3},    {"\\minus", 3},  {"\\leq", 4},
                        {"\\rightarrow", 4}, {"\\ne", 4}, {"\\times", 3},  {"\\alpha", 9},
                        {"\\Omega", 9}, {"\\infty", 0},   {"\\sum", 0},    {"\\lparen", 0}};
  for (const Case& c : roles) EXPECT_EQ(T::m_EqSymbolTbl[index_of(c.name)].part, c.part) << c.name;
}

TEST_F(SymbolTable, GlyphCodesTheDrawingRelieOn) {
  struct Case {
    const char* name;
    UInt16 font, glyph;
  };
  const Case cases[] = {
      {"\\lparen", 12, 81},        {"\\rparen", 12, 86},        {"\\lbracket", 12, 33},
      {"\\rbracket", 12, 36},      {"\\lbrace", 12, 69},        {"\\rbrace", 12, 72},
      {"\\lfloor", 12, 51},        {"\\rfloor", 12, 54},        {"\\lceil", 12, 45},
      {"\\rceil", 12, 48},         {"\\overbrace", 12, 75},     {"\\parenlefttp", 9, 74},
      {"\\parenleftex", 9, 75},    {"\\parenleftbt", 9, 76},    {"\\parenrighttp", 9, 78},
      {"\\parenrightex", 9, 79},   {"\\parenrightbt", 9, 80},   {"\\bracketlefttp", 9, 82},
      {"\\bracketleftex", 9, 83},  {"\\bracketleftbt", 9, 84},  {"\\bracketrighttp", 9, 86},
      {"\\bracketrightex", 9, 87}, {"\\bracketrightbt", 9, 88}, {"\\bracelefttp", 9, 90},
      {"\\braceleftmid", 9, 91},   {"\\braceleftbt", 9, 92},    {"\\braceleftex", 9, 93},
      {"\\bracerighttp", 9, 95},   {"\\bracerightmid", 9, 96},  {"\\bracerightbt", 9, 97},
      {"\\bracerightex", 9, 98},   {"\\equal", 3, '='},         {"\\minus", 3, '-'},
      {"\\plus", 3, '+'},
  };
  for (const Case& c : cases) {
    const SYMBOL_TABLE& r = T::m_EqSymbolTbl[index_of(c.name)];
    EXPECT_EQ(r.font, c.font) << c.name;
    EXPECT_EQ(r.glyph, c.glyph) << c.name;
  }
}

TEST_F(SymbolTable, GlyphCodesAreOneByteAndDistinctWithinAFont) {
  std::map<UInt16, std::set<UInt16>> used;
  for (const SYMBOL_TABLE& r : T::m_EqSymbolTbl) {
    EXPECT_GE(r.glyph, 33) << r.name;
    EXPECT_LE(r.glyph, 255) << r.name;
    EXPECT_NE(r.glyph, 127) << r.name;
    EXPECT_TRUE(used[r.font].insert(r.glyph).second) << r.name << " shares its glyph";
  }
}

TEST_F(SymbolTable, OffsetTableKeepsTheStartOfTheLastRunOfEachLetter) {
  struct Case {
    char c;
    SInt32 index;
  };
  const Case cases[] = {{'A', 0}, {'e', 225}, {'c', 156}, {'m', 591}, {'l', 592},
                        {'s', 593}, {'Q', -1}, {'Y', -1}, {'z', 712}, {'\\', -1}};
  for (const Case& k : cases)
    EXPECT_EQ(T::m_EqSymbolTblOffset[static_cast<unsigned char>(k.c)], k.index) << k.c;
  EXPECT_STREQ(T::m_EqSymbolTbl[225].name, "\\eightdots");
  EXPECT_STREQ(T::m_EqSymbolTbl[145].name, "\\cap");
  // every entry that is set points at a record beginning with its letter
  for (int c = 0; c < 256; ++c) {
    const SInt32 i = T::m_EqSymbolTblOffset[c];
    if (i < 0) continue;
    EXPECT_EQ(static_cast<unsigned char>(T::m_EqSymbolTbl[i].name[1]), c);
    if (i > 0) {
      EXPECT_NE(static_cast<unsigned char>(T::m_EqSymbolTbl[i - 1].name[1]), c);
    }
  }
}

TEST_F(SymbolTable, ClassQueriesAreBoundedByTheirTables) {
  EXPECT_EQ(T::eqn_get_part_symbol_tbl(716), 0);
  EXPECT_EQ(T::eqn_get_part_symbol_tbl(0xFFFFFFFFul), 0);
  EXPECT_EQ(T::eqn_get_part_symbol_tbl(kSymbolEqual), 4);
  EXPECT_EQ(T::eqn_get_part_symbol_tbl(0), 9);
  EXPECT_EQ(T::eqn_get_part_relation_tbl(256), 0);
  struct Case {
    unsigned code;
    SInt16 part;
  };
  const Case cases[] = {{'=', 4}, {'<', 4}, {'>', 4}, {173, 4}, {178, 4}, {179, 4}, {197, 4},
                        {'*', 3}, {'+', 3}, {'-', 3}, {'^', 3}, {'|', 3}, {177, 3}, {214, 3},
                        {'(', 5}, {'[', 5}, {'{', 5}, {')', 6}, {']', 6}, {'}', 6}, {',', 7},
                        {':', 7}, {';', 7}, {'A', 9}, {'z', 9}, {'0', 10}, {'9', 10}, {' ', 0},
                        {'/', 0}, {'.', 0}, {'!', 0}, {200, 0}, {0, 0}, {255, 0}};
  for (const Case& c : cases) EXPECT_EQ(T::eqn_get_part_relation_tbl(c.code), c.part) << c.code;
}

TEST_F(SymbolTable, IntegralChoiceRewritesTheThreeIntegralRecords) {
  T::eq_select_integral_symbols(2);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolInt].font, 9);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolInt].glyph, 119);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolOint].font, 9);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolOint].glyph, 120);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolXint].font, 12);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolXint].glyph, 106);
  T::eq_select_integral_symbols(3);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolInt].glyph, 121);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolOint].glyph, 122);
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolXint].glyph, 111);
  // the other records stay as they are
  EXPECT_EQ(T::m_EqSymbolTbl[kSymbolSum].glyph, 33);
}

TEST_F(SymbolTable, SumChoiceRewritesTheSumRecord) {
  const UInt16 fonts[6] = {9, 9, 9, 9, 4, 2};
  const UInt16 glyphs[6] = {33, 47, 124, 123, 82, 83};
  for (int i = 1; i <= 6; ++i) {
    T::eq_select_sum_symbol(i);
    EXPECT_EQ(T::m_EqSymbolTbl[kSymbolSum].font, fonts[i - 1]) << i;
    EXPECT_EQ(T::m_EqSymbolTbl[kSymbolSum].glyph, glyphs[i - 1]) << i;
    EXPECT_EQ(T::m_SumSymbolTbl[i - 1].id, 450u);
  }
}

TEST_F(SymbolTable, ChoicesOutsideTheDesignsTakeTheFirstDesign) {
  // A damaged document's index must not read past the design tables.
  for (SInt32 bad : {0, -1, 7, 32767}) {
    T::eq_select_sum_symbol(6);
    T::eq_select_sum_symbol(bad);
    EXPECT_EQ(T::m_EqSymbolTbl[kSymbolSum].glyph, 33) << bad;
  }
  for (SInt32 bad : {0, -1, 4, 32767}) {
    T::eq_select_integral_symbols(3);
    T::eq_select_integral_symbols(bad);
    EXPECT_EQ(T::m_EqSymbolTbl[kSymbolInt].glyph, 35) << bad;
    EXPECT_EQ(T::m_EqSymbolTbl[kSymbolOint].glyph, 36) << bad;
    EXPECT_EQ(T::m_EqSymbolTbl[kSymbolXint].glyph, 101) << bad;
  }
}

TEST_F(SymbolTable, GreekCodeMapSendsOurGreekToTheCommonSymbolLayout) {
  // Letters share the common layout: A is Alpha, a is alpha ...
  EXPECT_EQ(T::m_GreekCodeMapTbl[UInt8('a')][0], 'a');
  EXPECT_EQ(T::m_GreekCodeMapTbl[UInt8('W')][0], 'W');
  // ... the few that sit elsewhere in ours are sent to their common codes.
  EXPECT_EQ(T::m_GreekCodeMapTbl[T::m_EqSymbolTbl[index_of("\\Rho")].glyph][0], 'R');
  EXPECT_EQ(T::m_GreekCodeMapTbl[T::m_EqSymbolTbl[index_of("\\varrho")].glyph][0], 'r');
  for (const SYMBOL_TABLE& r : T::m_EqSymbolTbl)
    if (r.font == 4) {
      EXPECT_GE(T::m_GreekCodeMapTbl[r.glyph][0], 'A') << r.name;
    }
}

}  // namespace
