// The KVF reader: creator and settings, styles, content items, leaves,
// template dispatch, limits, the documents the program writes, and two
// conversions side by side.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "tests/MathMLConvert/KvfDocument.h"
#include "tests/MathMLConvert/KvfRead.h"

namespace {

// A tree as text: leaves by kind and value, containers with their children.
std::string Describe(const CMlBase& node) {
  if (auto* c = dynamic_cast<const CMlCharacter*>(&node)) return (c->m_bWord ? "W" : "C") + ("'" + c->m_strText + "'");
  if (auto* s = dynamic_cast<const CMlSymbol*>(&node)) return "S" + std::to_string(s->m_iSymbol);
  if (auto* u = dynamic_cast<const CMlUnicode*>(&node)) return "u" + std::to_string(u->m_uiCode);
  if (auto* p = dynamic_cast<const CMlSpace*>(&node)) return "SP" + std::to_string(p->m_iSpace);
  if (dynamic_cast<const CMlAlign*>(&node)) return "&";
  if (auto* c = dynamic_cast<const CMlComment*>(&node)) return "!" + c->m_strText;
  auto* container = dynamic_cast<const CMlTemplate*>(&node);
  if (!container) return "?";
  std::string out = node.m_iKind == kMlKindBox ? "B{" : "{";
  if (auto* p = dynamic_cast<const CMlPhantom*>(&node)) out = p->m_Extent == CMlPhantom::kHeightOnly ? "VP{" : "HP{";
  for (const auto& child : container->m_vChildren) out += (out.back() == '{' ? "" : " ") + Describe(*child);
  return out + "}";
}

// A text read, with its tree described.
struct TextRead : KvfRead {
  using KvfRead::KvfRead;
  std::string Tree() const { return ok ? Describe(*reader.Root()) : "failed: " + Error().m_strDetail; }
  // The n-th leaf of the first box.
  const CMlBase& Leaf(int n) const { return *Content().GetChild(n); }
};

}  // namespace

// The settings' switch for upright capital words follows each text's
// settings, also when a text carries the very settings of the one read
// before it on the thread (whose parsed settings are then reused).
TEST(KvfReaderFrame, CapitalWordsSwitchFollowsEachTextsSettings) {
  const std::string upright = KvfDocument("\\C(AB)", "Dezodavov Rire Edition Mac v9.77", "\\NOUCVAR(1)\r\n");
  const std::string plain = KvfDocument("\\C(AB)");
  for (const std::string* text : {&upright, &upright, &plain, &plain, &upright}) {
    const KvfRead read(*text);
    ASSERT_TRUE(read.ok) << read.Error().m_strDetail;
    EXPECT_EQ(read.reader.CapitalWordsUpright(), text == &upright);
  }
}

TEST(KvfReaderFrame, CreatorAndVersion) {
  struct Case {
    const char* creator;
    int code;
    const char* detail;
    int platform, version;
  } cases[] = {
      {"Dezodavov Rire Edition Mac v9.77", 0, "", 1, 977},
      {" Mac v9.77", 0, "", 1, 977},
      {"Product Win 7.2", 0, "", 0, 720},
      {"Product Mac 10.2", 0, "", 1, 1020},  // a two-digit major version is not 102
      {"Macv9.77", 3, "CMlKvf::ReadKvf", 0, 0},
      {"Mac v9.77", 3, "CMlKvf::ReadKvf", 0, 0},
      {"Product Linux v9.77", 7, "CMlKvf::ReadKvf 1", 0, 0},
      {"Product Win 1.5", 7, "CMlKvf::ReadKvf 2", 0, 0},
      {"Product Mac 4.3", 7, "CMlKvf::ReadKvf 2", 0, 0},
      {"Product Mac 4.4", 0, "", 1, 440},
      {"", 3, "CMlKvf::ReadKvf", 0, 0},
  };
  for (const Case& c : cases) {
    TextRead r(KvfDocument("\\B{}", c.creator));
    EXPECT_EQ(r.ok, c.code == 0) << c.creator;
    EXPECT_EQ(r.Error().m_iCode, c.code) << c.creator;
    EXPECT_EQ(r.Error().m_strDetail, c.detail) << c.creator;
    if (c.code == 0) {
      EXPECT_EQ(r.reader.Platform(), c.platform);
      EXPECT_EQ(r.reader.Version(), c.version);
    }
  }
  TextRead latex(KvfDocument("\\B{}", "Product Linux v9.77"), kKvfLatexPolicy);
  EXPECT_EQ(latex.Error().m_strDetail, "CMlKvfLtx::ReadKvf");
}

