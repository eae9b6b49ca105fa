// The MathML writer: the math and semantics frame in each namespace form,
// annotations, comment, pretty printing, the XHTML page, the clean-up of
// the serialised text, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlXMLBuilt.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/XmlCheck.h"

namespace {

const std::string kMathNs = "http://www.w3.org/1998/Math/MathML";

std::string ExportMathML(const st_export_param& params, const std::string& comment = "", const std::string& kvf = "",
                   const std::string& tex = "", const std::string& equation = EmptyEquation()) {
  std::string out = "untouched";
  EXPECT_TRUE(ExportToMathML(equation, out, params, comment, kvf, tex)) << EngineError().m_strDetail;
  return out;
}

}  // namespace

TEST(MathMLWriter, FrameInEachNamespaceForm) {
  struct Case {
    int16_t ns;
    const char* expected;
  } cases[] = {
      {0, "<math><semantics><mstyle mathsize=\"12.0pt\"><mspace/></mstyle></semantics></math>"},
      {1,
       "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:semantics><m:mstyle mathsize=\"12.0pt\">"
       "<m:mspace/></m:mstyle></m:semantics></m:math>"},
      {2,
       "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mstyle mathsize=\"12.0pt\"><mspace/>"
       "</mstyle></semantics></math>"},
      // Any other value: no namespace markup.
      {7, "<math><semantics><mstyle mathsize=\"12.0pt\"><mspace/></mstyle></semantics></math>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ns);
    const std::string out = ExportMathML(MathMLParams(c.ns));
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(MathMLValid(out, c.ns == 1)) << out;
  }
}

TEST(MathMLWriter, AnnotationsAndCommentKeepTheirText) {
  for (int16_t ns : {0, 1}) {
    const std::string p = ns == 1 ? "m:" : "";
    const std::string out = ExportMathML(MathMLParams(ns), "made -- by us-", "KVF.a&b<c.kvf", "x&#x41;&amp;");
    SCOPED_TRACE(out);
    // The comment line first, made fit for a comment.
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "<!-- made - - by us-  -->\n");
    EXPECT_NE(out.find("<" + p + "annotation encoding=\"Dezodavov\">KVF.a&amp;b&lt;c.kvf</" + p + "annotation><" + p +
                       "annotation encoding=\"TeX\">x&amp;#x41;&amp;amp;</" + p + "annotation></" + p + "semantics>"),
              std::string::npos);
    EXPECT_TRUE(MathMLValid(out.substr(out.find('\n') + 1), ns == 1));
  }
  // Only the texts given: the TeX annotation alone.
  const std::string tex = ExportMathML(MathMLParams(2), "", "", "a");
  EXPECT_EQ(tex.find("Dezodavov"), std::string::npos);
  EXPECT_NE(tex.find("<annotation encoding=\"TeX\">a</annotation></semantics></math>"), std::string::npos);
}

TEST(MathMLWriter, OnlyPrettyPrintOneIndents) {
  for (int16_t indent : {0, 1, 2}) {
    SCOPED_TRACE(indent);
    const std::string out = ExportMathML(MathMLParams(0, 0, indent), "", "k");
    EXPECT_EQ(out.find("root"), std::string::npos);
    EXPECT_EQ(out.rfind("<math>", 0), 0u);
    EXPECT_EQ(out.substr(out.size() - 7), "</math>");
    EXPECT_EQ(out.find('\n') != std::string::npos, indent == 1);
    EXPECT_TRUE(MathMLValid(out));
  }
}

// Indenting every line by its depth would make a deep equation's text grow
// with the square of its depth: past 40 levels lines are indented as at 40,
// and the text is the unindented one with line breaks and spaces between
// its tags.
TEST(MathMLWriter, DeepLinesIndentNoDeeperThanFortyLevels) {
  std::string content = "\\C(x)";
  for (int i = 0; i < 60; ++i) content = "\\T(6){\\B{\\C(1)\\S(378)" + content + "}\\B{\\C(1)}\\V(23)}";
  const std::string equation = KvfDocument("\\B{" + content + "}");
  const std::string indented = ExportMathML(MathMLParams(0, 0, 1), "", "", "", equation);
  const std::string flat = ExportMathML(MathMLParams(0, 0, 0), "", "", "", equation);

  std::size_t deepest = 0;
  std::string unindented;
  for (std::size_t start = 0; start < indented.size();) {
    std::size_t end = indented.find('\n', start);
    if (end == std::string::npos) end = indented.size();
    const std::size_t text = indented.find_first_not_of(' ', start);
    deepest = std::max(deepest, text - start);
    unindented.append(indented, text, end - text);
    start = end + 1;
  }
  EXPECT_EQ(deepest, 80u);
  EXPECT_EQ(unindented, flat);
}

