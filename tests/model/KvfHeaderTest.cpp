// The information section: the lines as written, what the reader takes from
// them, the version rules and the version alerts, and the start of every load.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/HString.h"
#include "platform/events/Events.h"
#include "tests/support/KvfTestSupport.h"

namespace {

using kvftest::Env;
using kvftest::KvfTest;

std::string Written(CEqn& doc, const KvfWriteOptions& options = {}) {
  HString out;
  eq_save_information(doc, out, options);
  return std::string(out.view());
}

class KvfInformation : public KvfTest {};

TEST_F(KvfInformation, LinesAsWritten) {
  CEqn doc;
  Env().has_window = true;
  Env().title = "My (eq), 1\tx";
  Env().bounds = {40, 20, 440, 620};
  EXPECT_EQ(Written(doc),
            "\\INFORMATION\r{\r"
            "\\CREATOR(Dezodavov Rire Edition Mac v9.77)\r"
            "\\TITLE(My \\(eq\\)\\, 1x)\r"
            "\\VERSION(7, 3, 0)\r"
            "\\DATE(3, 9, 2026, 08:05:07)\r"
            "\\WINLOC(40,20,440,620)\r"
            "\\VIEWRATE(300)\r"
            "\\EXPLAIN()\r"
            "}\r\r");

  // The lines describe the document being written, not whichever window is
  // in front: a document without a window gets the fixed title and no
  // window place. A view rate the writer is given replaces the document's.
  CEqn other;
  Env().window_doc = &other;
  EXPECT_NE(Written(other).find("\\TITLE(My \\(eq\\)\\, 1x)\r"), std::string::npos);
  const std::string first = Written(doc, {.view_rate = 150});
  EXPECT_NE(first.find("\\TITLE(Dezodavov Document)\r\\VERSION"), std::string::npos);
  EXPECT_EQ(first.find("\\WINLOC"), std::string::npos);
  EXPECT_NE(first.find("\\VIEWRATE(150)\r"), std::string::npos);
  EXPECT_NE(Written(doc).find("\\VIEWRATE(300)\r"), std::string::npos);

  EXPECT_EQ(Written(doc, {.compact = true, .view_rate = 150}),
            "\\INFORMATION\r{\r\\CREATOR(Dezodavov Rire Edition Mac v9.77)\r\\VERSION(7, 3, 0)\r}\r\r");
}

TEST_F(KvfInformation, VersionIsWrittenWhileOptionIsHeld) {
  SetKeyDown(58, true);
  CEqn doc;
  EXPECT_NE(Written(doc).find("\\VERSION(7, 3, 0)\r"), std::string::npos);
  ReleaseAllKeys();
}

TEST_F(KvfInformation, ReadBackIntoTheLoadTables) {
  CEqn doc;
  Env().has_window = true;
  Env().title = "A (b), \\c";
  Env().bounds = {100, 50, 400, 450};
  doc.m_view_rate = 200;
  Load(doc, Written(doc) + "\\SETTING{}\\CONTENT{}");
  const KvfLoadTables& t = Tables();
  EXPECT_EQ(eqtest::Str(t.creatorName), "Dezodavov Rire Edition Mac v9.77");
  EXPECT_EQ(t.creatorName[t.creatorName[0] + 1], 0);
  EXPECT_EQ(t.isWinFormat, 0);
  EXPECT_EQ(eqtest::Str(t.docName), "A (b), \\c");
  EXPECT_EQ(Version(), 730);
  EXPECT_FLOAT_EQ(t.docVersion, 7.3f);
  EXPECT_EQ(eqtest::Str(t.savedDate), "03/09/2026  08:05:07");
  EXPECT_EQ(t.winLocation.top, 100);
  EXPECT_EQ(t.winLocation.left, 50);
  EXPECT_EQ(t.winLocation.bottom, 400);
  EXPECT_EQ(t.winLocation.right, 450);
  EXPECT_EQ(t.lastViewRate, 200);
  EXPECT_TRUE(AlertsShown().empty());
}

// A title reads back as it was written, and the titles of older files,
// which did not escape, keep their backslashes: only a backslash before a
// character the writer escapes is an escape.
TEST_F(KvfInformation, TitlesKeepTheirBackslashes) {
  CEqn doc;
  struct Case {
    const char* stored;
    const char* title;
  };
  for (const Case& c : {Case{"C:\\dir\\file.kvf", "C:\\dir\\file.kvf"},
                        {"My \\(eq\\)\\, 1x", "My (eq), 1x"},
                        {"a\\\\b\\[c\\]", "a\\b[c]"},
                        {"\\\xA5\\(x\\)", "\xA5(x)"},
                        {"\\n\\t", "\\n\\t"}}) {
    Load(doc, std::string("\\INFORMATION{\\TITLE(") + c.stored + ")}\\SETTING{}\\CONTENT{}");
    EXPECT_EQ(eqtest::Str(Tables().docName), c.title) << c.stored;
  }
  Env().has_window = true;
  Env().title = "C:\\dir\\(a), \xA5{b}\\";
  Load(doc, Written(doc) + "\\SETTING{}\\CONTENT{}");
  EXPECT_EQ(eqtest::Str(Tables().docName), Env().title);
}

// Older files wrote a backslash as it stands, so a title ending in one reads
// as escaping its close: the title still ends on its own line, and the lines
// after it are read.
TEST_F(KvfInformation, ATitleEndsOnItsLine) {
  CEqn doc;
  struct Case {
    const char* line;
    const char* title;
  };
  for (const Case& c : {Case{"\\TITLE(C:\\)", "C:\\"},
                        {"\\TITLE(a\\) b)", "a) b"},
                        {"\\TITLE(open", "open"},
                        {"\\TITLE(\\\\)", "\\"},
                        {"\\TITLE()", ""}}) {
    for (const char* eol : {"\r", "\n", "\r\n"}) {
      SCOPED_TRACE(std::string(c.line) + " ended by " + std::to_string(std::string(eol).size()) + " bytes");
      Load(doc, std::string("\\INFORMATION{\r\\CREATOR(old)\r") + c.line + eol +
                    "\\VERSION(7, 3, 0)\r\\DATE(1, 2, 2003)\r}\r\\SETTING{}\\CONTENT{}");
      EXPECT_EQ(eqtest::Str(Tables().docName), c.title);
      EXPECT_EQ(Version(), 730);
      EXPECT_EQ(eqtest::Str(Tables().savedDate), "01/02/2003  ");
    }
  }
}

// The saved date is kept as "%02d/%02d/%02d  %.*s" writes it: the time's
// first word, at most 63 bytes, the whole held to 63 bytes.
TEST_F(KvfInformation, DatesKeptAsTheyAreWritten) {
  CEqn doc;
  const std::string word(70, 't');
  struct Case {
    std::string line;
    std::string date;
  };
  for (const Case& c : {Case{"\\DATE(3,9,2026, 08:05:07 extra)", "03/09/2026  08:05:07"},
                        Case{"\\DATE(-3,123,5,x)", "-3/123/05  x"},
                        Case{"\\DATE(0,0,0)", "00/00/00  "},
                        Case{"\\DATE(1,2,2003," + word + ")", ("01/02/2003  " + word).substr(0, 63)}}) {
    SCOPED_TRACE(c.line);
    Load(doc, "\\INFORMATION{" + c.line + "}");
    EXPECT_EQ(eqtest::Str(Tables().savedDate), c.date);
  }
}

TEST_F(KvfInformation, LinesReadOneByOne) {
  CEqn doc;
  Env().settings.newWinLocation = {60, 60, 300, 400};
  // Bytes before the section are passed over; an unknown command is skipped;
  // a window place off the screens is moved onto them, 25 below the top.
  Load(doc,
       "junk \\INFORMATION{\\CREATOR(KV Win 1.0)\\UNKNOWN[x](y){z}\\VERSION( 2 ,6,5)"
       "\\DATE(12,1,1999)\\WINLOC(-50,-10,100,200)\\VIEWRATE(1,2)}");
  const KvfLoadTables& t = Tables();
  EXPECT_EQ(t.isWinFormat, 1);
  EXPECT_EQ(Version(), 265);
  EXPECT_EQ(eqtest::Str(t.savedDate), "12/01/1999  ");
  EXPECT_EQ(t.winLocation.top, 25);
  EXPECT_EQ(t.winLocation.left, 0);
  EXPECT_EQ(t.winLocation.bottom, 175);
  EXPECT_EQ(t.winLocation.right, 210);
  EXPECT_EQ(t.lastViewRate, 0);  // two parameters: ignored

  // The version sums as far as its parts can be read; fewer than three
  // parameters are no version; a window place needs exactly four numbers.
  struct Case {
    const char* version;
    SInt32 expected;
  };
  for (const Case& c : {Case{"7, 2, 1", 721}, {"8,0,0", 800}, {"7,x,5", 700}, {"7,3", 0}, {"x,3,0", 0}}) {
    Load(doc, std::string("\\INFORMATION{\\VERSION(") + c.version + ")\\WINLOC(1,2,3)}");
    EXPECT_EQ(Version(), c.expected) << c.version;
    EXPECT_EQ(Tables().winLocation.top, 60) << c.version;
  }
}

struct AlertCase {
  const char* version;
  bool newer_alert;
  bool older_alert;
};

TEST_F(KvfInformation, VersionAlerts) {
  CEqn doc;
  for (const AlertCase& c : {AlertCase{"7, 3, 0", false, false},
                             {"7, 2, 1", false, true},
                             {"8, 0, 0", true, false},
                             {"0, 0, 0", false, false}}) {
    ResetAlerts();
    Load(doc, kvftest::KvfTest::Info(c.version) + "\\SETTING{}\\CONTENT{}");
    SCOPED_TRACE(c.version);
    const bool shown = c.newer_alert || c.older_alert;
    ASSERT_EQ(AlertCount(1006), shown ? 1u : 0u);
    if (shown) {
      const ShownAlert& a = AlertsShown()[0];
      EXPECT_EQ(a.params[0].find(c.newer_alert ? "newer" : "older") != std::string::npos, true) << a.params[0];
      EXPECT_EQ(a.params[1], "test");
    }
  }

  // No alert: the switch off, the direction off, a clip window, or a
  // header-only load.
  const std::string older = Info("7, 2, 1") + "\\SETTING{}\\CONTENT{}";
  ResetAlerts();
  Env().settings.alertDifferentFormat = 0;
  Load(doc, older);
  Env().settings.alertDifferentFormat = 1;
  Env().settings.showOlderFormatAlert = 0;
  Load(doc, older);
  Env().settings.showOlderFormatAlert = 1;
  CKvfReader clip(doc, KvfBudget(), {.version_alerts = false});
  eq_dispose_all(clip.eq_load(older.c_str(), EQSIZE_FULL));
  EXPECT_TRUE(LoadHeader(doc, older));
  EXPECT_EQ(AlertCount(1006), 0u);
}

TEST_F(KvfInformation, VersionDialogCheckBoxClearsItsDirection) {
  CEqn doc;
  // The box turned on and off again, then OK: nothing forgotten.
  ScriptAlertItem(1002);
  ScriptAlertItem(1002);
  ScriptAlertItem(900);
  Load(doc, Info("7, 2, 1") + "\\SETTING{}\\CONTENT{}");
  EXPECT_EQ(AlertCount(1006), 3u);
  EXPECT_EQ(Env().forgot_older, 0);
  // The box on, then Cancel: the older-format alert is forgotten.
  ScriptAlertItem(1002);
  ScriptAlertItem(901);
  Load(doc, Info("7, 2, 1") + "\\SETTING{}\\CONTENT{}");
  EXPECT_EQ(Env().forgot_older, 1);
  EXPECT_EQ(Env().forgot_newer, 0);
  // A creator of two characters or fewer is named by the message list.
  ResetAlerts();
  Load(doc, "\\INFORMATION{\\CREATOR(ab)\\TITLE(T)\\VERSION(8,0,0)}\\SETTING{}\\CONTENT{}");
  ASSERT_EQ(AlertCount(1006), 1u);
  EXPECT_EQ(AlertsShown()[0].params[1], "an unknown program");
  EXPECT_EQ(AlertsShown()[0].params[2], "T");
  EXPECT_EQ(eqtest::Str(Tables().creatorName), "an unknown program");
}

// A text without "\VERSION" is version 0: no gap or arrow lines, no alert.
TEST_F(KvfInformation, TextWithoutVersionIsVersionZero) {
  CEqn doc;
  const std::string text = "\\INFORMATION{\\CREATOR(test)}" +
                           Settings("\\GAP(0,9,9,9,9,9,9,9,9,9,9,9)\r\\al(2,7,10,20,1,2,3,4,0,0,0,0,0,0)\r") +
                           "\\CONTENT{}";
  Load(doc, text);
  EXPECT_EQ(Version(), 0);
  EXPECT_EQ(Tables().gap_tbl[0], SInt8(CEqnTables::m_DefaultEqRelationTbl[0]));
  EXPECT_EQ(Tables().DefaultLeftArrowGlyph.count, CEqnTables::m_DefaultLeftArrowGlyph.count);
  EXPECT_TRUE(AlertsShown().empty());
}

// Each load starts from version 0 and the default tables, arrows included.
TEST_F(KvfInformation, NothingLeaksFromThePreviousLoad) {
  CEqn doc;
  Load(doc, Info("7, 3, 0") + Settings("\\al(2,7,10,20,1,2,3,4,0,0,0,0,0,0)\r\\SUM(5)\r") + "\\CONTENT{}");
  EXPECT_EQ(Version(), 730);
  EXPECT_EQ(Tables().DefaultLeftArrowGlyph.count, 2);
  EXPECT_EQ(Tables().DefaultLeftArrowGlyphTbl[1].y, 4);
  EXPECT_EQ(Tables().sumidx, 5);

  Load(doc, "\\SETTING{\\SUM(4)}\\CONTENT{}");
  const KvfLoadTables& t = Tables();
  EXPECT_EQ(Version(), 0);
  EXPECT_EQ(t.creatorName[0], 0);
  EXPECT_EQ(t.DefaultLeftArrowGlyph.count, CEqnTables::m_DefaultLeftArrowGlyph.count);
  EXPECT_EQ(t.DefaultLeftArrowGlyphTbl[1].y, CEqnTables::m_DefaultLeftArrowGlyphTbl[1].y);
  EXPECT_EQ(t.sumidx, 4);
}

TEST_F(KvfInformation, RefusedAndBadTexts) {
  CEqn doc;
  EXPECT_EQ(eq_load(doc, nullptr, EQSIZE_FULL), nullptr);
  EXPECT_EQ(eq_load(doc, "\\SETTING{}", EQSIZE_FULL), nullptr);  // 10 bytes: read
  EXPECT_EQ(eq_load(doc, "\\CONTENT{", EQSIZE_FULL), nullptr);   // 9 bytes: refused
  EXPECT_FALSE(LoadHeader(doc, "\\SETTING{"));
  EXPECT_EQ(AlertCount(129), 0u);

  // A bad group in the information, and no settings section: one alert.
  Load(doc, "\\INFORMATION{\\CREATOR(test)\\VERSION 7,3,0)}\\CONTENT{}");
  EXPECT_EQ(AlertCount(129), 1u);
  // Several bad groups in one text: still one alert.
  ResetAlerts();
  Load(doc, "\\INFORMATION{\\VERSION 7\\TITLE(x}" + Settings("\\st(10,a,0)\r\\sz(1\r") + "\\CONTENT{}");
  EXPECT_EQ(AlertCount(129), 1u);
  Load(doc, Info("7, 3, 0") + "\\SETTING{\\st(10,a,0)\\sz(1}");
  EXPECT_EQ(AlertCount(129), 2u);
  EXPECT_EQ(eqtest::Str(Tables().style_tbl[11].name), "a");  // entry 10 of the file
  // A text with no command after the information skips the settings quietly.
  ResetAlerts();
  Load(doc, Info("7, 3, 0"));
  EXPECT_EQ(AlertCount(129), 0u);
}

}  // namespace
