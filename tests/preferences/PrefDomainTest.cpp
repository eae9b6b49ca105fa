#include "PrefTestEnv.h"

namespace {

class PrefDomain : public PrefTest {
 protected:
  void SetUp() override {
    PrefTest::SetUp();
    CPref::ReloadDefault();
  }
  // The domain's file as another program would have left it.
  void StoreDomain(const std::string& dictBody) {
    WriteFileBytes(DomainFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                                     dictBody + "</dict></plist>\n");
    ResetPreferenceStore();
  }
  static void Reload() {
    ResetPreferenceStore();
    CPref::ReloadDefault();
  }
};

void ExpectFactory(const CPref& p) {
  EXPECT_EQ(p.useCompactKVF, 1);
  EXPECT_EQ(p.imageResolution, 144);
  EXPECT_EQ(p.mathMLExportFormat, 2);
  EXPECT_EQ(p.texAMSPackages, 0);
  EXPECT_EQ(p.useMTEFIfFound, 1);
  EXPECT_EQ(p.clipPutJPEG, 1);
  EXPECT_EQ(p.clipTextKind, 2);
  EXPECT_EQ(p.speechTTSCustomLink, kFactoryTTSLink);
  EXPECT_EQ(p.svgEmbedUsedFonts, 0);
  EXPECT_EQ(p.svgAddXMLHeader, 1);
  EXPECT_EQ(p.saveAsNameFormat, "{DOCNAME} {Y}{M2}{D2}-{#3}");
  EXPECT_EQ(p.saveAsNextValue, 1);
  EXPECT_EQ(p.batchNameFormat, "{DOCNAME}-Converted-{#3}");
  EXPECT_EQ(p.batchLocationPath, "");
  EXPECT_EQ(p.extractWordImage, 1);
  EXPECT_EQ(CEqPref::sRembemberShowOptions, 0);
  EXPECT_EQ(CEqPref::sShowCursor, 1);
  EXPECT_EQ(CEqPref::sShowControl, 1);
  EXPECT_EQ(CEqPref::sShowBounds, 0);
  EXPECT_EQ(CEqPref::sRembemberViewRate, 0);
}

TEST_F(PrefDomain, AnEmptyDomainGivesTheFactoryValuesAndSavingWritesAll82Keys) {
  CPref& p = CPref::GetDefault();
  EXPECT_EQ(&p, CEqPref::sImpExpOptions);
  EXPECT_FALSE(p.ReadPref_Current());
  ExpectFactory(p);
  ASSERT_TRUE(p.SavePref());
  PrefDictionary stored;
  ASSERT_TRUE(ParsePropertyList(ReadFileBytes(DomainFile()), &stored));
  EXPECT_EQ(stored.size(), size_t(kPrefDomainKeyCount));
  const std::pair<const char*, PrefValue> samples[] = {
      {"Use MTEF data if found in MathML or TeX ", PrefValue::Boolean(true)},
      {"Image resolution info", PrefValue::Integer(144)},
      {"AMS Package for LaTeX export", PrefValue::Integer(0)},
      {"Preferences.SaveAs.Location.Path", PrefValue::String("")},
      {"Show Cursor", PrefValue::Boolean(true)},  // written though not remembered
      {"Remember View Rate", PrefValue::Boolean(false)},
  };
  for (const auto& [key, value] : samples) {
    ASSERT_EQ(stored.count(key), 1u) << key;
    EXPECT_EQ(stored[key], value) << key;
  }
  EXPECT_EQ(stored.count("Use MTEF data if found in MathML or TeX"), 0u);
}

TEST_F(PrefDomain, StoredValuesAreReadWithTheirClamps) {
  struct Case {
    const char* body;
    SInt16 resolution;
  };
  const Case cases[] = {
      {"<key>Image resolution info</key><integer>600</integer>", 300},
      {"<key>Image resolution info</key><integer>216</integer>", 216},
      {"<key>Image resolution info</key><integer>-5</integer>", 300},
      {"<key>Image resolution info</key><integer>299</integer>", 299},
      {"<key>Image resolution info</key><string>200</string>", 200},  // the store converts
      {"<key>Image resolution info</key><string>many</string>", 144},
      {"<key>Image resolution info</key><integer>70000</integer>", 144},  // not a 16-bit number
      {"<key>Image resolution info</key><true/>", 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    StoreDomain(c.body);
    Reload();
    EXPECT_EQ(CPref::GetDefault().imageResolution, c.resolution);
  }
}

TEST_F(PrefDomain, SavedValuesComeBackInTheNextProcess) {
  InChildProcess([] {
    CPref& p = CPref::GetDefault();
    p.svgEmbedUsedFonts = 1;
    p.imageResolution = 216;
    p.texAMSPackages = 0x12345;
    p.useMTEFIfFound = 0;
    p.saveAsNameFormat = "{DOCNAME}-\xC3\xA9t\xC3\xA9 <&> \"#{#2}\"";
    CEqPref::sShowBounds = 1;
    CEqPref::sRembemberViewRate = 1;
    EXPECT_TRUE(p.SavePref());
  });
  Reload();
  const CPref& p = CPref::GetDefault();
  EXPECT_EQ(p.svgEmbedUsedFonts, 1) << "the glyph outlines stay chosen";
  EXPECT_EQ(p.imageResolution, 216);
  EXPECT_EQ(p.texAMSPackages, 0x12345);
  EXPECT_EQ(p.useMTEFIfFound, 0);
  EXPECT_EQ(p.saveAsNameFormat, "{DOCNAME}-\xC3\xA9t\xC3\xA9 <&> \"#{#2}\"");
  EXPECT_EQ(CEqPref::sRembemberViewRate, 1);
  EXPECT_EQ(CEqPref::sShowBounds, 0);  // show options not remembered
}

TEST_F(PrefDomain, ShowOptionsAreReadOnlyWhenRemembered) {
  const char* shows = "<key>Show Bounds</key><true/><key>Show Cursor</key><false/>";
  StoreDomain(std::string("<key>Remember Show Options</key><false/>") + shows);
  Reload();
  EXPECT_EQ(CEqPref::sShowBounds, 0);
  EXPECT_EQ(CEqPref::sShowCursor, 1);
  StoreDomain(std::string("<key>Remember Show Options</key><true/>") + shows);
  Reload();
  EXPECT_EQ(CEqPref::sRembemberShowOptions, 1);
  EXPECT_EQ(CEqPref::sShowBounds, 1);
  EXPECT_EQ(CEqPref::sShowCursor, 0);
}

TEST_F(PrefDomain, AStoredPatternReplacesTheFactoryOne) {
  StoreDomain("<key>Preferences.SaveAs.NameFormat.UserDefined</key><string>{DOCNAME}-{#4}</string>");
  Reload();
  EXPECT_EQ(CPref::GetDefault().saveAsNameFormat, "{DOCNAME}-{#4}");
  std::string value = "kept";
  EXPECT_FALSE(CPref::GetValueForKey("no such key", value));
  EXPECT_EQ(value, "kept");
  short n = 7;
  EXPECT_FALSE(CPref::GetValueForKey("no such key", n));
  EXPECT_EQ(n, 7);
}

TEST_F(PrefDomain, DamagedDomainFilesGiveTheFactoryValues) {
  const std::string cases[] = {
      std::string(500, '\xff'),
      "<?xml version=\"1.0\"?><plist><dict><key>Use Compact KVF format</key><false/>",  // cut off
      "<?xml version=\"1.0\"?><dict><key>Use Compact KVF format</key><false/></dict>",  // no plist
      "<plist><dict><key>Use Compact KVF format</key><key>Use Bitmap PICT</key><false/></dict></plist>",
      "<plist><dict><key>Use Compact KVF format</key><false>x</false></dict></plist>",
      "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
      "<plist><dict><key>Speech TTS Custom Link</key><string>&d;&d;&d;&d;&d;&d;</string>"
      "<key>Use Compact KVF format</key><false/></dict></plist>",
      "<plist><dict>" + std::string(5000, '\0') + "</dict></plist>",
      "<plist><dict><key>a</key><array>" + [] {
        std::string deep;
        for (int i = 0; i < 20000; ++i) deep += "<array>";
        return deep;
      }() + "</dict></plist>",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c.substr(0, 60));
    WriteFileBytes(DomainFile(), c);
    Reload();
    ExpectFactory(CPref::GetDefault());
    EXPECT_EQ(CPref::GetDefault().useCompactKVF, 1);
  }
}

// A file that could not be read may still hold what its user wants back:
// saving puts it aside under a new name, never writes over it.
TEST_F(PrefDomain, AnUnreadableFileIsKeptAsideWhenTheDomainIsSaved) {
  const std::string damaged[] = {std::string(500, '\xff'), "<plist><dict><key>x</key>"};
  const char* aside[] = {".unreadable", ".unreadable-2"};
  for (int i = 0; i < 2; ++i) {
    WriteFileBytes(DomainFile(), damaged[i]);
    Reload();
    ASSERT_TRUE(CPref::GetDefault().SavePref());
    EXPECT_EQ(ReadFileBytes(fs::path(DomainFile()) += aside[i]), damaged[i]);
  }
  PrefDictionary stored;
  EXPECT_TRUE(ParsePropertyList(ReadFileBytes(DomainFile()), &stored));
  EXPECT_TRUE(AlertsShown().empty());
}

// A text longer than the reader takes would make the whole domain read back
// as empty, and the next save would write the factory values over the
// user's: it is refused with a message, the file left as it was.
TEST_F(PrefDomain, SettingsTheReaderWouldRefuseAreNotWritten) {
  CPref& p = CPref::GetDefault();
  p.useBitmapPICT = 0;
  ASSERT_TRUE(p.SavePref());
  const std::string before = ReadFileBytes(DomainFile());
  p.saveAsLocationPath = std::string(70 * 1024, 'd');
  p.useBitmapPICT = 1;
  EXPECT_FALSE(p.SavePref());
  EXPECT_EQ(PrefDomainSyncError(), kPrefDomainTooLargeErr);
  EXPECT_EQ(ReadFileBytes(DomainFile()), before);
  ASSERT_EQ(AlertsShown().size(), 1u);
  Str255 text;
  GetIndString(text, kMessageStrings, kPrefMsgDomainTooLarge);
  EXPECT_EQ(AlertsShown()[0].params[0], std::string(reinterpret_cast<char*>(text + 1), text[0]));
  Reload();
  EXPECT_EQ(CPref::GetDefault().useBitmapPICT, 0);
}

TEST_F(PrefDomain, ExternalEntitiesAreNeverFetched) {
  const fs::path secret = home / "secret.txt";
  WriteFileBytes(secret, "do not read");
  StoreDomain("</dict></plist>");
  WriteFileBytes(DomainFile(), "<!DOCTYPE plist SYSTEM \"file://" + (home / "missing.dtd").string() +
                                   "\" [<!ENTITY x SYSTEM \"file://" + secret.string() +
                                   "\">]><plist><dict><key>Speech TTS Custom Link</key><string>&x;</string>"
                                   "</dict></plist>");
  Reload();
  EXPECT_EQ(CPref::GetDefault().speechTTSCustomLink.find("do not read"), std::string::npos);
}

TEST_F(PrefDomain, ValuesOfOtherKindsReadAsTheStoreConvertsThem) {
  StoreDomain(
      "<key>Use Compact KVF format</key><integer>0</integer>"
      "<key>Use Bitmap PICT</key><string>NO</string>"
      "<key>White Background</key><string>YES</string>"
      "<key>MathML Export format</key><real>3.75</real>"
      "<key>Include HTML Header in MathML</key><string>perhaps</string>"
      "<key>Speech TTS Custom Link</key><integer>5</integer>"
      "<key>Unknown</key><array><string>x</string></array>");
  Reload();
  const CPref& p = CPref::GetDefault();
  EXPECT_EQ(p.useCompactKVF, 0);
  EXPECT_EQ(p.useBitmapPICT, 0);
  EXPECT_EQ(p.whiteBackground, 1);
  EXPECT_EQ(p.mathMLExportFormat, 3);
  EXPECT_EQ(p.mathMLIncludeHTMLHeader, 1);
  EXPECT_EQ(p.speechTTSCustomLink, kFactoryTTSLink);
}

TEST_F(PrefDomain, SavingKeepsKeysOthersWroteAndReplacesTheFileWhole) {
  ASSERT_TRUE(CPref::GetDefault().SavePref());
  // Another program adds a key of its own meanwhile.
  std::string text = ReadFileBytes(DomainFile());
  text.insert(text.find("<dict>") + 6, "<key>Other</key><integer>42</integer>");
  WriteFileBytes(DomainFile(), text);
  CPref::GetDefault().useBitmapPICT = 0;
  ASSERT_TRUE(CPref::GetDefault().SavePref());
  PrefDictionary stored;
  ASSERT_TRUE(ParsePropertyList(ReadFileBytes(DomainFile()), &stored));
  EXPECT_EQ(stored["Other"], PrefValue::Integer(42));
  EXPECT_EQ(stored["Use Bitmap PICT"], PrefValue::Boolean(false));
  EXPECT_EQ(std::distance(fs::directory_iterator(PrefFolder()), fs::directory_iterator()), 1);
}

}  // namespace
