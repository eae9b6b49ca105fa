// The leaf of one fixed space (a "\SP" item) and the lookups of the space
// table by kind, MathML width, LaTeX command and size.
#pragma once

#include <string>

#include "MathMLConvert/core/MlBase.h"

class CMlSpace : public CMlBase {
 public:
  explicit CMlSpace(int spaceKind);

  // A kind the table does not hold writes nothing and is reported with
  // the warning "The Equation was not converted" and the kind.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;

  // The forms of the first row of the kind; "" when the table has none.
  static std::string GetSpaceWidth(int spaceKind);
  static std::string GetLatexSpace(int spaceKind);
  static std::string GetWikiSpace(int spaceKind);

  // Reverse lookups for readers: the kind of the first row that matches and
  // that the KVF version on the platform (0 Windows, 1 Mac) may hold; -1
  // when none. By MathML width; by LaTeX command ("~" and a backslash-blank
  // read as "\;"); by a number and its unit ("em" or "pt"), its size
  // rounded up to the next listed width of the same sign.
  static int GetEqSpace(std::string width, int platform, int version);
  static int GetEqSpaceByLatex(std::string command, int platform, int version);
  static int GetEqSpaceBySize(const std::string& number, const std::string& unit, int platform, int version);

  int m_iSpace;
  std::string m_strWidth;  // the MathML width
};
