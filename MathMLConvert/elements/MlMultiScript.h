// Sub- and superscripts beside a base: right scripts (templates 15 to 17)
// after it and left scripts (18 to 20) before it, any number of each.
#pragma once

#include <functional>
#include <vector>

#include "MathMLConvert/core/MlBox.h"

enum : int {
  kMlSubSuperscript = 15,
  kMlSubscript = 16,
  kMlSuperscript = 17,
  kMlLeftSubSuperscript = 18,
  kMlLeftSubscript = 19,
  kMlLeftSuperscript = 20,
};

class CMlMultiScript : public CMlTemplate, public CMlWolframAlphaLog {
 public:
  // Makes the base box, then a subscript and a superscript box for each
  // left script and then for each right script.
  CMlMultiScript(int leftCount, int rightCount);

  CMlBox* GetBaseBox() const { return m_pBaseBox; }
  int GetLeftCount() const { return static_cast<int>(m_vLeft.size()); }
  int GetRightCount() const { return static_cast<int>(m_vRight.size()); }
  // Script positions count from 0 in reading order on their side; the
  // index must be below the side's count.
  void SetLeftTemplateNumber(int index, int number) { m_vLeft.at(index).number = number; }
  void SetRightTemplateNumber(int index, int number) { m_vRight.at(index).number = number; }
  int GetLeftTemplateNumber(int index) const { return m_vLeft.at(index).number; }
  int GetRightTemplateNumber(int index) const { return m_vRight.at(index).number; }
  CMlBox* GetLeftDownScriptBox(int index) const { return m_vLeft.at(index).down; }
  CMlBox* GetLeftUpScriptBox(int index) const { return m_vLeft.at(index).up; }
  CMlBox* GetRightDownScriptBox(int index) const { return m_vRight.at(index).down; }
  CMlBox* GetRightUpScriptBox(int index) const { return m_vRight.at(index).up; }

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  void SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                               const std::string& unit2) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  // Only one right script and no left one; anything else is not converted.
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;

  // "log" with one subscript: a logarithm to the subscript's base.
  bool CheckIsWolframAlphaLog(CMlContext& context, const st_export_param_asciimath& params, std::string& base) override;

 private:
  bool BaseMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& element, const st_export_param& params);
  struct Script {
    int number = 0;
    CMlBox* down = nullptr;  // owned by the child list
    CMlBox* up = nullptr;    // owned by the child list
  };
  using ScriptList = std::vector<Script, mlnodes::NodeAllocator<Script>>;

  // The one right script and no left one: the shape the linear formats take.
  const Script* SingleRightScript() const;
  // Writes a box's text into an output, as a linear format writes it there.
  using BoxWriter = std::function<void(MlStringSink&, CMlBox*)>;
  // The linear form of LaTeX and AsciiMath: the empty group a script hangs
  // on, and the writers of the base and of a script box.
  void WriteLinear(MlStringSink& out, const char* emptyGroup, const BoxWriter& base, const BoxWriter& script) const;
  bool MultiscriptsMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement element,
                          const st_export_param& params);

  CMlBox* m_pBaseBox;  // owned by the child list
  ScriptList m_vLeft, m_vRight;
};
