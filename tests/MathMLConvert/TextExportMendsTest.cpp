// What the text exports and their readers write and read so that an
// equation comes back drawing as it did, one row a fault once seen: the text
// a conversion must hold (and must not), and the warning it must record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/KvfDocument.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"

namespace {

using mathmltest::ImportParams;

// The conversions a row names: KVF content to a text, or a text to KVF.
bool MathMLOf(const std::string& content, std::string& out) {
  st_export_param p{};
  p.nMinimizeAttr = 1;  // the option's default
  return ExportToMathML(KvfDocument(content), out, p, "", "", "");
}
bool PageOf(const std::string& content, std::string& out) {
  return exporttest::ToXhtmlPage(KvfDocument(content), out);
}
bool LatexOf(const std::string& content, std::string& out) {
  return exporttest::ToLatex<4>(KvfDocument(content), out);
}
bool AsciiMathOf(const std::string& content, std::string& out) {
  return exporttest::ToAsciiMath(KvfDocument(content), out);
}
// A document that keeps words beginning with a capital upright.
bool MathMLOfCapitalWords(const std::string& content, std::string& out) {
  st_export_param p{};
  return ExportToMathML(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", "\\NOUCVAR(1)\r\n"), out, p, "", "",
                        "");
}
bool FromLatex(const std::string& text, std::string& out) {
  bool more = false;
  std::string rest;
  return ImportFromLatex("$" + text + "$", out, ImportParams(), more, rest);
}
bool FromMathML(const std::string& text, std::string& out) {
  return ImportFromMathML("<math>" + text + "</math>", out, ImportParams());
}

struct Mend {
  const char* fault;
  bool (*convert)(const std::string&, std::string&);
  const char* input;
  const char* holds;
  const char* lacks;    // empty: nothing
  const char* warning;  // a detail the conversion records; empty: none asked
};

const Mend kMends[] = {
    {"an imported accent takes the document's size and colour", FromLatex, "x_{\\hat{a}}", "](2,12){\\C(a)}", ",12,",
     ""},
    {"an imported radical takes the document's size and colour", FromMathML, "<msqrt><mi>y</mi></msqrt>", "\\V(0)",
     ",12,", ""},
    {"an imported fence in red keeps its colour", FromLatex, "{\\color{red}\\left(x\\right)}", "\\V[,,,,,,,0,128,1](3)",
     ",12,", ""},
    {"a capital word is upright in MathML as drawn", MathMLOfCapitalWords, "\\B{\\C(A=Fds+x)}",
     "<mi mathvariant=\"normal\">A</mi>", "<mi mathvariant=\"italic\">F</mi>", ""},
    {"\\epsilon is the lunate epsilon", MathMLOf, "\\B{\\S(183)}", "&#x3f5;", "", ""},
    {"\\varepsilon is the open epsilon", MathMLOf, "\\B{\\S(501)}", "&#x3b5;", "", ""},
    {"the lunate epsilon reads back as \\epsilon", FromMathML, "<mi>&#x3F5;</mi>", "\\S(183)", "", ""},
    {"a triple bar fence is U+2980", MathMLOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(57)\\V(57)}}", "&#x2980;", "", ""},
    {"LaTeX says it has no triple bar", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(57)\\V(57)}}", "\\left\\|", "",
     "LaTeX has no triple vertical line: written as a double one"},
    {"two-byte text of no known language is left out with a warning", MathMLOf, "\\B{\\W(\x82\xA0)}", "<math",
     "\xEF\xBF\xBD", "two-byte text"},
    {"a bold vector keeps its variant with fewer attributes", MathMLOf, "\\B{\\C[,,,5,,,,,,](E)}",
     "<mi mathvariant=\"bold\">E</mi>", "", ""},
    {"an italic letter needs no variant with fewer attributes", MathMLOf, "\\B{\\C(x)}", "<mi>x</mi>", "mathvariant",
     ""},
    {"an over brace is written as browsers draw it", MathMLOf, "\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", "&#x23de;",
     "&#xfe37;", ""},
    {"the older over brace still reads", FromMathML, "<mover><mi>x</mi><mo>&#xFE37;</mo></mover>", "\\V(15)", "", ""},
    {"the page's equation is displayed", PageOf, "\\B{\\C(x)}", "display=\"block\"", "", ""},
    {"the writer's \\hfill reads as nothing", FromLatex, "{{\\hfill x}\\atop{y}}", "\\C(x)", "hfill", ""},
    {"an up-arrow fence is written", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(26)\\V(27)}}", "\\left\\uparrow", "", ""},
    {"an up-arrow fence reads back", FromLatex, "\\left\\uparrow x\\right\\downarrow", "](26)\\V[,,,,,,,0,,1](27)", "", ""},
    {"a slash and a backslash fence are written", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(21)\\V(36)}}",
     "\\left/{x}\\right\\backslash", "", ""},
    {"a grave accent is written", LatexOf, "\\B{\\A(2,15){\\C(x)}}", "\\grave{x}", "", ""},
    {"a grave accent reads back as itself", FromLatex, "\\grave{x}", "(2,15)", "", ""},
    {"a ring accent is written", LatexOf, "\\B{\\A(2,20){\\C(x)}}", "\\mathring{x}", "", ""},
    {"a ring accent reads back", FromLatex, "\\mathring{x}", "(2,20)", "", ""},
    {"a left-right arrow accent is written", LatexOf, "\\B{\\A(2,26){\\C(x)}}", "\\overleftrightarrow{x}", "", ""},
    {"AsciiMath has hbar", AsciiMathOf, "\\B{\\S(218)}", "hbar", "", ""},
    // A phantom keeps its room and draws nothing on any page: no white text.
    {"mphantom reads as the model's phantom", FromMathML, "<mi>a</mi><mphantom><mi>x</mi></mphantom>",
     "\\C(a)\\HP\\B{\\C(x)}", "65535,65535,65535", ""},
    {"a phantom is written as mphantom", MathMLOf, "\\B{\\C(a)\\HP\\B{\\C(x)}}",
     "<mi>a</mi><mphantom><mi>x</mi></mphantom>", "mathcolor", ""},
    {"a vertical phantom is written with no width", MathMLOf, "\\B{\\VP\\B{\\C(x)}}",
     "<mpadded width=\"0\"><mphantom><mi>x</mi></mphantom></mpadded>", "", ""},
    {"\\phantom reads as the model's phantom", FromLatex, "a\\phantom{x}", "\\HP\\B{", "65535,65535,65535", ""},
    {"\\vphantom keeps the height alone", FromLatex, "\\vphantom{x}", "\\VP\\B{", "", ""},
    {"a vertical phantom is written as \\vphantom", LatexOf, "\\B{\\VP\\B{\\C(x)}}", "\\vphantom{x}", "", ""},
};

bool Recorded(const std::string& detail) {
  for (const CMlWarning::Entry& e : MlLastReport().warnings.Entries())
    if (e.detail == detail) return true;
  return false;
}

}  // namespace

TEST(TextExportMends, EachConversionWritesWhatIsDrawn) {
  for (const Mend& m : kMends) {
    SCOPED_TRACE(m.fault);
    std::string out;
    ASSERT_TRUE(m.convert(m.input, out)) << MlLastReport().error.m_strDetail;
    EXPECT_NE(out.find(m.holds), std::string::npos) << out;
    if (*m.lacks) EXPECT_EQ(out.find(m.lacks), std::string::npos) << out;
    if (*m.warning) EXPECT_TRUE(Recorded(m.warning)) << out;
  }
}
