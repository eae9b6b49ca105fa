/*
 * Writes a base with a lower and an upper script box as MathML, KVF, LaTeX, AsciiMath, Wolfram
 * Alpha text and speech. The template number steers the writers: less 21 it is the row of kForms,
 * and HasLower and HasUpper tell which script boxes are used, so the table and the two tests must
 * agree. For the text formats other than KVF the string-returning function only collects what its
 * sink-writing partner produces. Several writers note the length of the sink before the base, so
 * that its text can be examined, trimmed or preceded by something once it is written.
 */
#include "MathMLConvert/elements/MlScript.h"

#include <tuple>
#include <utility>

#include "MathMLConvert/asciimath/AsciiMathTables.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

// What each template writes, from 21 to 29.
struct ScriptForm {
  const char* mathml;            // the script element
  bool stacked;                  // the scripts under and over the base, not beside it
  const char* wolframHead;       // the under/over function, or null for side scripts
  const char* spokenOpening;
  // Null where the template has no such script. Speech tests this field and the next instead of
  // calling HasLower and HasUpper.
  const char* spokenLower;
  const char* spokenUpper;
  const char* spokenEnd;
};

// The rows follow the template numbers without gaps: 21 reads row 0, 24 reads row 3 ("msubsup")
// and 29 reads row 8. The last three rows repeat the first three, since 27 to 29 differ from 21 to
// 23 only by the enlarged base, which IsOperator reports.
constexpr ScriptForm kForms[] = {
    {"munderover", true, "Underoverscript", "underoverscript", "under", "over", "end underoverscript"},
    {"munder", true, "Underscript", "underscript", "under", nullptr, "end underscript"},
    {"mover", true, "Overscript", "overscript", nullptr, "over", "end overscript"},
    {"msubsup", false, nullptr, "subsuperscript", "sub", "super", "end subsuperscript"},
    {"msub", false, nullptr, "subscript", "sub", nullptr, "end subscript"},
    {"msup", false, nullptr, "superscript", nullptr, "super", "end superscript"},
    {"munderover", true, "Underoverscript", "underoverscript", "under", "over", "end underoverscript"},
    {"munder", true, "Underscript", "underscript", "under", nullptr, "end underscript"},
    {"mover", true, "Overscript", "overscript", nullptr, "over", "end overscript"},
};

// The enlarged base of the operator templates: 1.4 times its surroundings.
constexpr char kOperatorMathSize[] = "140%";
// The LaTeX counterpart of kOperatorMathSize. Change both together, or the two formats enlarge the
// base differently.
constexpr double kOperatorScale = 1.4;

// The size in force above the node: the nearest set attribute that has one.
double InheritedSize(const CMlBase& node) {
  // The walk starts at the parent, so a size set on the node itself does not count. An ancestor
  // whose attribute is set but has no positive size is passed over, and -1 means that none was
  // found.
  for (const CMlBase* above = node.m_pParent; above; above = above->m_pParent)
    if (above->Attribute().m_bSet && above->Attribute().m_dSize > 0) return above->Attribute().m_dSize;
  return -1;
}

}  // namespace

// Members are initialised in the order the header declares them, which makes the AddChild calls
// run base, lower, upper. Reordering the declarations would reorder those calls.
CMlScript::CMlScript(int templateNumber)
    : m_iTemplateNumber(templateNumber),
      m_pBaseBox(AddChild(std::make_unique<CMlBox>())),
      m_pLowerBox(AddChild(std::make_unique<CMlBox>())),
      m_pUpperBox(AddChild(std::make_unique<CMlBox>())) {
  m_iKind = kMlKindScript;
}

// Templates 21, 24 and 27 answer true here and in HasUpper; a number outside 21 to 29 answers
// false in both.
bool CMlScript::HasLower(int number) {
  return number == kMlUnderOverScript || number == kMlUnderScript || number == kMlOpSubSuper || number == kMlOpSub ||
         number == kMlOpUnderOver || number == kMlOpUnder;
}

