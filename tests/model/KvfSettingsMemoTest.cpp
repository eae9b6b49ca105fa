// A thread answers a settings section it read or wrote last from its memo.
// Whatever came before, a load finds what reading the section line by line
// finds (tables, font list, missing fonts, the document's colours and their
// mapping, the cautions), and the settings written are those of the
// document's own tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/HString.h"
#include "model/OpenTypeFontNames.h"
#include "tests/support/KvfTestSupport.h"

namespace {

using eqtest::SetPascal;
using eqtest::Str;
using kvftest::Env;
using kvftest::KvfTest;

// A section that uses every kind of line, the version-dependent ones
// included: style lines (program fonts, a family not installed), sizes,
// spacings 7 and 129, gaps, arrows, program fonts, colours (one the table
// holds already, one whose id a document may have taken), the background
// through the colours' mapping, the text's font list (one font not
// installed) and the switches.
const std::string kSection =
    "\\st(0,KVCenturyNew, 0)\r\\st(2,KVCenturyNew, 2)\r\\st(7,Times New Roman, 0)\r\\st(9,NoSuchFamily, 1)\r"
    "\\st(30,KVCenturyNew, 0)\r\\st(34,,0)\r"
    "\\sz(0,2,12)\r\\sz(1,1,50)\r\\sz(5,1,125)\r"
    "\\sp(141,1,33)\r\\sp(7,2,0.4)\r\\sp(129,1,20)\r\\sp(77,1,45)\r"
    "\\GAP(0,5,0,0,0,0,0,0,0,0,0,0)\r\\GAP(11,0,3,0,0,0,0,0,0,0,0,-1)\r"
    "\\al(2,9,50,60,1,2,3,4,5,6,7,8,9,10)\r\\ar(3,8,51,61,1,2,3,4,5,6,7,8,9,10)\r"
    "\\mf(2,KVVariableA)\r\\mf(5,Beta)\r"
    "\\FONT(0,Times)\r\\FONT(1,NoSuchFont)\r\\FONT(0,Courier)\r"
    "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r"
    "\\CLR(130,Teal,1,1,0,32768,32768,0,0.5,1)\r\\COLOR(140,Old,0.5,1,0,1.0)\r\\BKCLR(130)\r"
    "\\SUM(2)\r\\INT(3)\r\\VECACC(0)\r\\SHOWBASE(1)\r\\NOUCVAR(1)\r";

// The section with one byte changed, and with other lines.
std::string OneByteChanged() {
  std::string s = kSection;
  s[s.find("\\sz(1,1,50)") + 9] = '1';
  return s;
}
const std::string kOtherSection = "\\st(1,Courier, 0)\r\\sz(2,1,40)\r\\sp(7,1,12)\r\\CLR(5,Cyan,2,1,65535,0,0,0,1.0,1)\r"
                                  "\\BKCLR(5)\r\\FONT(0,Symbol)\r";

// What one load found, as far as its settings decide it.
struct Found {
  KvfLoadTables tables{};
  std::string missing_fonts;
  std::vector<std::string> font_list;
  std::vector<std::string> colors;   // the document's table after the load
  std::vector<UInt32> mapped;        // the text's colour ids as the document knows them
  size_t alerts = 0;
};

// Tables byte for byte up to `bytes`, but the size and spacing entries by
// unit and value bits: their padding is whatever the value they were
// assigned from held.
bool SameTables(const KvfLoadTables& a, const KvfLoadTables& b, size_t bytes = sizeof(KvfLoadTables)) {
  const auto same_units = [](const HUnit* x, const HUnit* y, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (x[i].unit() != y[i].unit() || std::bit_cast<UInt32>(x[i].value()) != std::bit_cast<UInt32>(y[i].value()))
        return false;
    return true;
  };
  constexpr size_t units_begin = offsetof(KvfLoadTables, size_tbl), units_end = offsetof(KvfLoadTables, gap_tbl);
  static_assert(offsetof(KvfLoadTables, space_tbl) > units_begin && offsetof(KvfLoadTables, space_tbl) < units_end);
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  return std::memcmp(x, y, units_begin) == 0 && std::memcmp(x + units_end, y + units_end, bytes - units_end) == 0 &&
         same_units(a.size_tbl, b.size_tbl, kSizeTableCount) && same_units(a.space_tbl, b.space_tbl, kSpacingTableCount);
}

void ExpectSame(const Found& a, const Found& b) {
  EXPECT_TRUE(SameTables(a.tables, b.tables));
  EXPECT_EQ(a.missing_fonts, b.missing_fonts);
  EXPECT_EQ(a.font_list, b.font_list);
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_EQ(a.mapped, b.mapped);
  EXPECT_EQ(a.alerts, b.alerts);
}

class KvfSettingsMemo : public KvfTest {
 protected:
  // A document as the batch export makes one, or one whose colour table
  // holds a colour under an id the text uses.
  enum class Doc { kFresh, kColoured };

