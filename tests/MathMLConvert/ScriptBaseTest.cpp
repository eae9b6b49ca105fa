// A script stands on its own base in every text form: the last letter of
// the run of letters before it, or the function name the run is. Each
// formula comes in as LaTeX, as the program keeps it when typed (a run of
// letters is one item) and as MathML; it is opened as a document, as the
// program opens it (the model joins neighbouring letters into one run), and
// written as MathML, LaTeX, AsciiMath and speech, which must agree whatever the
// source.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "tests/MathMLConvert/ConversionTable.h"
#include "tests/MathMLConvert/KvfDocument.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace {

using conversiontable::StripFrame;

struct Formula {
  const char* latex;
  const char* typed;  // the content the editor writes for it
  const char* mathml;
  const char* toMathML;  // inside the root's mstyle
  const char* toLatex;
  const char* toAsciiMath;
  const char* toSpeech;
};

const Formula kFormulas[] = {
    {"E=mc^2", "\\C(E)\\S(187)\\C(mc)\\T(17){\\B{\\C(2)}}",
     "<math><mi>E</mi><mo>=</mo><mi>m</mi><msup><mi>c</mi><mn>2</mn></msup></math>",
     "<mi mathvariant=\"italic\">E</mi><mo>&#x3d;</mo><mi mathvariant=\"italic\">m</mi><msup><mi "
     "mathvariant=\"italic\">c</mi><mn>2</mn></msup>",
     "E=m{c}^{2}", " E = m c ^2", "capital e equals m c squared"},
    {"a_{ij}b^2", "\\C(a)\\T(16){\\B{\\C(ij)}}\\C(b)\\T(17){\\B{\\C(2)}}",
     "<math><msub><mi>a</mi><mrow><mi>i</mi><mi>j</mi></mrow></msub><msup><mi>b</mi><mn>2</mn></msup></math>",
     "<msub><mi mathvariant=\"italic\">a</mi><mrow><mi mathvariant=\"italic\">i</mi><mi "
     "mathvariant=\"italic\">j</mi></mrow></msub><msup><mi mathvariant=\"italic\">b</mi><mn>2</mn></msup>",
     "{a}_{ij}{b}^{2}", " a _( ij ) b ^2", "a sub i j, b squared"},
    {"\\sin^2 x", "\\C(sin)\\T(17){\\B{\\C(2)}}\\C(x)",
     "<math><msup><mi>sin</mi><mn>2</mn></msup><mo>&#x2061;</mo><mi>x</mi></math>",
     "<msup><mi>sin</mi><mn>2</mn></msup><mi mathvariant=\"italic\">x</mi>", "{\\sin}^{2}x", " sin ^2 x ", "sine squared x"},
    {"\\lim_{x\\to 0}", "\\C(lim)\\T(16){\\B{\\C(x)\\S(401)\\C(0)}}",
     "<math><msub><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo><mn>0</mn></mrow></msub></math>",
     "<msub><mi>lim</mi><mrow><mi mathvariant=\"italic\">x</mi><mo>&#x2192;</mo><mn>0</mn></mrow></msub>",
     "{\\lim}_{x\\rightarrow0}", " lim _( x rarr 0)", "limit sub x right arrow 0"},
    {"x_i y^2", "\\C(x)\\T(16){\\B{\\C(i)}}\\C(y)\\T(17){\\B{\\C(2)}}",
     "<math><msub><mi>x</mi><mi>i</mi></msub><msup><mi>y</mi><mn>2</mn></msup></math>",
     "<msub><mi mathvariant=\"italic\">x</mi><mi mathvariant=\"italic\">i</mi></msub><msup><mi "
     "mathvariant=\"italic\">y</mi><mn>2</mn></msup>",
     "{x}_{i}{y}^{2}", " x _( i ) y ^2", "x sub i, y squared"},
};

// The typed documents keep capitals as variables, as the other sources do.
constexpr char kCreator[] = "Dezodavov Rire Edition Mac v9.77", kCapitalsAreVariables[] = "\\NOUCVAR(0)\r\n";

class ScriptBase : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {
 protected:
  // The KVF text as the program saves it once it has opened it.
  static std::string Opened(const std::string& kvf) {
    CEqn doc;
    EXPECT_TRUE(eqtest::LoadEquation(doc, kvf)) << kvf;
    return eqtest::SaveEquation(doc);
  }
};

TEST_F(ScriptBase, EverySourceWritesTheScriptOnItsOwnBase) {
  std::vector<std::string> documents;
  std::string latexBody;
  for (const Formula& f : kFormulas) {
    SCOPED_TRACE(f.latex);
    std::string fromLatex, fromMathML;
    bool more = false;
    std::string rest;
    ASSERT_TRUE(ImportFromLatex(std::string("$") + f.latex + "$", fromLatex, mathmltest::ImportParams(), more, rest));
    ASSERT_TRUE(ImportFromMathML(f.mathml, fromMathML, mathmltest::ImportParams()));
    const struct {
      const char* source;
      std::string kvf;
    } sources[] = {{"LaTeX", fromLatex}, {"typed", KvfDocument(std::string("\\B{") + f.typed + "}", kCreator, kCapitalsAreVariables)}, {"MathML", fromMathML}};
    for (const auto& source : sources) {
      SCOPED_TRACE(source.source);
      const std::string kvf = Opened(source.kvf);
      std::string mathml, latex, asciimath, speech;
      ASSERT_TRUE(ExportToMathML(kvf, mathml, MathMLParams(0), "", "", ""));
      ASSERT_TRUE(ExportToLatex(kvf, latex, LatexExportParams(4), "", "", ""));
      ASSERT_TRUE(ExportToAsciiMath(kvf, asciimath, {0, 0}));
      ASSERT_TRUE(ExportToMathSpeech(kvf, speech, conversiontable::SpeechParams(0)));
      EXPECT_EQ(StripFrame(mathml), f.toMathML);
      EXPECT_EQ(conversiontable::WithoutNewline(latex), f.toLatex);
      EXPECT_EQ(asciimath, f.toAsciiMath);
      EXPECT_EQ(speech, f.toSpeech);
      documents.push_back(mathml);
      latexBody += "\\[" + conversiontable::WithoutNewline(latex) + "\\]\n";
    }
  }
  for (const std::string& xml : documents) EXPECT_TRUE(MathMLValid(xml)) << xml;
  conversiontable::ExpectTypesets("script_base", latexBody);
}

}  // namespace
