// Stacked arrows and text set over or under a base, the extensible arrows,
// "\bmod" and "\pmod", and the function names such as "\sin" and
// "\operatorname{Var}".
#include <algorithm>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlLongArrow.h"
#include "MathMLConvert/elements/MlMultiLine.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

struct SignRow {
  std::string_view name;
  int number;  // the arrow variable, or the accent kind
};

constexpr SignRow kLongArrows[] = {
    {"\\longleftarrow", 29}, {"\\longrightarrow", 30}, {"\\longleftrightarrow", 31}};
// amsmath's \xleftarrow and \xrightarrow, and \xleftrightarrow and the
// harpoons (mathtools, KaTeX), stretch as the long arrows do.
constexpr SignRow kExtensibleArrows[] = {
    {"\\xlongleftarrow", 29},     {"\\xlongrightarrow", 30},    {"\\xlongleftrightarrow", 31},
    {"\\xleftarrow", 29},         {"\\xrightarrow", 30},        {"\\xleftrightarrow", 31},
    {"\\xrightleftharpoons", 50}, {"\\xleftharpoonup", 51},     {"\\xleftharpoondown", 52},
    {"\\xrightharpoonup", 53},    {"\\xrightharpoondown", 54}};

int NumberOf(std::span<const SignRow> rows, std::string_view name) {
  for (const SignRow& row : rows)
    if (row.name == name) return row.number;
  return -1;
}

constexpr int kModSpace = 5;

// Signs the writer sets over a content by \overset for the accents LaTeX
// lacks a command of.
constexpr SignRow kOverSetAccents[] = {{"\\frown", 25}, {"\\rightharpoonup", 28}, {"\\leftharpoonup", 29}};

}  // namespace

// The arrow of a long arrow's text: one of the long arrows, or a stack of
// two the writer draws; -1 for any other.
int CMlLatex::LongArrowOf(std::string_view base) {
  if (const int arrow = NumberOf(kLongArrows, base); arrow >= 0) return arrow;
  return CMlLongArrow::VariableOfLatexStack(base);
}

// An argument without its braces.
std::string_view CMlLatex::Unbraced(std::string_view argument) const {
  argument = RemoveBlank(argument);
  if (argument.empty() || argument[0] != '{') return argument;
  std::size_t position = 0;
  return GetInside(2, argument, position);
}

bool CMlLatex::ReadOverUnderSet(bool over, std::string_view base, std::string_view text, LatexCommandCall& call,
                                const char* detail) {
  base = Unbraced(base);
  // A long arrow takes the text on the arrow itself.
  if (const int arrow = LongArrowOf(base); arrow >= 0) {
    auto* node = Make<CMlLongArrow>(detail, call.parent, &call.attribute,
                                    over ? kMlLongArrowOver : kMlLongArrowUnder, arrow);
    return node && ReadBox(text, call.attribute, over ? *node->GetOverBox() : *node->GetUnderBox());
  }
  // A sign over the base that is one of the accents.
  if (const int accent = over ? NumberOf(kOverSetAccents, Unbraced(text)) : -1; accent >= 0)
    return ReadUpperAccent(accent, base, false, call, detail);
  // A brace with the text as its label (\overset{n}{\overbrace{x}}).
  st_latexconvertcommand brace, after;
  std::size_t at = 0;
  if (GetNextElement(base, at, brace) == Cut::kElement && GetNextElement(base, at, after) == Cut::kEnd)
    if (const int variable = CMlUpperLowerHorizontal::VariableOfLatexBrace(brace.name, over); variable >= 0)
      return ReadLabelledBrace(over, variable, LatexArgument(brace, 0), text, call, detail);
  // Text under a long arrow with text over it (\underset{g}{\overset{f}{\longrightarrow}}),
  // or over one with text under it: the arrow with both.
  st_latexconvertcommand inner;
  std::size_t position = 0;
  if (GetNextElement(base, position, inner) == Cut::kElement && inner.kind == kLatexUnderOverSet &&
      (inner.name == "\\overset") != over) {
    std::size_t after = position;
    st_latexconvertcommand rest;
    const int arrow = LongArrowOf(Unbraced(LatexArgument(inner, 1)));
    if (arrow >= 0 && GetNextElement(base, after, rest) == Cut::kEnd) {
      auto* node = Make<CMlLongArrow>(detail, call.parent, &call.attribute, kMlLongArrowUnderOver, arrow);
      const std::string_view innerText = LatexArgument(inner, 0);
      return node && ReadBox(over ? innerText : text, call.attribute, *node->GetUnderBox()) &&
             ReadBox(over ? text : innerText, call.attribute, *node->GetOverBox());
    }
  }
  auto* node = Make<CMlScript>(detail, call.parent, &call.attribute, over ? kMlOverScript : kMlUnderScript);
  return node && ReadBox(base, call.attribute, *node->GetBaseBox()) &&
         ReadBox(text, call.attribute, over ? *node->GetUpperBox() : *node->GetLowerBox());
}

bool CMlLatex::ReadStackrel(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view upper = RemoveBlank(LatexArgument(element, 0));
  const std::string_view base = element.kind == kLatexStackrel ? LatexArgument(element, 1)
                                : element.options.empty()       ? std::string_view()
                                                                : element.options[0];
  return ReadOverUnderSet(true, base, upper, call, "CMlLatex::ReadStackrel");
}