  static Found LoadInto(Doc kind, const std::string& text, bool header_only = false) {
    CEqn doc;
    if (kind == Doc::kColoured) {
      COLOR_UNIT green{};
      green.id = 2;
      SetPascal(green.name, "Green");
      green.model = kColorModelRGB;
      green.kind = kColorKindProcess;
      green.components[1] = 65535;
      green.weight = 1;
      doc.m_colors->appendWithFixedUID(green);
    }
    const size_t alerts_before = AlertsShown().size();
    CKvfReader reader(doc);
    if (header_only) {
      reader.eq_load_header_only(text.c_str());
    } else {
      eq_dispose_all(reader.eq_load(text.c_str(), EQSIZE_FULL));
    }
    Found f;
    f.tables = reader.tables();
    f.missing_fonts = std::string(reader.missing_fonts().view());
    for (SInt32 i = 0; i < 3; ++i) {
      const HString* name = reader.font_name(i);
      f.font_list.push_back(name != nullptr ? std::string(name->view()) : "-");
    }
    for (SInt32 i = 0; i < doc.m_colors->getUsedCount(); ++i) {
      COLOR_UNIT u;
      doc.m_colors->getByIndex(UInt32(i), &u);
      f.colors.push_back(std::to_string(u.id) + " " + Str(u.name) + " " + std::to_string(u.rgb.red));
    }
    for (const long long id : {0, 2, 5, 130, 140}) f.mapped.push_back(reader.mapped_color(id));
    f.alerts = AlertsShown().size() - alerts_before;
    return f;
  }
  // The same load with nothing remembered: every line read.
  static Found ReadLineByLine(Doc kind, const std::string& text, bool header_only = false) {
    CKvfReader::forget_settings();
    const Found f = LoadInto(kind, text, header_only);
    CKvfReader::forget_settings();
    return f;
  }
  static std::string Text(const std::string& version, const std::string& section) {
    return Info(version) + Settings(section) + "\\CONTENT{}";
  }
};

// Texts in turn, repeated and alternating, with sections that differ by one
// byte, versions that set different tables (gaps, arrows, spacings 129 and
// 141, the older style and offset rules), documents with and without a
// colour under a taken id, and a header read between: each load finds
// what reading its section line by line finds.
TEST_F(KvfSettingsMemo, EachLoadFindsWhatReadingItsLinesFinds) {
  struct Step {
    const char* version;
    std::string section;
    Doc doc;
    bool header_only;
  };
  const std::vector<Step> steps = {
      {"7, 3, 0", kSection, Doc::kFresh, false},        {"7, 3, 0", kSection, Doc::kFresh, false},
      {"7, 3, 0", kSection, Doc::kColoured, false},     {"7, 3, 0", kSection, Doc::kFresh, false},
      {"7, 3, 0", OneByteChanged(), Doc::kFresh, false}, {"7, 3, 0", kSection, Doc::kFresh, false},
      {"7, 3, 0", kOtherSection, Doc::kFresh, false},   {"7, 3, 0", kSection, Doc::kFresh, false},
      {"7, 3, 0", kOtherSection, Doc::kFresh, false},   {"7, 3, 0", kSection, Doc::kFresh, true},
      {"7, 3, 0", kSection, Doc::kFresh, false},        {"6, 0, 0", kSection, Doc::kFresh, false},
      {"5, 0, 0", kSection, Doc::kFresh, false},        {"3, 0, 0", kSection, Doc::kFresh, false},
      {"3, 0, 0", kSection, Doc::kFresh, false},        {"2, 6, 0", kSection, Doc::kFresh, false},
      {"2, 5, 0", kSection, Doc::kFresh, false},        {"2, 0, 0", kSection, Doc::kFresh, false},
      {"", kSection, Doc::kFresh, false},               {"7, 3, 0", kSection, Doc::kColoured, false},
  };
  std::vector<Found> expected;
  for (const Step& s : steps) expected.push_back(ReadLineByLine(s.doc, Text(s.version, s.section), s.header_only));
  // The reference reads differ where the steps should.
  EXPECT_FALSE(SameTables(expected[0].tables, expected[4].tables));
  EXPECT_NE(expected[0].colors, expected[2].colors);
  EXPECT_NE(expected[10].colors, expected[9].colors);
  for (const auto& [a, b] : {std::pair{10, 11}, {11, 12}, {12, 13}, {14, 15}, {15, 16}, {17, 18}})
    EXPECT_FALSE(SameTables(expected[a].tables, expected[b].tables, offsetof(KvfLoadTables, creatorName)))
        << steps[a].version << " and " << steps[b].version;

  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + ", version " + steps[i].version);
    ExpectSame(LoadInto(steps[i].doc, Text(steps[i].version, steps[i].section), steps[i].header_only), expected[i]);
  }
}

