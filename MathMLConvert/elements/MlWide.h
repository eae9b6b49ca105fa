// A wide accent stretched over its content (KVF template 53): the wide hat,
// the wide tilde or the wide triangle, by its symbol id.
#pragma once

#include "MathMLConvert/elements/MlDecoration.h"

class CMlWide : public CMlDecoration {
 public:
  explicit CMlWide(int symbolId) : m_iSymbolId(symbolId) {}

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // The text formats but LaTeX have no wide accents: the content alone, with
  // a warning.
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

  int m_iSymbolId;
};
