// The XML layer: reading MathML text safely, walking it, and the failures
// that become engine error 2.
#include <gtest/gtest.h>

#include <fstream>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXML.h"

namespace {

class XmlLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    CMlXMLDocument::SetDTDFolder(std::string(DZ_SOURCE_DIR) + "/resources/dtd");
  }
  void TearDown() override { CMlXMLDocument::SetDTDFolder(""); }
  static CMlError* Error() { return CMlSingleton<CMlError>::GetInstance(); }
};

const std::string kMathDoctype = "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"mathml2.dtd\">";

// A DTD that breaks any parse that reads it.
std::string WriteTrapDtd() {
  std::string path = testing::TempDir() + "dz_trap.dtd";
  std::ofstream(path) << "<!ENTITY % broken \"\n this is <not> a DTD & never will be\n";
  return path;
}

}  // namespace

TEST_F(XmlLayer, MalformedTextIsParseError) {
  for (const char* text : {"<math><mi>x</mo></math>", "", "<math>", "<math><mi>x</mi></math><extra/>",
                           "<math>&undefined;</math>", "\xff\xfe<"}) {
    CMlXMLDocument doc;
    Error()->ResetError();
    EXPECT_FALSE(doc.CreateByXML(text)) << text;
    EXPECT_EQ(Error()->m_iCode, 2) << text;
    EXPECT_EQ(Error()->m_strDetail, "CMlXMLDocument::CreateByXML XML Exception") << text;
    EXPECT_TRUE(doc.GetRootElement().IsNull());
    EXPECT_EQ(Error()->m_strDetail, "CMlXMLDocument::GetRootElement");
  }
}

TEST_F(XmlLayer, BundledDtdGivesEntities) {
  CMlXMLDocument doc;
  ASSERT_TRUE(doc.CreateByXML(kMathDoctype + "<math><mi>&alpha;</mi><mo>&InvisibleTimes;</mo></math>"));
  CMlXMLElement root = doc.GetRootElement();
  EXPECT_EQ(root.GetNodeName(), "math");
  CMlXMLNode mi = root.GetNodeList().GetItem(0);
  CMlXMLNode ref = mi.GetNodeList().GetItem(0);
  EXPECT_EQ(ref.GetNodeType(), 5);
  EXPECT_EQ(ref.GetNodeName(), "alpha");
  EXPECT_EQ(ref.GetNodeList().GetItem(0).GetNodeValue(), "\xCE\xB1");
  CMlXMLNode mo = root.GetNodeList().GetItem(1);
  CMlXMLNode invisible = mo.GetNodeList().GetItem(0).GetNodeList().GetItem(0);
  EXPECT_EQ(invisible.GetNodeType(), 3);
  EXPECT_EQ(invisible.GetNodeValue(), "");  // U+2062 reads as nothing
  EXPECT_TRUE(invisible.IsMultiByte());
}

TEST_F(XmlLayer, MathmlDtdAnywhereReadsTheBundledCopy) {
  int refused = CMlXMLDocument::GetRefusedCount();
  for (const char* system : {"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd", "/home/nobody/MATHML.DTD"}) {
    CMlXMLDocument doc;
    std::string text = std::string("<!DOCTYPE math SYSTEM \"") + system + "\"><math><mi>&beta;</mi></math>";
    ASSERT_TRUE(doc.CreateByXML(text)) << system;
    CMlXMLNode ref = doc.GetRootElement().GetNodeList().GetItem(0).GetNodeList().GetItem(0);
    EXPECT_EQ(ref.GetNodeList().GetItem(0).GetNodeValue(), "\xCE\xB2") << system;
  }
  EXPECT_EQ(CMlXMLDocument::GetRefusedCount(), refused);
}

TEST_F(XmlLayer, OtherDoctypesAreNotRead) {
  std::string trap = WriteTrapDtd();
  const std::string systems[] = {trap, "file://" + trap, "http://127.0.0.1:9/other.dtd", "../../etc/passwd"};
  for (const std::string& system : systems) {
    int refused = CMlXMLDocument::GetRefusedCount();
    CMlXMLDocument doc;
    std::string text = "<!DOCTYPE math SYSTEM \"" + system + "\"><math><mi>x</mi></math>";
    EXPECT_TRUE(doc.CreateByXML(text)) << system;  // the trap would have made this fail
    EXPECT_EQ(CMlXMLDocument::GetRefusedCount(), refused + 1) << system;
    EXPECT_EQ(doc.GetRootElement().GetNodeName(), "math");
  }
  // Without a bundle even the MathML DTD is refused, and the text still reads.
  CMlXMLDocument::SetDTDFolder("");
  CMlXMLDocument doc;
  EXPECT_TRUE(doc.CreateByXML(kMathDoctype + "<math><mi>x</mi></math>"));
}

