// The settings section: every command as written and as read, the two
// keyword forms, the compact form, the version rules, the colour merge, and
// a whole section written and read back into a second document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/HString.h"
#include "platform/fonts/Fonts.h"
#include "tests/support/KvfTestSupport.h"
#include "tests/support/NumericLocale.h"

namespace {

using eqtest::Box;
using eqtest::Char;
using eqtest::DecimalCommaLocale;
using eqtest::SetPascal;
using eqtest::Str;
using kvftest::Env;
using kvftest::KvfTest;

// Checks the settings section in both directions. Text built from a version and some setting lines
// goes through Load, and the tests look at what the reader kept through Tables();
// eq_load_style_copy then carries those tables into a document where the document itself is to be
// compared. In the other direction a writer turns a document's tables into text that is matched by
// line. The static default tables of CEqnTables are shared by loads and new documents, so a test
// that edits them does so before the load that should see the change. Colours are the exception: a
// load merges them straight into the document's colour table.
class KvfSettings : public KvfTest {
 protected:
  // Loads a text of version v (e.g. "7, 3, 0") whose settings are lines.
  void LoadSettings(CEqn& doc, const std::string& v, const std::string& lines) {
    Load(doc, Info(v) + Settings(lines) + "\\CONTENT{}");
  }
  // Takes the caller's writer because the writer holds the font numbers handed out so far, and the
  // section lists those fonts. A new writer here would lose the \FONT lines that
  // CompactFormKeepsOnlyItsLines expects.
  static std::string SettingsOf(CKvfWriter& writer, EQCOLOR_SAVEMODE mode) {
    HString out;
    writer.eq_save_setting(out, mode);
    return std::string(out.view());
  }
  static std::string SettingsOf(CEqn& doc, EQCOLOR_SAVEMODE mode) {
    CKvfWriter writer(doc);
    return SettingsOf(writer, mode);
  }
};

// Compares what a reader can restore rather than raw memory: names go through Str, so bytes past a
// name's length don't count. Sizes and spacings must agree exactly, unit included, with no
// rounding allowance.
void ExpectSameTables(const CEqn& a, const CEqn& b) {
  for (SInt32 i = 0; i < kStyleTableCount; ++i) {
    EXPECT_EQ(Str(a.m_style[i].name), Str(b.m_style[i].name)) << "style " << i;
    EXPECT_EQ(a.m_style[i].face, b.m_style[i].face) << "style " << i;
  }
  for (SInt32 i = 0; i < kSizeTableCount; ++i) EXPECT_EQ(a.m_size[i], b.m_size[i]) << "size " << i;
  for (SInt32 i = 0; i < kSpacingTableCount; ++i) EXPECT_EQ(a.m_spacing[i], b.m_spacing[i]) << "spacing " << i;
  EXPECT_EQ(std::memcmp(a.m_gap, b.m_gap, sizeof a.m_gap), 0);
  for (SInt32 i = 0; i < kFontTableCount; ++i) EXPECT_EQ(Str(a.m_font[i]), Str(b.m_font[i])) << "font " << i;
  for (const auto& [x, y, xp, yp] :
       {std::tuple{a.m_left_arrow, b.m_left_arrow, a.m_left_arrow_pieces, b.m_left_arrow_pieces},
        std::tuple{a.m_right_arrow, b.m_right_arrow, a.m_right_arrow_pieces, b.m_right_arrow_pieces}}) {
    EXPECT_EQ(x.count, y.count);
    EXPECT_EQ(x.value, y.value);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    // Stops at the count, since a load leaves the pieces beyond it at their defaults and they may
    // differ between two equal arrows.
    for (SInt32 k = 0; k < x.count; ++k) {
      EXPECT_EQ(xp[k].x, yp[k].x);
      EXPECT_EQ(xp[k].y, yp[k].y);
    }
  }
  EXPECT_EQ(a.m_sum_index, b.m_sum_index);
  EXPECT_EQ(a.m_int_index, b.m_int_index);
  EXPECT_EQ(a.m_vector_accent, b.m_vector_accent);
  EXPECT_EQ(a.m_no_uc_variable, b.m_no_uc_variable);
  EXPECT_EQ(a.m_show_base, b.m_show_base);
  EXPECT_EQ(a.m_back_color, b.m_back_color);
}

// A section written from one document and read into another gives equal
// tables, in both keyword forms, names with reserved characters included.
TEST_F(KvfSettings, WrittenAndReadBackGivesEqualTables) {
  for (const UInt8 short_keywords : {UInt8(1), UInt8(0)}) {
    SCOPED_TRACE(short_keywords ? "short keywords" : "long keywords");
    Env().settings.useCompactKVF = short_keywords;
    CEqn a;
    // Holds the characters that delimit parameters and groups, plus a trailing backslash. If the
    // writer left any of them bare, the name would end early or the following comma would be
    // misread, and the face with it.
    SetPascal(a.m_style[1].name, "We(ird), {Font}\\");
    a.m_style[1].face = 2;
    SetPascal(a.m_style[11].name, "Caf\x8E)");
    // 131 is 128 + 2 + 1, a value beyond a signed byte, so the face has to pass through the text
    // as an unsigned number.
    a.m_style[11].face = 131;
    SetPascal(a.m_style[21].name, "Plain");
    a.m_size[3] = HUnit(HUnit::kPoint, 10.5f);
    a.m_spacing[7] = HUnit(HUnit::kPercent, 33.25f);
    a.m_spacing[140] = HUnit(HUnit::kMillimetre, 0.125f);
    a.m_gap[5] = 3;
    // Entry 131 is the last of the table, row 11, column 10 (11 * 11 + 10). Zero is a real value
    // here and must come back as zero; it is a negative number that makes the reader keep the
    // default.
    a.m_gap[131] = 0;
    SetPascal(a.m_font[2], "My[Font],2");
    a.m_left_arrow.count = 3;
    a.m_left_arrow.width = 99;
    a.m_left_arrow_pieces[2] = {-7, 8};
    a.m_right_arrow.value = 12;
    a.m_sum_index = 2;
    a.m_int_index = 3;
    a.m_vector_accent = 0;
    a.m_show_base = 1;
    a.m_no_uc_variable = 0;
    a.m_back_color = 130;

    HString text;
    eq_save_information(a, text);
    eq_save_setting(a, text, EQCOLOR_SAVE_ALL);
    text.cat("\\CONTENT\r{\r\r}\r");
    const std::string written(text.view());
    // The two checks together show that the setting picks one keyword form for the whole section:
    // with short keywords no \STYLE( appears, with long ones no \st( does.
    EXPECT_EQ(written.find("\\STYLE(") == std::string::npos, bool(short_keywords));
    EXPECT_EQ(written.find("\\st(") == std::string::npos, !short_keywords);

    CEqn b;
    Load(b, written);
    // The comparison looks at document b, so the tables the reader filled have to be copied into
    // it first.
    eq_load_style_copy(b, Tables());
    ExpectSameTables(a, b);
    EXPECT_TRUE(AlertsShown().empty());
  }
}

// Numbers written and read never follow the process locale: under a
// decimal-comma locale a document with fractional sizes, spacings, colours
// and line spacings is written with points and reads back the same.
TEST_F(KvfSettings, NumbersIgnoreADecimalCommaLocale) {
  CEqn a;
  a.m_size[1] = HUnit(HUnit::kPoint, 12.5f);
  a.m_spacing[7] = HUnit(HUnit::kPercent, 37.5f);
  a.m_spacing[78] = HUnit(HUnit::kPercent, 62.5f);
  COLOR_UNIT teal{};
  SetPascal(teal.name, "Teal");
  teal.model = kColorModelRGB;
  teal.kind = kColorKindProcess;
  teal.components[1] = teal.components[2] = 32768;
  teal.weight = 0.5f;
  a.m_colors->append(teal);
  CEq* root = Box({Char('x')});
  root->SetLineSpacing(1, HUnit(HUnit::kPoint, 1.5f));
  a.SetContent(root, 0);

  // Stays in scope to the end of the test, so writing and reading both run under the comma locale.
  DecimalCommaLocale comma;
  // Without the locale the checks below would pass and prove nothing, so a missing one stops the
  // test.
  ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/install-deps";
  HString out;
  eq_save_all(a, out);
  const std::string written(out.view());
  // One number from each place that writes fractions: the size, the spacing of entry 7, the 62.5
  // percent of entry 78 as the fraction 0.625 in the root line, the weight of Teal, and the line
  // spacing, where 2 is the code for points.
  for (const char* number : {"12.5)", "37.5)", "0.625,", "0.5,", "\\LS(1,2,1.5)"})
    EXPECT_NE(written.find(number), std::string::npos) << number;
  EXPECT_EQ(written.find("12,5"), std::string::npos);

  CEqn b;
  CEq* read = LoadTree(b, written);
  ASSERT_NE(read, nullptr);
  eq_load_style_copy(b, Tables());
  ExpectSameTables(a, b);
  COLOR_UNIT u;
  // Index 0 is the colour every new document starts with, so Teal, added by the text, is at index
  // 1.
  ASSERT_GE(b.m_colors->getByIndex(1, &u), 0);
  EXPECT_EQ(Str(u.name), "Teal");
  EXPECT_FLOAT_EQ(float(u.weight), 0.5f);
  EXPECT_EQ(read->GetLineSpacing(1), HUnit(HUnit::kPoint, 1.5f));
  eq_dispose_all(read);
}

// A size line is held to what the layout's 16-bit sizes take at every view
// scale: the full size to the largest font size, another class to eight
// times it; not a number is no size.
TEST_F(KvfSettings, SizeLinesAreHeldToWhatTheLayoutTakes) {
  // The unit codes are 1 percent, 2 point and 5 inch. The limit is in points, so for inches it is
  // divided by 72. A percentage of 1e19 on entry 1 is cut to 800, eight times the full size, while
  // 160 is within the limit and passes unchanged. A negative size becomes 0, but nan leaves the
  // entry at its default.
  const struct {
    const char* line;
    SInt32 entry;
    HUnit size;
  } cases[] = {
      {"\\sz(0,2,40000)", 0, HUnit(HUnit::kPoint, kLargestFontSize)},
      {"\\sz(0,5,1e19)", 0, HUnit(HUnit::kInch, kLargestFontSize / 72)},
      {"\\sz(0,2,-5)", 0, HUnit(HUnit::kPoint, 0)},
      {"\\sz(0,2,nan)", 0, CEqnTables::m_DefaultEqDefineSizeTbl[0]},
      {"\\sz(0,2,12)", 0, HUnit(HUnit::kPoint, 12)},
      {"\\sz(1,1,1e19)", 1, HUnit(HUnit::kPercent, 800)},
      {"\\sz(3,1,160)", 3, HUnit(HUnit::kPercent, 160)},
      {"\\sz(8,2,40000)", 8, HUnit(HUnit::kPoint, 8 * kLargestFontSize)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CEqn doc;
    LoadSettings(doc, "7, 3, 0", c.line);
    const HUnit& read = Tables().size_tbl[c.entry];
    EXPECT_EQ(read.unit(), c.size.unit());
    EXPECT_FLOAT_EQ(read.value(), c.size.value());
  }
}

// Each short keyword fills the same entry as its long form.
TEST_F(KvfSettings, LongAndShortKeywordsFillTheSameEntries) {
  struct Case {
    const char* long_line;
    const char* short_line;
  };
  const Case cases[] = {
      {"\\STYLE(3,Alpha, 1)", "\\st(3,Alpha, 1)"},
      {"\\SIZE(4,3,11.5)", "\\sz(4,3,11.5)"},
      {"\\SPACING(99,4,2.5)", "\\sp(99,4,2.5)"},
      {"\\KVFONTS(5,Beta)", "\\mf(5,Beta)"},
      {"\\ARROWLEFT(2,9,50,60,1,2,3,4,5,6,7,8,9,10)", "\\al(2,9,50,60,1,2,3,4,5,6,7,8,9,10)"},
      {"\\ARROWRIGHT(4,8,51,61,1,2,3,4,5,6,7,8,9,10)", "\\ar(4,8,51,61,1,2,3,4,5,6,7,8,9,10)"},
  };
  CEqn doc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.long_line);
    LoadSettings(doc, "7, 3, 0", c.long_line);
    // Copied, as two more loads follow before the comparison. The load with no lines in between
    // gives the defaults to measure against.
    const KvfLoadTables first = Tables();
    LoadSettings(doc, "7, 3, 0", "");
    const KvfLoadTables untouched = Tables();
    LoadSettings(doc, "7, 3, 0", c.short_line);
    const KvfLoadTables& second = Tables();
    EXPECT_EQ(Str(first.style_tbl[3].name), Str(second.style_tbl[3].name));
    // Guards against both keywords being ignored, which would also make the tables equal: the name
    // of entry 3 must differ from the untouched one for the style case and match it for the
    // others.
    EXPECT_EQ(Str(first.style_tbl[3].name) == Str(untouched.style_tbl[3].name),
              std::string(c.long_line).find("STYLE") == std::string::npos);
    EXPECT_EQ(first.style_tbl[3].face, second.style_tbl[3].face);
    EXPECT_EQ(first.size_tbl[4], second.size_tbl[4]);
    EXPECT_EQ(first.space_tbl[99], second.space_tbl[99]);
    EXPECT_EQ(Str(first.kvfont_tbl[5]), Str(second.kvfont_tbl[5]));
    EXPECT_EQ(std::memcmp(first.DefaultLeftArrowGlyphTbl, second.DefaultLeftArrowGlyphTbl,
                          sizeof first.DefaultLeftArrowGlyphTbl),
              0);
    EXPECT_EQ(first.DefaultLeftArrowGlyph.count, second.DefaultLeftArrowGlyph.count);
    EXPECT_EQ(first.DefaultRightArrowGlyph.width, second.DefaultRightArrowGlyph.width);
  }
  // And what they filled.
  LoadSettings(doc, "7, 3, 0",
               "\\st(3,Alpha, 1)\\sz(4,3,11.5)\\sp(99,4,2.5)\\mf(5,Beta)\\al(2,9,50,60,1,2,3,4,5,6,7,8,9,10)");
  const KvfLoadTables& t = Tables();
  EXPECT_EQ(Str(t.style_tbl[3].name), "Alpha");
  EXPECT_EQ(t.style_tbl[3].face, 1);
  EXPECT_EQ(t.size_tbl[4], HUnit(HUnit::kQ, 11.5f));
  EXPECT_EQ(t.space_tbl[99], HUnit(HUnit::kMillimetre, 2.5f));
  EXPECT_EQ(Str(t.kvfont_tbl[5]), "Beta");
  EXPECT_EQ(t.DefaultLeftArrowGlyph.count, 2);
  EXPECT_EQ(t.DefaultLeftArrowGlyph.value, 9);
  EXPECT_EQ(t.DefaultLeftArrowGlyph.height, 60);
  EXPECT_EQ(t.DefaultLeftArrowGlyphTbl[1].y, 4);
  // Pieces beyond the count are not taken.
  EXPECT_EQ(t.DefaultLeftArrowGlyphTbl[2].x, CEqnTables::m_DefaultLeftArrowGlyphTbl[2].x);
}

