// OpenType full names: splitting, expanding over the installed full names,
// the OpenType test and the Variable font renaming. The test fonts of
// tests/fixtures/fonts/own stand in for the program's fonts: "KVTest",
// "KVTest Bold" (a style installed as a family of its own) and "KVTest BdIta"
// (a family of one italic member).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/HFontInfo.h"
#include "model/OpenTypeFontNames.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "tests/support/FontTestSupport.h"

namespace {

using dztest::Family;
using dztest::P;

std::string S(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class OpenTypeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    FMSetFontFolder((std::string(DZ_FIXTURES_DIR) + "/fonts/own").c_str());
    saved_ = *GetPortTextState();
  }
  void TearDown() override {
    *GetPortTextState() = saved_;
    otf_set_installed_full_names({});
    HFontInfo::set_full_name_expander(nullptr);
    FMSetFontFolder(nullptr);
  }
  static void SetList(std::initializer_list<const char*> names) {
    std::vector<OTFFullName> list;
    for (const char* n : names) list.push_back(otf_full_name(P(n).data()));
    otf_set_installed_full_names(list);
  }
  TextState saved_;
};

TEST_F(OpenTypeNames, Simplify) {
  struct Case {
    const char* full;
    short face;
    bool ok;
    const char* family;
    short out;
  };
  const Case cases[] = {
      {"KVa Variable Bold", 0, true, "KVa Variable", 1},
      {"Times", 0, false, "Times", 0},
      {"Times", 2, false, "Times", 2},
      {"KVCenturyNew Bold Italic", 0, true, "KVCenturyNew", 3},
      {"KVCenturyNew Italic", 0, true, "KVCenturyNew", 2},
      {"Minion Regular", 2, true, "Minion", 2},       // "Regular" keeps the face
      {"Minion Regular Bold", 0, true, "Minion", 1},  // cut at the earliest word
      {"Minion BdIta", 0, true, "Minion", 3},
      {"Minion-Bold", 0, true, "Minion-", 1},  // only a blank is dropped
      {"Ab", 0, false, "Ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    unsigned char family[256] = {0};
    short out = -1;
    EXPECT_EQ(Simplify_OTF_FullName_Into_FamilyAndFace(P(c.full).data(), c.face, family, out), c.ok);
    EXPECT_EQ(S(family), c.family);
    EXPECT_EQ(out, c.out);
  }
}

TEST_F(OpenTypeNames, ExpandFindsTheStyledMember) {
  SetList({"Courier New", "KVTest", "KVTest BdIta", "KVTest Bold", "Times New Roman"});
  struct Case {
    const char* family;
    short face;
    bool ok;
    const char* full;
    short out_face;
  };
  const Case cases[] = {
      {"KVTest", 1, true, "KVTest Bold", 0},
      {"KVTest", 3, true, "KVTest BdIta", 0},
      {"KVTest Bold", 0, true, "KVTest Bold", 0},  // a family carrying a style word is split first
      {"KVTest", 0, true, "KVTest", 0},           // installed by that name
      {"Times", 0, true, "Times New Roman", 0},   // the first name holding the family
      {"KVTest", 2, false, "(untouched)", 2},     // nothing italic only
      {"Zz", 1, false, "(untouched)", 1},         // too short a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.face));
    auto family = P(c.family);
    family.resize(256);
    auto full = P("(untouched)");
    full.resize(256);
    short face = c.face;
    EXPECT_EQ(Expand_OTF_FamilyAndStyle_Into_Fullname(family.data(), face, full.data()), c.ok);
    EXPECT_EQ(S(full.data()), c.full);
    EXPECT_EQ(face, c.out_face);
  }
}

TEST_F(OpenTypeNames, ExpandTriesTheUsualSuffixesForAnUninstalledName) {
  SetList({"Nimbus", "Quuxfont"});
  unsigned char full[256] = {0};
  short face = 0;
  auto nimbus = P("Nimbus");
  nimbus.resize(256);
  EXPECT_TRUE(Expand_OTF_FamilyAndStyle_Into_Fullname(nimbus.data(), face, full));
  EXPECT_EQ(S(full), "Nimbus Roman");
  auto quux = P("Quuxfont");
  quux.resize(256);
  EXPECT_FALSE(Expand_OTF_FamilyAndStyle_Into_Fullname(quux.data(), face, full));
  EXPECT_EQ(S(full), "Quuxfont");  // kept for the caller that only checks for a name
  EXPECT_EQ(face, 0);
  EXPECT_FALSE(Expand_OTF_FamilyAndStyle_Into_Fullname(nullptr, face, full));
}

TEST_F(OpenTypeNames, IsOpenTypeFont) {
  unsigned long format = 0;
  EXPECT_TRUE(isOpenTypeFont(P("Times").data(), 0, &format));
  EXPECT_EQ(format, FourCC("OTTO"));
  EXPECT_TRUE(isOpenTypeFont(P("KVTest").data(), 1, &format));
  EXPECT_EQ(format, FourCC("true"));
  EXPECT_TRUE(isOpenTypeFont(P("Courier New").data(), 0, nullptr));
  format = 7;
  EXPECT_FALSE(isOpenTypeFont(P("No Such Family").data(), 0, &format));
  EXPECT_FALSE(isOpenTypeFont(P("").data(), 0, &format));
  EXPECT_EQ(format, 7u);
  HString name("Times New Roman");
  EXPECT_TRUE(isOpenTypeFont(name, 0, nullptr));
  HString empty;
  EXPECT_FALSE(isOpenTypeFont(empty, 0, nullptr));
}

TEST_F(OpenTypeNames, VariableFontRenaming) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"KVVariableB", "KVVariableF"}, Case{"KVa VariableA", "KVa VariableF"},
                        Case{"VariableC VariableA", "VariableC VariableF"},  // A is looked for first
                        Case{"VariableB KVVariableB", "VariableF KVVariableB"},  // then the first of its letter
                        Case{"KVVariable2", "KVVariable2"}, Case{"Variable", "Variable"}}) {
    auto name = P(c.in);
    FIX_VARF_FONT_NAME(name.data(), 3);
    EXPECT_EQ(S(name.data()), c.out);
  }
  // A name that fills its 64-byte field is changed without a byte written past it.
  std::vector<unsigned char> field(64, 'x');
  field[0] = 63;
  std::memcpy(&field[55], "VariableD", 9);
  FIX_VARF_FONT_NAME(field.data(), 0);
  EXPECT_EQ(std::string(field.begin() + 55, field.end()), "VariableF");
}