bool CMlScript::HasUpper(int number) {
  return number == kMlUnderOverScript || number == kMlOverScript || number == kMlOpSubSuper || number == kMlOpSuper ||
         number == kMlOpUnderOver || number == kMlOpOver;
}

// ---------------------------------------------------------------- MathML

bool CMlScript::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                               bool, const st_export_param& params) {
  // This check comes before any element is made and also guards the table index below.
  if (!IsKnown()) return false;
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement script = doc.CreateElement(kForms[m_iTemplateNumber - kMlUnderOverScript].mathml);
  target.AppendChild(script);
  CMlXMLElement base = script;
  // The enlarged base goes into an mstyle that becomes the script element's first child. The
  // scripts are appended to the script element itself and so stay outside the 140%: template 27
  // gives munderover with mstyle, lower, upper.
  if (IsOperator(m_iTemplateNumber)) {
    base = doc.CreateElement("mstyle");
    script.AppendChild(base);
    base.SetAttribute("mathsize", kOperatorMathSize);
    base.SetAttribute("displaystyle", "true");
  }
  // The true passed here is wrapRow. MathML script elements tell base, lower and upper apart by
  // position alone, so each part has to arrive as one child, in this order.
  if (!m_pBaseBox->GenerateMathML(context, doc, base, false, true, params)) return false;
  if (HasLower(m_iTemplateNumber) && !m_pLowerBox->GenerateMathML(context, doc, script, false, true, params))
    return false;
  return !HasUpper(m_iTemplateNumber) || m_pUpperBox->GenerateMathML(context, doc, script, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlScript::GenerateKvf(CMlContext& context, const st_import_param& params) {
  // The number is not checked here: one outside 21 to 29 is written as it stands with the base
  // alone, because both script tests are then false. Template 22 gives "(22){", the base, the
  // lower box and "}".
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplateNumber) + "){" +
                    m_pBaseBox->GenerateKvf(context, params);
  if (HasLower(m_iTemplateNumber)) out += m_pLowerBox->GenerateKvf(context, params);
  if (HasUpper(m_iTemplateNumber)) out += m_pUpperBox->GenerateKvf(context, params);
  return out + "}";
}

// Scripts sit one level deeper than their base.
void CMlScript::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                                        const std::string& unit2) {
  m_pBaseBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  // The level is the caller's own variable, so it must be back at its old value on return. Called
  // with 0, the base gets 0, both scripts get 1, and the caller sees 0 again.
  ++level;
  m_pLowerBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  m_pUpperBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  --level;
}

// ---------------------------------------------------------------- LaTeX

// The operator's base carries a size command for 1.4 times the size in
// force. The base gets the surrounding style with that size and no nudges
// of its own: the node's nudges already place the whole construct.
void CMlScript::EnlargeBaseForLatex() {
  // The size is read from above this node, never from the base, so a second export does not
  // enlarge twice: with 10 in force the base gets 14 each time. The new attribute stays on the
  // base box afterwards.
  const double size = InheritedSize(*this);
  const CMlAttribute* outer = GetExistAttribute();
  // Without a size to multiply or a style to copy, the base keeps the attribute it has.
  if (size <= 0 || !outer) return;
  CMlAttribute larger = *outer;
  larger.m_dSize = size * kOperatorScale;
  larger.m_iNudgeX = larger.m_iNudgeY = 0;
  m_pBaseBox->SetAttribute(larger);
}

std::string CMlScript::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlScript::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  // Taken before anything is written, since WrapLatexAttribute needs to know where this node's
  // text begins. It runs for an unknown number too, then over an empty stretch.
  const std::size_t mark = out.Size();
  if (IsKnown()) WriteLatexForm(context, params, out);
  WrapLatexAttribute(context, out, mark, params);
}

