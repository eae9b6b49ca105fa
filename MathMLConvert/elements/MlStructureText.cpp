/*
 * Helpers shared by structure elements: they report what a format cannot express, tell whether a
 * LaTeX node brings a group of its own, name decorations, and write an operator's limits in
 * MathML, LaTeX, AsciiMath and speech. The MathML and LaTeX limit writers take an MlLimits value,
 * put out the sign with its limits and leave the operand to the caller. The AsciiMath and speech
 * ones take box pointers, where null means no such limit, leave the sign to the caller and write
 * the operand last, between Hold and PutBack of a held report.
 */
#include "MathMLConvert/elements/MlStructureText.h"

#include <utility>

#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"

// Returns empty text so that a caller can report the construct and return in one statement.
std::string MlStructureNotConverted(const CMlContext& context, const std::string& construct) {
  MlNoteNotConverted(context, construct);
  return {};
}

void MlNoteNotConverted(const CMlContext& context, const std::string& construct) {
  context.SetWarning(kMlEquationNotConverted, construct);
}

// The text comes back unchanged; passing it through lets a caller warn and return its substitute
// in one expression.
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
  // All three flags are filled in, but only a change of size leads to this warning.
  leaf.CheckAttributeChange(colour, size, face, false);
  if (size) context.SetWarningOnce(kMlForBetterOutput, kLoss);
}

// An unset attribute answers at once, without a comparison. Otherwise a change of colour, size or
// face, or a vertical nudge, makes the answer false; the horizontal nudge is not consulted.
bool MlLatexWritesNoGroup(const CMlBase& node) {
  if (!node.Attribute().m_bSet) return true;
  bool colour = false, size = false, face = false;
  node.CheckAttributeChange(colour, size, face, true);
  return !colour && !size && !face && node.Attribute().m_iNudgeY == 0;
}

// Goes down through boxes that hold exactly one child and write no group. A box in a box around x
// gives x; if the inner box holds two children, the inner box itself is returned. The result is
// null when the outer box already fails the test.
CMlBase* MlLatexOnlyNode(const CMlTemplate& box) {
  const CMlTemplate* content = &box;
  CMlBase* only = nullptr;
  while (content && content->GetNumOfChildren() == 1 && MlLatexWritesNoGroup(*content)) {
    only = content->GetChild(0);
    // A child that is not a CMlBox makes the cast null, which ends the loop with that child as the
    // result.
    content = dynamic_cast<const CMlBox*>(only);
  }
  return only;
}

std::string MlLatexNotConverted(const CMlContext& context, const std::string& detail,
                                const st_export_param_ltx& params) {
  // The warning is set whatever the parameters say; they decide only whether a comment also
  // appears in the LaTeX text.
  context.SetWarning(kMlEquationNotConverted, detail);
  return MlLatexNotConvertedComment(detail, params);
}

std::string MlLatexNotConvertedComment(const std::string& detail, const st_export_param_ltx& params) {
  if (params.nWarningComment != 1) return {};
  return CMlBase::AppendLatexWarningComment(kMlEquationNotConverted, detail, MlFieldText(params.szLineEnd));
}

// The element is already in the tree when it is returned, and the caller fills it there.
CMlXMLElement MlAppendElement(CMlXMLDocument& doc, CMlXMLElement& parent, const char* name) {
  CMlXMLElement element = doc.CreateElement(name);
  parent.AppendChild(element);
  return element;
}

// These bounds guard the index into the name list, so they must span exactly as many numbers as it
// has names: 26.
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
  // Variable 69 reads entry 0 and 94 reads entry 25, "diamond line"; a number outside the range
  // gives null.
  return MlIsModelDecoration(variable) ? kNames[variable - 69] : nullptr;
}

// In the two paired ranges the odd number is the under one: 69 is under, 70 is over. Everything
// else, such as 79 or a number outside 69 to 94, is reported as "under-over variable".
std::string MlDecorationVariableDetail(int variable) {
  const bool sided = (variable >= 69 && variable <= 78) || (variable >= 83 && variable <= 90);
  if (!sided) return "under-over variable";
  return variable % 2 ? "under variable" : "over variable";
}

void MlIgnoreUnsupportedVariable(const CMlContext& context, CMlBase& node, int variable, CMlXMLDocument& doc,
                                 CMlXMLElement& element, const st_export_param& params) {
  static const std::string kMessage = "The Variable is not supported. Ignored.";
  // The comment in the output depends on the parameter, the warning does not. Nothing is returned,
  // so the caller carries on without the variable.
  if (params.nWarningComment == 1) node.AppendWarningComment(kMessage, variable, doc, element);
  context.SetWarning(kMessage, variable);
}

std::string MlSpokenClosing(const std::string& endClause, const st_export_param_mathspeech& params) {
  return params.nAllEndClause == 1 ? CMlBase::AddDash(endClause, params, 1) : ",";
}

