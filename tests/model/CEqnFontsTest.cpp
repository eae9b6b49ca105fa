// Font and glyph access: the font name, face and size of every node kind and
// style, OpenType full names, glyph metrics, the missing-fonts check and the
// font index of KVF text.
#include <cmath>
#include <cstring>

#include "foundation/HFontInfo.h"
#include "tests/support/EqnTestSupport.h"

namespace {

using namespace eqtest;

class EqnFonts : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    doc_ = std::make_unique<CEqn>();
  }
  void TearDown() override {
    doc_.reset();
    DocumentTest::TearDown();
  }
  // Hangs n in the document's tree, which frees it.
  CEq* Keep(CEq* n) {
    Append(doc_->m_root, n);
    return n;
  }
  std::string FontEntry(int i) const { return Str(doc_->m_font[i]); }
  std::string StyleEntry(int i) const { return Str(doc_->m_style[i].name); }
  std::string SymbolFont(UInt32 index) const { return FontEntry(CEqnSymbolTables::m_EqSymbolTbl[index].font); }
  std::unique_ptr<CEqn> doc_;
};

CEq* Own(CEq* n, const char* font) {
  n->m_flags |= EQFLAG_FONT;
  n->m_char_info.m_name = font;
  return n;
}

CEq* Param(CEq* n, SInt32 word) {
  n->SetParamLong(0, word);
  return n;
}

TEST_F(EqnFonts, FontNameOfEveryKind) {
  doc_->m_sum_index = 2;
  doc_->m_int_index = 3;
  SetPascal(doc_->m_style[EQSTYLE_VARIABLE].name, "Variable Style");
  SetPascal(doc_->m_style[EQSTYLE_OPERATOR].name, "Operator Style");
  const UInt32 alpha = 63;
  const UInt32 arrow = 30;  // any symbol of another font entry
  struct Case {
    const char* what;
    CEq* node;
    std::string name;
  };
  const Case cases[] = {
      {"letter, variable style", Char('a', EQSTYLE_VARIABLE), "Variable Style"},
      {"code 200 in style 2", Char(200, EQSTYLE_VARIABLE), "Times New Roman"},
      {"code 31", Char(31, EQSTYLE_VARIABLE), "Times New Roman"},
      {"blackboard", Char('R', EQSTYLE_BLACKBOARD), "KVa Fermat"},
      {"calligraphic", Char('R', EQSTYLE_CALLIGRAPHIC), "KVa Pascal"},
      {"fraktur", Char('R', EQSTYLE_FRAKTUR), "KVa Fraktur"},
      {"sans serif", Char('R', EQSTYLE_SANSSERIF), "Geneva"},
      {"monospace", Char('R', EQSTYLE_MONOSPACE), "Courier New"},
      {"style past the table", Char('R', EQSTYLE(40)), StyleEntry(0)},
      {"own font", Own(Char('a', EQSTYLE_SANSSERIF), "Symbol"), "Symbol"},
      {"own font flag without a name", Own(Char('a', EQSTYLE_VARIABLE), ""), "Variable Style"},
      {"two-byte", Node(EQTYPE_CHAR, EQCHAR_TWOBYTE), StyleEntry(EQSTYLE_TEXT)},
      {"symbol in Greek style", Symbol(alpha, EQSTYLE_LGREEK), StyleEntry(EQSTYLE_LGREEK)},
      {"symbol in operator style", Symbol(kSymbolEqual, EQSTYLE_OPERATOR), "Operator Style"},
      {"equal with own font", Own(Symbol(kSymbolEqual), "Symbol"), "Symbol"},
      {"other symbol with own font", Own(Symbol(alpha), "Symbol"), SymbolFont(alpha)},
      {"symbol", Symbol(arrow), SymbolFont(arrow)},
      {"symbol past the table", Symbol(5000), FontEntry(1)},
      {"accent", [&] {
         CEq* n = Node(EQTYPE_ACCENT);
         n->m_value = SInt32(arrow);
         return n;
       }(),
       SymbolFont(arrow)},
      {"stretchy, plain", Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN), FontEntry(9)},
      {"stretchy, first word set", Param(Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN), 1),
       FontEntry(eq_variable_font_entry(EQVARIABLE_LPAREN))},
      {"stretchy, only the high half set", Param(Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN), 0x10000), FontEntry(9)},
      {"stretchy division", Node(EQTYPE_VARIABLE, EQVARIABLE_DIVISION),
       FontEntry(eq_variable_font_entry(EQVARIABLE_DIVISION))},
      {"stretchy right division", Node(EQTYPE_VARIABLE, EQVARIABLE_RDIVISION),
       FontEntry(eq_variable_font_entry(EQVARIABLE_RDIVISION))},
      {"sum", Node(EQTYPE_LARGEOP, kSymbolSum), FontEntry(CEqnSymbolTables::m_SumSymbolTbl[1].font)},
      {"other operator", Node(EQTYPE_LARGEOP, arrow), SymbolFont(arrow)},
      {"integral", Node(EQTYPE_INTEGRAL), FontEntry(CEqnSymbolTables::m_IntSymbolTbl[2].font)},
      {"space", Node(EQTYPE_SPACE), FontEntry(1)},
      {"box", Node(EQTYPE_BOX), FontEntry(1)},
  };
  for (const Case& c : cases) {
    Keep(c.node);
    EXPECT_EQ(Str(doc_->eq_get_font_name(c.node)), c.name) << c.what;
  }
  EXPECT_EQ(Str(doc_->eq_get_font_name(nullptr)), FontEntry(1));
  // A damaged sum choice takes the first design.
  doc_->m_sum_index = 9;
  EXPECT_EQ(Str(doc_->eq_get_font_name(cases[24].node)), FontEntry(CEqnSymbolTables::m_SumSymbolTbl[0].font));
}

