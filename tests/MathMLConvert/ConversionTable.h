// What the structure tables share: a row is KVF content with what each
// export makes of it, and the warnings they leave; the MathML outputs are
// checked against the bundled DTD and the LaTeX ones typeset with pdflatex.
// Trees read from the same content are described by their nodes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <span>

#include "LatexCheck.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "XmlCheck.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/NodeOutputs.h"

namespace conversiontable {

// The warnings of the last entry call (those of a conversion of the test's
// own: Warnings(context), NodeOutputs.h).
inline std::string Warnings() { return MlLastReport().warnings.OutputToString(); }

struct Outputs {
  std::string mathml;     // inside the root's mstyle
  std::string latex;      // bare LaTeX (AMS)
  std::string wiki;       // MediaWiki
  std::string asciimath;  // bare
  std::string wolfram;
  std::string speech;  // every end clause
  std::string kvf;     // the content box, as the MathML writer's tree writes it
  std::string warnings;
};

struct Case {
  const char* content;  // the items of the equation's box
  Outputs expected;
};

// The frame every MathML export puts around the content.
constexpr std::string_view kMathOpen = "<math><semantics><mstyle mathsize=\"12.0pt\">",
                           kMathClose = "</mstyle></semantics></math>";

inline std::string StripFrame(const std::string& xml) {
  if (xml.rfind(kMathOpen, 0) != 0 || xml.size() < kMathOpen.size() + kMathClose.size()) return xml;
  return xml.substr(kMathOpen.size(), xml.size() - kMathOpen.size() - kMathClose.size());
}

// The content box of a document read by the reader of a policy.
struct ReadTree {
  CMlContext context;
  CMlKvfReader reader;
  explicit ReadTree(const std::string& content, const KvfReaderPolicy& policy = kKvfAsciiMathPolicy)
      : reader(policy, context, false) {
    EXPECT_TRUE(reader.ReadKvf(KvfDocument("\\B{" + content + "}"))) << content << context.Error().m_strDetail;
  }
  CMlBox& Box() const { return *static_cast<CMlBox*>(reader.Root()->GetChild(0)); }
};

inline st_export_param_mathspeech SpeechParams(int allEndClauses = 1, int dash = 0) {
  st_export_param_mathspeech p{};
  p.nAllEndClause = static_cast<int16_t>(allEndClauses);
  p.nDashBetweenWords = static_cast<int16_t>(dash);
  return p;
}

inline std::string WithoutNewline(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The MediaWiki form without its "<math>" lines.
inline std::string WikiFormula(const std::string& text) {
  constexpr std::string_view kOpen = "<math>\n", kClose = "\n</math>\n";
  if (text.rfind(kOpen, 0) != 0 || text.size() < kOpen.size() + kClose.size()) return text;
  return text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size());
}

// Every export of the content, and the warnings each leaves, in turn.
inline Outputs Convert(const std::string& content, std::vector<std::string>& mathmlDocuments) {
  const std::string kvf = KvfDocument("\\B{" + content + "}");
  Outputs out;
  std::string text;
  EXPECT_TRUE(ExportToMathML(kvf, text, MathMLParams(0), "", "", "")) << content << EngineError().m_strDetail;
  mathmlDocuments.push_back(text);
  out.mathml = StripFrame(text);
  out.warnings += Warnings();
  EXPECT_TRUE(ExportToLatex(kvf, text, LatexExportParams(4), "", "", ""));
  out.latex = WithoutNewline(text);
  out.warnings += Warnings();
  EXPECT_TRUE(ExportToLatex(kvf, text, LatexExportParams(2), "", "", ""));
  out.wiki = WikiFormula(text);
  EXPECT_TRUE(ExportToAsciiMath(kvf, out.asciimath, {0, 0}));
  out.warnings += Warnings();
  EXPECT_TRUE(ExportToWolframAlpha(kvf, out.wolfram, {0, 0}));
  out.warnings += Warnings();
  ReadTree speech(content);
  out.speech = speech.Box().GenerateMathSpeech(speech.context, SpeechParams());
  out.warnings += Warnings(speech.context);
  ReadTree kvfTree(content, kKvfMathMLPolicy);
  out.kvf = kvfTree.Box().GenerateKvf(kvfTree.context, {});
  return out;
}

inline void ExpectTable(std::span<const Case> cases, std::string& latexBody) {
  std::vector<std::string> documents;
  for (const Case& c : cases) {
    const Outputs got = Convert(c.content, documents);
    EXPECT_EQ(got.mathml, c.expected.mathml) << c.content;
    EXPECT_EQ(got.latex, c.expected.latex) << c.content;
    EXPECT_EQ(got.wiki, c.expected.wiki) << c.content;
    EXPECT_EQ(got.asciimath, c.expected.asciimath) << c.content;
    EXPECT_EQ(got.wolfram, c.expected.wolfram) << c.content;
    EXPECT_EQ(got.speech, c.expected.speech) << c.content;
    EXPECT_EQ(got.kvf, c.expected.kvf) << c.content;
    EXPECT_EQ(got.warnings, c.expected.warnings) << c.content;
    latexBody += "% " + std::string(c.content) + "\n\\[" + got.latex + "\\]\n";
  }
  if (XmllintAcceptsFiles(documents, {"--dtdvalid", std::string(DZ_SOURCE_DIR) + "/resources/dtd/mathml2.dtd"})) return;
  for (const std::string& xml : documents) EXPECT_TRUE(MathMLValid(xml)) << xml;
}

inline void ExpectTypesets(const std::string& name, const std::string& body) {
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps installs it)";
  std::string log;
  EXPECT_TRUE(PdflatexCompiles(name, "\\usepackage{amsmath}\n\\usepackage{amssymb}\n", body, log)) << body << log;
}

// A tree read from content, described node by node: each structure node by
// its name (the describe function's answer), characters by their text.
template <class Name>
std::string DescribeTree(const CMlBase& node, const Name& name) {
  if (auto* c = dynamic_cast<const CMlCharacter*>(&node)) return c->m_strText;
  auto* container = dynamic_cast<const CMlTemplate*>(&node);
  if (!container) return "?";
  std::string out = name(node) + "{";
  for (const auto& child : container->m_vChildren) out += (out.back() == '{' ? "" : " ") + DescribeTree(*child, name);
  return out + "}";
}

// The node the content's reader builds, or "failed: " and the error's detail.
template <class Name>
std::string ReadBack(const std::string& content, const KvfReaderPolicy& policy, const Name& name) {
  CMlContext context;
  CMlKvfReader reader(policy, context, false);
  if (!reader.ReadKvf(KvfDocument("\\B{" + content + "}"))) return "failed: " + context.Error().m_strDetail;
  return DescribeTree(*static_cast<CMlTemplate*>(reader.Root()->GetChild(0))->GetChild(0), name);
}

}  // namespace conversiontable