void MlWriteLatexLimits(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out,
                        std::string_view sign, MlLimits limits, CMlBox& lower, CMlBox& upper) {
  // The same split as in CMlScript::WriteLatexForm: modes 0 and 1 are not wiki, and a negative
  // mode becomes large and counts as wiki.
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  // Writes the sign and the lower limit only; cases with an upper limit add "^" and that box after
  // it. For kSubSuper the whole is "\mathop{S}\nolimits_{l}\nolimits^{u}".
  const auto operatorWith = [&](const char* kind) {
    out.Write("\\mathop{");
    out.Write(sign);
    out.Write("}");
    out.Write(kind);
    out.Write("_");
    lower.WriteLatexInBraces(context, params, out);
  };
  switch (limits) {
    case MlLimits::kNone:
      out.Write(sign);
      return;
    case MlLimits::kSub:
      return operatorWith("\\nolimits");
    case MlLimits::kSubSuper:
      operatorWith("\\nolimits");
      out.Write("\\nolimits^");
      return upper.WriteLatexInBraces(context, params, out);
    case MlLimits::kUnder:
    case MlLimits::kUnderOver:
      if (!wiki) {
        operatorWith("\\limits");
        if (limits == MlLimits::kUnder) return;
        out.Write("\\limits^");
        return upper.WriteLatexInBraces(context, params, out);
      }
      out.Write("\\underset");
      lower.WriteLatexInBraces(context, params, out);
      out.Write(limits == MlLimits::kUnder ? "{" : "{\\overset");
      if (limits == MlLimits::kUnderOver) {
        upper.WriteLatexInBraces(context, params, out);
        out.Write("{");
      }
      out.Write(sign);
      out.Write(limits == MlLimits::kUnder ? "}" : "}}");
      return;
  }
}

bool MlLimitsMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& row, MlLimits limits, CMlBase& node,
                    const std::string& entity, CMlBox& lower, CMlBox& upper, const st_export_param& params) {
  // Indexed by the value of MlLimits, so the names must stay in the order of its enumerators.
  static const char* const kScriptElements[] = {"mo", "msub", "msubsup", "munder", "munderover"};
  CMlXMLElement script = doc.CreateElement(kScriptElements[static_cast<int>(limits)]);
  row.AppendChild(script);
  // Without limits the element just made is itself the "mo" that takes the sign. Otherwise a new
  // "mo" becomes the first child, the base, and the limits must follow it as lower, then upper.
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

void MlWriteAsciiMathLimits(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out,
                            CMlBox* lower, CMlBox* upper, CMlBox& operand, MlHeldReport& held) {
  // Each limit is tested separately, so an upper one can be written without a lower one.
  for (const std::pair<CMlBox*, const char*>& script : {std::pair{lower, "_"}, std::pair{upper, "^"}}) {
    CMlBox* limit = script.first;
    if (!limit) continue;
    out.Write(script.second);
    CMlBase::WriteInAsciiMathParenthesis(out, [&] { limit->WriteAsciiMath(context, params, out); });
  }
  // The limits are written before Hold, so only the operand lies between Hold and PutBack.
  held.Hold();
  CMlBase::WriteAsciiMathOperand(out, [&] { operand.WriteAsciiMath(context, params, out); });
  held.PutBack();
}

void MlWriteSpokenLimits(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out,
                         bool beside, CMlBox* lower, CMlBox* upper, CMlBox& operand) {
  // Without a lower limit the upper one is not spoken either, even if given; only a blank and the
  // operand are written.
  if (!lower) {
    out.Write(" ");
    return operand.WriteMathSpeech(context, params, out);
  }
  MlHeldReport held(context);
  auto phrase = [&](const char* words) { out.Write(CMlBase::AddDash(words, params, 3)); };
  phrase(beside ? "sub" : "under");
  lower->WriteMathSpeech(context, params, out);
  if (upper) {
    phrase(beside ? "super" : "over");
    upper->WriteMathSpeech(context, params, out);
  }
  // Beside the sign with both limits the words run "sub", lower, "super", upper, "end subsuper";
  // with the lower alone they end in "end sub".
  const char* end = upper ? (beside ? "end subsuper" : "end underover") : (beside ? "end sub" : "end under");
  // The same choice as in MlSpokenClosing, but the phrase goes to AddDash with 3 where that
  // function passes 1, so the two are not interchangeable as they stand.
  if (params.nAllEndClause == 1)
    phrase(end);
  else
    out.Write(",");
  held.Hold();
  operand.WriteMathSpeech(context, params, out);
  held.PutBack();
}

std::string MlEntityReferenceText(const std::string& entity) {
  // An empty name and "?" both give a bare "?" rather than a reference; "sum" gives "&sum;".
  if (entity.empty() || entity == "?") return "?";
  return "&" + entity + ";";
}

void MlAppendFenceOperator(CMlXMLDocument& doc, CMlXMLElement& row, const std::string& text, MlFenceRole role) {
  CMlXMLElement mark = doc.CreateElement("mo");
  row.AppendChild(mark);
  // Exactly one attribute is set: any role other than kFence marks the operator as a separator.
  mark.SetAttribute(role == MlFenceRole::kFence ? "fence" : "separator", "true");
  // Escaped by the serialiser, restored by the writer's last pass, as the
  // attribute values of "mfenced" were.
  mark.AppendChild(doc.CreateTextNode(text));
}