TEST_F(EqnFonts, NameFieldsNeverReadPastTheirSixtyThreeCharacters) {
  std::memset(doc_->m_style[EQSTYLE_USER2].name, 'x', sizeof(Str63));
  doc_->m_style[EQSTYLE_USER2].name[0] = 250;
  std::memset(doc_->m_font[9], 'y', sizeof(Str63));
  doc_->m_font[9][0] = 255;
  EXPECT_EQ(Str(doc_->eq_get_font_name(Keep(Char('a', EQSTYLE_USER2)))), std::string(63, 'x'));
  EXPECT_EQ(Str(doc_->eq_get_font_name(Keep(Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN)))), std::string(63, 'y'));
}

TEST_F(EqnFonts, FaceOfEveryKind) {
  doc_->m_style[EQSTYLE_VARIABLE].face = 2;
  doc_->m_style[EQSTYLE_USER1].face = 0x80;
  doc_->m_style[33].face = 1;
  auto own_face = [](CEq* n, SInt16 face, bool flag = true) {
    n->m_char_info.m_face = face;
    if (flag) n->m_flags |= EQFLAG_FACE;
    return n;
  };
  CEq* suppressed = own_face(Char('a'), 1);
  suppressed->m_flags |= EQFLAG_FACE_SUPPRESSED;
  struct Case {
    const char* what;
    CEq* node;
    SInt16 face;
  };
  const Case cases[] = {
      {"style table", Char('a', EQSTYLE_VARIABLE), 2},
      {"extra bold is bold", Char('a', EQSTYLE_USER1), 0x81},
      {"own face", own_face(Char('a', EQSTYLE_VARIABLE), 1), 1},
      {"style 33", Char('a', EQSTYLE(33)), 0},
      {"style 40", Char('a', EQSTYLE(40)), 0},
      {"suppressed", suppressed, 0},
      {"accent without own face", own_face(Node(EQTYPE_ACCENT), 3, false), 0},
      {"accent with own face", own_face(Node(EQTYPE_ACCENT), 3), 3},
      {"stretchy: bold bit only", own_face(Node(EQTYPE_VARIABLE), 3, false), 1},
      {"operator: bold bit only", own_face(Node(EQTYPE_LARGEOP), 2, false), 0},
      {"wide symbol", own_face(Node(EQTYPE_WIDE_SYMBOL), 1, false), 1},
      {"integral", own_face(Node(EQTYPE_INTEGRAL), 5, false), 1},
      {"box", own_face(Node(EQTYPE_BOX), 1), 0},
  };
  for (const Case& c : cases) {
    Keep(c.node);
    EXPECT_EQ(doc_->eq_get_font_face(c.node), c.face) << c.what;
  }
  EXPECT_EQ(doc_->eq_get_font_face(nullptr), 0);
}