TEST(MathMLWriter, PageIsXhtmlWithTheMathInMathML) {
  for (int16_t ns : {0, 1, 2}) {
    SCOPED_TRACE(ns);
    const std::string page = ExportMathML(MathMLParams(ns, 1), "conv 1.0", "k");
    // The internal subset declares what the page uses beyond its DTD.
    EXPECT_EQ(page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"  "
                         "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\" [\n" +
                             std::string(ns == 1 ? "<!ENTITY % MATHML.prefixed \"INCLUDE\">\n"
                                                   "<!ENTITY % MATHML.prefix \"m\">\n"
                                                 : "") +
                             "<!ATTLIST script integrity CDATA #IMPLIED crossorigin CDATA #IMPLIED>\n"
                             "<!ATTLIST " + (ns == 1 ? "m:" : "") + "mrow dir (ltr|rtl) #IMPLIED>\n" +
                             "<!ATTLIST " + (ns == 1 ? "m:" : "") + "mpadded voffset CDATA #IMPLIED>\n]>\n"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n<head>\n<title>",
                         0),
              0u);
    EXPECT_NE(page.find("<script type=\"text/javascript\" src=\"" + kMlMathJaxScript.address + "\" integrity=\"" +
                        kMlMathJaxScript.integrity + "\" crossorigin=\"anonymous\"></script>\n</head>\n\n<body>\n\n"
                        "<!-- conv 1.0 -->\n<" +
                        std::string(ns == 1 ? "m:math " : "math ")),
              std::string::npos);
    // The document's equation is displayed, in MathML's namespace.
    const std::string math = page.substr(page.find(ns == 1 ? "<m:math " : "<math "));
    const std::string start = math.substr(0, math.find('>'));
    EXPECT_NE(start.find(std::string(ns == 1 ? "xmlns:m=\"" : "xmlns=\"") + kMathNs + "\""), std::string::npos);
    EXPECT_NE(start.find("display=\"block\""), std::string::npos) << start;
    const std::string end = "math>\n\n</body>\n</html>\n";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    EXPECT_TRUE(WellFormed(page));
    EXPECT_TRUE(XhtmlMathValid(page)) << page;
  }
}

// Pages made one after another each name their own script (the head
// before the stylesheet is kept from one page to the next).
TEST(MathMLWriter, PageScriptIsASetting) {
  const std::string pinned = "<script type=\"text/javascript\" src=\"" + kMlMathJaxScript.address + "\" integrity=\"" +
                             kMlMathJaxScript.integrity + "\" crossorigin=\"anonymous\"></script>";
  std::string before, out, after;
  ASSERT_TRUE(ExportToMathML(EmptyEquation(), before, MathMLParams(2, 1), "", "", ""));
  ASSERT_TRUE(ExportToMathML(EmptyEquation(), out, MathMLParams(2, 1), "", "", "",
                             {"https://local.test/mj.js?a=1&b=\"2\"", ""}));
  ASSERT_TRUE(ExportToMathML(EmptyEquation(), after, MathMLParams(2, 1), "", "", ""));
  EXPECT_NE(out.find("<script type=\"text/javascript\" src=\"https://local.test/mj.js?a=1&amp;b=&quot;2&quot;\">"
                     "</script>"),
            std::string::npos);
  EXPECT_EQ(out.find(kMlMathJaxScript.address), std::string::npos);
  EXPECT_TRUE(WellFormed(out));
  EXPECT_NE(before.find(pinned), std::string::npos);
  EXPECT_EQ(after, before);
}

TEST(MathMLWriter, ReplaceAmpUnicodeUnescapesThePresentationPartOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<mi>&amp;#x3b1;</mi>", "<mi>&#x3b1;</mi>"},
      {"<mo>&amp;amp;</mo><mo>&amp;#x2261;&amp;lt;</mo>", "<mo>&amp;</mo><mo>&#x2261;&lt;</mo>"},
      // An "&amp;" right after the kept "&" is passed over.
      {"a&amp;&amp;b", "a&&amp;b"},
      {"<mi>&amp;lt;</mi><annotation encoding=\"TeX\">&amp;&amp;#x41;</annotation>",
       "<mi>&lt;</mi><annotation encoding=\"TeX\">&amp;&amp;#x41;</annotation>"},
      {"<m:mi>&amp;#x41;</m:mi><m:annotation encoding=\"x\">&amp;#x41;</m:annotation>",
       "<m:mi>&#x41;</m:mi><m:annotation encoding=\"x\">&amp;#x41;</m:annotation>"},
      // The words in a text are not the annotation.
      {"<mi>annotation encoding=&amp;amp;</mi>", "<mi>annotation encoding=&amp;</mi>"},
      {"<mi>annotation encoding=&amp;amp;</mi><annotation encoding=\"x\">&amp;amp;</annotation>",
       "<mi>annotation encoding=&amp;</mi><annotation encoding=\"x\">&amp;amp;</annotation>"},
  };
  for (const Case& c : cases) EXPECT_EQ(MlReplaceAmpUnicode(c.in), c.out) << c.in;
}