bool CMlLatex::ReadUnderOverSet(const st_latexconvertcommand& element, LatexCommandCall& call) {
  return ReadOverUnderSet(element.name == "\\overset", LatexArgument(element, 1), LatexArgument(element, 0), call,
                          "CMlLatex::ReadUnderOverSet");
}

bool CMlLatex::ReadLongArrow(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view below = element.options.empty() ? std::string_view() : element.options[0];
  const std::string_view above = LatexArgument(element, 0);
  const int number = below.empty() ? kMlLongArrowOver : above == "{}" ? kMlLongArrowUnder : kMlLongArrowUnderOver;
  const int arrow = NumberOf(kExtensibleArrows, element.name);
  auto* node = Make<CMlLongArrow>("CMlLatex::ReadLongArrow", call.parent, &call.attribute, number, arrow);
  if (!node) return false;
  if (number != kMlLongArrowUnder && !ReadBox(above, call.attribute, *node->GetOverBox())) return false;
  return number == kMlLongArrowOver || ReadBox(below, call.attribute, *node->GetUnderBox());
}

bool CMlLatex::ReadMod(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const CMlAttribute word = Upright(call.attribute);
  auto space = [&] { return Make<CMlSpace>("CMlLatex::ReadMod", call.parent, nullptr, kModSpace) != nullptr; };
  if (element.name == "\\bmod") return space() && CreateCharacter("mod", word, call.parent) && space();
  // amsmath's "\\mod{n}": the word and its operand after a space, no parentheses.
  if (element.name == "\\mod")
    return space() && CreateCharacter("mod", word, call.parent) && space() &&
           ReadNested(LatexArgument(element, 0), call.attribute, call.parent, false);
  // amsmath's "\pod{n}": the operand in parentheses, a quad away.
  if (element.name == "\\pod") {
    const int quad = CMlSpace::GetEqSpaceByLatex("\\quad", Platform(), Version());
    return (quad < 0 || Make<CMlSpace>("CMlLatex::ReadMod", call.parent, nullptr, quad)) &&
           CreateCharacter("(", call.attribute, call.parent) &&
           ReadNested(LatexArgument(element, 0), call.attribute, call.parent, false) &&
           CreateCharacter(")", call.attribute, call.parent);
  }
  return CreateCharacter("(", call.attribute, call.parent) && CreateCharacter("mod", word, call.parent) && space() &&
         ReadNested(LatexArgument(element, 0), call.attribute, call.parent, false) &&
         CreateCharacter(")", call.attribute, call.parent);
}

// "\tag{n}": the equation number a wide space after the equation, as TeX
// sets it at the margin, in parentheses; "\tag*{n}" without them. Beside
// lines it ends the last line.
bool CMlLatex::ReadTag(const st_latexconvertcommand& element, LatexCommandCall& call) {
  CMlTemplate* row = &call.parent;
  const int children = call.parent.GetNumOfChildren();
  if (auto* lines = children > 0 ? dynamic_cast<CMlMultiLine*>(call.parent.GetChild(children - 1)) : nullptr;
      lines && lines->GetLineCount() > 0)
    row = static_cast<CMlTemplate*>(lines->GetLine(lines->GetLineCount() - 1));
  const int qquad = CMlSpace::GetEqSpaceByLatex("\\qquad", Platform(), Version());
  if (qquad >= 0 && !Make<CMlSpace>("CMlLatex::ReadTag", *row, nullptr, qquad)) return false;
  const bool parenthesised = element.name == "\\tag";
  const CMlAttribute text = Upright(call.attribute);
  LatexCommandCall inRow{call.attribute, *row, call.wholeEquation, call.operatorFlag, call.listLength};
  return (!parenthesised || CreateCharacter("(", text, *row)) &&
         ReadInTextMode(LatexArgument(element, 0), text, inRow) &&
         (!parenthesised || CreateCharacter(")", text, *row));
}

// "\liminf" and "\limsup" are one word each, as the program makes them of
// typed text: split at a space, a limit under them went on "inf" alone,
// and the word written back as "\liminf" read back split. A name the
// editor knows, in nothing but the math around it, is left to the editor to
// set upright, as a typed one is: given a face of its own, the run would be
// drawn and spaced as text. Any other is upright in the function style,
// which spaces it as a name ("\operatorname{rank} A").
bool CMlLatex::ReadFunctionWord(std::string_view name, LatexCommandCall& call) {
  const bool automatic = !m_bTextMode && CMlEntities::IsFaceNoneString(std::string(name)) &&
                         !GetCharacterAttribute(name, call.attribute).m_bSet;
  if (automatic) return CreateFunctionName(name, call.parent);
  CMlAttribute word = Upright(call.attribute);
  if (!m_bTextMode && word.m_iStyle == -1) word.m_iStyle = kLatexFunctionStyle;
  return CreateCharacter(name, word, call.parent);
}

bool CMlLatex::ReadTrigon(const st_latexconvertcommand& element, LatexCommandCall& call) {
  return ReadFunctionWord(element.name.substr(1), call);
}

// A word of letters is a function name as "\sin" is; anything else
// ("Gam-ma", "\mathcal{L}") is content, set upright.
bool CMlLatex::ReadOperatorName(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view name = Unbraced(LatexArgument(element, 0));
  if (name.empty()) return true;
  if (std::all_of(name.begin(), name.end(), MlIsAsciiLetter)) return ReadFunctionWord(name, call);
  return ReadNested(name, Upright(call.attribute), call.parent, false);
}