TEST_F(EqnFonts, SizeOfEveryKind) {
  // 12 pt; size class 1 is 50 %, 3 is 145 %.
  auto sized = [](CEq* n, EQSIZE size, float own = 0) {
    n->m_size = size;
    if (own != 0) {
      n->m_flags |= EQFLAG_FONT_SIZE;
      n->m_char_info.m_size = own;
    }
    return n;
  };
  struct Case {
    const char* what;
    CEq* node;
    float points;
  };
  const Case cases[] = {
      {"box", sized(Node(EQTYPE_BOX), EQSIZE_SUBSCRIPT), 6},
      {"template", sized(Node(EQTYPE_TEMPLATE), EQSIZE_SYMBOL), 17.4f},
      {"integral size class", sized(Node(EQTYPE_INTEGRAL), EQSIZE_INTEGRAL), 17.4f},
      {"stretchy", sized(Node(EQTYPE_VARIABLE), EQSIZE_SUBSCRIPT), 6},
      // A size command gives boxes, templates and stretchy symbols a size of
      // their own too; spaces take none.
      {"stretchy with own size", sized(Node(EQTYPE_VARIABLE), EQSIZE_SUBSCRIPT, 30), 30},
      {"template with own size", sized(Node(EQTYPE_TEMPLATE), EQSIZE_SYMBOL, 30), 30},
      {"box with own size", sized(Node(EQTYPE_BOX), EQSIZE_SUBSCRIPT, 30), 30},
      {"space", sized(Node(EQTYPE_SPACE), EQSIZE_SUBSCRIPT), 6},
      {"space with own size", sized(Node(EQTYPE_SPACE), EQSIZE_SUBSCRIPT, 30), 6},
      {"strut", sized(Node(EQTYPE_MATHSTRUCT), EQSIZE_SUBSCRIPT), 12},
      {"tab", sized(Node(EQTYPE_TAB), EQSIZE_SUBSCRIPT), 12},
      {"character", sized(Char('a'), EQSIZE_SUBSCRIPT), 6},
      {"character with own size", sized(Char('a'), EQSIZE_SUBSCRIPT, 30), 30},
      {"own size flag, size 0", [&] {
         CEq* n = sized(Char('a'), EQSIZE_SUBSCRIPT);
         n->m_flags |= EQFLAG_FONT_SIZE;
         return n;
       }(),
       6},
      {"operator with own size", sized(Node(EQTYPE_LARGEOP), EQSIZE_SYMBOL, 20), 20},
  };
  for (const Case& c : cases) {
    Keep(c.node);
    EXPECT_FLOAT_EQ(doc_->eq_get_font_size(c.node), c.points) << c.what;
  }
  EXPECT_FLOAT_EQ(doc_->eq_get_font_size(nullptr), 12);
  EXPECT_FLOAT_EQ(doc_->eq_get_font_view_size(cases[0].node), 18);  // at 300 %
}

