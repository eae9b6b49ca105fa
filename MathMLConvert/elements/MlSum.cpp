/*
 * Writes a big operator with its operand and limits as MathML, KVF, LaTeX, AsciiMath, Wolfram
 * Alpha text or speech. The template number decides which limits count and where they stand, and
 * one table gives the operator's word in the requested format. For the text formats the Generate
 * methods wrap the Write methods, which append to a shared sink and hand the parts to the boxes or
 * the shared limit writers. Where such a format cannot express the operator, the parts still run
 * for their warnings and their text is cut off again. In these formats the operand's warnings come
 * before those of the limits, whatever the order of the text.
 */
#include "MathMLConvert/elements/MlSum.h"

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlSymbol.h"

namespace {

// An operator's vocabulary. Null: the form has no word for it.
struct Operator {
  // The key of the row; it is the same id that the node holds and that KVF writes out.
  int symbol;
  const char* latex;
  const char* content;  // the content-markup element
  const char* asciiMath;
  const char* wolfram;
  const char* speech;
};

constexpr char kCoproduct[] = "co-product";

// Every row has a LaTeX and an AsciiMath form, but only 389 and 450 have a content element. A null
// is a valid entry: the writers test for it and fall back, so a new row must use null, not an
// empty string, for a missing word.
constexpr Operator kOperators[] = {
    {84, "\\bigcap", nullptr, "bigcap", "intersect", "intersection"},
    {86, "\\bigcup", nullptr, "bigcup", "union", "union"},
    // AsciiMath has no names for these: their own characters.
    {87, "\\bigodot", nullptr, "\u2A00", nullptr, nullptr},
    {88, "\\bigoplus", nullptr, "\u2A01", nullptr, nullptr},
    {89, "\\bigotimes", nullptr, "\u2A02", nullptr, nullptr},
    {90, "\\bigsqcup", nullptr, "\u2A06", nullptr, nullptr},
    {94, "\\biguplus", nullptr, "\u2A04", nullptr, nullptr},
    {95, "\\bigvee", nullptr, "bigvee", nullptr, nullptr},
    {96, "\\bigwedge", nullptr, "bigwedge", nullptr, nullptr},
    {145, "\\coprod", nullptr, "\u2210", nullptr, "coproduct"},
    {389, "\\prod", "product", "prod", "prod", "product"},
    {450, "\\sum", "sum", "sum", "sum", "sum"},
};
constexpr int kCoproductSymbol = 145;
constexpr int kEqualsSymbol = 187;

// The result points into the static table, so it stays valid; it is null for a symbol without a
// row, which callers must test.
const Operator* Find(int symbol) {
  for (const Operator& op : kOperators)
    if (op.symbol == symbol) return &op;
  return nullptr;
}

// The operator's name in a text format; null when it has none.
const char* NameOf(int symbol, const char* Operator::*field) {
  // The member pointer picks the column: symbol 450 with the wolfram field gives "sum", symbol 145
  // gives null because its entry is null. A symbol without a row gives null too, so callers cannot
  // tell the two cases apart.
  const Operator* op = Find(symbol);
  return op ? op->*field : nullptr;
}

// The warning of an operator a text format has no name for (the coproduct
// under its own name).
void NoteNoName(const CMlContext& context, int symbol) {
  // Called for the warning only; the empty text it returns is dropped.
  MlStructureNotConverted(context, symbol == kCoproductSymbol ? kCoproduct : "big operator");
}

// An equals sign can reach the model as symbol 187 or as a typed character, so both are accepted.
// The kind must be tested before each cast, since the cast itself checks nothing.
bool IsEquals(const CMlBase& node) {
  // Only symbols and characters have these kinds.
  if (node.m_iKind == kMlKindSymbol) return static_cast<const CMlSymbol&>(node).m_iSymbol == kEqualsSymbol;
  if (node.m_iKind == kMlKindCharacter) return static_cast<const CMlCharacter&>(node).m_strText == "=";
  return false;
}

}  // namespace

// All three boxes are created whatever the template, so the pointers are never null; HasLower and
// HasUpper tell which limits count. The child list holds operand, upper, lower, which is not the
// order in which the limits are written.
CMlSum::CMlSum(int templateNumber, int symbol)
    : m_iTemplate(templateNumber),
      m_iSymbol(symbol),
      m_pOperand(AddChild(std::make_unique<CMlBox>())),
      m_pUpper(AddChild(std::make_unique<CMlBox>())),
      m_pLower(AddChild(std::make_unique<CMlBox>())) {}

// ---------------------------------------------------------------- MathML