// The compact form leaves out styles, sizes, spacings, gaps and arrows, and the save mode decides
// about colours: ALL writes the colour lines and the background, BACKGROUND the background alone,
// NONE neither.
TEST_F(KvfSettings, CompactFormKeepsOnlyItsLines) {
  CEqn doc;
  CKvfWriter compact(doc, {.compact = true});
  // Asking for a number is what enters a font in the writer's list: a new name takes the next
  // number, and a repeated one gets its old number back. The section then lists the fonts from the
  // highest number down.
  EXPECT_EQ(compact.font_number("Times"), 0);
  EXPECT_EQ(compact.font_number("Symbol"), 1);
  EXPECT_EQ(compact.font_number("Times"), 0);
  EXPECT_EQ(SettingsOf(compact, EQCOLOR_SAVE_ALL),
            "\\SETTING\r{\r"
            "\\FONT(1,Symbol)\r\\FONT(0,Times)\r"
            "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r"
            "\\BKCLR(0)\r"
            "\\NOUCVAR(1)\r"
            "}\r\r");
  EXPECT_EQ(SettingsOf(compact, EQCOLOR_SAVE_BACKGROUND),
            "\\SETTING\r{\r\\FONT(1,Symbol)\r\\FONT(0,Times)\r\\BKCLR(0)\r\\NOUCVAR(1)\r}\r\r");
  EXPECT_EQ(SettingsOf(compact, EQCOLOR_SAVE_NONE), "\\SETTING\r{\r\\FONT(1,Symbol)\r\\FONT(0,Times)\r\\NOUCVAR(1)\r}\r\r");

  // The full form: every line in its place.
  CKvfWriter writer(doc);
  Env().style_set = "Set (1)";
  Env().settings.useCompactKVF = 0;
  const std::string full = SettingsOf(writer, EQCOLOR_SAVE_ALL);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // section begins with these lines. The parentheses of the set name are escaped.
  EXPECT_EQ(full.rfind("\\SETTING\r{\r\\SSNAME(Set \\(1\\))\r\\STYLE(0,", 0), 0u);
  EXPECT_NE(full.find("\\STYLE(33,,0)\r\\STYLE(34,,0)\r\\STYLE(35,,0)\r\\SIZE(0,"), std::string::npos);
  EXPECT_NE(full.find("\\SPACING(145,"), std::string::npos);
  EXPECT_NE(full.find("\\GAP(11,"), std::string::npos);
  EXPECT_NE(full.find(")\r\\ROOT("), std::string::npos);
  EXPECT_NE(full.find("\\KVFONTS(15,"), std::string::npos);
  // An arrow line gives count, value, width and height, then an x,y pair for each piece: 5, 33,
  // 120, 80 are followed by five pairs, the last of them 80,33.
  EXPECT_NE(full.find("\\ARROWLEFT(5,33,120,80,80,47,120,80,0,40,120,0,80,33)\r\\ARROWRIGHT("), std::string::npos);
  EXPECT_NE(full.find("\\BKCLR(0)\r\\SUM(3)\r\\INT(1)\r\\SHOWBASE(0)\r\\VECACC(1)\r\\NOUCVAR(1)\r}\r\r"),
            std::string::npos);
  // The root line from spacing entries 76 to 80.
  doc.m_spacing[76] = HUnit(HUnit::kPercent, 10);
  doc.m_spacing[77] = HUnit(HUnit::kPercent, 20);
  doc.m_spacing[78] = HUnit(HUnit::kPercent, 30);
  doc.m_spacing[79] = HUnit(HUnit::kPercent, 40);
  doc.m_spacing[80] = HUnit(HUnit::kPercent, 50);
  EXPECT_NE(SettingsOf(writer, EQCOLOR_SAVE_NONE).find("\\ROOT(0.300,1.200,0.700,0.100,0.200)\r"), std::string::npos);
}

