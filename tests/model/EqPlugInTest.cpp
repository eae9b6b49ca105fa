// The writers' adapters: defaults without a document, table reads, the
// integral forms, arrow points and ratios, and the radical's tail.
#include <cmath>

#include "model/EqPlugIn.h"
#include "tests/support/EqnTestSupport.h"

namespace {

using namespace eqtest;

class PlugIn : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    doc_ = std::make_unique<CEqn>();
    CEqnSymbolTables::eq_select_integral_symbols(1);
  }
  void TearDown() override {
    CEqnSymbolTables::eq_select_integral_symbols(1);
    doc_.reset();
    DocumentTest::TearDown();
  }
  CEq* Keep(CEq* n) {
    Append(doc_->m_root, n);
    return n;
  }
  void* Doc() { return doc_.get(); }
  std::unique_ptr<CEqn> doc_;
};

TEST_F(PlugIn, EveryAdapterAnswersItsDefaultWithoutADocument) {
  long position = 7, length = 7;
  EXPECT_EQ(eq_set_view_rate_plug_in(nullptr, 200), 0);
  EXPECT_EQ(eq_calc_plug_in(nullptr), nullptr);
  EXPECT_EQ(get_cur_view_rate_plug_in(nullptr), 400);
  EXPECT_EQ(eq_get_font_size_plug_in(nullptr, nullptr), 0);
  EXPECT_EQ(eq_get_font_name_plug_in(nullptr, nullptr), nullptr);
  EXPECT_EQ(eq_get_font_face_plug_in(nullptr, nullptr), 0);
  EXPECT_EQ(eq_get_font_num_plug_in(nullptr, nullptr), 0);
  EXPECT_EQ(eq_get_size_base_plug_in(nullptr, nullptr), 0);
  EXPECT_EQ(get_spacetbl_plug_in(nullptr, nullptr, 1), 0);
  EXPECT_EQ(DefaultEqFontTbl_plug_in(nullptr, 0), nullptr);
  EXPECT_EQ(get_fidx_from_sbtable_plug_in(nullptr, 288, 0), 0);
  EXPECT_EQ(get_sbtb_plug_in(nullptr, 288), nullptr);
  EXPECT_EQ(get_styletbl_plug_in(nullptr, 0), 0);
  EXPECT_EQ(get_sytable_size_plug_in(nullptr), 0);
  EXPECT_EQ(get_sytable_off_plug_in(nullptr, 'a'), -1);
  EXPECT_EQ(get_left_arrow_glyph_plug_in(nullptr, 0, 0), 0);
  EXPECT_EQ(get_right_arrow_glyph_plug_in(nullptr, 0, 1), 0);
  EXPECT_EQ(get_arrow_glyph_count_plug_in(nullptr, 1), 0);
  EXPECT_EQ(get_arrow_glyph_width_or_height_plug_in(nullptr, 1, 1), 0);
  EXPECT_EQ(get_left_arrow_glyph_ratio_plug_in(nullptr, nullptr), 1.0f);
  EXPECT_EQ(get_right_arrow_glyph_ratio_plug_in(nullptr, nullptr), 1.0f);
  EXPECT_EQ(eq_is_function_plug_in(nullptr, nullptr, &position, &length), 0);
  EXPECT_EQ(eq_is_function_str_plug_in(nullptr, "sin", &position, &length), 0);
  EXPECT_EQ(eq_size_script_plug_in(nullptr, EQSIZE_FULL), EQSIZE(0));
  EXPECT_EQ(eq_size_symbol_plug_in(nullptr, EQSIZE_FULL), EQSIZE(0));
  EXPECT_EQ(get_sqrt_tailwidth(nullptr, nullptr), 0);
  EXPECT_EQ(position, 7);
}

TEST_F(PlugIn, RowsOutsideTheirTablesAnswerTheDefault) {
  EXPECT_EQ(DefaultEqFontTbl_plug_in(Doc(), 16), nullptr);
  EXPECT_EQ(DefaultEqFontTbl_plug_in(Doc(), -1), nullptr);
  EXPECT_EQ(DefaultEqFontTbl_plug_in(Doc(), 3), doc_->m_font[3]);
  EXPECT_EQ(get_fidx_from_sbtable_plug_in(Doc(), SInt16(kEqSymbolCount), 0), 0);
  EXPECT_EQ(get_sbtb_plug_in(Doc(), -1), nullptr);
  EXPECT_STREQ(get_sbtb_plug_in(Doc(), kSymbolInt), "\\int");
  EXPECT_EQ(get_styletbl_plug_in(Doc(), kStyleTableCount), 0);
  EXPECT_EQ(get_sytable_off_plug_in(Doc(), 256), -1);
  EXPECT_EQ(get_sytable_off_plug_in(Doc(), -1), -1);
  EXPECT_EQ(get_sytable_size_plug_in(Doc()), 716 * 16);
  CEq* x = Keep(Char('x'));
  EXPECT_EQ(get_spacetbl_plug_in(Doc(), x, kSpacingTableCount), 0);
  EXPECT_EQ(get_spacetbl_plug_in(Doc(), x, -1), 0);
}

