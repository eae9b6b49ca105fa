/*
 * Turns a decorated box into text, MathML or KVF through helpers that the concrete decorations
 * share. The string generators for LaTeX, AsciiMath, WolframAlpha and speech each hand a sink to
 * the matching Write method, which a derived class supplies, so a format's output is defined in
 * one place. Where a format lacks the decoration, the content goes out first and a
 * kMlForBetterOutput warning is set on the context after it.
 */
#include "MathMLConvert/elements/MlDecoration.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

std::string CMlDecoration::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

std::string CMlDecoration::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

std::string CMlDecoration::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

std::string CMlDecoration::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlDecoration::WriteStyledLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out,
                                     std::string_view before, std::string_view after) {
  // The mark is taken before anything is written, so that the attribute wrapping covers the
  // prefix, the braced content and the suffix together; text already in the sink stays outside it.
  const std::size_t mark = out.Size();
  out.Write(before);
  out.Write("{");
  m_pBox->WriteLatex(context, params, out);
  out.Write("}");
  out.Write(after);
  WrapLatexAttribute(context, out, mark, params);
}

void CMlDecoration::WriteLatexContentOnly(CMlContext& context, const std::string& construct,
                                          const st_export_param_ltx& params, MlStringSink& out, uint32_t packages) {
  WriteStyledLatex(context, params, out, {});
  NoteLatexWrittenAsContent(context, construct, params, out, packages);
}

void CMlDecoration::NoteLatexWrittenAsContent(const CMlContext& context, const std::string& construct,
                                              const st_export_param_ltx& params, MlStringSink& out, uint32_t packages) {
  const std::string detail = WrittenAsContent("LaTeX", construct, packages);
  context.SetWarning(kMlForBetterOutput, detail);
  // The warning is recorded in either case; only the value 1 also puts it into the output, at the
  // sink's current end, so the content must have been written before this call.
  if (params.nWarningComment == 1)
    out.Write(AppendLatexWarningComment(kMlForBetterOutput, detail, MlFieldText(params.szLineEnd)));
}

std::string CMlDecoration::WrittenAsContent(const char* format, const std::string& construct, uint32_t packages) {
  return std::string(format) + " has no " + construct + ": written as its content" +
         GetAvailablePackageComment(packages);
}

void CMlDecoration::NoteWrittenAsContent(const CMlContext& context, const char* format, const std::string& construct) {
  context.SetWarning(kMlForBetterOutput, WrittenAsContent(format, construct));
}

void CMlDecoration::WriteAsciiMathContentOnly(CMlContext& context, const st_export_param_asciimath& params,
                                              MlStringSink& out, const std::string& construct) {
  m_pBox->WriteAsciiMath(context, params, out);
  NoteWrittenAsContent(context, "AsciiMath", construct);
}

CMlXMLElement CMlDecoration::AppendStyled(const char* name, bool contentMarkup, CMlXMLDocument& doc,
                                          CMlXMLElement& parent) {
  // The new element is attached while still empty; the caller fills it through the returned
  // handle.
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement element = doc.CreateElement(name);
  target.AppendChild(element);
  return element;
}

std::string CMlDecoration::KvfTemplate(CMlContext& context, const st_import_param& params, int number,
                                       const char* sign, const std::string& numbers) {
  // The box comes before the sign inside the braces: number 7 and numbers "1" give "(7){", the
  // box, the sign with its attribute, then "(1)}".
  return "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(number) + "){" +
         m_pBox->GenerateKvf(context, params) + sign +
         WithKvfBackground(GenerateKvfAttribute(params, 1, true), m_Background.index) + "(" + numbers + ")}";
}

std::string CMlDecoration::KvfAccentObject(CMlContext& context, const st_import_param& params,
                                           const std::string& numbers) {
  std::string content = m_pBox->GenerateKvf(context, params);
  // The accent object has braces of its own, so a plain box wrapper is taken off: "\B{x}" has 5
  // characters and leaves the 1 at offset 3. The minimum of 4 keeps the subtraction from wrapping
  // below zero, and "\B{}" leaves an empty text.
  if (content.size() >= 4 && content.compare(0, 3, "\\B{") == 0 && content.back() == '}')
    content = content.substr(3, content.size() - 4);
  return "\\A" + GenerateKvfAttribute(params, 1, true) + "(" + numbers + "){" + content + "}";
}

bool CMlDecoration::DecoratesOneLeaf() const {
  // An empty box stops here, before its first child is asked for. Nodes are counted, not letters:
  // a single character run "abc" passes.
  if (m_pBox->GetNumOfChildren() != 1) return false;
  const int kind = m_pBox->GetChild(0)->m_iKind;
  return kind == kMlKindCharacter || kind == kMlKindSymbol;
}