// The parts are written base, lower, upper, whatever order the form puts
// them in, so that their warnings come in one order in every form.
void CMlScript::WriteLatexForm(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const int t = m_iTemplateNumber;
  // This has to come before the base is written below, as the size command is produced from the
  // base box's attribute.
  if (IsOperator(t)) EnlargeBaseForLatex();
  auto braced = [&](CMlBox* box) {
    out.Write("{");
    box->WriteLatex(context, params, out);
    out.Write("}");
  };
  const bool sideScripts = t == kMlOpSubSuper || t == kMlOpSub || t == kMlOpSuper;
  // Side scripts take this branch in every mode, under and over scripts only in modes 0 and 1. The
  // cast makes a negative mode large (-1 becomes 65535), which sends it to the wiki form.
  if (sideScripts || static_cast<uint16_t>(params.nMode) <= 1) {
    // TeX accepts \limits and \nolimits only after a math operator, hence the \mathop around the
    // base. Template 24 gives "\mathop{b}\nolimits_{l}\nolimits^{u}", template 21 the same with
    // \limits.
    const char* placing = sideScripts ? "\\nolimits" : "\\limits";
    out.Write("\\mathop");
    braced(m_pBaseBox);
    for (auto [has, box, sign] : {std::tuple(HasLower(t), m_pLowerBox, "_"), std::tuple(HasUpper(t), m_pUpperBox, "^")})
      if (has) {
        out.Write(placing);
        out.Write(sign);
        braced(box);
      }
    return;
  }
  // The wiki modes' "\underset{l}{\overset{u}{b}}": the base, written
  // first, moves once behind the scripts.
  const std::size_t base = out.Size();
  braced(m_pBaseBox);
  // Each script is built in a string of its own, because the sink already ends with the base that
  // the scripts must precede.
  auto script = [&](CMlBox* box) {
    return PutLatexParenthesis(MlWrittenText([&](MlStringSink& own) { box->WriteLatex(context, params, own); }), 1);
  };
  const std::string lower = HasLower(t) ? "\\underset" + script(m_pLowerBox) : "";
  const std::string upper = HasUpper(t) ? "\\overset" + script(m_pUpperBox) : "";
  const bool both = !lower.empty() && !upper.empty();
  out.Text().insert(base, lower + (both ? "{" : "") + upper);
  if (both) out.Write("}");
}

// ---------------------------------------------------------------- text formats

// The side scripts after the base: "_" and "^", each script grouped when
// longer than one character.
void CMlScript::WriteSideScripts(void (CMlBase::*write)(CMlContext&, const st_export_param_asciimath&, MlStringSink&),
                                 CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  // The member pointer lets AsciiMath and Wolfram Alpha share this loop; the call through it is
  // still virtual, so each box runs its own writer. The lambda copies the box into a variable
  // because a structured binding cannot be captured by name before C++20.
  for (auto [has, box, sign] : {std::tuple(HasLower(m_iTemplateNumber), m_pLowerBox, "_"),
                                std::tuple(HasUpper(m_iTemplateNumber), m_pUpperBox, "^")})
    if (has) {
      out.Write(sign);
      WriteInAsciiMathParenthesis(out, [&, script = box] { (script->*write)(context, params, out); });
    }
}

std::string CMlScript::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlScript::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (!IsKnown()) return;
  const ScriptForm& form = kForms[m_iTemplateNumber - kMlUnderOverScript];
  const std::size_t mark = out.Size();
  // The base is written before the form is chosen, as the choice depends on its text: trimmed, it
  // may be one of the limit words.
  m_pBaseBox->WriteAsciiMath(context, params, out);
  // AsciiMath sets the scripts of its limit words ("lim_(h->0)") under and
  // over them; of the operator templates' bases it knows none.
  const bool limitWord = !IsOperator(m_iTemplateNumber) &&
                         AsciiMathIsUnderOverWord(BlanksTrimmed(out.View().substr(mark)));
  // Template 22 over "lim" falls through to "_", over any other base it becomes an underset.
  // Templates 27 to 29 always stack, because limitWord is false for operators.
  if (form.stacked && !limitWord) {
    if (IsOperator(m_iTemplateNumber))
      context.SetWarning(kMlForBetterOutput,
                         "AsciiMath has no enlarged operator with limits under and over: written as its sign's "
                         "underset and overset");
    WriteStackedScripts(context, params, mark, out);
    return;
  }
  // Of the operators only 24 to 26 get this far; the stacked ones have returned with their own
  // warning.
  if (IsOperator(m_iTemplateNumber))
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts");
  WriteSideScripts(&CMlBase::WriteAsciiMath, context, params, out);
}

