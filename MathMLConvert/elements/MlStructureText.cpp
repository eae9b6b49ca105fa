#include "MathMLConvert/elements/MlStructureText.h"

#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"

std::string MlStructureNotConverted(const CMlContext& context, const std::string& construct) {
  context.SetWarning(kMlEquationNotConverted, construct);
  return {};
}

std::string MlAsciiMathLookAlike(const CMlContext& context, const std::string& construct, const std::string& form,
                                 std::string text) {
  MlNoteAsciiMathLookAlike(context, construct, form);
  return text;
}

void MlNoteAsciiMathLookAlike(const CMlContext& context, const std::string& construct, const std::string& form) {
  context.SetWarning(kMlForBetterOutput, "AsciiMath has no " + construct + ": written as " + form);
}

void MlAsciiMathOwnSizeDropped(const CMlContext& context, const CMlBase& leaf) {
  static const std::string kLoss = "AsciiMath has no character size: written in the size around it";
  bool colour = false, size = false, face = false;
  leaf.CheckAttributeChange(colour, size, face, false);
  if (size) context.SetWarningOnce(kMlForBetterOutput, kLoss);
}

std::string MlLatexNotConverted(const CMlContext& context, const std::string& detail,
                                const st_export_param_ltx& params) {
  context.SetWarning(kMlEquationNotConverted, detail);
  if (params.nWarningComment != 1) return {};
  return CMlBase::AppendLatexWarningComment(kMlEquationNotConverted, detail, MlFieldText(params.szLineEnd));
}

CMlXMLElement MlAppendElement(CMlXMLDocument& doc, CMlXMLElement& parent, const char* name) {
  CMlXMLElement element = doc.CreateElement(name);
  parent.AppendChild(element);
  return element;
}

void MlWarnNearestDecoration(const CMlContext& context, int variable) {
  const stmodeldecoration* decoration = CMlEntities::GetModelDecoration(variable);
  if (!decoration || !decoration->name) return;
  context.SetWarning(kMlForBetterOutput,
                     std::string("MathML has no ") + decoration->name + ": written as " + decoration->nearest);
}

bool MlIsModelDecoration(int variable) { return variable >= 69 && variable <= 94; }

const char* MlModelDecorationName(int variable) {
  // Variables 69 to 94, in order; the under and the over one of a pair share a name.
  static constexpr const char* kNames[] = {
      "double bracket",         "double bracket",          "open bracket",          "open bracket",
      "angle bracket",          "angle bracket",           "triangle",              "triangle",
      "elliptical arc",         "elliptical arc",          "oval",                  "rectangle",
      "round dotted line",      "square dotted line",      "arrow up at the right", "arrow down at the right",
      "arrow up at the left",   "arrow down at the left",  "arrows up at both sides", "arrows down at both sides",
      "bracket line",           "bracket line",            "centre bracket line",   "centre bracket with a middle line",
      "wave line",              "diamond line",
  };
  return MlIsModelDecoration(variable) ? kNames[variable - 69] : nullptr;
}

std::string MlDecorationVariableDetail(int variable) {
  const bool sided = (variable >= 69 && variable <= 78) || (variable >= 83 && variable <= 90);
  if (!sided) return "under-over variable";
  return variable % 2 ? "under variable" : "over variable";
}

void MlIgnoreUnsupportedVariable(const CMlContext& context, CMlBase& node, int variable, CMlXMLDocument& doc,
                                 CMlXMLElement& element, const st_export_param& params) {
  static const std::string kMessage = "The Variable is not supported. Ignored.";
  if (params.nWarningComment == 1) node.AppendWarningComment(kMessage, variable, doc, element);
  context.SetWarning(kMessage, variable);
}

std::string MlSpokenClosing(const std::string& endClause, const st_export_param_mathspeech& params) {
  return params.nAllEndClause == 1 ? CMlBase::AddDash(endClause, params, 1) : ",";
}

std::string MlLatexWithLimits(const std::string& sign, MlLimits limits, bool wiki, const std::string& lower,
                              const std::string& upper, const std::string& operand) {
  switch (limits) {
    case MlLimits::kNone:
      return sign + operand;
    case MlLimits::kSub:
      return "\\mathop{" + sign + "}\\nolimits_" + lower + operand;
    case MlLimits::kSubSuper:
      return "\\mathop{" + sign + "}\\nolimits_" + lower + "\\nolimits^" + upper + operand;
    case MlLimits::kUnder:
      return wiki ? "\\underset" + lower + "{" + sign + "}" + operand
                  : "\\mathop{" + sign + "}\\limits_" + lower + operand;
    case MlLimits::kUnderOver:
      return wiki ? "\\underset" + lower + "{\\overset" + upper + "{" + sign + "}}" + operand
                  : "\\mathop{" + sign + "}\\limits_" + lower + "\\limits^" + upper + operand;
  }
  return {};
}

bool MlLimitsMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& row, MlLimits limits, CMlBase& node,
                    const std::string& entity, CMlBox& lower, CMlBox& upper, const st_export_param& params) {
  static const char* const kScriptElements[] = {"mo", "msub", "msubsup", "munder", "munderover"};
  CMlXMLElement script = doc.CreateElement(kScriptElements[static_cast<int>(limits)]);
  row.AppendChild(script);
  CMlXMLElement mo = script;
  if (limits != MlLimits::kNone) {
    mo = doc.CreateElement("mo");
    script.AppendChild(mo);
  }
  node.AppendEntityReference(entity, doc, mo);
  if (limits == MlLimits::kNone) return true;
  if (!lower.GenerateMathML(context, doc, script, false, true, params)) return false;
  const bool upperToo = limits == MlLimits::kSubSuper || limits == MlLimits::kUnderOver;
  return !upperToo || upper.GenerateMathML(context, doc, script, false, true, params);
}

std::string MlSpokenWithLimits(const std::string& sign, bool beside, const std::string& lower, const std::string* upper,
                               const std::string& operand, const st_export_param_mathspeech& params) {
  auto phrase = [&](const char* words) { return CMlBase::AddDash(words, params, 3); };
  std::string text = sign + phrase(beside ? "sub" : "under") + lower;
  if (upper) text += phrase(beside ? "super" : "over") + *upper;
  const char* end = upper ? (beside ? "end subsuper" : "end underover") : (beside ? "end sub" : "end under");
  return text + (params.nAllEndClause == 1 ? phrase(end) : ",") + operand;
}

std::string MlEntityReferenceText(const std::string& entity) {
  if (entity.empty() || entity == "?") return "?";
  return "&" + entity + ";";
}

void MlAppendFenceOperator(CMlXMLDocument& doc, CMlXMLElement& row, const std::string& text, MlFenceRole role) {
  CMlXMLElement mark = doc.CreateElement("mo");
  row.AppendChild(mark);
  mark.SetAttribute(role == MlFenceRole::kFence ? "fence" : "separator", "true");
  // Escaped by the serialiser, restored by the writer's last pass, as the
  // attribute values of "mfenced" were.
  mark.AppendChild(doc.CreateTextNode(text));
}