TEST_F(KvfSettings, StyleLines) {
  // The defaults are marked before the load because it starts from them: a mark still there
  // afterwards shows that a line left that part of the entry alone.
  CEqnTables::m_DefaultEqDefineStyleTbl[34].face = 2;
  SetPascal(CEqnTables::m_DefaultEqDefineStyleTbl[34].name, "Keep");
  CEqnTables::m_DefaultEqDefineStyleTbl[5].flag1 = 7;
  CEqn doc;
  // The refused lines cover a face that is no number, a missing face parameter, entries 36 and -1
  // just outside the 36 styles, an entry that is no number, a command without a name, and \sT,
  // since keywords are case-sensitive. An empty face, as in \st(6,Six,), is accepted as 0.
  LoadSettings(doc, "7, 3, 0",
               "\\st(34,,0)\\st(0,Nowhere Sans, 2)\\st(1,KVCenturyNew, 2)\\st(5,Five,x)\\st(5,Five)"
               "\\st(6,Six,)\\st(36,Bad,0)\\st(-1,Bad,0)\\st(x,Bad,0)\\(7,Bad,0)\\sT(7,Bad,0)");
  const KvfLoadTables& t = Tables();
  // For entry 34 an empty name keeps the default name while the face is still taken, 2 becoming 0.
  // Entry 2, further down, gets the system font's name instead.
  EXPECT_EQ(Str(t.style_tbl[34].name), "Keep");
  EXPECT_EQ(t.style_tbl[34].face, 0);
  EXPECT_EQ(Str(t.style_tbl[0].name), "Nowhere Sans");
  EXPECT_EQ(t.style_tbl[0].face, 2);
  // For an installed family the face is moved into the name: face 2 becomes "Italic" and the face
  // drops to 0. The family of entry 0 isn't installed, so its name and face stay as written.
  EXPECT_EQ(Str(t.style_tbl[1].name), "KVCenturyNew Italic");
  EXPECT_EQ(t.style_tbl[1].face, 0);
  EXPECT_EQ(Str(t.style_tbl[5].name), Str(CEqnTables::m_DefaultEqDefineStyleTbl[5].name));  // both malformed
  EXPECT_EQ(t.style_tbl[5].flag1, 7);
  EXPECT_EQ(Str(t.style_tbl[6].name), "Six");
  EXPECT_EQ(t.style_tbl[6].face, 0);
  EXPECT_EQ(t.style_tbl[6].flag1, 0);
  EXPECT_EQ(Str(t.style_tbl[7].name), Str(CEqnTables::m_DefaultEqDefineStyleTbl[7].name));  // no such command

  // An empty name is the system font's.
  LoadSettings(doc, "7, 3, 0", "\\st(2,, 0)");
  Str255 system;
  GetFontName(0, system);
  // A style name holds at most 63 characters, while the system font's name may be longer.
  EXPECT_EQ(Str(Tables().style_tbl[2].name), Str(system).substr(0, 63));

  // No style line: the default table as it is, in every version.
  for (const char* v : {"7, 3, 0", "3, 0, 0", "0, 0, 0"}) {
    // The size line gives the section content without touching the styles. Were the file order
    // applied to untouched defaults, entry 10 would turn up at 11 and this comparison by index
    // would fail.
    LoadSettings(doc, v, "\\SIZE(0,2,12)");
    for (SInt32 i = 0; i < kStyleTableCount; ++i)
      EXPECT_EQ(Str(Tables().style_tbl[i].name), Str(CEqnTables::m_DefaultEqDefineStyleTbl[i].name)) << v << " " << i;
  }

  // File order: file entries 10, 20, 30 are the program's 11, 22, 10.
  LoadSettings(doc, "7, 3, 0", "\\st(10,Ten,0)\\st(20,Twenty,0)\\st(30,Thirty,0)");
  EXPECT_EQ(Str(Tables().style_tbl[11].name), "Ten");
  EXPECT_EQ(Str(Tables().style_tbl[22].name), "Twenty");
  EXPECT_EQ(Str(Tables().style_tbl[10].name), "Thirty");
  // Before 3.9 the file's entries 30-32 are copies of 0, 10 and 20.
  LoadSettings(doc, "3, 0, 0", "\\st(0,Zero,0)\\st(10,Ten,0)\\st(20,Twenty,0)\\st(30,Thirty,0)");
  // The copies are made in file order and then moved to program order: file entry 30 takes Zero
  // and lands at 10, 31 takes Ten and lands at 21, 32 takes Twenty and stays at 32. The text's own
  // "Thirty" is overwritten on the way.
  EXPECT_EQ(Str(Tables().style_tbl[10].name), "Zero");
  EXPECT_EQ(Str(Tables().style_tbl[21].name), "Ten");
  EXPECT_EQ(Str(Tables().style_tbl[32].name), "Twenty");
}

