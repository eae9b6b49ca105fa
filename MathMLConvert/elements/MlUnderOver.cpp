#include "MathMLConvert/elements/MlUnderOver.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

// What LaTeX needs for a decoration: any mode, or not the wiki one (then
// perhaps with a package).
struct LatexForm {
  const char* command;  // followed by the braced content; null: not converted
  const char* close;    // after the content
  bool wiki;
  uint32_t package;
};

// One pair of template and decoration with its form in each text format;
// a null form is not converted, with the pair's detail as the warning.
struct Decoration {
  int templateNumber, variable;
  const char* detail;
  LatexForm latex;
  const char* asciimath;  // written before the content
  const char* wolfram;    // the script symbol (arrows only)
  const char* spoken;
};

// clang-format off
constexpr Decoration kDecorations[] = {
    {43, 29, "under left arrow", {"\\underleftarrow", "", false, kMlAmsPackage}, nullptr, "\\[LeftArrow]",
     "left arrow"},
    {43, 30, "under right arrow", {"\\underrightarrow", "", false, kMlAmsPackage}, nullptr, "\\[RightArrow]",
     "right arrow"},
    {43, 31, "under left right arrow", {"\\underleftrightarrow", "", false, kMlAmsPackage}, nullptr,
     "\\[LeftRightArrow]", "right left arrow"},
    {43, 52, "under left down harpoon", {}, nullptr, "\\[DownLeftVector]", nullptr},
    {43, 54, "under right down harpoon", {}, nullptr, "\\[DownRightVector]", nullptr},
    {44, 29, "over left arrow", {"\\overleftarrow", "", true, 0}, nullptr, "\\[LeftArrow]", "left arrow"},
    {44, 30, "over right arrow", {"\\overrightarrow", "", true, 0}, "vec", "\\[RightArrow]", "right arrow"},
    {44, 31, "over left right arrow", {"\\overleftrightarrow", "", false, kMlAmsPackage}, nullptr,
     "\\[LeftRightArrow]", "right left arrow"},
    {44, 51, "over left harpoon up", {"\\overleftharpoon", "", false, kMlMnSymbolPackage}, nullptr,
     "\\[LeftVector]", nullptr},
    {44, 53, "over right harpoon up", {"\\overrightharpoon", "", false, kMlMnSymbolPackage}, nullptr,
     "\\[RightVector]", nullptr},
    {45, 16, "under brace", {"\\underbrace", "", true, 0}, nullptr, nullptr, "under curly bracket"},
    {45, 18, "under bracket", {}, nullptr, nullptr, "under bracket"},
    {45, 20, "under parenthesis", {}, nullptr, nullptr, "under parenthesis"},
    {45, 23, "under line", {"\\underline", "", true, 0}, "ul", nullptr, "bar"},
    {45, 25, "under double line", {"\\underline{\\underline", "}", true, 0}, nullptr, nullptr, nullptr},
    {46, 15, "over brace", {"\\overbrace", "", true, 0}, nullptr, nullptr, "over curly bracket"},
    {46, 17, "over bracket", {}, nullptr, nullptr, "over bracket"},
    {46, 19, "over parentheses", {}, nullptr, nullptr, "over parenthesis"},
    {46, 23, "over line", {"\\overline", "", true, 0}, "overline", nullptr, "bar"},
    {46, 25, "over double line", {"\\overline{\\overline", "}", true, 0}, nullptr, nullptr, nullptr},
    {46, 41, "over tilde", {"\\widetilde", "", false, 0}, nullptr, nullptr, "tilda"},
    {46, 42, "over hat", {"\\widehat", "", true, 0}, "hat", nullptr, "hat"},
};
// clang-format on

const Decoration* FindDecoration(int templateNumber, int variable) {
  for (const Decoration& decoration : kDecorations)
    if (decoration.templateNumber == templateNumber && decoration.variable == variable) return &decoration;
  return nullptr;
}

// The warning detail of a pair without a form in a format.
std::string DetailOf(int templateNumber, int variable) {
  if (const Decoration* decoration = FindDecoration(templateNumber, variable)) return decoration->detail;
  return MlDecorationVariableDetail(variable);
}

}  // namespace