// The tables a load starts from are the preferences' defaults, which the
// user may change between documents; the names a style's font takes depend
// on the installed fonts' full names. The same section read again after
// either changed finds the new start and the new names.
TEST_F(KvfSettingsMemo, ANewStartOrNewFontNamesAreReadAgain) {
  const std::string text = Text("7, 3, 0", kSection);
  const Found first = LoadInto(Doc::kFresh, text);

  CEqnTables::m_DefaultEqDefineSizeTbl[6] = HUnit(HUnit::kPercent, 66);
  eqtest::Settings().autoApplyStyle = UInt8(eqtest::Settings().autoApplyStyle ^ 0x80);
  const Found changed_defaults = LoadInto(Doc::kFresh, text);
  EXPECT_EQ(changed_defaults.tables.size_tbl[6], HUnit(HUnit::kPercent, 66));
  ExpectSame(changed_defaults, ReadLineByLine(Doc::kFresh, text));
  EXPECT_FALSE(SameTables(first.tables, changed_defaults.tables));

  ASSERT_EQ(Str(first.tables.style_tbl[9].name), "NoSuchFamily");
  ExpectSame(LoadInto(Doc::kFresh, text), changed_defaults);
  otf_set_installed_full_names({otf_full_name(reinterpret_cast<const unsigned char*>("\x11NoSuchFamily Bold"))});
  const Found renamed = LoadInto(Doc::kFresh, text);
  EXPECT_EQ(Str(renamed.tables.style_tbl[9].name), "NoSuchFamily Bold");
  ExpectSame(renamed, ReadLineByLine(Doc::kFresh, text));
}

// A section that needs a caution is read again each time, so each load
// shows it.
TEST_F(KvfSettingsMemo, ACautionIsShownByEveryLoad) {
  const std::string text = Text("7, 3, 0", kSection + "\\sz(3,1,70");
  const Found first = LoadInto(Doc::kFresh, text);
  EXPECT_EQ(first.alerts, 1u);
  ExpectSame(LoadInto(Doc::kFresh, text), first);
}

// The settings written for documents in turn: each text is its document's
// own, one table entry, the keyword form or the style set changed at a time.
TEST_F(KvfSettingsMemo, EachDocumentWritesItsOwnTables) {
  const auto written = [](CEqn& doc) {
    HString out;
    eq_save_setting(doc, out, EQCOLOR_SAVE_ALL);
    return std::string(out.view());
  };
  struct Change {
    const char* line;  // a line only the changed document writes
    void (*change)(CEqn& doc);
  };
  const Change changes[] = {
      {"\\st(1,Courier, 0)", [](CEqn& d) { SetPascal(d.m_style[1].name, "Courier"); }},
      {"\\st(0,KVCenturyNew, 1)", [](CEqn& d) { d.m_style[0].face = 1; }},
      {"\\sz(3,1,146)", [](CEqn& d) { d.m_size[3] = HUnit(HUnit::kPercent, 146); }},
      {"\\sz(3,2,145)", [](CEqn& d) { d.m_size[3] = HUnit(HUnit::kPoint, 145); }},
      {"\\sp(100,1,7)", [](CEqn& d) { d.m_spacing[100] = HUnit(HUnit::kPercent, 7); }},
      {"\\GAP(3,77,", [](CEqn& d) { d.m_gap[33] = 77; }},
      {"\\mf(4,Other)", [](CEqn& d) { SetPascal(d.m_font[4], "Other"); }},
      {"\\al(5,33,120,80,80,47,120,80,0,40,120,0,80,34)", [](CEqn& d) { d.m_left_arrow_pieces[4].y = 34; }},
      {"\\ar(4,", [](CEqn& d) { d.m_right_arrow.count = 4; }},
      {"\\SUM(1)", [](CEqn& d) { d.m_sum_index = 1; }},
  };
  CEqn base;
  const std::string base_text = written(base);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.line);
    CEqn changed;
    c.change(changed);
    const std::string changed_text = written(changed);
    EXPECT_NE(changed_text.find(c.line), std::string::npos);
    EXPECT_EQ(base_text.find(c.line), std::string::npos);
    EXPECT_EQ(written(base), base_text);
  }
  // Bytes that are written nowhere (past a name's length) change nothing.
  CEqn stray;
  stray.m_style[1].name[60] = 'x';
  stray.m_font[2][50] = 'y';
  EXPECT_EQ(written(stray), base_text);
  EXPECT_EQ(written(base), base_text);
  Env().settings.useCompactKVF = 0;
  EXPECT_NE(written(base).find("\\STYLE(0,"), std::string::npos);
  Env().settings.useCompactKVF = 1;
  Env().style_set = "Mine";
  EXPECT_NE(written(base).find("\\SSNAME(Mine)"), std::string::npos);
}

}  // namespace