TEST_F(KvfSettings, SpacingAndGapFollowTheVersion) {
  CEqn doc;
  const HUnit twelve(HUnit::kPoint, 12);
  struct Case {
    const char* version;
    bool copies_141;
    bool clears_129;
    bool resets_143;
  };
  // The versions bracket each rule. Entry 7 is copied to 141 for 5.1.0 and 6.1.0 but not from
  // 7.2.0 on; 129 is cleared for 5.1.0 but not for 6.1.0; 143 is reset to one point up to 7.2.0
  // and kept from 7.2.1.
  for (const Case& c : {Case{"6, 1, 0", true, false, true},
                        {"7, 3, 0", false, false, false},
                        {"5, 1, 0", true, true, true},
                        {"7, 2, 1", false, false, false},
                        {"7, 2, 0", false, false, true}}) {
    SCOPED_TRACE(c.version);
    LoadSettings(doc, c.version, "\\sp(7,2,12)\\sp(129,2,5)\\sp(143,2,3)");
    const KvfLoadTables& t = Tables();
    EXPECT_EQ(t.space_tbl[7], twelve);
    EXPECT_EQ(t.space_tbl[141] == twelve, c.copies_141);
    EXPECT_EQ(t.space_tbl[129], c.clears_129 ? HUnit(HUnit::kPercent, 0) : HUnit(HUnit::kPoint, 5));
    EXPECT_EQ(t.space_tbl[143], c.resets_143 ? HUnit(HUnit::kPoint, 1) : HUnit(HUnit::kPoint, 3));
  }

  // A gap line is a row from 0 to 11 and eleven values, and value j of row r goes to entry 11 * r
  // + j. A negative value skips just its own entry, so row 1 still fills 11 to 20. A wrong
  // parameter count or a value that is no number drops the line: entry 33 stays at its default
  // though the first value of row 3 is good.
  const std::string gaps =
      "\\GAP(1,1,2,3,4,5,6,7,8,9,10,-1)\\GAP(12,1,1,1,1,1,1,1,1,1,1,1)"
      "\\GAP(2,1,1,1,1,1,1,1,1,1,1)\\GAP(3,1,1,1,1,1,1,1,1,1,1,x)";
  LoadSettings(doc, "2, 5, 0", gaps);
  // Version 2.5.0 is too old for gap lines, so even the valid row 1 leaves no trace.
  EXPECT_EQ(Tables().gap_tbl[11], SInt8(CEqnTables::m_DefaultEqRelationTbl[11]));
  LoadSettings(doc, "7, 3, 0", gaps);
  const KvfLoadTables& t = Tables();
  for (SInt32 j = 0; j < 10; ++j) EXPECT_EQ(t.gap_tbl[11 + j], j + 1);
  EXPECT_EQ(t.gap_tbl[21], SInt8(CEqnTables::m_DefaultEqRelationTbl[21]));  // negative: default kept
  EXPECT_EQ(t.gap_tbl[22], SInt8(CEqnTables::m_DefaultEqRelationTbl[22]));  // eleven parameters
  EXPECT_EQ(t.gap_tbl[33], SInt8(CEqnTables::m_DefaultEqRelationTbl[33]));  // not a number

  // Between 2.65 and 3.35 the gap row 11 and spacing entry 87 are repaired.
  LoadSettings(doc, "3, 0, 0", "\\GAP(11,0,3,0,0,0,0,0,0,0,0,0)\\GAP(0,5,0,0,0,0,0,0,0,0,0,0)\\sp(87,2,99)");
  // The text gives 0 for entry 131 (11 * 11 + 10) and 3 for entry 122 (11 * 11 + 1); the repair
  // for this version overrides both.
  EXPECT_EQ(Tables().gap_tbl[131], 6);
  EXPECT_EQ(Tables().gap_tbl[122], 5);
  // The repair takes the factory table, not the defaults a user may have changed.
  EXPECT_EQ(Tables().space_tbl[87], CEqnTables::m_FactoryEqDefineSpaceTbl[87]);
}