TEST(MathMLWriter, RemoveRootCutsToTheMathElement) {
  EXPECT_EQ(CMlKvf::RemoveRoot("<root>\n  <math><mi/></math>\n</root>\n", false), "<math><mi/></math>");
  EXPECT_EQ(CMlKvf::RemoveRoot("<root><m:math><m:mi/></m:math></root>", true), "<m:math><m:mi/></m:math>");
  // Nothing found: that end stays.
  EXPECT_EQ(CMlKvf::RemoveRoot("<root><x/></root>", false), "<root><x/></root>");
  EXPECT_EQ(CMlKvf::RemoveRoot("<root><math>", false), "<math>");
}

namespace {

// A node that fails as its generator is told to, or writes what the
// serialiser cannot write.
struct TroubleNode : CMlBase {
  enum Trouble { kFails, kUnwritable } trouble;
  explicit TroubleNode(Trouble t) : trouble(t) {}
  bool GenerateMathML(CMlContext& context, CMlXMLDocument&, CMlXMLElement& parent, bool, bool,
                      const st_export_param&) override {
    if (trouble == kFails) {
      context.SetError(5, "TroubleNode");
      return false;
    }
    // Behind the document's back: its own texts are cleaned.
    MlBuiltNode* text = parent.GetBuilt()->tree->MakeText("ab");
    text->value = "a\x01b";
    MlBuiltTree::Insert(parent.GetBuilt(), text, false);
    return true;
  }
};

struct TroubledKvf : CMlKvf {
  using CMlKvf::CMlKvf;
  void Add(TroubleNode::Trouble t) { Root()->AddChild(std::make_unique<TroubleNode>(t)); }
};

}  // namespace

TEST(MathMLWriter, FailuresLeaveTheOutputAlone) {
  struct Case {
    TroubleNode::Trouble trouble;
    int code;
    const char* detail;
  } cases[] = {{TroubleNode::kFails, 5, "TroubleNode"}, {TroubleNode::kUnwritable, 2, "CMlXMLDocument::GetXML"}};
  for (const Case& c : cases) {
    for (int16_t page : {0, 1}) {
      TroubledKvf writer(MathMLParams(0, page), "comment", "", "");
      ASSERT_TRUE(writer.ReadKvf(EmptyEquation()));
      writer.Add(c.trouble);
      std::string out = "untouched";
      EXPECT_FALSE(writer.OutputMathML(out));
      EXPECT_EQ(out, "untouched");
      EXPECT_EQ(writer.Report().error.m_iCode, c.code);
      EXPECT_EQ(writer.Report().error.m_strDetail, c.detail);
    }
  }
}

TEST(MathMLWriter, EntryFunctionReportsABadTextAndResetsTheRecords) {
  // A call that warns, then one that fails, then one that converts: each
  // call's report is its own.
  std::string out;
  EXPECT_TRUE(ExportToMathML(KvfDocument("\\B{\\VS}"), out, MathMLParams(0), "", "", ""));
  ASSERT_FALSE(EngineWarnings().empty());
  out = "untouched";
  EXPECT_FALSE(ExportToMathML("\\CONTENT{\\B{}}", out, MathMLParams(0), "", "", ""));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(EngineError().m_iCode, 3);
  EXPECT_EQ(EngineError().m_strDetail, "CMlKvf::ReadKvf");
  EXPECT_TRUE(EngineWarnings().empty());

  EXPECT_TRUE(ExportToMathML(EmptyEquation(), out, MathMLParams(0), "", "", ""));
  EXPECT_EQ(EngineError().m_iCode, 0);
  EXPECT_TRUE(EngineWarnings().empty());
}