TEST_F(EqnFonts, GlyphMetricsOfANode) {
  CEq* a = Keep(Char('a', EQSTYLE_MATH));
  a->m_flags |= EQFLAG_FONT | EQFLAG_FACE;
  a->m_char_info.m_name = "KVCenturyNew";
  a->m_char_info.m_face = 0;
  doc_->eq_get_char_info(a);
  HCharInfo direct;
  direct.m_name = "KVCenturyNew";
  direct.m_size = 36;
  direct.m_code = 'a';
  direct.get_char_info();
  EXPECT_GT(direct.m_width, 0);
  EXPECT_EQ(a->m_char_info.m_width, direct.m_width);
  EXPECT_EQ(a->m_char_info.m_ascent, direct.m_ascent);
  EXPECT_EQ(a->m_char_info.m_left, direct.m_left);
  EXPECT_EQ(a->m_char_info.m_bottom, direct.m_bottom);
  // The own font stays what it was.
  EXPECT_EQ(Str(a->m_char_info.m_name), "KVCenturyNew");

  doc_->eq_get_font_info(a);
  EXPECT_EQ(a->m_char_info.m_width, 0);
  EXPECT_EQ(a->m_char_info.m_lsb, 0);
  EXPECT_EQ(a->m_char_info.m_descent, direct.m_descent);

  // The contour circle: the integral glyph's advance times slot 114 (at least 50 %).
  CEq* integral = Keep(Node(EQTYPE_INTEGRAL));
  const SYMBOL_TABLE& first = CEqnSymbolTables::m_IntSymbolTbl[0];
  HCharInfo glyph;
  glyph.m_name.copy(doc_->m_font[first.font]);
  glyph.m_size = doc_->eq_get_font_view_size(integral);
  glyph.m_code = first.glyph;
  glyph.get_char_info();
  ASSERT_GT(glyph.m_width, 0);
  EXPECT_EQ(doc_->eq_get_integral_circle_width(integral), glyph.m_width);
  doc_->m_spacing[114] = HUnit(HUnit::kPercent, 10);
  EXPECT_EQ(doc_->eq_get_integral_circle_width(integral), std::lround(glyph.m_width * 0.5));
}

TEST_F(EqnFonts, GreekFonts) {
  CEq* lower = Keep(Symbol(63, EQSTYLE_LGREEK));
  CEq* upper = Keep(Symbol(0, EQSTYLE_UGREEK));
  CEq* letter = Keep(Char('a', EQSTYLE_VARIABLE));
  EXPECT_TRUE(doc_->isKVGreekCodedFont(lower));  // "KVCenturyOldGreek Italic"
  EXPECT_TRUE(doc_->isKVGreekCodedFont(upper));
  EXPECT_FALSE(doc_->isKVGreekCodedFont(letter));
  EXPECT_FALSE(doc_->isKVGreekCodedFont(nullptr));
  EXPECT_FALSE(doc_->isGreekAndItalic(letter));
  // An italic face on a Greek style.
  lower->m_flags |= EQFLAG_FACE;
  lower->m_char_info.m_face = 2;
  EXPECT_TRUE(doc_->isGreekAndItalic(lower));
  // An installed OpenType family whose simplified face is italic and whose
  // family is Greek.
  SetPascal(doc_->m_style[EQSTYLE_UGREEK].name, "KVCenturyOldGreek");
  upper->m_flags |= EQFLAG_FACE;
  upper->m_char_info.m_face = 2;
  EXPECT_TRUE(doc_->isGreekAndItalic(upper));
}

// A styled member installed as a family of its own is named by its full name,
// and the face is then not applied again.
TEST_F(EqnFonts, OpenTypeFullNames) {
  FMSetFontFolder((std::string(DZ_FIXTURES_DIR) + "/fonts/own").c_str());
  std::vector<OTFFullName> list;
  for (const char* n : {"KVTest", "KVTest BdIta", "KVTest Bold"}) {
    Str255 p;
    SetPascal(p, n);
    list.push_back(otf_full_name(p));
  }
  otf_set_installed_full_names(list);
  SetPascal(doc_->m_style[EQSTYLE_USER1].name, "KVTest");
  doc_->m_style[EQSTYLE_USER1].face = 1;
  CEq* bold = Keep(Char('a', EQSTYLE_USER1));
  EXPECT_EQ(doc_->eq_get_font_face(bold), 1);
  EXPECT_EQ(Str(doc_->eq_get_font_name(bold)), "KVTest Bold");
  EXPECT_NE(bold->m_flags & EQFLAG_FACE_SUPPRESSED, 0u);
  EXPECT_EQ(doc_->eq_get_font_face(bold), 0);
  EXPECT_NE(doc_->eq_get_font_num(bold), kInvalidFontFamily);
  // A plain node keeps the family name and clears the mark.
  doc_->m_style[EQSTYLE_USER1].face = 0;
  EXPECT_EQ(Str(doc_->eq_get_font_name(bold)), "KVTest");
  EXPECT_EQ(bold->m_flags & EQFLAG_FACE_SUPPRESSED, 0u);
  EXPECT_EQ(doc_->eq_get_font_num(Own(Keep(Char('a')), "Nowhere Sans")), kInvalidFontFamily);
}

