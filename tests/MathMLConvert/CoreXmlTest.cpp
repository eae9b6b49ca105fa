// The XML layer: reading MathML text safely, walking it, and the failures
// that become engine error 2.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlTextSink.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/core/MlXMLBuilt.h"
#include "tests/support/RunCost.h"

namespace {

class XmlLayer : public ::testing::Test {
 protected:
  // What the document reported last.
  static const CMlError& Error(const CMlXMLDocument& doc) { return doc.Report().error; }
};

const std::string kMathDoctype = "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"mathml2.dtd\">";

// A DTD that breaks any parse that reads it.
std::string WriteTrapDtd() {
  std::string path = testing::TempDir() + "dz_trap.dtd";
  std::ofstream(path) << "<!ENTITY % broken \"\n this is <not> a DTD & never will be\n";
  return path;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * size_t(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

// The detail says where the text breaks, in the library's words, and names
// no routine of the program.
TEST_F(XmlLayer, MalformedTextIsParseErrorWithItsPlace) {
  const struct {
    const char* text;
    const char* detail;
  } cases[] = {
      {"<math>\n  <mi>x</mo>\n</math>", "at line 2, column 10: expected end of tag 'mi'"},
      {"", "at line 1, column 1: "},
      {"<math>", "at line 1, column 7: "},
      {"<math><mi>x</mi></math>\n<extra/>", "at line 2, column 1: comment or processing instruction expected"},
      {"<math>&undefined;</math>", "at line 1, column 18: "},
      {"\xff\xfe<", "at line 1, column "},
  };
  for (const auto& c : cases) {
    CMlXMLDocument doc;
    EXPECT_FALSE(doc.CreateByXML(c.text)) << c.text;
    EXPECT_EQ(Error(doc).m_iCode, 2) << c.text;
    const std::string& detail = Error(doc).m_strDetail;
    EXPECT_EQ(detail.rfind(c.detail, 0), 0u) << c.text << " gave " << detail;
    EXPECT_GT(detail.size(), detail.find(": ") + 2) << "says what is wrong: " << detail;
    EXPECT_EQ(detail.find("::"), std::string::npos) << detail;
    EXPECT_TRUE(doc.GetRootElement().IsNull());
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
  for (const char* system : {"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd", "/home/nobody/MATHML.DTD"}) {
    CMlXMLDocument doc;
    std::string text = std::string("<!DOCTYPE math SYSTEM \"") + system + "\"><math><mi>&beta;</mi></math>";
    ASSERT_TRUE(doc.CreateByXML(text)) << system;
    CMlXMLNode ref = doc.GetRootElement().GetNodeList().GetItem(0).GetNodeList().GetItem(0);
    EXPECT_EQ(ref.GetNodeList().GetItem(0).GetNodeValue(), "\xCE\xB2") << system;
    EXPECT_EQ(doc.Report().refusedResources, 0) << system;
  }
}

TEST_F(XmlLayer, OtherDoctypesAreNotRead) {
  std::string trap = WriteTrapDtd();
  const std::string systems[] = {trap, "file://" + trap, "http://127.0.0.1:9/other.dtd", "../../etc/passwd"};
  for (const std::string& system : systems) {
    CMlXMLDocument doc;
    std::string text = "<!DOCTYPE math SYSTEM \"" + system + "\"><math><mi>x</mi></math>";
    EXPECT_TRUE(doc.CreateByXML(text)) << system;  // the trap would have made this fail
    EXPECT_EQ(doc.Report().refusedResources, 1) << system;
    EXPECT_EQ(doc.GetRootElement().GetNodeName(), "math");
  }
  // Without a bundle even the MathML DTD is refused, and the text still reads.
  CMlContext conversion;
  conversion.m_strDTDFolder.clear();
  CMlXMLDocument doc(conversion);
  EXPECT_TRUE(doc.CreateByXML(kMathDoctype + "<math><mi>x</mi></math>"));
  EXPECT_EQ(conversion.Report().refusedResources, 1);
}

// A text's own entity declarations are refused, so an external entity is
// never read.
TEST_F(XmlLayer, ExternalEntitiesAreRefused) {
  std::string secret = testing::TempDir() + "dz_secret.txt";
  std::ofstream(secret) << "SECRET";
  CMlXMLDocument doc;
  std::string text = "<!DOCTYPE math [<!ENTITY e SYSTEM \"file://" + secret + "\">]><math><mi>&e;</mi></math>";
  EXPECT_FALSE(doc.CreateByXML(text));
  EXPECT_EQ(Error(doc).m_iCode, 2);
}

// Texts that would make the parser build far more than they hold, or work far
// longer than their size warrants, are refused early, naming the limit they
// passed (a parse of each once cost from seconds to minutes and up to
// gigabytes). The scanner still reads a start tag's attributes whole before
// they can be counted. The work runs in a child process, which is stopped
// past its memory allowance, or against a hang.
TEST_F(XmlLayer, TextsThatExpandAreRefusedWhileParsing) {
  std::string laughs = "<!DOCTYPE math [<!ENTITY a0 \"lol\">";
  for (int i = 1; i <= 9; ++i)
    laughs += "<!ENTITY a" + std::to_string(i) + " \"" + Repeat("&a" + std::to_string(i - 1) + ";", 10) + "\">";
  laughs += "]><math>&a9;</math>";
  const std::string big = "<!DOCTYPE math [<!ENTITY big \"" + std::string(100000, 'x') + "\">]>";
  std::string attributes;
  for (int i = 0; i < 100000; ++i) attributes += " a" + std::to_string(i) + "=''";
  const struct {
    const char* what;
    std::string text;
    long megabytes;
    const char* limit;  // named in the error's detail
  } cases[] = {
      {"a billion laughs", laughs, 64, "an entity declared by the text"},
      {"a big entity in text", big + "<math>" + Repeat("&big;", 9999) + "</math>", 64,
       "an entity declared by the text"},
      {"a big entity in an attribute", big + "<math a=\"" + Repeat("&big;", 9999) + "\"/>", 64,
       "an entity declared by the text"},
      {"a big attribute default",
       "<!DOCTYPE math [<!ATTLIST mi a CDATA \"" + std::string(100000, 'x') + "\">]><math>" +
           Repeat("<mi/>", 10000) + "</math>",
       64, "an attribute default declared by the text"},
      {"deep nesting", Repeat("<mrow>", 100000) + Repeat("</mrow>", 100000), 64, "nesting deeper than 512"},
      {"many attributes", "<mi" + attributes + "/>", 400, "more than 256 attributes"},
      {"references to no entity", kMathDoctype + "<math><mi>" + Repeat("&nosuch;", 200000) + "</mi></math>", 64,
       "a reference to an undeclared entity"},
  };
  for (const auto& c : cases) {
    const RunCost cost = CostInChild(
        [&] {
          CMlXMLDocument doc;
          const std::string& detail = Error(doc).m_strDetail;
          return !doc.CreateByXML(c.text) && Error(doc).m_iCode == 2 && detail.rfind("at line ", 0) == 0 &&
                 detail.ends_with(std::string(": ") + c.limit);
        },
        1500);
    EXPECT_TRUE(cost.succeeded) << c.what;
    EXPECT_LT(cost.peakGrowthMB, c.megabytes) << c.what;
  }
}

TEST_F(XmlLayer, LimitsLeaveOrdinaryDocumentsAlone) {
  // References to the bundled DTD's character entities are not counted: as
  // many as a megabyte holds read. The library would read each through a
  // reader of its own, which the sanitizers take a millisecond to make; the
  // parse reads them from the marks put in their places.
  CMlXMLDocument many;
  ASSERT_TRUE(many.CreateByXML(kMathDoctype + "<math><mtext>" + Repeat("&alpha;", 150000) + "</mtext></math>"));
  CMlXMLNodeList refs = many.GetRootElement().GetNodeList().GetItem(0).GetNodeList();
  ASSERT_EQ(refs.GetLength(), 150000);
  EXPECT_EQ(refs.GetItem(149999).GetNodeName(), "alpha");

  const struct {
    int depth, attributes;
    bool ok;
  } cases[] = {{CMlXMLDocument::kMaxDepth, 0, true},
               {CMlXMLDocument::kMaxDepth + 1, 0, false},
               {1, CMlXMLDocument::kMaxAttributes, true},
               {1, CMlXMLDocument::kMaxAttributes + 1, false}};
  for (const auto& c : cases) {
    std::string attributes;
    for (int i = 0; i < c.attributes; ++i) attributes += " a" + std::to_string(i) + "='1'";
    const std::string text = Repeat("<mrow>", c.depth - 1) + "<mi" + attributes + "/>" + Repeat("</mrow>", c.depth - 1);
    CMlXMLDocument doc;
    EXPECT_EQ(doc.CreateByXML(text), c.ok) << c.depth << " " << c.attributes;
  }
}

TEST_F(XmlLayer, NodesAreBounded) {
  CMlXMLDocument doc;
  EXPECT_FALSE(doc.CreateByXML("<math>" + Repeat("<!---->", int(CMlXMLDocument::kMaxNodes)) + "</math>"));
  EXPECT_TRUE(Error(doc).m_strDetail.ends_with(": more than 2^20 nodes")) << Error(doc).m_strDetail;
  // Text broken up by references to the predefined entities is one node,
  // bounded by its length.
  const int pieces = int(CMlXMLDocument::kMaxTextNode / 2);
  CMlXMLDocument text;
  EXPECT_TRUE(text.CreateByXML("<math>" + Repeat("x&amp;", pieces) + "</math>"));
  CMlXMLDocument longer;
  EXPECT_FALSE(longer.CreateByXML("<math>" + Repeat("x&amp;", pieces) + "y</math>"));
  EXPECT_TRUE(Error(longer).m_strDetail.ends_with(": a text node over 1 MiB")) << Error(longer).m_strDetail;
}

// A MathML text reads the same whether the parse leans on the DTD or does
// without it where it can: values a tokenized type normalises, a prefix only
// the DTD binds, entities, and the limits the DTD's defaulted attributes
// count toward.
TEST_F(XmlLayer, MathmlReadsAsItsDtdReadsIt) {
  const auto attributes = [](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += " a" + std::to_string(i) + "='1'";
    return out;
  };
  const std::string texts[] = {
      "<math><mo fence=' true '>(</mo><mo fence='true  '>)</mo><mo fence='&#32;false'>|</mo></math>",
      "<math><mi xlink:href='#x'>x</mi></math>",
      "<math><mi>&alpha;&amp;&#x3b2;</mi><mo>&lt;</mo></math>",
      "<math><mi mathvariant='bold'>x</mi><!-- a & b --><mi>y</mi></math>",
      "<math><mi" + attributes(200) + ">x</mi></math>",
      "<math><mi" + attributes(255) + ">x</mi></math>",
      "<math><m:mi>x</m:mi></math>",
      "<math><mi>x</mo></math>",
  };
  CMlXMLDocument first;  // the DTD read once on this thread
  ASSERT_TRUE(first.CreateByMathML(kMathDoctype + "<math/>"));
  for (const std::string& text : texts) {
    CMlXMLDocument withDtd, read;
    const bool parsed = withDtd.CreateByXML(kMathDoctype + text);
    EXPECT_EQ(read.CreateByMathML(kMathDoctype + text), parsed) << text.substr(0, 60);
    EXPECT_EQ(Error(read).m_strDetail, Error(withDtd).m_strDetail) << text.substr(0, 60);
    if (parsed) EXPECT_EQ(read.GetXML(0), withDtd.GetXML(0)) << text.substr(0, 60);
  }
  // Without a bundle every reading asks for the DTD and counts the refusal.
  for (int i = 0; i < 2; ++i) {
    CMlContext conversion;
    conversion.m_strDTDFolder.clear();
    CMlXMLDocument doc(conversion);
    EXPECT_TRUE(doc.CreateByMathML(kMathDoctype + "<math><mi>x</mi></math>"));
    EXPECT_EQ(conversion.Report().refusedResources, 1);
  }
}

// A text's references to the DTD's entities read as the library reads them
// itself, which it does when the text holds the mark the quicker reading
// puts in their places (here in a comment after the root element, which
// the tree leaves out): references in tokens, in rows (where the library
// keeps the reference and drops its characters), in attributes, comments,
// CDATA and instructions, entities beyond 16 bits, entities of blanks, a
// reference to no entity, a text broken after a reference, a reference to
// the mark itself, and either without the bundle.
TEST_F(XmlLayer, ReferencesReadAsTheLibraryReadsThem) {
  const std::string texts[] = {
      "<math><mi>&alpha;</mi><mo>&InvisibleTimes;</mo><mi>&ApplyFunction;</mi></math>",
      "<math><mtext>a&alpha;b&beta;&gamma;c</mtext></math>",
      "<math><mrow>&alpha;<mi>x</mi>&beta;</mrow></math>",
      "<math><mi title='&alpha;' alt=\"&beta;&gt;\">x</mi><mi>&gamma;</mi></math>",
      "<math><mtext><![CDATA[&alpha;]]></mtext><!-- &beta; --><?pi &gamma;?><mi>&delta;</mi></math>",
      "<math><mi>&Afr;&aopf;&NotSquareSubset;</mi></math>",
      "<math><mi>&NewLine;&Tab;&nbsp;</mi><mo>&amp;&lt;&#x3B1;&#945;</mo></math>",
      "<math><mi>&alpha;</mi><mi>&nosuchentity;</mi></math>",
      "<math>\n<mi>&alpha;</mi>\n<mi>&beta;</mo></math>",
      "<math><mi>&alpha;&#xFDD0;</mi></math>",
      "<math><mi>&alpha;</mi></math>&beta;",
  };
  const std::string kForcesTheLibrary = "<!--\xEF\xB7\x90-->";
  for (const bool bundled : {true, false}) {
    for (const std::string& body : texts) {
      SCOPED_TRACE(body);
      const std::string text = kMathDoctype + body;
      CMlContext quick, library;
      if (!bundled) quick.m_strDTDFolder.clear(), library.m_strDTDFolder.clear();
      CMlXMLDocument read(quick), byLibrary(library);
      const bool parsed = read.CreateByXML(text);
      EXPECT_EQ(byLibrary.CreateByXML(text + kForcesTheLibrary), parsed);
      EXPECT_EQ(Error(read).m_strDetail, Error(byLibrary).m_strDetail);
      EXPECT_EQ(quick.Report().refusedResources, library.Report().refusedResources);
      if (parsed) EXPECT_EQ(read.GetXML(0), byLibrary.GetXML(0));
      CMlXMLDocument mathml(quick);
      EXPECT_EQ(mathml.CreateByMathML(text), parsed);
      if (parsed) EXPECT_EQ(mathml.GetXML(0), byLibrary.GetXML(0));
    }
  }
}

// Children are held in an array and found by index at once (walking 30,000
// siblings in both directions once took over a minute); the walk is timed
// by the benchmark of the engine's XML layer.
TEST_F(XmlLayer, ChildrenAreWalkedByIndexBothWays) {
  CMlXMLDocument doc;
  ASSERT_TRUE(doc.CreateByXML("<math>" + Repeat("<mi>x</mi>", 30000) + "</math>"));
  const CMlXMLNodeList children = doc.GetRootElement().GetNodeList();
  int found = 0;
  for (int i = 0; i < children.GetLength(); ++i) found += children.GetItem(i).GetNodeName() == "mi";
  for (int i = children.GetLength() - 1; i >= 0; --i) found += children.GetItem(i).GetNodeType() == 1;
  EXPECT_EQ(found, 60000);
}

// A list holds the children as they were when it was made.
TEST_F(XmlLayer, NodeListsAreSnapshots) {
  CMlXMLDocument doc;
  ASSERT_TRUE(doc.CreateByRoot("math", ""));
  CMlXMLElement root = doc.GetRootElement();
  root.AppendChild(doc.CreateElement("mi"));
  const CMlXMLNodeList before = root.GetNodeList();
  root.InsertFirst(doc.CreateElement("mo"));
  EXPECT_EQ(before.GetLength(), 1);
  EXPECT_EQ(before.GetItem(0).GetNodeName(), "mi");
  EXPECT_TRUE(before.GetItem(1).IsNull());
  EXPECT_EQ(root.GetNodeList().GetItem(0).GetNodeName(), "mo");
  EXPECT_EQ(CMlXMLNodeList().GetLength(), 0);
  EXPECT_TRUE(CMlXMLNode().GetNodeList().GetItem(0).IsNull());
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
  } steps[] = {{'a', false, "a", 1}, {0x2062, true, "", 5}, {0x1D538, true, "\xF0\x9D\x94\xB8", 9},
               {0xE9, true, "\xC3\xA9", 12}};
  for (const Step& s : steps) {
    ASSERT_FALSE(text.GetMultiByte(multi, code, ch, position));
    EXPECT_EQ(code, s.code);
    EXPECT_EQ(multi, s.multi);
    EXPECT_EQ(ch, s.text);
    EXPECT_EQ(position, s.position);
  }
  EXPECT_TRUE(text.GetMultiByte(multi, code, ch, position));
  EXPECT_EQ(position, 12);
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

// A text writes its markup as entities and keeps its quotes, tabs and line
// breaks; an attribute's value writes its quotes as entities too.
TEST_F(XmlLayer, MarkupIsWrittenAsEntities) {
  CMlXMLDocument doc;
  ASSERT_TRUE(doc.CreateByRoot("math", ""));
  CMlXMLElement root = doc.GetRootElement();
  const std::string plain(100, 'x');  // a long run with nothing to escape
  const std::string text = "say \"a<b\"\t& c>d\n" + plain + "&";
  root.AppendChild(doc.CreateTextNode(text));
  root.SetAttribute("alttext", text);
  std::string xml;
  ASSERT_TRUE(doc.GetXML(0, xml));
  const std::string inText = "say \"a&lt;b\"\t&amp; c&gt;d\n" + plain + "&amp;";
  const std::string inValue = "say &quot;a&lt;b&quot;\t&amp; c&gt;d\n" + plain + "&amp;";
  EXPECT_EQ(xml, "<math alttext=\"" + inValue + "\">" + inText + "</math>");
}

// Each character the writer may escape is found wherever it stands in a
// long text: inside a 64-byte block, at either edge of one, and past the
// last whole block.
TEST_F(XmlLayer, MarkupIsFoundAnywhereInALongText) {
  struct Case {
    char c;
    std::string inText, inValue;
  } cases[] = {{'<', "&lt;", "&lt;"}, {'>', "&gt;", "&gt;"},  {'&', "&amp;", "&amp;"},
               {'"', "\"", "&quot;"}, {'\t', "\t", "\t"},   {'\n', "\n", "\n"}};
  for (const std::size_t at : {0, 1, 63, 64, 65, 127, 128, 140, 149})
    for (const Case& c : cases) {
      std::string text(150, 'x');
      text[at] = c.c;
      CMlXMLDocument doc;
      ASSERT_TRUE(doc.CreateByRoot("math", ""));
      CMlXMLElement root = doc.GetRootElement();
      root.AppendChild(doc.CreateTextNode(text));
      root.SetAttribute("alttext", text);
      std::string xml;
      ASSERT_TRUE(doc.GetXML(0, xml));
      const auto with = [&](const std::string& e) { return text.substr(0, at) + e + text.substr(at + 1); };
      EXPECT_EQ(xml, "<math alttext=\"" + with(c.inValue) + "\">" + with(c.inText) + "</math>") << at << " " << c.c;
    }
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

// A long run of tokens is packed as it is made; it must write exactly as the
// elements it replaces, in both layouts, with prefixes and namespaces.
TEST_F(XmlLayer, PackedLeavesWriteAsTheElementsTheyWere) {
  const auto build = [](CMlXMLDocument& doc, bool pack) {
    doc.SetPrefix("m");
    ASSERT_TRUE(doc.CreateByRoot("math", "http://www.w3.org/1998/Math/MathML"));
    CMlXMLElement row = doc.CreateElement("mrow");
    doc.GetRootElement().AppendChild(row);
    const auto leaf = [&](const char* name, const char* attribute, const char* text, const char* entity) {
      CMlXMLElement token = doc.CreateElement(name);
      row.AppendChild(token);
      if (attribute) token.SetAttribute(attribute, "a\"<&b");
      if (text) token.AppendChild(doc.CreateTextNode(text));
      if (entity) token.AppendChild(doc.CreateEntityReference(entity));
      if (pack) doc.PackLeaf(token);
    };
    leaf("mi", nullptr, "x", nullptr);
    leaf("mo", "stretchy", "<", nullptr);
    leaf("mi", nullptr, nullptr, "alpha");
    leaf("mspace", "width", nullptr, nullptr);
    row.AppendChild(doc.CreateComment("between"));
    leaf("mtext", nullptr, "", nullptr);
    CMlXMLElement inner = doc.CreateElement("msub");  // not a leaf: stays an element
    row.AppendChild(inner);
    inner.AppendChild(doc.CreateElement("mi"));
    if (pack) doc.PackLeaf(inner);
    leaf("mn", nullptr, "12", nullptr);
  };
  CMlXMLDocument plain, packed;
  build(plain, false);
  build(packed, true);
  for (int format : {0, 1}) {
    const std::string expected = plain.GetXML(format);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(packed.GetXML(format), expected) << format;
  }
  EXPECT_EQ(Error(plain).m_iCode, 0);
  EXPECT_EQ(Error(packed).m_iCode, 0);
}

// A token repeated from the one packed last writes as that element with the
// new text would, cleaned the same; where no text leaf was packed last under
// the parent, nothing is repeated.
TEST_F(XmlLayer, RepeatedLeavesWriteAsCopiesOfTheLastOne) {
  const std::string texts[] = {"y", "a\x01" "b", std::string("a\0b", 3), "<&>", ""};
  const auto build = [&](CMlXMLDocument& doc, bool repeat) {
    doc.SetPrefix("m");
    ASSERT_TRUE(doc.CreateByRoot("math", "http://www.w3.org/1998/Math/MathML"));
    CMlXMLElement row = doc.CreateElement("mrow");
    doc.GetRootElement().AppendChild(row);
    const auto token = [&](const std::string& text) {
      CMlXMLElement made = doc.CreateElement("mi");
      row.AppendChild(made);
      made.SetAttribute("mathvariant", "normal");
      made.AppendChild(doc.CreateTextNode(text));
      doc.PackLeaf(made);
    };
    token("x");
    for (const std::string& text : texts)
      if (!repeat || !doc.RepeatLastLeaf(row, text)) token(text);
  };
  CMlXMLDocument made, repeated;
  build(made, false);
  build(repeated, true);
  for (int format : {0, 1}) EXPECT_EQ(repeated.GetXML(format), made.GetXML(format)) << format;

  CMlXMLDocument doc;
  ASSERT_TRUE(doc.CreateByRoot("math", ""));
  CMlXMLElement row = doc.CreateElement("mrow"), other = doc.CreateElement("mrow");
  doc.GetRootElement().AppendChild(row);
  doc.GetRootElement().AppendChild(other);
  EXPECT_FALSE(doc.RepeatLastLeaf(row, "x"));  // nothing packed yet
  CMlXMLElement reference = doc.CreateElement("mi");
  row.AppendChild(reference);
  reference.AppendChild(doc.CreateEntityReference("alpha"));
  doc.PackLeaf(reference);
  EXPECT_FALSE(doc.RepeatLastLeaf(row, "x"));  // the last leaf holds no text
  CMlXMLElement text = doc.CreateElement("mi");
  row.AppendChild(text);
  text.AppendChild(doc.CreateTextNode("x"));
  doc.PackLeaf(text);
  EXPECT_FALSE(doc.RepeatLastLeaf(other, "y"));  // packed under another parent
  row.AppendChild(doc.CreateComment("after"));
  EXPECT_FALSE(doc.RepeatLastLeaf(row, "y"));  // the run is no longer last
  EXPECT_EQ(doc.GetXML(0), "<math><mrow><mi>&alpha;</mi><mi>x</mi><!--after--></mrow><mrow/></math>");
}

// Leaves of one shape share it; past 127 shapes an index takes two bytes.
// A packed run copied into another document writes as it did in its own,
// whose shapes are numbered differently.
TEST_F(XmlLayer, PackedLeavesOfManyShapesCopyBetweenDocuments) {
  const auto build = [](CMlXMLDocument& doc, bool pack, bool otherShapesFirst) {
    ASSERT_TRUE(doc.CreateByRoot("math", ""));
    CMlXMLElement row = doc.CreateElement("mrow");
    doc.GetRootElement().AppendChild(row);
    if (otherShapesFirst) {
      CMlXMLElement other = doc.CreateElement("mtext");
      row.AppendChild(other);
      other.SetAttribute("width", "0");
      doc.PackLeaf(other);
    }
    for (int i = 0; i < 300; ++i) {
      CMlXMLElement token = doc.CreateElement(i % 2 ? "mi" : "mo");
      row.AppendChild(token);
      token.SetAttribute("id", std::to_string(i % 150));
      token.AppendChild(doc.CreateTextNode(std::string(1, char('a' + i % 26))));
      if (pack) doc.PackLeaf(token);
    }
  };
  CMlXMLDocument plain, packed, target;
  build(plain, false, false);
  build(packed, true, false);
  build(target, true, true);
  const std::string expected = plain.GetXML(1);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(packed.GetXML(1), expected);

  CMlXMLNode copy = target.ImportNode(packed.GetRootElement().GetChild(0), true);
  ASSERT_FALSE(copy.IsNull());
  CMlXMLDocument check;  // numbers its shapes as the first document did, not as the target
  ASSERT_TRUE(check.CreateByRoot("math", ""));
  CMlXMLNode again = check.ImportNode(copy, true);
  check.GetRootElement().AppendChild(again);
  EXPECT_EQ(check.GetXML(1), expected);
  for (const CMlXMLDocument* doc : {&plain, &packed, &target, &check}) EXPECT_EQ(Error(*doc).m_iCode, 0);
}

// An element written alone reads as its part of the whole text: indented
// for its depth and within its ancestors' namespace declarations, made by
// hand or by the document's own namespace.
TEST_F(XmlLayer, AnElementWritesAsItsPartOfTheWholeText) {
  for (const char* uri : {"", "http://www.w3.org/1998/Math/MathML"}) {
    CMlXMLDocument doc;
    doc.SetPrefix("m");
    ASSERT_TRUE(doc.CreateByRoot("root", uri));
    CMlXMLElement math = doc.CreateElement("math"), row = doc.CreateElement("mrow");
    doc.GetRootElement().AppendChild(math);
    math.SetAttribute("xmlns:m", "http://www.w3.org/1998/Math/MathML");
    math.AppendChild(row);
    for (const char* name : {"mi", "mo"}) {
      CMlXMLElement token = doc.CreateElement(name);
      row.AppendChild(token);
      token.AppendChild(doc.CreateTextNode("<x>"));
    }
    for (int format : {0, 1}) {
      const std::string whole = doc.GetXML(format);
      const std::size_t start = whole.find("<m:mrow"), end = whole.rfind("</m:mrow>") + 9;
      ASSERT_NE(start, std::string::npos) << whole;
      MlStringSink part;
      ASSERT_TRUE(doc.GetXML(row, format, part));
      EXPECT_EQ(part.Text(), whole.substr(start, end - start)) << uri << " " << format;
    }
  }
  CMlXMLDocument doc, other;
  ASSERT_TRUE(doc.CreateByRoot("math", ""));
  ASSERT_TRUE(other.CreateByRoot("math", ""));
  MlStringSink out;
  EXPECT_FALSE(doc.GetXML(other.GetRootElement(), 0, out));
  EXPECT_FALSE(doc.GetXML(CMlXMLElement(), 0, out));
  EXPECT_TRUE(out.Text().empty());
  EXPECT_EQ(Error(doc).m_strDetail, "CMlXMLDocument::GetXML");
}

// A thread's documents are built one after another in one kept tree: each
// writes as the same document built first on a thread of its own, whatever
// the one before it held (other shapes of packed leaves, a namespace, a
// parsed text).
TEST_F(XmlLayer, ADocumentBuiltAfterAnotherWritesAsAFreshOne) {
  const auto build = [](CMlXMLDocument& doc, const char* uri, const char* name, int leaves, bool pack) {
    ASSERT_TRUE(doc.CreateByRoot("math", uri));
    CMlXMLElement row = doc.CreateElement("mrow");
    doc.GetRootElement().AppendChild(row);
    for (int i = 0; i < leaves; ++i) {
      CMlXMLElement token = doc.CreateElement(name);
      row.AppendChild(token);
      token.SetAttribute("id", std::to_string(i % 7));
      token.AppendChild(doc.CreateTextNode(std::string(size_t(1 + i % 3), char('a' + i % 26))));
      if (pack) doc.PackLeaf(token);
    }
    row.AppendChild(doc.CreateComment("end"));
  };
  const auto written = [&](const char* uri, const char* name, int leaves, bool pack = true) {
    CMlXMLDocument doc;
    build(doc, uri, name, leaves, pack);
    return doc.GetXML(1);
  };
  std::string fresh;
  std::thread([&] { fresh = written("", "mi", 40); }).join();
  ASSERT_FALSE(fresh.empty());
  {
    CMlXMLDocument parsed;
    ASSERT_TRUE(parsed.CreateByXML("<math><mrow><mo>+</mo></mrow></math>"));
  }
  EXPECT_EQ(written("", "mi", 40), fresh);
  written("http://www.w3.org/1998/Math/MathML", "mo", 3000, false);  // more nodes than a kept tree holds
  written("http://www.w3.org/1998/Math/MathML", "mn", 300);
  EXPECT_EQ(written("", "mi", 40), fresh);
}

TEST_F(XmlLayer, SerialisingNothingIsAnError) {
  CMlXMLDocument doc;
  std::string out = "untouched";
  EXPECT_FALSE(doc.GetXML(1, out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(Error(doc).m_iCode, 2);
  EXPECT_EQ(Error(doc).m_strDetail, "CMlXMLDocument::GetXML");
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

// A byte XML cannot hold, or one that begins no character, is replaced
// wherever it stands in a text (each place in an eight-byte word, in a
// 64-byte block, and past the last whole word or block); tabs, line
// breaks, spaces and DEL are kept.
TEST(Transcoding, CleaningFindsABadByteAnywhere) {
  const std::string kReplaced = "\xEF\xBF\xBD";
  for (const std::size_t size : {21, 150})
    for (std::size_t at = 0; at < size; ++at)
      for (const char bad : {'\x01', '\x1F', '\x80', '\xFF'}) {
        std::string text(size, 'a');
        text[at] = bad;
        EXPECT_EQ(MlXmlClean(text), text.substr(0, at) + kReplaced + text.substr(at + 1)) << at << " " << int(bad);
      }
  const std::string kept = "\t\n\r \x7F~ab\t\n\r \x7F~ab\t\n";
  EXPECT_EQ(MlXmlClean(kept), kept);
  EXPECT_EQ(MlXmlClean(Repeat(kept, 8)), Repeat(kept, 8));
}

// Texts written straight into the page (its comment, the script's address)
// are cleaned as the transcoder cleans them, then escaped for their place.
TEST(Transcoding, PageTextsAreCleanedThenEscaped) {
  const std::string kReplaced = "\xEF\xBF\xBD";
  struct Case {
    std::string in, escaped, comment;
  } cases[] = {
      {"a<b & \"c\" > d", "a&lt;b &amp; &quot;c&quot; &gt; d", "a<b & \"c\" > d"},
      {"x\xC0\xAFy", "x" + kReplaced + kReplaced + "y", "x" + kReplaced + kReplaced + "y"},
      {"\x01-", kReplaced + "-", kReplaced + "- "},
      {"\xF0\x9D\x94\xB8&", "\xF0\x9D\x94\xB8&amp;", "\xF0\x9D\x94\xB8&"},
      {"a--b", "a--b", "a- -b"},
      // Runs between the characters replaced, empty at either end.
      {"---", "---", "- - - "},
      {"<&>\"", "&lt;&amp;&gt;&quot;", "<&>\""},
      // Long enough to be looked at a block at a time: at a block's edges.
      {"<" + std::string(62, 'x') + "&\"" + std::string(70, 'y') + ">",
       "&lt;" + std::string(62, 'x') + "&amp;&quot;" + std::string(70, 'y') + "&gt;",
       "<" + std::string(62, 'x') + "&\"" + std::string(70, 'y') + ">"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MlXmlEscapedText(c.in), c.escaped) << c.in;
    EXPECT_EQ(MlXmlCommentText(c.in), c.comment) << c.in;
  }
}