// A load starts from the default font table as it stands, cut and renamed
// as a new document takes it, after the defaults changed as before.
TEST_F(KvfSettings, ALoadStartsFromTheDefaultFontsAsTheyStand) {
  CEqn doc;
  const struct {
    const char* given;
    const char* taken;
  } cases[] = {{"KVVariableC", "KVVariableF"}, {"Plain Sans", "Plain Sans"}, {"KVVariableC", "KVVariableF"}};
  // The text is the same each time and only the default entry changes, then changes back, so a
  // result remembered from an earlier load would show up as the wrong name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    SetPascal(CEqnTables::m_DefaultEqFontTbl[6], c.given);
    LoadSettings(doc, "7, 3, 0", "\\NOUCVAR(0)");
    EXPECT_EQ(Str(Tables().kvfont_tbl[6]), c.taken);
    EXPECT_EQ(Str(CEqn().m_font[6]), c.taken);
  }
}

TEST_F(KvfSettings, FontsSwitchesAndIndexes) {
  CEqn doc;
  LoadSettings(doc, "7, 3, 0",
               "\\FONT(0,KVCenturyNew)\\FONT(0,Nowhere One)\\FONT(1,Nowhere Two)\\FONT(2, )"
               "\\mf(3,KVVariableA)\\mf(4, )\\mf(16,X)\\ROOT(1,2,3,4,5)\\GLYPH(1,2,3)"
               "\\SUM(2)\\INT(3)\\VECACC(0)\\SHOWBASE(7)\\NOUCVAR(0)\\BKCLR(1)");
  const KvfLoadTables& t = Tables();
  // A second line for font 0 and a line with a blank name add nothing to the missing fonts.
  EXPECT_EQ(MissingFonts(), "Nowhere Two");
  EXPECT_EQ(Str(t.kvfont_tbl[3]), "KVVariableF");
  // A blank name keeps the default font. The line for entry 16 is outside the table, whose last
  // entry is 15.
  EXPECT_EQ(Str(t.kvfont_tbl[4]), Str(CEqnTables::m_DefaultEqFontTbl[4]));
  EXPECT_FLOAT_EQ(t.root_tbl[4], 5);
  EXPECT_EQ(t.sumidx, 2);
  EXPECT_EQ(t.intidx, 3);
  EXPECT_EQ(t.useGlyphVector, 0);
  EXPECT_EQ(t.exportShowBaseline, 1);
  EXPECT_EQ(t.noUCVarForWord, 0);
  // No colour has id 1 in the text or the document, and the background falls back to 0. The
  // equally undefined 130 in the next load is kept as it is.
  EXPECT_EQ(t.backcolor, 0u);
  LoadSettings(doc, "7, 3, 0", "\\BKCLR(130)\\NOUCVAR(x)");
  EXPECT_EQ(Tables().backcolor, 130u);
  EXPECT_EQ(Tables().noUCVarForWord, 1);  // bit 7 of the automatic style setting

  // The document takes what its version knew.
  CEqn old;
  LoadSettings(old, "2, 0, 0", "\\mf(2,Foo)\\sp(33,2,7)\\sp(34,2,8)\\SUM(2)");
  eq_load_style_copy(old, Tables());
  EXPECT_NE(Str(old.m_font[2]), "Foo");
  // Spacings of version 2.0.0 end up 15 entries further on: 33 goes to 48 and 34 to 49. The
  // current version must not shift them, which the last check covers.
  EXPECT_EQ(old.m_spacing[48], HUnit(HUnit::kPoint, 7));
  EXPECT_EQ(old.m_spacing[49], HUnit(HUnit::kPoint, 8));
  EXPECT_EQ(old.m_sum_index, 2);
  CEqn current;
  LoadSettings(current, "7, 3, 0", "\\mf(2,Foo)\\sp(33,2,7)");
  eq_load_style_copy(current, Tables());
  EXPECT_EQ(Str(current.m_font[2]), "Foo");
  EXPECT_NE(current.m_spacing[48], HUnit(HUnit::kPoint, 7));
}

