// The base of the structure nodes that decorate one content box: accents,
// wide accents, strike-throughs and framed boxes. A format that cannot show
// the decoration still writes the content, and says that it was written so.
#pragma once

#include <string>
#include <string_view>

#include "MathMLConvert/core/MlBox.h"

class CMlDecoration : public CMlTemplate {
 public:
  CMlDecoration() : m_pBox(AddChild(std::make_unique<CMlBox>())) {}

  CMlBox* m_pBox;  // the decorated content; the only child, owned by the child list

  // The text formats' generators: what the node's writers below put into an
  // output of its own.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) final;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) final;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) final;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) final;
  // Each decoration writes the content in place, its marks around it.
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override = 0;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override = 0;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params,
                         MlStringSink& out) override = 0;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override = 0;

 protected:
  // `before`, the content box's LaTeX in braces and `after`, in the node's
  // own colour, face and size.
  void WriteStyledLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out,
                        std::string_view before, std::string_view after = {});
  // The content without its decoration, the warning that it was written
  // so recorded (and its comment line after the content when comments are
  // on), with the packages that have the decoration.
  void WriteLatexContentOnly(CMlContext& context, const std::string& construct, const st_export_param_ltx& params,
                             MlStringSink& out, uint32_t packages = 0);
  // The warning (and comment) alone, for a writer that has written the content.
  static void NoteLatexWrittenAsContent(const CMlContext& context, const std::string& construct,
                                        const st_export_param_ltx& params, MlStringSink& out, uint32_t packages = 0);
  // A text format's content without its decoration, the warning recorded.
  template <class Params>
  void WriteContentOnly(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                        const Params& params, MlStringSink& out, const char* format, const std::string& construct) {
    (m_pBox->*write)(context, params, out);
    NoteWrittenAsContent(context, format, construct);
  }
  // "For better output: <format> has no <construct>: written as its
  // content", and the package comment.
  static std::string WrittenAsContent(const char* format, const std::string& construct, uint32_t packages = 0);
  static void NoteWrittenAsContent(const CMlContext& context, const char* format, const std::string& construct);
  // AsciiMath's form of a decoration it lacks: the content, then the warning
  // that names what was written.
  void WriteAsciiMathContentOnly(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out,
                                 const std::string& construct);

  // The content written into the element as one row.
  bool ContentMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& element, const st_export_param& params) {
    return m_pBox->GenerateMathML(context, doc, element, false, true, params);
  }
  // An element appended to the node's style target, and returned.
  CMlXMLElement AppendStyled(const char* name, bool contentMarkup, CMlXMLDocument& doc, CMlXMLElement& parent);

  // The KVF template: "\T", the template attribute, "(number){", the box,
  // then the sign command with the node's attribute and its numbers.
  std::string KvfTemplate(CMlContext& context, const st_import_param& params, int number, const char* sign,
                          const std::string& numbers);
  // The KVF accent object: "\A", the node's attribute, "(numbers){", the
  // box's items, "}".
  std::string KvfAccentObject(CMlContext& context, const st_import_param& params, const std::string& numbers);
  // The content is one character or symbol, which an accent object marks.
  bool DecoratesOneLeaf() const;
};