TEST_F(OpenTypeNames, FontDescriptionsUseTheStyledMember) {
  SetList({"KVTest", "KVTest BdIta", "KVTest Bold"});
  HFontInfo f;
  f.set_font(P("KVTest").data(), 1, 24);
  EXPECT_EQ(GetPortTextState()->txFont, Family("KVTest Bold"));
  EXPECT_EQ(GetPortTextState()->txFace, 0);
  // Without the list the family's own (synthesised) bold is used.
  otf_set_installed_full_names({});
  f.set_font();
  EXPECT_EQ(GetPortTextState()->txFont, Family("KVTest"));
  EXPECT_EQ(GetPortTextState()->txFace, 1);
  // So too when the full name found is not installed (the expansion accepts it
  // for a face other than 0).
  SetList({"KVTest Bold Condensed"});
  f.set_font();
  EXPECT_EQ(GetPortTextState()->txFont, Family("KVTest"));
  EXPECT_EQ(GetPortTextState()->txFace, 1);
}

TEST_F(OpenTypeNames, FaceFromAFullName) {
  struct Case {
    const char* name;
    SInt16 face;
  };
  for (const Case& c : {Case{"KVTest BdIta", 3}, Case{"KVTest Bold", 1}, Case{"KVTest", 0}, Case{"Times", 0},
                        Case{"", 0}, Case{"Quux Bold", 0}}) {
    HFontInfo f;
    f.m_name = c.name;
    EXPECT_EQ(f.get_font_face_from_OpenType_name(), c.face) << c.name;
  }
}

TEST_F(OpenTypeNames, TheProgramsOwnFontsComeFromTheFontFolder) {
  FMFont font = kInvalidFont;
  FMFontStyle intrinsic = -1;
  ASSERT_EQ(FMGetFontFromFontFamilyInstance(Family("KVTest BdIta"), 0, &font, &intrinsic), noErr);
  EXPECT_EQ(intrinsic, 2);  // its only member is italic
  EXPECT_TRUE(FMIsOwnFont(font));
  char ps[64];
  ASSERT_TRUE(FMGetFontPostScriptName(font, ps, sizeof ps));
  EXPECT_STREQ(ps, "KVTestBdIta-Italic");
  // Their numbers depend only on their names.
  const FMFontFamily id = Family("KVTest");
  FMResetFontService();
  EXPECT_EQ(Family("KVTest"), id);
}

}  // namespace