TEST_F(XmlLayer, ExternalEntitiesAreRefused) {
  std::string secret = testing::TempDir() + "dz_secret.txt";
  std::ofstream(secret) << "SECRET";
  CMlXMLDocument doc;
  std::string text = "<!DOCTYPE math [<!ENTITY e SYSTEM \"file://" + secret + "\">]><math><mi>&e;</mi></math>";
  int refused = CMlXMLDocument::GetRefusedCount();
  ASSERT_TRUE(doc.CreateByXML(text));
  EXPECT_EQ(CMlXMLDocument::GetRefusedCount(), refused + 1);
  CMlXMLNode mi = doc.GetRootElement().GetNodeList().GetItem(0);
  CMlXMLNode ref = mi.GetNodeList().GetItem(0);
  EXPECT_EQ(ref.GetNodeList().GetLength(), 0);
}

TEST_F(XmlLayer, EntityExpansionIsLimited) {
  std::string text = "<!DOCTYPE math [<!ENTITY a0 \"xxxxxxxxxx\">";
  for (int i = 1; i <= 8; ++i)
    text += "<!ENTITY a" + std::to_string(i) + " \"" +
            [&] {
              std::string s;
              for (int k = 0; k < 10; ++k) s += "&a" + std::to_string(i - 1) + ";";
              return s;
            }() +
            "\">";
  text += "]><math>&a8;</math>";
  EXPECT_EQ(CMlXMLDocument::GetEntityExpansionLimit(), 10000u);
  CMlXMLDocument::SetEntityExpansionLimit(500);  // the same stop, sooner
  CMlXMLDocument doc;
  EXPECT_FALSE(doc.CreateByXML(text));
  EXPECT_EQ(Error()->m_iCode, 2);
  // Ordinary documents stay well inside the limit.
  std::string many = "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"mathml2.dtd\"><math>";
  for (int i = 0; i < 400; ++i) many += "<mi>&alpha;</mi>";
  CMlXMLDocument ordinary;
  EXPECT_TRUE(ordinary.CreateByXML(many + "</math>"));
  CMlXMLDocument::SetEntityExpansionLimit(CMlXMLDocument::kEntityExpansionLimit);
}

TEST_F(XmlLayer, NestingIsLimited) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<mrow>";
    for (int i = 0; i < depth; ++i) text += "</mrow>";
    return text;
  };
  CMlXMLDocument ok;
  EXPECT_TRUE(ok.CreateByXML(nested(CMlXMLDocument::kMaxDepth)));
  CMlXMLDocument deep;
  EXPECT_FALSE(deep.CreateByXML(nested(CMlXMLDocument::kMaxDepth + 1)));
  EXPECT_EQ(Error()->m_strDetail, "CMlXMLDocument::CreateByXML XML Exception");
}

TEST_F(XmlLayer, PrefixIsStrippedFromNames) {
  CMlXMLDocument doc;
  ASSERT_TRUE(
      doc.CreateByXML("<mml:math xmlns:mml=\"http://www.w3.org/1998/Math/MathML\"><mml:mfrac/><mfrac "
                      "xmlns=\"\"/></mml:math>"));
  CMlXMLElement root = doc.GetRootElement();
  EXPECT_EQ(root.GetNodeName("mml:"), "math");
  EXPECT_EQ(root.GetNodeList().GetItem(0).GetNodeName("mml:"), "mfrac");
  EXPECT_EQ(root.GetNodeList().GetItem(1).GetNodeName("mml:"), "mfrac");
  EXPECT_EQ(root.GetNodeName(), "mml:math");
  EXPECT_EQ(root.GetNodeList().GetItem(5).GetNodeType(), 0);
  EXPECT_TRUE(root.GetNodeList().GetItem(-1).IsNull());
}