// A colour line's id is the text's own; getTransferedColorIndex tells which id the document uses
// for it. An id already taken by a different colour gets a new one, so the document's colours are
// never replaced by a text's.
TEST_F(KvfSettings, ColoursMergeIntoTheDocument) {
  CEqn doc;
  CColorTable& colors = *doc.m_colors;
  ASSERT_EQ(colors.getUsedCount(), 1);
  LoadSettings(doc, "7, 3, 0", "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)");  // same id and colour: mapped only
  EXPECT_EQ(colors.getUsedCount(), 1);
  EXPECT_EQ(colors.getTransferedColorIndex(0), 0);
  LoadSettings(doc, "7, 3, 0",
               "\\CLR(0,Other,1,1,65535,0,0,0,1.0,1)"                          // same id, another colour: new id
               "\\CLR(130,Deep,2,2,0,65535,0,0,0.5)"                           // nine parameters
               "\\CLR(131,X,1,1, ,0,0,0,1.0,1)\\CLR(132,Y,1,1,0,0,0,0,1.0, )"  // blank: ignored
               "\\COLOR(140,Old,0.5,1,0,1.0)");                                // after a \CLR: skipped
  // The colour the document began with, Other under its new id 128, and Deep.
  ASSERT_EQ(colors.getUsedCount(), 3);
  EXPECT_EQ(colors.getTransferedColorIndex(0), 128);
  COLOR_UNIT u;
  ASSERT_GE(colors.getByUID(128, &u), 0);
  EXPECT_EQ(Str(u.name), "Other");
  ASSERT_GE(colors.getByUID(130, &u), 0);
  // Deep has no tenth parameter, and the overprint then defaults to 1. Its second CMYK component
  // is at full value and the others are 0, which gives full red and blue and no green.
  EXPECT_EQ(u.overprint, 1);
  EXPECT_EQ(u.model, kColorModelCMYK);
  EXPECT_EQ(u.rgb.red, 65535);
  EXPECT_EQ(u.rgb.green, 0);
  EXPECT_EQ(u.rgb.blue, 65535);
  EXPECT_FLOAT_EQ(float(u.weight), 0.5f);

  // The older colour line, and a header-only load, which reads no colour.
  EXPECT_TRUE(LoadHeader(doc, Info("7, 3, 0") + Settings("\\CLR(150,H,1,1,0,0,0,0,1.0,1)")));
  EXPECT_LT(colors.getIndexFromUID(150), 0);
  LoadSettings(doc, "7, 3, 0", "\\COLOR(140,Old,0.5,1,0,1.0)");
  ASSERT_GE(colors.getByUID(140, &u), 0);
  // The fraction 0.5 becomes 32768, half of 65535 rounded up, whereas the 1 after it is stored as
  // 1.
  EXPECT_EQ(u.components[0], 32768);
  EXPECT_EQ(u.components[1], 1);
  EXPECT_EQ(u.rgb.red, 32768);
  EXPECT_EQ(u.kind, kColorKindProcess);

  // An empty table gets the default document colour.
  while (colors.getUsedCount() > 0) colors.remove(0);
  LoadSettings(doc, "7, 3, 0", "");
  ASSERT_EQ(colors.getUsedCount(), 1);
  EXPECT_EQ(colors.getUIDFromIndex(0), 0);
}