// A lower limit "v = a" names the bound variable v and the limit a; any
// other lower limit is the limit alone, as one expression.
bool CMlSum::LowerLimitContent(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& apply,
                               const st_export_param& params) {
  // The limit's items, inside the box a reader may have put around them.
  CMlTemplate* limit = m_pLower;
  // Goes down as long as a box is the sole child, so that "i=1" is recognised inside nested boxes
  // too. An empty limit ends the loop at once.
  while (limit->m_vChildren.size() == 1 && limit->m_vChildren[0]->m_iKind == kMlKindBox)
    limit = static_cast<CMlTemplate*>(limit->m_vChildren[0].get());
  const auto& parts = limit->m_vChildren;
  // Needs exactly one item before the sign and at least one after it. "i=1" has three parts and
  // gives bvar i and lowlimit 1; "i=" has two and is written whole as the limit.
  if (parts.size() >= 3 && IsEquals(*parts[1])) {
    CMlXMLElement bvar = MlAppendElement(doc, apply, "bvar");
    if (!parts[0]->GenerateMathML(context, doc, bvar, true, true, params)) return false;
    CMlXMLElement low = MlAppendElement(doc, apply, "lowlimit");
    // With "i=k+1" the parts are i, =, k, + and 1, so everything from index 2 on forms the limit
    // as one row.
    if (parts.size() > 3) return limit->GenerateRowMathML(context, doc, low, true, 2, params);
    return parts[2]->GenerateMathML(context, doc, low, true, true, params);
  }
  CMlXMLElement low = MlAppendElement(doc, apply, "lowlimit");
  return m_pLower->GenerateMathML(context, doc, low, true, true, params);
}

bool CMlSum::ContentMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, const char* element,
                           const st_export_param& params) {
  // The order of the children carries meaning in content markup: the operator element first, then
  // bvar, lowlimit and uplimit, and the operand last.
  CMlXMLElement apply = MlAppendElement(doc, parent, "apply");
  MlAppendElement(doc, apply, element);
  if (HasLower() && !LowerLimitContent(context, doc, apply, params)) return false;
  if (HasUpper()) {
    CMlXMLElement up = MlAppendElement(doc, apply, "uplimit");
    if (!m_pUpper->GenerateMathML(context, doc, up, true, true, params)) return false;
  }
  return m_pOperand->GenerateMathML(context, doc, apply, true, true, params);
}

bool CMlSum::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                            const st_export_param& params) {
  // Content markup needs the option, a content element in the table and a known template; if one
  // is lacking, presentation markup is written instead.
  const Operator* op = Find(m_iSymbol);
  if (params.nContentMarkup != 0 && op && op->content && IsKnown())
    return ContentMathML(context, doc, parent, op->content, params);
  const std::string entity = CMlEntities::GetSymbolEntity(m_iSymbol, params.nEntityMode);
  // Tested before anything is appended, so a symbol without an entity fails with the parent still
  // unchanged.
  if (entity == "?") {
    context.SetError(3, "CMlSum::GenerateMathML");
    return false;
  }
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement row = MlAppendElement(doc, target, "mrow");
  // IsKnown has to come first, because Limits() casts the template number minus 35 to the enum: 37
  // gives 2, kSubSuper, while 40 would give 5, which is no enumerator. Without a known template
  // the row holds the operand alone.
  if (IsKnown() && !MlLimitsMathML(context, doc, row, Limits(), *this, entity, *m_pLower, *m_pUpper, params))
    return false;
  return m_pOperand->GenerateMathML(context, doc, row, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlSum::GenerateKvf(CMlContext& context, const st_import_param& params) {
  // Only platform 1 from version 570 on gets a second number after the template, so template 37 is
  // written "(37,0){" there and "(37){" elsewhere.
  const bool secondNumber = params.nPlatform == 1 && params.nVersion >= 570;
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) +
                    (secondNumber ? ",0){" : "){") + m_pOperand->GenerateKvf(context, params);
  // The lower limit goes before the upper one, against the order of the child list, and the
  // operator's symbol closes the group. Attributes aside, a sum with template 37 is
  // \T(37){operand, lower, upper, \L(450,1)}, without the commas between the parts.
  if (HasLower()) out += m_pLower->GenerateKvf(context, params);
  if (HasUpper()) out += m_pUpper->GenerateKvf(context, params);
  return out + "\\L" + GenerateKvfAttribute(params, 1, false) + "(" + std::to_string(m_iSymbol) + ",1)}";
}

// Limits sit one level deeper than the operator and the operand.
void CMlSum::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                                     const std::string& unit2) {
  // The level is shared by reference with the caller, so the operand is visited before it is
  // raised, and it must be lowered again at the end or the nodes that follow would count as
  // script.
  m_pOperand->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  ++level;
  m_pUpper->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  m_pLower->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  --level;
}

// ---------------------------------------------------------------- LaTeX

std::string CMlSum::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

