// One node of a conversion tree in all six outputs (MathML, LaTeX,
// AsciiMath, WolframAlpha, spoken text, KVF) with the warnings they leave:
// the harness of the node tables, each row a node and what every output
// makes of it. A tree is a conversion of its own (its context holds the
// report), so nothing needs resetting between rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlContext.h"
#include "tests/MathMLConvert/LatexCheck.h"
#include "tests/MathMLConvert/XmlCheck.h"

struct NodeOutputs {
  std::string mathml;  // inside <math>, after the writer's last pass
  std::string latex;
  std::string asciimath;
  std::string wolfram;
  std::string speech;
  std::string kvf;
  std::string warnings;  // "message : detail" lines
};

// Whether a whole MathML output is valid against the bundled DTD.
inline bool MathMLValidAgainstDtd(const std::string& xml) { return XmllintAccepts(xml, "math", true); }

// What each output is written with.
struct NodeOutputOptions {
  st_export_param mathml{};
  st_export_param_ltx latex = LatexParams(1, 0x403, 1);  // AMS LaTeX with colour and textcomp, comments on
  st_export_param_mathspeech speech{};
  st_import_param kvf{.nVersion = 977};  // Windows, version 977
  bool (*validMathML)(const std::string& xml) = MathMLValidAgainstDtd;
};

// The warnings the conversion has given.
inline std::string Warnings(const CMlContext& context) { return context.Warnings().OutputToString(); }

// The node's MathML inside the math element, the whole checked with valid.
inline std::string NodeMathML(CMlContext& context, CMlBase& node, const st_export_param& params,
                              bool (*valid)(const std::string& xml) = MathMLValidAgainstDtd) {
  MathML m;
  EXPECT_TRUE(node.GenerateMathML(context, m.doc, m.root, params.nContentMarkup != 0, false, params));
  std::string xml;
  EXPECT_TRUE(m.doc.GetXML(0, xml));
  xml = MlReplaceAmpUnicode(xml);
  EXPECT_TRUE(valid(xml)) << xml;
  const std::string open = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">", close = "</math>";
  if (xml.starts_with(open) && xml.ends_with(close))
    return xml.substr(open.size(), xml.size() - open.size() - close.size());
  return xml.ends_with("/>") ? std::string() : xml;  // an empty math element
}

inline NodeOutputs AllNodeOutputs(CMlContext& context, CMlBase& node, const NodeOutputOptions& options = {}) {
  NodeOutputs out;
  out.mathml = NodeMathML(context, node, options.mathml, options.validMathML);
  out.latex = node.GenerateLatex(context, options.latex);
  out.asciimath = node.GenerateAsciiMath(context, {});
  out.wolfram = node.GenerateWolframAlpha(context, {});
  out.speech = node.GenerateMathSpeech(context, options.speech);
  out.kvf = node.GenerateKvf(context, options.kvf);
  out.warnings = Warnings(context);
  return out;
}

inline void ExpectNodeOutputs(const NodeOutputs& got, const NodeOutputs& expected, const std::string& name) {
  EXPECT_EQ(got.mathml, expected.mathml) << name;
  EXPECT_EQ(got.latex, expected.latex) << name;
  EXPECT_EQ(got.asciimath, expected.asciimath) << name;
  EXPECT_EQ(got.wolfram, expected.wolfram) << name;
  EXPECT_EQ(got.speech, expected.speech) << name;
  EXPECT_EQ(got.kvf, expected.kvf) << name;
  EXPECT_EQ(got.warnings, expected.warnings) << name;
}
