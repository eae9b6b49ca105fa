// The base of the structure nodes that decorate one content box: accents,
// wide accents, strike-throughs and framed boxes. A format that cannot show
// the decoration still writes the content, and reports the decoration as
// not converted.
#pragma once

#include <string>

#include "MathMLConvert/core/MlBox.h"

class CMlDecoration : public CMlTemplate {
 public:
  CMlDecoration() : m_pBox(AddChild(std::make_unique<CMlBox>())) {}

  CMlBox* m_pBox;  // the decorated content; the only child, owned by the child list

 protected:
  static constexpr const char* kNotConverted = "The Equation was not converted";

  // The content box's LaTeX in braces.
  std::string BracedLatex(CMlContext& context, const st_export_param_ltx& params);
  // The decorated LaTeX in the node's own colour, face and size.
  std::string StyledLatex(CMlContext& context, const std::string& text, const st_export_param_ltx& params) {
    return GenarateLatexAttribute(context, text, params);
  }
  // The content without its decoration, the warning recorded (and its
  // comment line after the content when comments are on).
  std::string LatexContentOnly(CMlContext& context, const std::string& detail, const st_export_param_ltx& params);
  // A text format's content without its decoration, the warning recorded.
  static std::string ContentOnly(const CMlContext& context, const std::string& content, const std::string& detail);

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