TEST(KvfReaderFrame, SectionsAndSizes) {
  const std::string good = KvfDocument("\\B{\\C(x)}");
  EXPECT_TRUE(TextRead(good).ok);
  // Line ends anywhere, even inside a name, are dropped.
  std::string broken = good;
  broken.replace(broken.find("\\CONTENT"), 8, "\\CONT\r\nENT");
  EXPECT_EQ(TextRead(broken).Tree(), "{B{C'x'}}");

  struct Case {
    std::string text;
    const char* detail;
  } cases[] = {
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(0,2,12)}", "CMlKvf::ReadKvf"},            // no content
      {"\\CREATOR(a Mac 9.77)\\CONTENT{\\B{}}", "CMlKvf::ReadKvf"},                     // no settings
      {"\\CREATOR(a Mac 9.77)\\SETTING{}\\CONTENT{\\B{}}", "CMlKvf::ReadKvf"},          // empty settings
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE()}\\CONTENT{\\B{}}", "CMlKvf::ReadKvf"},  // empty item
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)}\\CONTENT{}",
       "CMlKvf::ReadKvf"},  // empty content
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(1,1,50)}\\CONTENT{\\B{}}", "CMlPreference::GetFontSize"},
  };
  for (const Case& c : cases) {
    TextRead r(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.Error().m_iCode, 3) << c.text;
    EXPECT_EQ(r.Error().m_strDetail, c.detail) << c.text;
  }
  // Short names are read as well as long ones.
  EXPECT_TRUE(TextRead("\\CREATOR(a Mac 9.77)\\SETTING{\\sz(0,2,12)\\sz(1,1,50)\\sz(2,1,35)}\\CONTENT{\\B{}}").ok);
}

TEST(KvfReaderFrame, StyleAttributes) {
  const std::string styles =
      "\\STYLE(0,Times Bold Italic,0)\\STYLE(1,Times Italic,1)\\STYLE(2,Bold,0)\\STYLE(3,Times,2)\\STYLE(3,X,0)";
  TextRead r("\\CREATOR(a Mac 9.77)\\SETTING{" + styles + "\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)}\\CONTENT{\\B{}}");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.reader.StyleAttribute(0).m_iFace, 6);
  EXPECT_EQ(r.reader.StyleAttribute(1).m_iFace, 6);
  EXPECT_EQ(r.reader.StyleAttribute(2).m_iFace, 0);  // the suffix needs its blank
  EXPECT_EQ(r.reader.StyleAttribute(3).m_iFace, 4);  // the first item of a number wins
  EXPECT_EQ(r.reader.StyleAttribute(3).m_strFontName, "Times");
  EXPECT_FALSE(r.reader.StyleAttribute(4).m_bSet);
  const CMlAttribute& root = r.reader.Root()->Attribute();
  EXPECT_TRUE(root.m_bSet);
  EXPECT_EQ(root.m_dSize, 12);
  EXPECT_EQ(root.m_strSizeUnit, "pt");
  TextRead latex(KvfDocument("\\B{}"), kKvfLatexPolicy);
  EXPECT_EQ(latex.reader.Root()->Attribute().m_strSizeUnit, "");
}