// The operand is written last but reports first, as the part a reader
// meets first in the model.
void CMlSum::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  // Remembers where this node's text starts, so that the attribute wrapping at the end encloses
  // this text and not what the sink already held.
  const std::size_t mark = out.Size();
  if (IsKnown()) {
    const Operator* op = Find(m_iSymbol);
    // Must be made before the limits are written: their warnings are held back, the operand
    // reports, and PutBack then adds them behind it.
    MlHeldReport limits(context);
    MlWriteLatexLimits(context, params, out, op ? op->latex : "", Limits(), *m_pLower, *m_pUpper);
    limits.Hold();
    m_pOperand->WriteLatexInBraces(context, params, out);
    limits.PutBack();
  } else {
    // The operand, the limits and their text vanish from the output, but their warnings are kept.
    WriteLost(&CMlBase::WriteLatex, context, params, out);
  }
  WrapLatexAttribute(context, out, mark, params);
}

// ---------------------------------------------------------------- text formats

std::string CMlSum::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlSum::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  const char* name = NameOf(m_iSymbol, &Operator::asciiMath);
  if (!name || !IsKnown()) return WriteOperandOnlyLost(&CMlBase::WriteAsciiMath, context, params, out, name);
  out.Write(name);
  // Made before the warning below, so that this warning too is held until the operand has
  // reported.
  MlHeldReport limits(context);
  if (LimitsBeside())
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no large operator with limits beside: written as limits under and over");
  MlWriteAsciiMathLimits(context, params, out, HasLower() ? m_pLower : nullptr, HasUpper() ? m_pUpper : nullptr,
                         *m_pOperand, limits);
}

std::string CMlSum::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

// The operand stands after a blank, so that a number in it cannot join the
// operator's name; a lower limit alone runs to infinity.
void CMlSum::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  // A symbol without a word, such as 88, or an unknown template leaves no text at all.
  const char* name = NameOf(m_iSymbol, &Operator::wolfram);
  if (!name || !IsKnown()) return WriteOperandOnlyLost(&CMlBase::WriteWolframAlpha, context, params, out, name);
  out.Write(name);
  out.Write(" ");
  // The operand comes first in the text as well, so the order of warnings is right without holding
  // any. A sum over i reads like "sum i from i=1 to n".
  m_pOperand->WriteWolframAlpha(context, params, out);
  if (!HasLower()) return;
  out.Write(" from ");
  std::size_t limit = out.Size();
  m_pLower->WriteWolframAlpha(context, params, out);
  // Symbols are written between blanks in this format, so a limit can carry blanks that would
  // double those of " from " and " to ".
  TrimBlanksFrom(out.Text(), limit);
  out.Write(" to ");
  if (!HasUpper()) {
    out.Write("\\[Infinity]");
    return;
  }
  // The start is taken anew, so that trimming touches the upper limit only and not the blank after
  // "to".
  limit = out.Size();
  if (LimitsBeside())
    WriteInAsciiMathParenthesis(out, [&] { m_pUpper->WriteWolframAlpha(context, params, out); });
  else
    m_pUpper->WriteWolframAlpha(context, params, out);
  TrimBlanksFrom(out.Text(), limit);
}

std::string CMlSum::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlSum::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  const char* name = NameOf(m_iSymbol, &Operator::speech);
  if (!name || !IsKnown()) return WriteOperandOnlyLost(&CMlBase::WriteMathSpeech, context, params, out, name);
  out.Write(name);
  // Limits the template lacks are passed as null although their boxes exist, since the shared
  // writer goes by the pointer.
  MlWriteSpokenLimits(context, params, out, LimitsBeside(), HasLower() ? m_pLower : nullptr,
                      HasUpper() ? m_pUpper : nullptr, *m_pOperand);
}

// ---------------------------------------------------------------- lost forms

template <class Params>
void CMlSum::WriteLost(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                       const Params& params, MlStringSink& out) {
  // The pointer to member still calls each box's own override, so one body serves any format whose
  // writer has this signature. The order operand, lower, upper keeps the warnings in their usual
  // order, and the sink ends at its old length.
  const std::size_t mark = out.Size();
  (m_pOperand->*write)(context, params, out);
  if (HasLower()) (m_pLower->*write)(context, params, out);
  if (HasUpper()) (m_pUpper->*write)(context, params, out);
  out.Text().resize(mark);
}

template <class Params>
void CMlSum::WriteOperandOnlyLost(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&),
                                  CMlContext& context, const Params& params, MlStringSink& out, const char* name) {
  // The limits are not visited here, so they report nothing.
  const std::size_t mark = out.Size();
  (m_pOperand->*write)(context, params, out);
  out.Text().resize(mark);
  // Comes after the operand so that its warnings stand first. A name that is present means the
  // template was the reason, and no warning is added for that.
  if (!name) NoteNoName(context, m_iSymbol);
}