namespace {

// Keeps each piece it is handed; refuses every piece after `accepted`.
struct PieceSink : MlTextSink {
  std::vector<std::string> pieces;
  std::size_t accepted = std::string::npos;
  bool Write(std::string_view piece) override {
    if (pieces.size() >= accepted) return false;
    pieces.emplace_back(piece);
    return true;
  }
  std::string Joined() const {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
  }
};

// A run of n times "<&x": characters the writer puts out as references,
// whose escaping the last pass undoes.
std::string RunOfReferences(std::size_t n) {
  std::string content;
  for (std::size_t i = 0; i < n; ++i) content += "<&x";
  return KvfDocument("\\B{\\C(" + content + ")}");
}

// The text of a run of n, from those of runs of one and two, which differ by
// one repetition inserted: the text of one with the repeated part, placed
// where the two first differ, repeated n - 1 times more.
std::string Repeated(const std::string& one, const std::string& two, std::size_t n) {
  const std::size_t at = std::mismatch(one.begin(), one.end(), two.begin()).first - one.begin();
  std::string text = one.substr(0, at);
  for (std::size_t i = 1; i < n; ++i) text += two.substr(at, two.size() - one.size());
  return text + one.substr(at);
}

}  // namespace

// A long equation's text is handed on in pieces as it is made: the pieces
// are exactly the whole text, references unescaped across every piece and
// the annotations' text kept, in each namespace form, plain, indented and as
// a page.
TEST(MathMLWriter, StreamedTextIsTheWholeTextInPieces) {
  constexpr std::size_t kLong = 6000;  // several pieces
  const std::string run = RunOfReferences(kLong);
  for (int16_t ns : {0, 1}) {
    for (int16_t page : {0, 1}) {
      for (int16_t indent : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "ns " << ns << " page " << page << " indent " << indent);
        const st_export_param params = MathMLParams(ns, page, indent);
        auto exported = [&](const std::string& kvf) {
          return ExportMathML(params, "a comment", "KVF &amp; x", "\\alpha &amp;#x41;", kvf);
        };
        const std::string expected = Repeated(exported(RunOfReferences(1)), exported(RunOfReferences(2)), kLong);
        PieceSink sink;
        ASSERT_TRUE(ExportToMathML(run, sink, params, "a comment", "KVF &amp; x", "\\alpha &amp;#x41;"));
        EXPECT_GT(sink.pieces.size(), 2u);
        EXPECT_TRUE(sink.Joined() == expected) << "streamed " << sink.Joined().size() << " bytes, expected "
                                               << expected.size();
        EXPECT_TRUE(exported(run) == expected);
      }
    }
  }
}

// A sink that holds the whole text is told how long a text of several
// pieces will be before the first piece comes, so it makes room once; a
// text of one piece is handed on as it is, without being measured first.
TEST(MathMLWriter, AWholeTextSinkMakesRoomOnceForATextOfPieces) {
  struct WholeSink : PieceSink {
    std::vector<std::size_t> reserved;      // each room asked for
    std::vector<std::size_t> piecesBefore;  // the pieces taken before each
    bool HoldsWhole() const override { return true; }
    void Reserve(std::size_t bytes) override {
      reserved.push_back(bytes);
      piecesBefore.push_back(pieces.size());
    }
  };
  for (int16_t page : {0, 1}) {
    SCOPED_TRACE(page);
    WholeSink longText, shortText;
    ASSERT_TRUE(ExportToMathML(RunOfReferences(6000), longText, MathMLParams(0, page, 1), "", "", ""));
    ASSERT_GT(longText.pieces.size(), 2u);
    ASSERT_EQ(longText.reserved.size(), 1u);
    EXPECT_LE(longText.piecesBefore[0], 1u);  // at most the page's head before the math
    EXPECT_GE(longText.reserved[0], longText.Joined().size() - (longText.piecesBefore[0] ? longText.pieces[0].size() : 0));
    ASSERT_TRUE(ExportToMathML(RunOfReferences(1), shortText, MathMLParams(0, page, 1), "", "", ""));
    EXPECT_TRUE(shortText.reserved.empty());
    EXPECT_EQ(shortText.Joined(), ExportMathML(MathMLParams(0, page, 1), "", "", "", RunOfReferences(1)));
  }
}

TEST(MathMLWriter, ASinkThatStopsFailsTheExport) {
  for (std::size_t accepted : {0, 1, 3}) {
    SCOPED_TRACE(accepted);
    PieceSink sink;
    sink.accepted = accepted;
    EXPECT_FALSE(ExportToMathML(RunOfReferences(6000), sink, MathMLParams(0, 1, 1), "", "", ""));
    EXPECT_EQ(sink.pieces.size(), accepted);
    if (accepted > 0) EXPECT_EQ(EngineError().m_iCode, 2);
  }
}