// Items name styles by number; the settings list them in the order files
// keep, with the operator styles last.
TEST(KvfReaderFrame, StylesAreNumberedAsItemsNameThem) {
  std::string lines;
  for (int line : {0, 10, 11, 19, 20, 29, 30, 31})
    lines += "\\STYLE(" + std::to_string(line) + ",Line " + std::to_string(line) + ",0)";
  TextRead r("\\CREATOR(a Mac 9.77)\\SETTING{" + lines + "\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)}\\CONTENT{\\B{}}");
  ASSERT_TRUE(r.ok);
  const struct {
    int style;
    const char* font;
  } cases[] = {
      {0, "Line 0"},   {10, "Line 30"}, {11, "Line 10"}, {20, "Line 19"}, {21, "Line 31"},
      {22, "Line 20"}, {31, "Line 29"},
      {32, "Line 20"},  // a text without line 32 gives the third group's first style
  };
  for (const auto& c : cases) EXPECT_EQ(r.reader.StyleAttribute(c.style).m_strFontName, c.font) << c.style;
}

TEST(KvfReaderContent, ItemsAndLeaves) {
  struct Case {
    const char* content;
    const char* tree;
  } cases[] = {
      {"\\B{}", "{B{}}"},
      {"\\B{\\C(ab)\\C(a1)}", "{B{C'ab' C'a' C'1'}}"},
      {"\\B{\\C(a\\,b)\\C(ab,cd)}", "{B{C'a' C',' C'b' C'abcd'}}"},
      {"\\B{\\C(f\\(x\\))\\C(\\\\)}", "{B{C'f' C'(' C'x' C')' C'\\'}}"},
      {"\\B{\\W(\x83\x40\x83\\\\)\\W()}", "{B{W'\x83\x40' W'\x83\\'}}"},
      {"\\B{\\W(\x83\\)}", "{B{W'\x83\\'}}"},  // a raw second byte that is a backslash
      {"\\B{\\W(\x83\x40\x83)}", "{B{W'\x83\x40'}}"},  // a lone last byte is no character
      {"\\B{\\S(53,3)\\u(8364,120120)}", "{B{S53 S3 u8364 u120120}}"},
      {"\\B{\\SP(5,7)}", "{B{SP5}}"},
      {"\\B{&#|\\B{\\C(x)}}", "{B{& B{C'x'}}}"},
      // A phantom holds the box object after it, or its braced content.
      {"\\B{\\HP\\B{\\C(x)}\\C(y)}", "{B{HP{B{C'x'}} C'y'}}"},
      {"\\B{\\VP{\\C(x)}\\C(y)}", "{B{VP{B{C'x'}} C'y'}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextRead(KvfDocument(c.content)).Tree(), c.tree) << c.content;

  TextRead comments(KvfDocument("\\B{\\ZZ(1)}"), kKvfMathMLPolicy, true);
  EXPECT_EQ(comments.Tree(), "{B{!The KVF command is not supported. Ignored. : \\ZZ}}");
  EXPECT_EQ(comments.Warnings(), "The KVF command is not supported. Ignored. : \\ZZ\n");

  struct Bad {
    const char* content;
    const char* detail;
  } bad[] = {
      {"\\B{\\C()}", "CMlKvf::ReadCharacter"}, {"\\B{\\S()}", "CMlKvf::ReadSymbol"},
      {"\\B{\\u()}", "CMlKvf::ReadUnicode"},   {"\\B{\\u(1114112)}", "CMlKvf::ReadUnicode"},
      {"\\B{\\u(-1)}", "CMlKvf::ReadUnicode"}, {"\\B{\\SP()}", "CMlKvf::ReadSpace"},
      {"\\B{\\T()}", "CMlKvf::ReadContent"},   {"\\B{\\C(x)\\T(){}}", "CMlKvf::ReadContent"},
      {"\\B{\\M(1)}", "CMlKvf::ReadMultiBox"},
  };
  for (const Bad& b : bad) {
    const TextRead r(KvfDocument(b.content));
    EXPECT_FALSE(r.ok) << b.content;
    EXPECT_EQ(r.Error().m_iCode, 3) << b.content;
    EXPECT_EQ(r.Error().m_strDetail, b.detail) << b.content;
  }
}

TEST(KvfReaderContent, LeafStyles) {
  TextRead r(KvfDocument("\\B{\\C(ab)\\C(12)\\C(sin)\\C[,,,3](x)\\C[,,,,,,,0](7)\\C[,,,,,,,2](y)\\S(57,3,20)\\C[,,,33](R)}"));
  ASSERT_TRUE(r.ok) << r.Tree();
  auto face = [&r](int n) { return r.Leaf(n).Attribute().m_iFace; };
  auto font = [&r](int n) { return r.Leaf(n).Attribute().m_strFontName; };
  EXPECT_EQ(font(0), "Times Italic");  // letters: style 2
  EXPECT_EQ(face(0), 4);
  EXPECT_EQ(font(1), "Times");  // digits: style 6
  EXPECT_EQ(face(2), 0);        // a function name takes no face
  EXPECT_EQ(r.Leaf(3).Attribute().m_iStyle, 3);
  EXPECT_EQ(face(3), 4);  // the face of the style named
  EXPECT_EQ(face(4), 0);  // digit with face none: style 6's face
  EXPECT_EQ(face(5), 2);
  EXPECT_EQ(font(6), "Symbol Italic");  // lower-case Greek: style 3
  EXPECT_EQ(font(8), "Times");          // another symbol: style 0
  EXPECT_EQ(face(9), 0);                // a special alphabet
  EXPECT_EQ(r.Leaf(9).Attribute().m_iStyle, 33);

  // The text writers give an unstyled letter a plain face and a Greek
  // letter the writing platform's face.
  TextRead text(KvfDocument("\\B{\\C[,,,,,,,0](x)\\S[,,,,,,,0](57)}", "P Win 7.2"), kKvfLatexPolicy);
  ASSERT_TRUE(text.ok);
  EXPECT_EQ(text.Leaf(1).Attribute().m_iFace, 4);
}

TEST(KvfReaderContent, Struts) {
  TextRead r(KvfDocument("\\B{\\MSH(3)\\C(a)\\C(b)\\MS\\W(\x83\x40)\\S(57)\\MSD\\SP(1)\\u(65)\\MSH(9)\\C(c)}"));
  ASSERT_TRUE(r.ok);
  auto strut = [&r](int n) -> int {
    const CMlBase& leaf = r.Leaf(n);
    if (auto* c = dynamic_cast<const CMlCharacter*>(&leaf)) return c->m_iStrut;
    if (auto* s = dynamic_cast<const CMlSymbol*>(&leaf)) return s->m_iStrut;
    if (auto* u = dynamic_cast<const CMlUnicode*>(&leaf)) return u->m_iStrut;
    return -1;
  };
  EXPECT_EQ(strut(0), 4);
  EXPECT_EQ(strut(1), 0);  // used up by the run before
  EXPECT_EQ(strut(2), 1);  // a word passes it on
  EXPECT_EQ(strut(3), 1);
  EXPECT_EQ(strut(5), 3);  // a space passes it on
  EXPECT_EQ(strut(6), 0);  // "\MSH" of another height changes nothing
}

// A box's nudges reach what it holds after the content's own lists have
// been read: each item keeps its own and adds the box's.
TEST(KvfReaderContent, BoxNudgesAddToItsItems) {
  TextRead r(KvfDocument("\\B{\\B[3,-2]{\\C[1,1](x)\\C[,,,,,,,2](y)\\S(57)}}"));
  ASSERT_TRUE(r.ok) << r.Tree();
  const auto& box = dynamic_cast<const CMlTemplate&>(r.Leaf(0));
  const auto nudges = [&box](int n) {
    const CMlAttribute& a = box.GetChild(static_cast<unsigned long>(n))->Attribute();
    return std::pair(a.m_iNudgeX, a.m_iNudgeY);
  };
  EXPECT_EQ(nudges(0), std::pair(4, -1));
  EXPECT_EQ(nudges(1), std::pair(3, -2));
  EXPECT_EQ(nudges(2), std::pair(3, -2));
}

TEST(KvfReaderTemplates, DispatchAndUnbuiltKinds) {
  const std::string unknown = "The KVF command is not supported. Ignored. : CMlKvf::ReadTemplate - Unknown Template\n";
  for (const char* item : {"\\T(-1){}", "\\T(64){}"}) {
    TextRead r(KvfDocument(std::string("\\B{\\C(a)\\B{}") + item + "}"));
    EXPECT_TRUE(r.ok) << item;
    EXPECT_EQ(r.Tree(), "{B{C'a' B{}}}") << item;
    EXPECT_EQ(r.Warnings(), unknown) << item;
  }
  // The centre arrow is read by every reader, as the decorations over and under are.
  for (const KvfReaderPolicy* policy : {&kKvfMathMLPolicy, &kKvfLatexPolicy}) {
    TextRead arrow(KvfDocument("\\B{\\T(63){\\B{\\C(a)}\\V(30)}}"), *policy);
    EXPECT_TRUE(arrow.ok);
    EXPECT_EQ(arrow.Tree(), "{B{{B{B{C'a'}}}}}");
    EXPECT_EQ(arrow.Warnings(), "");
  }

  TextRead matrix(KvfDocument("\\B{\\T(47,1,2,3){}}"));
  EXPECT_EQ(matrix.Error().m_strDetail, "CMlKvf::ReadTemplate - Matrix size");
  TextRead latexMatrix(KvfDocument("\\B{\\T(47,1,2,3){}}"), kKvfLatexPolicy);
  EXPECT_EQ(latexMatrix.Error().m_strDetail, "CMlKvfLtx::ReadTemplate");

  // Scripts stand with their base in one node: the base box, then a
  // subscript and a superscript box for each script.
  TextRead scripts(KvfDocument("\\B{\\C(x)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}\\C(y)}"));
  EXPECT_EQ(scripts.Tree(), "{B{{B{C'x'} B{B{C'i'}} B{} B{} B{B{C'2'}}} C'y'}}");
  EXPECT_EQ(scripts.Warnings(), "");
  // Left scripts take the "&" after them as their base.
  TextRead left(KvfDocument("\\B{\\T(19){\\B{}}\\T(20){\\B{}}&\\T(15){\\B{}\\B{}}\\C(z)}"));
  EXPECT_EQ(left.Tree(), "{B{{B{&} B{B{}} B{} B{} B{B{}} B{B{}} B{B{}}} C'z'}}");
}

// Nesting to the budget's depth and past it: EngineBudgetTest, through the
// entry functions, which give deep texts the stack they need.
TEST(KvfReaderLimits, NestedBoxesAreRead) {
  std::string fine;
  for (int i = 0; i < 50; ++i) fine = "\\B{" + fine + "}";
  EXPECT_TRUE(TextRead(KvfDocument(fine)).ok);
}

TEST(KvfReaderFixtures, DocumentsTheProgramWrites) {
  auto load = [](const char* name) {
    std::ifstream in(std::string(DZ_FIXTURES_DIR) + "/MathMLConvert/kvf/" + name + ".kvf", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  for (const char* name : {"linear", "greek", "runs", "styles"}) {
    for (const KvfReaderPolicy* policy : {&kKvfMathMLPolicy, &kKvfLatexPolicy, &kKvfAsciiMathPolicy}) {
      TextRead r(load(name), *policy);
      EXPECT_TRUE(r.ok) << name << " " << r.Error().m_strDetail;
      EXPECT_EQ(r.Warnings(), "") << name;
    }
  }
  EXPECT_EQ(TextRead(load("linear")).Tree(), "{B{C'x' S156 C'2' C'a' S702 C'1'}}");
  EXPECT_EQ(TextRead(load("runs")).Tree(), "{B{C'f' C'(' C'x' C',' C'y' C')' SP6 C'\\{}\x8E' W'\x83\\'}}");

  TextRead styles(load("styles"), kKvfLatexPolicy);
  ASSERT_TRUE(styles.ok);
  EXPECT_EQ(styles.Leaf(0).Attribute().m_uiColor, 0xFF7F00u);  // a colour of the program's colour lines
  EXPECT_EQ(styles.Leaf(0).Attribute().m_iColorIndex, 130);
  EXPECT_EQ(styles.Leaf(1).Attribute().m_iFace, 2);
  EXPECT_EQ(styles.Leaf(3).Attribute().m_iStyle, 7);
  EXPECT_EQ(styles.Leaf(4).Attribute().m_iNudgeX, 3);
  EXPECT_EQ(styles.Leaf(4).Attribute().m_iNudgeY, -2);
  EXPECT_EQ(styles.reader.Root()->Attribute().m_dSize, 12);
}

// Two conversions with different settings, read and written in turns and
// on two threads, each keep their own.
TEST(KvfReaderContext, ConversionsDoNotShareState) {
  const std::string text = KvfDocument("\\B{\\S(401)\\S(640)}");
  auto convert = [](TextRead& r, int maxSymbol) {
    r.context.m_iMaxSymbolId = maxSymbol;
    r.context.m_uiErrorColor = 0xFF0000;
    st_import_param params{};
    params.nPlatform = 1;
    params.nVersion = 977;
    return r.reader.Root()->GenerateKvf(r.context, params);
  };
  TextRead older(text), newer(text);
  ASSERT_TRUE(older.ok && newer.ok);
  const std::string both = "\\CONTENT\n{\n\\B{\\S[,,,,,,,0,,1](401)\\S[,,,,,,,0,,1](640)}\n}\n";
  const std::string before = convert(older, 544);
  EXPECT_EQ(convert(newer, 715), both);
  // The "?" keeps the error colour its face would once have dropped.
  EXPECT_EQ(before, "\\CONTENT\n{\n\\B{\\S[,,,,,,,0,,1](401)\\C[,,,,,,,0,128,1](?)}\n}\n");
  EXPECT_EQ(convert(older, 544), before);
  // The error colour went into the one conversion's own settings.
  ASSERT_EQ(older.context.Settings().m_vColor.size(), 1u);
  EXPECT_EQ(older.context.Settings().m_vColor[0].index, 128);
  EXPECT_EQ(older.Leaf(1).Attribute().m_iColorIndex, 128);
  EXPECT_TRUE(newer.context.Settings().m_vColor.empty());

  std::string onThread;
  std::thread other([&] {
    TextRead r(text);
    onThread = convert(r, 715);
  });
  const std::string here = convert(older, 544);
  other.join();
  EXPECT_EQ(onThread, both);
  EXPECT_EQ(here, before);
}

// A reader borrows the copy of the text an earlier reader on its thread gave
// back: texts read in turn, longer after shorter and shorter after longer,
// and by readers alive at once, are each read whole as their own.
TEST(KvfReaderContext, ReadersDoNotShareTheirTextCopies) {
  std::string run, tree;
  for (int i = 0; i < 3000; ++i) run += "\\C(ab)", tree += (i ? " " : "") + std::string("C'ab'");
  const std::string shortText = KvfDocument("\\B{\\C(x)}"), longText = KvfDocument("\\B{" + run + "}");
  const std::string shortTree = "{B{C'x'}}", longTree = "{B{" + tree + "}}";
  for (const std::string* text : {&shortText, &longText, &shortText, &longText})
    EXPECT_EQ(TextRead(*text).Tree(), text == &shortText ? shortTree : longTree);
  TextRead first(longText), second(shortText), third(longText);
  EXPECT_EQ(first.Tree(), longTree);
  EXPECT_EQ(second.Tree(), shortTree);
  EXPECT_EQ(third.Tree(), longTree);
}

// The content is the group after the text's first "\\CONTENT", even one
// inside the settings; a text that shares the last text's settings finds
// the same, whether or not they hold the keyword.
TEST(KvfReaderContext, TheFirstContentKeywordCountsWithSharedSettings) {
  const std::string plain = KvfDocument("\\B{\\C(x)}");
  const std::string held =
      KvfDocument("\\B{\\C(x)}", "Dezodavov Rire Edition Mac v9.77", "\\ZZ{\\CONTENT{\\B{\\C(y)}}}\r\n");
  for (const std::string* text : {&plain, &plain, &held, &held, &plain, &plain}) {
    TextRead r(*text);
    ASSERT_TRUE(r.ok) << r.Tree();
    EXPECT_EQ(r.Tree(), text == &held ? "{B{C'y'}}" : "{B{C'x'}}");
  }
}

// A thread reuses the settings it read last when the next text carries the
// same, with the styles and the capital-words switch they give; a text
// whose settings, platform or creator version differ must get its own (older
// Windows texts take no default gaps for a missing table).
TEST(KvfReaderContext, EachTextGetsItsOwnSettings) {
  const auto withSize = [](const std::string& text, const std::string& size) {
    std::string changed = text;
    changed.replace(changed.find("\\SIZE(0,2,12)"), 13, "\\SIZE(0,2," + size + ")");
    return changed;
  };
  const std::string mac = KvfDocument("\\B{\\C(x)}");
  const std::string upright = KvfDocument("\\B{\\C(x)}", "Dezodavov Rire Edition Mac v9.77", "\\NOUCVAR(1)\r\n");
  const std::string windows = KvfDocument("\\B{\\C(x)}", "Dezodavov Rire Edition Win v9.77");
  const std::string olderWindows = KvfDocument("\\B{\\C(x)}", "Dezodavov Rire Edition Win v3.51");
  const std::string italic = "\\STYLE(2,Times Italic,0)";
  std::string boldVariables = mac;
  boldVariables.replace(boldVariables.find(italic), italic.size(), "\\STYLE(2,Times Bold Italic,0)");
  const struct {
    std::string text;
    double size;
    int platform;
    bool gaps;
    const char* variableFont;
    int variableFace;
    bool capitalWordsUpright;
  } sequence[] = {
      {mac, 12, 1, true, "Times Italic", 4, false},
      {withSize(mac, "14"), 14, 1, true, "Times Italic", 4, false},
      {mac, 12, 1, true, "Times Italic", 4, false},
      {upright, 12, 1, true, "Times Italic", 4, true},
      {upright, 12, 1, true, "Times Italic", 4, true},
      {mac, 12, 1, true, "Times Italic", 4, false},
      {boldVariables, 12, 1, true, "Times Bold Italic", 6, false},
      {boldVariables, 12, 1, true, "Times Bold Italic", 6, false},
      {windows, 12, 0, true, "Times Italic", 4, false},
      {olderWindows, 12, 0, false, "Times Italic", 4, false},
      {windows, 12, 0, true, "Times Italic", 4, false},
      {mac, 12, 1, true, "Times Italic", 4, false},
  };
  for (const auto& step : sequence) {
    TextRead r(step.text);
    ASSERT_TRUE(r.ok) << r.Tree();
    EXPECT_EQ(r.reader.Root()->Attribute().m_dSize, step.size);
    EXPECT_EQ(r.context.m_iTextPlatform, step.platform);
    EXPECT_EQ(!r.context.Settings().m_vGap.empty(), step.gaps) << r.reader.Version();
    EXPECT_EQ(r.reader.CapitalWordsUpright(), step.capitalWordsUpright);
    ststyle style;
    ASSERT_TRUE(r.context.Settings().GetStyle(2, style));
    EXPECT_EQ(std::string(style.fontName), step.variableFont);
    EXPECT_EQ(r.reader.StyleAttribute(2).m_strFontName, step.variableFont);
    EXPECT_EQ(r.reader.StyleAttribute(2).m_iFace, step.variableFace);
    // A colour one conversion adds is not in the next one's settings.
    EXPECT_EQ(r.context.Settings().GetColorIndex(0x123456, false, 1), -1);
    r.context.Settings().GetColorIndex(0x123456, true, 1);
  }
  // A reader's styles, shared with the thread's last settings, stay its own
  // while a reader of other settings reads after it.
  const TextRead first(mac), second(boldVariables), third(mac);
  EXPECT_EQ(first.reader.StyleAttribute(2).m_strFontName, "Times Italic");
  EXPECT_EQ(second.reader.StyleAttribute(2).m_strFontName, "Times Bold Italic");
  EXPECT_EQ(third.reader.StyleAttribute(2).m_strFontName, "Times Italic");
}