CMlUnderOver::CMlUnderOver(int templateNumber, int variable)
    : m_iTemplateNumber(templateNumber), m_iVariable(variable), m_pBox(AddChild(std::make_unique<CMlBox>())) {
  m_iKind = kMlKindUnderOver;
}

// ---------------------------------------------------------------- MathML

// The content first, the decoration after it, as an accent of the side it
// stands on.
bool CMlUnderOver::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                  bool, const st_export_param& params) {
  const std::string entity = CMlEntities::GetVariableEntity(m_iVariable, params.nEntityMode);
  if (entity == "?") {
    context.SetError(3, "CMlUnderOver::GenerateMathML");
    return false;
  }
  if (!IsKnown()) return true;
  MlWarnNearestDecoration(context, m_iVariable);
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement layout = MlAppendElement(doc, target, IsUnder() ? "munder" : "mover");
  layout.SetAttribute(IsUnder() ? "accentunder" : "accent", "true");
  if (!m_pBox->GenerateMathML(context, doc, layout, false, true, params)) return false;
  CMlXMLElement mo = MlAppendElement(doc, layout, "mo");
  AppendEntityReference(entity, doc, mo);
  return true;
}

// ---------------------------------------------------------------- KVF

std::string CMlUnderOver::GenerateKvf(CMlContext& context, const st_import_param& params) {
  return "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplateNumber) + "){" +
         m_pBox->GenerateKvf(context, params) + "\\V" + GenerateKvfAttribute(params, 1, true) + "(" +
         std::to_string(m_iVariable) + ")}";
}

// ---------------------------------------------------------------- text formats

std::string CMlUnderOver::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const std::string content = PutLatexParenthesis(m_pBox->GenerateLatex(context, params), 1);
  if (!IsKnown()) return GenarateLatexAttribute(context, "", params);
  const Decoration* decoration = FindDecoration(m_iTemplateNumber, m_iVariable);
  const LatexForm* form = decoration && decoration->latex.command ? &decoration->latex : nullptr;
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  if (!form || (wiki && !form->wiki)) return MlLatexNotConverted(context, DetailOf(m_iTemplateNumber, m_iVariable), params);
  if (!wiki && form->package && !(params.ulPackages & form->package))
    return MlLatexNotConverted(context, decoration->detail + GetAvailablePackageComment(form->package), params);
  return GenarateLatexAttribute(context, form->command + content + form->close, params);
}

std::string CMlUnderOver::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string content = PutAsciiMathParenthesis(m_pBox->GenerateAsciiMath(context, params));
  if (!IsKnown()) return {};
  const Decoration* decoration = FindDecoration(m_iTemplateNumber, m_iVariable);
  if (!decoration || !decoration->asciimath) return MlStructureNotConverted(context, DetailOf(m_iTemplateNumber, m_iVariable));
  // AsciiMath's arrow and hat are accents: read back, they are the accents.
  if (std::string_view(decoration->asciimath) == "vec" || std::string_view(decoration->asciimath) == "hat")
    context.SetWarning(kMlForBetterOutput, std::string("AsciiMath has no ") + decoration->detail +
                                               ": written as the accent " + decoration->asciimath);
  return decoration->asciimath + content;
}

// Only the arrows, as scripts; a decoration without a symbol is not
// converted rather than written with an empty script.
std::string CMlUnderOver::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string content = TrimBlanks(m_pBox->GenerateWolframAlpha(context, params));
  if (!IsKnown()) return {};
  const Decoration* decoration = FindDecoration(m_iTemplateNumber, m_iVariable);
  if (!decoration || !decoration->wolfram) return MlStructureNotConverted(context, DetailOf(m_iTemplateNumber, m_iVariable));
  return (IsUnder() ? "Underscript[" : "Overscript[") + content + "," + decoration->wolfram + "]";
}

std::string CMlUnderOver::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  const std::string content = m_pBox->GenerateMathSpeech(context, params);
  if (!IsKnown()) return {};
  const Decoration* decoration = FindDecoration(m_iTemplateNumber, m_iVariable);
  if (!decoration || !decoration->spoken) return MlStructureNotConverted(context, DetailOf(m_iTemplateNumber, m_iVariable));
  const std::string side = IsUnder() ? "under" : "over";
  return AddDash(side + "script", params, 2) + content + AddDash(side, params, 3) +
         AddDash(decoration->spoken, params, 0) + MlSpokenClosing("end " + side + "script", params);
}
