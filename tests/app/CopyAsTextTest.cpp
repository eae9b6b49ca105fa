// Copy as a text format with the conversion engine installed: the MathML
// is valid against the bundled DTD, the LaTeX article typesets, and the
// packed KVF text it carries, decoded by a script of its own, is the
// selection's text.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "editor/clipboard/EqClipboard.h"
#include "editor/clipboard/EqCopy.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "exchange/TexDialectServices.h"
#include "exchange/TextFormatServices.h"
#include "export/eps/EPSToPDF.h"
#include "model/kvf/KvfState.h"
#include "preferences/CPref.h"
#include "tests/MathMLConvert/LatexCheck.h"
#include "tests/MathMLConvert/XmlCheck.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

namespace {

// Unpacks the first "KVF." ... ".kvf" web text of a file: the web
// characters mapped back, each less 48 is six bits, four make three bytes,
// then the block's 6-byte head and raw deflate.
constexpr const char kDecoder[] = R"(import sys, zlib
t = open(sys.argv[1], encoding='latin-1').read()
a = t.index('KVF.') + 4
b = t.index('.kvf', a)
w = t[a:b].translate(str.maketrans('()*|', '<>@\\'))
w = ''.join(c for c in w if 48 <= ord(c) < 112)
v = [ord(c) - 48 for c in w]
out = bytearray()
for i in range(0, len(v) - 3, 4):
    n = v[i] << 18 | v[i + 1] << 12 | v[i + 2] << 6 | v[i + 3]
    out += bytes([n >> 16, (n >> 8) & 255, n & 255])
r = len(v) % 4
if r >= 2: out.append((v[-r] << 2 | v[-r + 1] >> 4) & 255)
if r == 3: out.append((v[-r + 1] << 4 | v[-r + 2] >> 2) & 255)
sys.stdout.buffer.write(zlib.decompressobj(-15).decompress(bytes(out[6:])))
)";

class CopyAsText : public laytest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    saved_services_ = eq_editor_services();
    saved_options_ = CPref::GetDefault();
    eq_use_tex_dialect();
    eq_use_text_formats();
    kvf_set_environment(&eqtest::FixtureKvfEnvironment());
    edit.eq_set_view_rate(100);
    ASSERT_TRUE(eqtest::LoadEquation(edit, eqtest::ReadEquationFixture({"equation-quadratic-formula.kvf", ""}), true));
    edit.ed_select_all();
  }
  void TearDown() override {
    kvf_set_environment(nullptr);
    static_cast<ImportExportOption&>(CPref::GetDefault()) = saved_options_;
    eq_editor_services() = saved_services_;
    LayoutTest::TearDown();
  }
  std::string Block(const std::function<bool(Handle)>& copy) {
    Handle out = NewHandle(0);
    const bool done = copy(out);
    std::string text(*out, size_t(GetHandleSize(out)));
    DisposeHandle(out);
    EXPECT_TRUE(done);
    return text;
  }
  // The KVF text a script of its own decodes from text.
  static std::string Decoded(const std::string& name, const std::string& text) {
    const std::string script = dztest::TestOutputPath("copy-as/decode.py");
    const std::string in = dztest::TestOutputPath("copy-as/" + name);
    const std::string out = in + ".kvf";
    std::ofstream(script, std::ios::binary) << kDecoder;
    std::ofstream(in, std::ios::binary) << text;
    EXPECT_EQ(dztest::RunWithFiles({"python3", script, in}, "/dev/null", out), 0);
    std::ifstream decoded(out, std::ios::binary);
    std::ostringstream s;
    s << decoded.rdbuf();
    return s.str();
  }
  std::string Selection() {
    HString kvf;
    EXPECT_TRUE(edit.ed_block_to_export(kvf));
    return std::string(kvf.view());
  }

  CEqEdit edit;

 private:
  EqEditorServices saved_services_;
  ImportExportOption saved_options_{};
};

TEST_F(CopyAsText, MathMLIsValidAndCarriesTheSelection) {
  CPref& o = CPref::GetDefault();
  o.mathMLIncludeKVF = 1;
  o.mathMLIncludeCompactKVF = 0;
  o.mathMLIncludeTeX = 1;
  o.mathMLOptimizeForWord = 0;
  o.mathMLIncludeHTMLHeader = 0;
  o.mathMLExportFormat = 0;
  o.mathMLOutputEntity = 0;
  const std::string mathml = Block([&](Handle h) { return ed_copyAsMathML(edit, h); });
  EXPECT_NE(mathml.find("<annotation"), std::string::npos) << mathml;
  EXPECT_TRUE(XmllintAcceptsFile(mathml, {"--dtdvalid", std::string(DZ_SOURCE_DIR) + "/resources/dtd/mathml2.dtd"}))
      << mathml;
  EXPECT_EQ(Decoded("mathml.xml", mathml), Selection());
}

TEST_F(CopyAsText, TheLatexArticleTypesetsAndCarriesTheSelection) {
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed";
  CPref& o = CPref::GetDefault();
  o.texIncludeKVF = 1;
  o.texIncludeCompactKVF = 0;
  o.texIncludeDocumentClass = 1;
  o.texAMSPackages = 0;
  const std::string latex = Block([&](Handle h) { return ed_copyAsLaTeX(edit, 1, h); });
  std::string log;
  EXPECT_TRUE(PdflatexCompilesDocument("copy_as_ams", latex, log)) << latex << log;
  EXPECT_EQ(Decoded("latex.tex", latex), Selection());
  // The menu's bare form carries nothing but the formula.
  const std::string bare = Block([&](Handle h) { return ed_copyAsLaTeX(edit, 8, h); });
  EXPECT_EQ(bare.rfind("[math]", 0), 0u) << bare;
  EXPECT_EQ(bare.find("KVF."), std::string::npos) << bare;
}

}  // namespace

// Copy with PDF on promises the flavour; read, it is a PDF that carries the
// equation's comment block.
TEST_F(CopyAsText, ThePromisedPdfCarriesTheEquation) {
  eq_use_clipboard_pdf();
  CPref& o = CPref::GetDefault();
  o.clipPutPDF = 1;
  ASSERT_TRUE(ed_copy(edit));
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  Size size = 0;
  ASSERT_EQ(GetScrapFlavorSize(scrap, edclip::kFlavorPDF, &size), noErr);
  std::string pdf(size_t(size), '\0');
  GetScrapFlavorData(scrap, edclip::kFlavorPDF, &size, pdf.data());
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%KVFDataBegin"), std::string::npos);
}
