#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "model/EqKinds.h"
#include "model/EqNames.h"

namespace {

TEST(EqKinds, StoredNumbersOfTheEnumerations) {
  EXPECT_EQ(EQTYPE_BOX, 1);
  EXPECT_EQ(EQTYPE_TEMPLATE, 4);
  EXPECT_EQ(EQTYPE_MATHSTRUCT_H, 20);
  EXPECT_EQ(EQBOX_OPERATOR, 4);
  EXPECT_EQ(EQTEMP_MATRIX, 47);
  EXPECT_EQ(EQTEMP_CENTERARROW, 63);
  EXPECT_EQ(EQVARIABLE_BOX, 38);
  EXPECT_EQ(EQVARIABLE_RSQRT, 62);
  EXPECT_EQ(EQVARIABLE_WAVELINE, 93);
  EXPECT_EQ(EQSIZE_SUBSUBSUBSCRIPT, 10);
  EXPECT_EQ(EQSTYLE_MONOSPACE, 37);
  EXPECT_EQ(ACCENT_LHARPOONUP, 29);
  EXPECT_EQ(EQALIGN_H_COMMA, 6);
  EXPECT_EQ(BOX_STYLE_OPEN_TOP, 38);
  EXPECT_EQ(EQPART_DIGIT, 10);
  EXPECT_EQ(EQFLAG_BACK_COLOR, 0x400000u);
  EXPECT_EQ(kEqStateNew, EQFLAG_ADDED | EQFLAG_RECALC);
}

TEST(EqKinds, ZeroWidthTypesAreStrutsVerticalPhantomsAndAlignmentMarks) {
  for (SInt32 type = 0; type <= 21; ++type) {
    bool expected = type == 11 || type == 12 || type == 14 || type == 18 || type == 19;
    EXPECT_EQ(eq_is_zero_width_type(type), expected) << type;
  }
  EXPECT_FALSE(eq_is_zero_width_type(-1));
  EXPECT_FALSE(eq_is_zero_width_type(40));
}

TEST(EqKinds, AttributeMasksAreMadeOfTheAttributeBits) {
  EXPECT_EQ(kEqMathStyleAttributeMask, UInt32(EQFLAG_SIZE | EQFLAG_STYLE | EQFLAG_PART | EQFLAG_FONT |
                                              EQFLAG_FONT_SIZE | EQFLAG_FACE | EQFLAG_ATTRIBUTE |
                                              EQFLAG_UNDERLINE4 | EQFLAG_UNDERLINE8));
  EXPECT_EQ(kEqCharRunAttributeMask, kEqMathStyleAttributeMask | EQFLAG_COLOR);
}

TEST(EqNames, TemplateNames) {
  struct {
    SInt32 kind;
    const char* text;
  } cases[] = {
      {EQTEMP_LEFT_RIGHT, "Left Right Fence"},
      {EQTEMP_SUBSCRIPT_SUPERSCRIPT, "Subscript & Superscript"},
      {EQTEMP_OP_OVER, "Predefined Large Operator with Overscript"},
      {EQTEMP_OP_UNDER, "Large Operator with Underscript"},
      {EQTEMP_MATRIX, "Matrix"},
      {EQTEMP_EQUATION, "Multi-lined Box"},
      {EQTEMP_BUILDREL, "Box over Box (Build Relation)"},
      {EQTEMP_CENTERARROW, "Center Arrow"},
      {64, "Unknown Template"},
      {66, "Unknown Template"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(eq_template_name(c.kind), c.text) << c.kind;
  }
  EXPECT_STREQ(eq_template_name(67), "Unknown Template");
  EXPECT_STREQ(eq_template_name(-1), "Unknown Template");
}

TEST(EqNames, StretchyNamesKeepTheirSpelling) {
  ASSERT_EQ(std::size(g_VariableNameTable), 98u);
  struct {
    SInt32 kind;
    const char* text;
  } cases[] = {
      {EQVARIABLE_SQRT, "Square Root"},
      {EQVARIABLE_INTEGRAL, "Variabale Height Integral"},
      {EQVARIABLE_OINT_ARROWR, "Variabale Height Left Arrow O-Integral"},
      {EQVARIABLE_OINT_ARROWL, "Variabale Height Right Arrow O-Integral"},
      {EQVARIABLE_LINE2, "Horizontal Line"},
      {59, "Horizontal Transparent Line"},
      {EQVARIABLE_RSQRT, "Reversed Square Root"},
      {79, "Oval"},
      {92, "Center Bracket with Middle Line"},
      {94, "Diamond Line"},
      {95, "Unknown Variable"},
      {97, "Unknown Variable"},
  };
  for (const auto& c : cases) EXPECT_STREQ(g_VariableNameTable[c.kind], c.text) << c.kind;
  EXPECT_STREQ(eq_variable_name(94), "Diamond Line");
  EXPECT_STREQ(eq_variable_name(95), "Variable symbol or Direct drawing (Unknown name)");
  EXPECT_STREQ(eq_variable_name(-3), "Variable symbol or Direct drawing (Unknown name)");
}

TEST(EqNames, SpaceNamesKeepTheirDoubleBlank) {
  ASSERT_EQ(std::size(g_SpaceNameTable), 42u);
  EXPECT_STREQ(g_SpaceNameTable[0], "Zero width Space");
  EXPECT_STREQ(g_SpaceNameTable[4], "1/2 EM  Space");
  EXPECT_STREQ(g_SpaceNameTable[27], "User-defined Space");
  EXPECT_STREQ(g_SpaceNameTable[39], "-2 q Space");
  EXPECT_STREQ(g_SpaceNameTable[40], "???");
  EXPECT_STREQ(g_SpaceNameTable[41], "???");
  EXPECT_STREQ(eq_space_name(42), "???");
}

TEST(EqNames, SizeNames) {
  ASSERT_EQ(std::size(g_SizeNameTable), 11u);
  EXPECT_STREQ(eq_size_name(0), "Full Size");
  EXPECT_STREQ(eq_size_name(4), "Subscript Size of Large Symbol");
  EXPECT_STREQ(eq_size_name(5), "User defined Size 1");
  EXPECT_STREQ(eq_size_name(10), "Sub-Sub-Subscript Size");
  EXPECT_STREQ(eq_size_name(11), "Unknown Size");
  EXPECT_STREQ(eq_size_name(-1), "Unknown Size");
}

TEST(EqNames, StyleNames) {
  struct {
    SInt32 style;
    bool symbol;
    const char* text;
  } cases[] = {
      {0, false, "Default Math Style"},
      {0, true, "Default Symbol Style"},
      {3, true, "LowerCase Greek Style"},
      {7, false, "Two byte or Other Text Style"},
      {10, false, "Operator"},
      {11, false, "Other Style (11)"},
      {32, false, "Other Style (32)"},
      {33, false, "Blackboard Bold Style"},
      {37, false, "Monospace Typewriter"},
      {38, false, "Other Style (38)"},
      {-2, false, "Other Style (-2)"},
  };
  for (const auto& c : cases) {
    char buf[64];
    EXPECT_STREQ(eq_style_name(c.style, c.symbol, buf, sizeof buf), c.text) << c.style;
  }
  char small[6];
  EXPECT_STREQ(eq_style_name(1, false, small, sizeof small), "Funct");
}

TEST(EqNames, NoTextIsEmpty) {
  for (SInt32 k = 0; k < kTemplateKindCount; ++k) EXPECT_GT(std::strlen(eq_template_name(k)), 0u);
  for (const char* s : g_VariableNameTable) EXPECT_GT(std::strlen(s), 0u);
  for (const char* s : g_SpaceNameTable) EXPECT_GT(std::strlen(s), 0u);
}

TEST(EqKinds, FontEntryOfEachStretchyKind) {
  // Each run of kinds with the entry that holds their pieces.
  struct {
    SInt32 first, last, entry;
  } runs[] = {{0, 0, 9},   {1, 8, 12},   {9, 10, 9},  {11, 20, 12}, {21, 31, 9},
              {32, 35, 12}, {36, 38, 9}, {39, 44, 12}, {45, 62, 9}, {63, 68, 12},
              {69, 78, 9},  {79, 82, 3}, {83, 94, 9},  {95, 96, 3}, {97, 97, 0}};
  for (const auto& run : runs)
    for (SInt32 kind = run.first; kind <= run.last; ++kind)
      EXPECT_EQ(eq_variable_font_entry(kind), run.entry) << kind;
  EXPECT_EQ(eq_variable_font_entry(98), 0);
  EXPECT_EQ(eq_variable_font_entry(-1), 0);
}

}  // namespace