TEST_F(PlugIn, SymbolFieldsFollowTheDocumentsIntegralForm) {
  doc_->m_int_index = 2;
  // A kind without a field still copies the forms.
  EXPECT_EQ(get_fidx_from_sbtable_plug_in(Doc(), kSymbolInt, 4), 0);
  const SYMBOL_TABLE& second = CEqnSymbolTables::m_IntSymbolTbl[1];
  EXPECT_EQ(CEqnSymbolTables::m_EqSymbolTbl[kSymbolInt].glyph, second.glyph);
  EXPECT_EQ(get_fidx_from_sbtable_plug_in(Doc(), kSymbolInt, 0), SInt16(second.font));
  EXPECT_EQ(get_fidx_from_sbtable_plug_in(Doc(), kSymbolInt, 1), SInt16(second.glyph));
  const SYMBOL_TABLE& plus = CEqnSymbolTables::m_EqSymbolTbl[kSymbolPlus];
  EXPECT_EQ(get_fidx_from_sbtable_plug_in(Doc(), kSymbolPlus, 2), SInt16(plus.id));
  EXPECT_EQ(get_fidx_from_sbtable_plug_in(Doc(), kSymbolPlus, 3), SInt16(plus.part));
}

TEST_F(PlugIn, ArrowEntriesArePointsAndADamagedBaseSizeGivesRatioOne) {
  const GLYPH& left = doc_->m_left_arrow;
  ASSERT_GT(left.count, 1);
  EXPECT_EQ(get_left_arrow_glyph_plug_in(Doc(), 1, 0), left.pieces[1].x);
  EXPECT_EQ(get_left_arrow_glyph_plug_in(Doc(), 1, 1), left.pieces[1].y);
  EXPECT_EQ(get_left_arrow_glyph_plug_in(Doc(), 1, 2), 0);
  EXPECT_EQ(get_left_arrow_glyph_plug_in(Doc(), left.count, 0), 0);
  EXPECT_EQ(get_left_arrow_glyph_plug_in(Doc(), -1, 0), 0);
  EXPECT_EQ(get_arrow_glyph_count_plug_in(Doc(), 1), left.count);
  EXPECT_EQ(get_arrow_glyph_width_or_height_plug_in(Doc(), 1, 0), doc_->m_right_arrow.width);
  EXPECT_EQ(get_arrow_glyph_width_or_height_plug_in(Doc(), 0, 1), left.height);

  CEq* x = Keep(Char('x'));
  const float full = doc_->eq_get_size_full();
  const float expected = doc_->eq_get_view_size(full) / (float(UInt16(doc_->m_right_arrow.value)) * full);
  EXPECT_FLOAT_EQ(get_right_arrow_glyph_ratio_plug_in(Doc(), x), expected);
  doc_->m_right_arrow.value = 0;  // a base size of 0 read from KVF
  EXPECT_EQ(get_right_arrow_glyph_ratio_plug_in(Doc(), x), 1.0f);
}

TEST_F(PlugIn, TheRadicalsTailGrowsWithItsRadicandUpToItsCap) {
  CEq* bare = Keep(Template(EQTEMP_SQRT, {}));
  EXPECT_EQ(get_sqrt_tailwidth(Doc(), bare), 0);
  CEq* radicand = Box({Char('x')});
  CEq* root = Keep(Template(EQTEMP_SQRT, {radicand}));
  const float s = doc_->eq_get_view_size(doc_->eq_get_size_full());
  auto share = [&](Sp slot) { return doc_->spacing(slot).value() / 100.0f; };
  const float b = share(Sp::kRadicalTopVertexX) + share(Sp::kRadicalBottomVertexX) + share(Sp::kRadicalTickPeakX);
  radicand->m_bounds = HRect{0, 0, 10, SInt32(s)};  // exactly one font size high
  EXPECT_NEAR(get_sqrt_tailwidth(Doc(), root), s * b, 1e-3);
  radicand->m_bounds = HRect{0, 0, 10, SInt32(100 * s)};  // far taller: the cap
  const float cap = std::max(doc_->eq_get_view_value(doc_->spacing(Sp::kRadicalMaxHookWidth), doc_->eq_get_size_full()),
                             s * b);
  EXPECT_NEAR(get_sqrt_tailwidth(Doc(), root), cap, 1e-3);
}

TEST_F(PlugIn, FontNameComesInABlockTheCallerOwns) {
  CEq* x = Keep(Char('x'));
  Handle name = eq_get_font_name_plug_in(Doc(), x);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(*name), std::string(doc_->eq_get_font_name(x).view()));
  DisposeHandle(name);
}

}  // namespace