// A new document's tables are the defaults fixed against the fonts: the
// last fixing is reused, so each document must still see a default or a
// font list changed since the one before it.
TEST_F(EqnFonts, NewDocumentsFollowTheDefaultsAndTheFontNames) {
  const auto made = [] { return std::make_unique<CEqn>(CEqn::Layout::kNone); };
  SetPascal(CEqnTables::m_DefaultEqDefineStyleTbl[EQSTYLE_USER1].name, "NoSuchFamily");
  CEqnTables::m_DefaultEqDefineStyleTbl[EQSTYLE_USER1].face = 1;
  const std::unique_ptr<CEqn> plain = made();
  EXPECT_EQ(Str(plain->m_style[EQSTYLE_USER1].name), "NoSuchFamily");
  EXPECT_EQ(plain->m_style[EQSTYLE_USER1].face, 1);

  Str255 full;
  SetPascal(full, "NoSuchFamily Bold");
  otf_set_installed_full_names({otf_full_name(full)});
  const std::unique_ptr<CEqn> renamed = made();
  EXPECT_EQ(Str(renamed->m_style[EQSTYLE_USER1].name), "NoSuchFamily Bold");
  EXPECT_EQ(renamed->m_style[EQSTYLE_USER1].face, 0);

  SetPascal(CEqnTables::m_DefaultEqFontTbl[3], "KVVariableB");
  SetPascal(CEqnTables::m_DefaultEqDefineStyleTbl[EQSTYLE_USER2].name, "NoSuchOther");
  CEqnTables::m_DefaultEqDefineStyleTbl[EQSTYLE_USER2].face = 2;
  const std::unique_ptr<CEqn> changed = made();
  EXPECT_EQ(Str(changed->m_font[3]), "KVVariableF");
  EXPECT_EQ(Str(changed->m_style[EQSTYLE_USER2].name), "NoSuchOther");
  EXPECT_EQ(changed->m_style[EQSTYLE_USER2].face, 2);
  EXPECT_EQ(Str(changed->m_style[EQSTYLE_USER1].name), "NoSuchFamily Bold");

  // Nothing changed: the same tables again, byte for byte.
  const std::unique_ptr<CEqn> again = made();
  EXPECT_EQ(std::memcmp(again->m_font, changed->m_font, sizeof again->m_font), 0);
  EXPECT_EQ(std::memcmp(again->m_style, changed->m_style, sizeof again->m_style), 0);
}

// ---- Missing fonts ----

class EqnMissingFonts : public DocumentTest {
 protected:
  static void SetFont(int i, const char* name) { SetPascal(CEqnTables::m_DefaultEqFontTbl[i], name); }
};