// A text's colours cost a lookup each, not a scan of the table; one text adds
// at most kKvfMaxColorsPerText, the rest ignored with the caution alert.
TEST_F(KvfSettings, ManyColoursLoadQuicklyUpToTheLimit) {
  const SInt32 kLines = kKvfMaxColorsPerText + 100;
  std::string lines;
  for (SInt32 i = 0; i < kLines; ++i)
    lines += "\\CLR(" + std::to_string(128 + i) + ",C" + std::to_string(i) + ",1,1," + std::to_string(i) +
             ",0,0,0,1.0,1)";
  CEqn doc;
  CColorTable& colors = *doc.m_colors;
  LoadSettings(doc, "7, 3, 0", lines);
  ASSERT_EQ(colors.getUsedCount(), 1 + kKvfMaxColorsPerText);
  // Colour i has id 128 + i and index 1 + i, as index 0 holds the document's first colour. The
  // last one accepted therefore sits at index kKvfMaxColorsPerText, and the next id is absent.
  EXPECT_EQ(colors.getIndexFromUID(128 + kKvfMaxColorsPerText - 1), kKvfMaxColorsPerText);
  EXPECT_LT(colors.getIndexFromUID(128 + kKvfMaxColorsPerText), 0);
  EXPECT_EQ(AlertsShown().size(), 1u);

  // The same text again: every colour is already there under its own id.
  LoadSettings(doc, "7, 3, 0", lines);
  // The 100 lines past the limit are still left out, although the lines before them now add
  // nothing: matched colours count towards the limit too.
  EXPECT_EQ(colors.getUsedCount(), 1 + kKvfMaxColorsPerText);
  EXPECT_EQ(colors.getTransferedColorIndex(128 + kKvfMaxColorsPerText - 1), 128 + kKvfMaxColorsPerText - 1);
}

}  // namespace