TEST_F(XmlLayer, CharactersOneByOne) {
  CMlXMLDocument doc;
  ASSERT_TRUE(doc.CreateByXML("<mi open=\"&#x27E8;\" e=\"\">a \xE2\x81\xA2\xF0\x9D\x94\xB8\t\xC3\xA9</mi>"));
  CMlXMLElement root = doc.GetRootElement();
  CMlXMLNode text = root.GetNodeList().GetItem(0);
  bool multi = false;
  unsigned code = 0;
  std::string ch;
  int position = 0;
  struct Step {
    unsigned code;
    bool multi;
    const char* text;
    int position;
  } steps[] = {{'a', false, "a", 1}, {0x2062, true, "", 3}, {0x1D538, true, "\xF0\x9D\x94\xB8", 5},
               {0xE9, true, "\xC3\xA9", 7}};
  for (const Step& s : steps) {
    ASSERT_FALSE(text.GetMultiByte(multi, code, ch, position));
    EXPECT_EQ(code, s.code);
    EXPECT_EQ(multi, s.multi);
    EXPECT_EQ(ch, s.text);
    EXPECT_EQ(position, s.position);
  }
  EXPECT_TRUE(text.GetMultiByte(multi, code, ch, position));
  EXPECT_EQ(position, 7);
  EXPECT_TRUE(root.IsAttrValue("e"));
  EXPECT_FALSE(root.IsAttrValue("close"));
  EXPECT_EQ(root.GetAttrValue("open"), "\xE2\x9F\xA8");
  EXPECT_EQ(root.GetAttrValueCode("open"), 0x27E8u);
  EXPECT_EQ(root.GetAttrValueCode("e"), 0u);
  EXPECT_EQ(root.GetAttrValueCode("close"), 0u);
  EXPECT_EQ(root.GetNodeValue(), "");  // an element has no value
  EXPECT_FALSE(root.IsMultiByte());
  EXPECT_EQ(text.GetParentNode().GetNodeName(), "mi");

  CMlXMLDocument blanks;
  ASSERT_TRUE(blanks.CreateByXML("<mi>  \t </mi>"));
  position = 0;
  EXPECT_TRUE(blanks.GetRootElement().GetNodeList().GetItem(0).GetMultiByte(multi, code, ch, position));
  EXPECT_EQ(position, 0);
}

TEST_F(XmlLayer, TextsCrossAsUtf8) {
  CMlXMLDocument doc;
  ASSERT_TRUE(doc.CreateByRoot("math", ""));
  CMlXMLElement root = doc.GetRootElement();
  root.AppendChild(doc.CreateTextNode("\xCE\xB1<\x01\xFF"));
  root.SetAttribute(std::string("name\0junk", 9), "\xE2\x88\x9E");
  std::string xml;
  ASSERT_TRUE(doc.GetXML(0, xml));
  EXPECT_EQ(xml, "<math name=\"\xE2\x88\x9E\">\xCE\xB1&lt;\xEF\xBF\xBD\xEF\xBF\xBD</math>");
}

TEST_F(XmlLayer, DocumentCopiesAndInsertion) {
  CMlXMLDocument source;
  ASSERT_TRUE(source.CreateByXML("<mrow><mi>x</mi></mrow>"));
  CMlXMLDocument target;
  ASSERT_TRUE(target.CreateByRoot("math", ""));
  CMlXMLElement root = target.GetRootElement();
  CMlXMLNode copy = target.ImportNode(source.GetRootElement(), true);
  root.AppendChild(copy);
  root.InsertFirst(target.CreateElement("mo"));
  EXPECT_EQ(target.GetXML(0), "<math><mo/><mrow><mi>x</mi></mrow></math>");
}

TEST_F(XmlLayer, SerialisingNothingIsAnError) {
  CMlXMLDocument doc;
  std::string out = "untouched";
  EXPECT_FALSE(doc.GetXML(1, out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(Error()->m_iCode, 2);
  EXPECT_EQ(Error()->m_strDetail, "CMlXMLDocument::GetXML");
  EXPECT_TRUE(doc.CreateElement("mi").IsNull());
}

TEST(Transcoding, MalformedUtf8BecomesReplacement) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"a\xC3\xA9", u"a\u00E9"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                 // overlong
      {"\xED\xA0\x80", u"\uFFFD"},                   // a surrogate
      {"\xF0\x9D\x94\xB8", u"\U0001D538"},
      {"\xE2\x88", u"\uFFFD\uFFFD"},                 // cut short
      {std::string("\x00\x09\x0B", 3), u"\uFFFD\t\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(MlUtf8ToUtf16(c.in), c.out);
  std::u16string lone = u"a\xD800z";
  EXPECT_EQ(MlUtf16ToUtf8(lone.data(), lone.size()), "a\xEF\xBF\xBDz");
}
