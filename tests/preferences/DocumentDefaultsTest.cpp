#include <vector>

#include "foundation/ByteOrder.h"
#include "platform/resources/ResourceFork.h"
#include "PrefTestEnv.h"

namespace {

using Tbl = CEqnTables;

void PStr(const char* text, unsigned char* out) {
  out[0] = UInt8(std::strlen(text));
  std::memcpy(out + 1, text, out[0]);
}

std::string Name(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class DocumentDefaults : public PrefTest {
 protected:
  // Adds resources to the preference file (made when missing), host order.
  void Store(ResType type, ResID id, const std::string& bytes) {
    fs::create_directories(PrefFolder());
    if (!fs::exists(PrefFile())) CreateResFile(PrefFile());
    const ResFileRefNum ref = OpenResFile(PrefFile(), fsRdWrPerm);
    ASSERT_NE(ref, -1);
    if (Handle old = Get1Resource(type, id)) {
      RemoveResource(old);
      DisposeHandle(old);
    }
    Handle h = NewHandle(Size(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    AddResource(h, type, id, nullptr);
    CloseResFile(ref);
    ResetResourceChain();
  }
  static std::string Versioned(SInt32 version, const void* table, size_t size) {
    std::string s(reinterpret_cast<const char*>(&version), 4);
    s.append(static_cast<const char*>(table), size);
    return s;
  }
};

TEST_F(DocumentDefaults, AFileWithoutTablesGivesTheFactoryTables) {
  CEqPref pref(PrefName(), kAppCreator);
  EXPECT_EQ(0, std::memcmp(Tbl::m_DefaultEqDefineStyleTbl, Tbl::m_FactoryEqDefineStyleTbl,
                           sizeof Tbl::m_DefaultEqDefineStyleTbl));
  for (int i = 0; i < kSizeTableCount; ++i) EXPECT_EQ(Tbl::m_DefaultEqDefineSizeTbl[i], Tbl::m_FactoryEqDefineSizeTbl[i]);
  for (int i = 0; i < kSpacingTableCount; ++i) {
    if (i != 121 || Tbl::m_FactoryEqDefineSpaceTbl[i].value() != 0) {
      EXPECT_EQ(Tbl::m_DefaultEqDefineSpaceTbl[i], Tbl::m_FactoryEqDefineSpaceTbl[i]) << i;
    }
  }
  EXPECT_EQ(0, std::memcmp(Tbl::m_DefaultEqRelationTbl, Tbl::m_FactoryEqRelationTbl, kGapTableSize));
  EXPECT_EQ(Tbl::m_DefaultRightArrowGlyph.width, Tbl::m_FactoryRightArrowGlyph.width);
  EXPECT_EQ(Tbl::m_DefaultRightArrowGlyph.pieces, Tbl::m_DefaultRightArrowGlyphTbl);
  EXPECT_EQ(Tbl::m_DefaultLeftArrowGlyph.pieces, Tbl::m_DefaultLeftArrowGlyphTbl);
  EXPECT_EQ(0, std::memcmp(Tbl::m_DefaultLeftArrowGlyphTbl, Tbl::m_FactoryLeftArrowGlyphTbl,
                           sizeof Tbl::m_DefaultLeftArrowGlyphTbl));
  EXPECT_EQ(Tbl::m_DefaultSumSymbolIdx, 3);
  EXPECT_EQ(Tbl::m_DefaultIntSymbolIdx, 1);
  EXPECT_EQ(Tbl::m_DefaultUseGlyphVectorAccent, 1);
  // The factory names went through the VariableA-to-F fix, which leaves
  // names without "VariableA" to "VariableD" alone.
  for (int i = 0; i < kFontTableCount; ++i) {
    const std::string name = Name(Tbl::m_DefaultEqFontTbl[i]);
    EXPECT_EQ(name, Name(Tbl::m_FactoryEqFontTbl[i]));
    EXPECT_EQ(name.find("VariableA"), std::string::npos);
  }
}

TEST_F(DocumentDefaults, TablesWrittenAtQuitAreReadBack) {
  {
    CEqPref pref(PrefName(), kAppCreator);
    PStr("KVCenturyNew", Tbl::m_DefaultEqDefineStyleTbl[4].name);
    Tbl::m_DefaultEqDefineStyleTbl[4].face = 0x81;
    Tbl::m_DefaultEqDefineSizeTbl[2] = HUnit(HUnit::kPercent, 71.5f);
    Tbl::m_DefaultEqDefineSpaceTbl[145] = HUnit(HUnit::kMillimetre, 1.25f);
    Tbl::m_DefaultEqRelationTbl[131] = 9;
    Tbl::m_DefaultRightArrowGlyph.width = 4000;
    Tbl::m_DefaultRightArrowGlyphTbl[4].y = -77;
    Tbl::m_DefaultLeftArrowGlyph.count = 2;
    Tbl::m_DefaultSumSymbolIdx = 5;
    Tbl::m_DefaultIntSymbolIdx = -2;
    Tbl::m_DefaultUseGlyphVectorAccent = 0;
    PStr("Symbol", Tbl::m_DefaultEqFontTbl[15]);
  }
  ResetState();
  {
    CEqPref pref(PrefName(), kAppCreator);
    EXPECT_EQ(Name(Tbl::m_DefaultEqDefineStyleTbl[4].name), "KVCenturyNew");
    EXPECT_EQ(Tbl::m_DefaultEqDefineStyleTbl[4].face, 0x81);
    EXPECT_EQ(Tbl::m_DefaultEqDefineSizeTbl[2], HUnit(HUnit::kPercent, 71.5f));
    EXPECT_EQ(Tbl::m_DefaultEqDefineSpaceTbl[145], HUnit(HUnit::kMillimetre, 1.25f));
    EXPECT_EQ(Tbl::m_DefaultEqRelationTbl[131], 9);
    EXPECT_EQ(Tbl::m_DefaultRightArrowGlyph.width, 4000);
    EXPECT_EQ(Tbl::m_DefaultRightArrowGlyphTbl[4].y, -77);
    EXPECT_EQ(Tbl::m_DefaultRightArrowGlyph.pieces, Tbl::m_DefaultRightArrowGlyphTbl);
    EXPECT_EQ(Tbl::m_DefaultLeftArrowGlyph.count, 2);
    EXPECT_EQ(Tbl::m_DefaultSumSymbolIdx, 5);
    EXPECT_EQ(Tbl::m_DefaultIntSymbolIdx, -2);
    EXPECT_EQ(Tbl::m_DefaultUseGlyphVectorAccent, 0);
    EXPECT_EQ(Name(Tbl::m_DefaultEqFontTbl[15]), "Symbol");
    Tbl::m_DefaultUseGlyphVectorAccent = 1;
  }
  // With the switch on again there is no marker; every table starts with
  // its version, big-endian.
  const std::string bytes = ReadFileBytes(PrefFile());
  ResourceFork fork;
  ASSERT_TRUE(ParseResourceFork(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &fork));
  int tables = 0;
  for (const ForkResource& r : fork.resources) {
    EXPECT_NE(r.type, FourCC("veca"));
    for (ResType t : {FourCC("styl"), FourCC("size"), FourCC("spac"), FourCC("gapr"), FourCC("arrR"), FourCC("arrL"),
                      FourCC("symx"), FourCC("intx"), FourCC("fnt ")}) {
      if (r.type == t) {
        ++tables;
        EXPECT_EQ(r.data.substr(0, 4), std::string("\0\0\0\x47", 4));
      }
    }
  }
  EXPECT_EQ(tables, 9);
  ResetState();
  CEqPref pref(PrefName(), kAppCreator);
  EXPECT_EQ(Tbl::m_DefaultUseGlyphVectorAccent, 1);
}

TEST_F(DocumentDefaults, TablesOfAnotherVersionOrSizeGiveTheFactoryTable) {
  STYLE_TABLE styles[kStyleTableCount];
  std::memcpy(styles, Tbl::m_FactoryEqDefineStyleTbl, sizeof styles);
  PStr("Stored", styles[0].name);
  Measurement space[kSpacingTableCount] = {};
  for (auto& m : space) m = {HUnit::kPoint, 0, 3.0f};
  UInt8 gaps[kGapTableSize];
  std::memset(gaps, 7, sizeof gaps);
  const SInt16 sumIndex = 9;

  struct Case {
    const char* what;
    ResType type;
    ResID id;
    std::string bytes;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"styl version 70", FourCC("styl"), kPrefResID, Versioned(70, styles, sizeof styles),
       [] { EXPECT_EQ(Name(Tbl::m_DefaultEqDefineStyleTbl[0].name), Name(Tbl::m_FactoryEqDefineStyleTbl[0].name)); }},
      {"styl version 71", FourCC("styl"), kPrefResID, Versioned(71, styles, sizeof styles),
       [] { EXPECT_EQ(Name(Tbl::m_DefaultEqDefineStyleTbl[0].name), "Stored"); }},
      {"styl cut short", FourCC("styl"), kPrefResID, Versioned(71, styles, sizeof styles - 1),
       [] { EXPECT_EQ(Name(Tbl::m_DefaultEqDefineStyleTbl[0].name), Name(Tbl::m_FactoryEqDefineStyleTbl[0].name)); }},
      {"spac of 878 bytes", FourCC("spac"), kPrefResID, Versioned(71, space, sizeof space - 2),
       [] { EXPECT_EQ(Tbl::m_DefaultEqDefineSpaceTbl[3], Tbl::m_FactoryEqDefineSpaceTbl[3]); }},
      {"spac of 880 bytes", FourCC("spac"), kPrefResID, Versioned(71, space, sizeof space),
       [] { EXPECT_EQ(Tbl::m_DefaultEqDefineSpaceTbl[3], HUnit(HUnit::kPoint, 3.0f)); }},
      {"gapr version 72", FourCC("gapr"), kPrefResID, Versioned(72, gaps, sizeof gaps),
       [] { EXPECT_EQ(Tbl::m_DefaultEqRelationTbl[0], Tbl::m_FactoryEqRelationTbl[0]); }},
      {"symx version 71", FourCC("symx"), kPrefResID, Versioned(71, &sumIndex, 2),
       [] { EXPECT_EQ(Tbl::m_DefaultSumSymbolIdx, 9); }},
      {"symx version 1", FourCC("symx"), kPrefResID, Versioned(1, &sumIndex, 2),
       [] { EXPECT_EQ(Tbl::m_DefaultSumSymbolIdx, 3); }},
      {"veca present", FourCC("veca"), kPrefResID, std::string(5, '\0'),
       [] { EXPECT_EQ(Tbl::m_DefaultUseGlyphVectorAccent, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    fs::remove_all(PrefFolder());
    Store(c.type, c.id, c.bytes);
    CEqPref pref(PrefName(), kAppCreator);
    c.check();
  }
}

TEST_F(DocumentDefaults, ASpacingOfZeroAtEntry121ReadsAsTwo) {
  Measurement space[kSpacingTableCount] = {};
  for (auto& m : space) m = {HUnit::kPercent, 0, 10.0f};
  space[121] = {HUnit::kPercent, 0, 0.0f};
  Store(FourCC("spac"), kPrefResID, Versioned(71, space, sizeof space));
  CEqPref pref(PrefName(), kAppCreator);
  EXPECT_EQ(Tbl::m_DefaultEqDefineSpaceTbl[121], HUnit(HUnit::kPercent, 2.0f));
  EXPECT_EQ(Tbl::m_DefaultEqDefineSpaceTbl[120], HUnit(HUnit::kPercent, 10.0f));
}

TEST_F(DocumentDefaults, StoredRecordsNeverReachBeyondTheirTables) {
  // An arrow record claiming more pieces than the table holds, and names
  // claiming more bytes than their field.
  UInt8 arrow[kStoredGlyphSize] = {};
  glyph_to_stored(Tbl::m_FactoryRightArrowGlyph, Tbl::m_FactoryRightArrowGlyphTbl, arrow);
  const SInt16 count = 40;
  std::memcpy(arrow, &count, 2);
  Store(FourCC("arrR"), kPrefResID, Versioned(71, arrow, sizeof arrow));
  Str63 fonts[kFontTableCount];
  std::memset(fonts, 'x', sizeof fonts);
  fonts[0][0] = 255;
  Store(FourCC("fnt "), kPrefResID2, Versioned(71, fonts, sizeof fonts));
  CEqPref pref(PrefName(), kAppCreator);
  EXPECT_GE(Tbl::m_DefaultRightArrowGlyph.count, 0);
  EXPECT_LE(Tbl::m_DefaultRightArrowGlyph.count, kGlyphPieceCount);
  EXPECT_EQ(Tbl::m_DefaultEqFontTbl[0][0], 63);
}

// The program's own fonts are installed: "KVVariable2" is, "KVVariable" and
// both "KVa Variable" names are not.
TEST_F(DocumentDefaults, AMissingStyleFontIsReplacedByItsInstalledPartner) {
  struct Case {
    const char* stored;
    const char* want;
  };
  const Case cases[] = {
      {"KVVariable", "KVVariable2"},
      {"KVa Variable", "KVa Variable"},  // neither installed: kept
      {"KVVariable2", "KVVariable2"},    // installed: kept
      {"KVCenturyNew", "KVCenturyNew"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ResetState();
    fs::remove_all(PrefFolder());
    STYLE_TABLE styles[kStyleTableCount];
    std::memcpy(styles, Tbl::m_FactoryEqDefineStyleTbl, sizeof styles);
    PStr(c.stored, styles[7].name);
    Store(FourCC("styl"), kPrefResID, Versioned(71, styles, sizeof styles));
    CEqPref pref(PrefName(), kAppCreator);
    EXPECT_EQ(Name(Tbl::m_DefaultEqDefineStyleTbl[7].name), c.want);
  }
}

// ---- the user colours file ----

TEST_F(DocumentDefaults, UserColoursFileGivesWholeRecordsOnly) {
  const std::string two = ColorRecords({UserColor(130, "Brick", 0x9000), UserColor(130, "Clay", 0xA000)});
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    int count;
  };
  const Case cases[] = {
      {"200 bytes", "UserDefaultColor3", two + std::string(16, '\7'), 2},
      {"older file", "UserDefaultColor2", two, 2},
      {"shorter than a record", "UserDefaultColor3", std::string(91, '\0'), kFactoryColorCount},
      {"none", nullptr, "", kFactoryColorCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    fs::remove_all(home / "Documents");
    fs::create_directories(ColorFolder());
    if (c.file != nullptr) WriteFileBytes(ColorFolder() / c.file, c.bytes);
    CEqPref::readUserDefaultColor();
    const CColorTable& t = Tbl::m_UserDefinedColorTable;
    ASSERT_EQ(t.getUsedCount(), c.count);
    if (c.count == 2) {
      COLOR_UNIT first, second;
      t.getByIndex(0, &first);
      t.getByIndex(1, &second);
      EXPECT_EQ(first.id, 130u);
      EXPECT_EQ(Name(first.name), "Brick");
      EXPECT_EQ(first.rgb.red, 0x9000);
      EXPECT_NE(second.id, 130u);  // the taken id gives way to a new one
      EXPECT_EQ(Name(second.name), "Clay");
    }
  }
}

TEST_F(DocumentDefaults, UserColoursAreWrittenBigEndianAsANewFile) {
  fs::create_directories(ColorFolder());
  const fs::path file = ColorFolder() / "UserDefaultColor3";
  WriteFileBytes(file, ColorRecords({UserColor(140, "Old", 1)}));
  CEqPref::readUserDefaultColor();
  Tbl::m_UserDefinedColorTable.append(UserColor(0, "New", 0x1234));
  ASSERT_TRUE(CEqPref::writeUserDefaultColor());
  const std::string bytes = ReadFileBytes(file);
  ASSERT_EQ(bytes.size(), 2 * sizeof(COLOR_UNIT));
  EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\x8c", 4));
  EXPECT_EQ(bytes.substr(sizeof(COLOR_UNIT) + 68, 2), "\x12\x34");
  // Nothing but the colour file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(ColorFolder()), fs::directory_iterator()), 1);
}

// Colours that cannot be written at quit are lost: the user is told, as of a
// preference file that cannot be saved, and the preference file is saved.
TEST_F(DocumentDefaults, UserColoursThatCannotBeSavedAreReported) {
  WriteFileBytes(ColorFolder(), "a file where the colour folder belongs");
  {
    CEqPref pref(PrefName(), kAppCreator);
    ResetAlerts();
  }
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kNote);
  Str255 text;
  GetIndString(text, kMessageStrings, kPrefMsgCannotSaveColors);
  EXPECT_EQ(AlertsShown()[0].params[0], std::string(reinterpret_cast<char*>(text + 1), text[0]));
  EXPECT_TRUE(fs::is_regular_file(PrefFile()));
}

}  // namespace