TEST_F(EqnMissingFonts, NothingMissing) {
  EXPECT_EQ(Str(CEqn::eq_missing_fonts_report()), "");
  EXPECT_TRUE(CEqn::check_dezodavov_fonts());
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(EqnMissingFonts, ReportNamesEachMissingFontOnce) {
  SetFont(0, "Missing Zero");  // entries 0-2 are not checked
  SetFont(3, "Missing One");
  SetFont(5, "Missing Two");
  SetFont(6, "Missing One");
  SetFont(9, "KVVariable");  // its partner is installed: replaced, not reported
  SetFont(10, "KVa Variable S");
  EXPECT_EQ(Str(CEqn::eq_missing_fonts_report()), "Missing One, Missing Two, KVa Variable S");
  EXPECT_EQ(Str(CEqnTables::m_DefaultEqFontTbl[9]), "KVVariable2");
}

TEST_F(EqnMissingFonts, LongReportIsCut) {
  for (int i = 3; i < 16; ++i) {
    std::string name = "Missing Font Number " + std::to_string(i);
    SetFont(i, name.c_str());
  }
  const std::string report = Str(CEqn::eq_missing_fonts_report());
  EXPECT_EQ(report.size(), 122u);
  EXPECT_EQ(report.substr(119), "...");
  EXPECT_EQ(report.substr(0, 42), "Missing Font Number 3, Missing Font Number");
}

TEST_F(EqnMissingFonts, TheUserIsToldOrTheFontsAreInstalled) {
  SetFont(4, "Missing Greek");
  EXPECT_FALSE(CEqn::check_dezodavov_fonts());
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, 129);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kCaution);
  EXPECT_EQ(AlertsShown()[0].params[0],
            "Some fonts of Dezodavov are not installed: Missing Greek. Equations that use them will not look right.");

  // A name with a per-cent sign is text, never a format.
  ResetAlerts();
  SetFont(4, "Missing %s%n Greek");
  EXPECT_FALSE(CEqn::check_dezodavov_fonts());
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_NE(AlertsShown()[0].params[0].find("Missing %s%n Greek."), std::string::npos);

  static std::string offered;
  static int installed_calls = 0;
  static int redraws = 0;
  EqModelServices& hooks = eq_model_services();
  hooks.install_missing_fonts = [](const HString& report) {
    offered = Str(report);
    return true;
  };
  hooks.fonts_installed = [] { ++installed_calls; };
  hooks.redraw_palettes = [] { ++redraws; };
  ResetAlerts();
  EXPECT_TRUE(CEqn::check_dezodavov_fonts());
  EXPECT_EQ(offered, "Missing %s%n Greek");
  EXPECT_EQ(installed_calls, 1);
  EXPECT_TRUE(AlertsShown().empty());

  // The class set-up runs the check once, when the setting asks for it.
  Settings().checkMissingFonts = 1;
  CEqn::ResetClassState();
  installed_calls = 0;
  { CEqn first; }
  { CEqn second; }
  EXPECT_EQ(installed_calls, 1);
  EXPECT_EQ(redraws, 1);
}

// ---- The font index of KVF text ----

TEST(EqnFontIndex, SavedInKeyOrderUpToAnEmptyName) {
  __fonttree_t tree;
  const std::pair<SInt32, const char*> fonts[] = {{3, "Times"}, {1, "KVCenturyNew"}, {2, "Courier"}};
  auto fill = [&] {
    for (const auto& [index, name] : fonts) {
      auto* entry = new __fontinfo_t;
      entry->index = index;
      entry->name = name;
      ASSERT_TRUE(tree.Insert(entry));
    }
  };
  fill();
  HString text;
  __fonttree_t::save_font(text, tree.Root());
  EXPECT_EQ(Str(text), "\\FONT(1,KVCenturyNew)\r\\FONT(2,Courier)\r\\FONT(3,Times)\r");
  __fontinfo_t key;
  key.index = 2;
  ASSERT_NE(tree.Search(key), nullptr);
  EXPECT_EQ(Str(tree.Search(key)->name), "Courier");

  tree.Clear();
  tree.set_search_by(__fonttree_t::kByName);
  fill();
  auto* duplicate = new __fontinfo_t;
  duplicate->index = 9;
  duplicate->name = "Times";
  EXPECT_FALSE(tree.Insert(duplicate));
  delete duplicate;
  text.empty();
  __fonttree_t::save_font(text, tree.Root());
  EXPECT_EQ(Str(text), "\\FONT(2,Courier)\r\\FONT(1,KVCenturyNew)\r\\FONT(3,Times)\r");
  tree.set_search_by(7);  // changes nothing
  key.name = "Times";
  ASSERT_NE(tree.Search(key), nullptr);
  EXPECT_EQ(tree.Search(key)->index, 3);

  // Writing stops at the first entry without a name.
  tree.Clear();
  tree.set_search_by(__fonttree_t::kByIndex);
  for (SInt32 i : {1, 2, 3}) {
    auto* entry = new __fontinfo_t;
    entry->index = i;
    if (i != 2) entry->name = "Geneva";
    tree.Insert(entry);
  }
  text.empty();
  __fonttree_t::save_font(text, tree.Root());
  EXPECT_EQ(Str(text), "\\FONT(1,Geneva)\r");
  EXPECT_EQ(__rb_font_cmp_index(nullptr, &key), 0);
  EXPECT_EQ(__rb_font_cmp_name(&key, nullptr), 0);
}

}  // namespace
