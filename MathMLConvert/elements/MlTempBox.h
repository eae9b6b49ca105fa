// An expression in a frame (KVF template 57): a full or partial frame, a
// circle or a rounded box, by its frame kind.
#pragma once

#include "MathMLConvert/elements/MlDecoration.h"

class CMlTempBox : public CMlDecoration {
 public:
  explicit CMlTempBox(int frameKind) : m_iFrameKind(frameKind) {}

  // An "menclose" whose notation names the frame.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // The four two-sided frames in every mode; every other frame as an
  // "\fbox", which MediaWiki lacks.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  // The text formats have no frames: the content alone, with a warning.
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;

  int m_iFrameKind;
};