// Scripts under and over a base of AsciiMath's own stacks, the base written
// from `base` on: "underset(b)(overset(a)(X))".
void CMlScript::WriteStackedScripts(CMlContext& context, const st_export_param_asciimath& params, std::size_t base,
                                    MlStringSink& out) {
  // The base must be the last thing in the sink, since the closing parentheses are appended at its
  // end. With l, u and X the inserted text is "underset(l)(overset(u)(" and the two counted
  // openings add "))".
  std::string stacks;
  std::size_t opened = 0;
  for (auto [has, box, stack] : {std::tuple(HasLower(m_iTemplateNumber), m_pLowerBox, "underset("),
                                 std::tuple(HasUpper(m_iTemplateNumber), m_pUpperBox, "overset(")})
    if (has) {
      stacks += stack;
      stacks += MlWrittenText([&, script = box](MlStringSink& own) { script->WriteAsciiMath(context, params, own); });
      stacks += ")(";
      ++opened;
    }
  out.Text().insert(base, stacks);
  out.Write(std::string(opened, ')'));
}

std::string CMlScript::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlScript::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (!IsKnown()) return;
  const ScriptForm& form = kForms[m_iTemplateNumber - kMlUnderOverScript];
  // Templates 24 to 26 have no head and use "_" and "^" instead.
  if (!form.wolframHead) {
    m_pBaseBox->WriteWolframAlpha(context, params, out);
    WriteSideScripts(&CMlBase::WriteWolframAlpha, context, params, out);
    return;
  }
  // Head[base,lower,upper], each part without its blanks.
  auto trimmed = [&](CMlBox* box) {
    // The mark limits the trimming to the part just written. A base of " lim " with h under it
    // becomes "Underscript[lim,h]".
    const std::size_t mark = out.Size();
    box->WriteWolframAlpha(context, params, out);
    TrimBlanksFrom(out.Text(), mark);
  };
  out.Write(form.wolframHead);
  out.Write("[");
  trimmed(m_pBaseBox);
  for (auto [has, box] : {std::pair(HasLower(m_iTemplateNumber), m_pLowerBox),
                          std::pair(HasUpper(m_iTemplateNumber), m_pUpperBox)})
    if (has) {
      out.Write(",");
      trimmed(box);
    }
  out.Write("]");
}

std::string CMlScript::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlScript::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  if (!IsKnown()) return;
  const ScriptForm& form = kForms[m_iTemplateNumber - kMlUnderOverScript];
  out.Write(AddDash(form.spokenOpening, params, 2));
  m_pBaseBox->WriteMathSpeech(context, params, out);
  // A null phrase leaves out its box as well. Template 23 speaks the opening, the base, "over",
  // the upper script and the closing.
  for (auto [phrase, box] : {std::pair(form.spokenLower, m_pLowerBox), std::pair(form.spokenUpper, m_pUpperBox)})
    if (phrase) {
      out.Write(AddDash(phrase, params, 3));
      box->WriteMathSpeech(context, params, out);
    }
  out.Write(MlSpokenClosing(form.spokenEnd, params));
}

bool CMlScript::CheckGenerateWolframAlphaLimit(CMlContext& context, const st_export_param_asciimath& params,
                                               std::string& limit) {
  if (m_iTemplateNumber != kMlUnderScript && m_iTemplateNumber != kMlOpUnder) return false;
  // The match is exact, blanks included, so a base with anything beside the limit word is refused.
  // On a false return the caller's limit string is untouched.
  if (m_pBaseBox->GenerateWolframAlpha(context, params) != " lim ") return false;
  limit = m_pLowerBox->GenerateWolframAlpha(context, params);
  return true;
}
