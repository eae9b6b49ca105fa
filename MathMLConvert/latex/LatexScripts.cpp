// Scripts: a base with its subscript, superscript or both becomes a script
// node, a multi-script node, or, for an integral or a large operator with a
// subscript, that node with its limits and the item after it as integrand or
// operand.
#include <algorithm>
#include <utility>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

constexpr char kReadScriptDetail[] = "CMlLatex::ReadScript";
// The first version whose KVF text has integrals and large operators with
// limits, and multi-scripts.
constexpr int kScriptNodesVersion = 510;

// Templates by scripts given: subscript only, superscript only, both (0 where
// the node is not made).
struct ScriptTemplates {
  int sub, sup, both;
  int Of(bool hasSub, bool hasSup) const { return hasSub && hasSup ? both : hasSub ? sub : sup; }
};

constexpr ScriptTemplates kIntegralLimits{kMlIntegralUnder, 0, kMlIntegralUnderOver};
constexpr ScriptTemplates kIntegralScripts{kMlIntegralSub, 0, kMlIntegralSubSuper};
constexpr ScriptTemplates kSumLimits{38, 0, 39};
constexpr ScriptTemplates kSumScripts{36, 0, 37};
constexpr ScriptTemplates kScriptLimits{kMlUnderScript, kMlOverScript, kMlUnderOverScript};
constexpr ScriptTemplates kScriptScripts{kMlOpSub, kMlOpSuper, kMlOpSubSuper};
constexpr ScriptTemplates kMultiScripts{kMlSubscript, kMlSuperscript, kMlSubSuperscript};
constexpr ScriptTemplates kLeftScripts{kMlLeftSubscript, kMlLeftSuperscript, kMlLeftSubSuperscript};

// The function names TeX sets with limits below and above in display style,
// as its large operators.
constexpr std::string_view kDisplayLimitOperators[] = {
    "\\lim", "\\limsup", "\\liminf", "\\max", "\\min", "\\sup", "\\inf",
    "\\det", "\\gcd", "\\Pr",  "\\operatorname*",
};

bool TakesDisplayLimits(const st_latexconvertcommand* base) {
  return base && (base->kind == kLatexFunctionName || base->kind == kLatexOperatorName) &&
         std::find(std::begin(kDisplayLimitOperators), std::end(kDisplayLimitOperators), base->name) !=
             std::end(kDisplayLimitOperators);
}

bool IsScript(const st_latexconvertcommand& e) { return e.kind == kLatexSubscript || e.kind == kLatexSuperscript; }

bool IsEmptyGroup(const st_latexconvertcommand* e) {
  return e && e->kind == kLatexGroup && e->name.find_first_not_of(' ') == std::string_view::npos;
}

bool IsPrimes(const st_latexconvertcommand& e) {
  return e.kind == kLatexSuperscript && !e.name.empty() && e.name[0] == '\'';
}

std::string_view ScriptArgument(const st_latexconvertcommand* script) {
  return script && !script->arguments.empty() ? script->arguments[0] : std::string_view();
}

// The accent beside a base that a superscript alone stands for, as the
// editor makes it: primes (x', x'', x^{\prime}) the prime accents 5 to 7 by
// their number, a lone \circ (x^{\circ}, the writer's
// \mathop{x}\nolimits^{\circ}) the degree accent; 0 for any other. On the
// left the superscript stands on an empty group before the content
// ({}^{\circ}{C}), and a lone \backprime is the back prime accent.
constexpr int kMostPrimes = 3;
constexpr int kDegreeAccent = 21;
constexpr int kBackPrimeAccent = 16;

int SideAccentKind(const LatexItem& item, bool left) {
  if (!item.base || IsEmptyGroup(item.base) != left || item.sub || item.primes || !item.sup) return 0;
  std::string_view text = ScriptArgument(item.sup);
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text == "\\circ") return kDegreeAccent;
  if (left && text == "\\backprime") return kBackPrimeAccent;
  constexpr std::string_view kPrime = "\\prime";
  int count = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
    } else if (text.compare(at, kPrime.size(), kPrime) == 0 &&
               (at + kPrime.size() == text.size() || !MlIsAsciiLetter(text[at + kPrime.size()]))) {
      at += kPrime.size();
      ++count;
    } else {
      return 0;
    }
  }
  return count >= 1 && count <= kMostPrimes ? kMlPrimeAccent + count - 1 : 0;
}

}  // namespace

std::vector<LatexItem> CMlLatex::PairScripts(const std::vector<st_latexconvertcommand>& elements) {
  std::vector<LatexItem> items;
  const std::size_t count = elements.size();
  for (std::size_t i = 0; i < count;) {
    LatexItem item;
    if (!IsScript(elements[i])) item.base = &elements[i++];
    // Up to one script of each kind, in either order; primes and a
    // superscript after them raise one box together (x'^2_3).
    while (i < count && IsScript(elements[i])) {
      const st_latexconvertcommand*& slot = elements[i].kind == kLatexSubscript ? item.sub : item.sup;
      if (slot && !(IsPrimes(*slot) && !IsPrimes(elements[i]) && !item.primes)) break;
      if (slot) item.primes = slot;
      slot = &elements[i++];
    }
    items.push_back(item);
  }
  return items;
}

int CMlLatex::LabelledBraceVariable(const LatexItem& item, st_latexconvertcommand& brace) {
  if (!item.base || item.primes || (item.sub != nullptr) == (item.sup != nullptr)) return -1;
  brace = *item.base;
  if (brace.kind == kLatexGroup) {
    std::size_t position = 0;
    st_latexconvertcommand after;
    const std::string_view inside = item.base->name;
    if (GetNextElement(inside, position, brace) != Cut::kElement ||
        GetNextElement(inside, position, after) != Cut::kEnd)
      return -1;
  }
  return CMlUpperLowerHorizontal::VariableOfLatexBrace(brace.name, item.sup != nullptr);
}

bool CMlLatex::ReadLabelledBrace(bool over, int variable, std::string_view expression, std::string_view label,
                                 LatexCommandCall& call, const char* detail) {
  auto* node = Make<CMlUpperLowerHorizontal>(detail, call.parent, &call.attribute,
                                             over ? kMlUpperHorizontal : kMlLowerHorizontal, variable);
  return node && ReadBox(expression, call.attribute, *node->GetExpressionBox()) &&
         ReadBox(label, ScriptLevel(call.attribute), *node->GetLabelBox());
}

bool CMlLatex::ReadScript(const LatexItem& item, LatexCommandCall& call) {
  call.nextConsumed = false;
  const bool hasSub = item.sub != nullptr, hasSup = item.sup != nullptr;
  // A subscript "_" sets limits outside an inline piece on what TeX sets
  // them: after a math-class command, and on the operator names;
  // "\limits_" and "\nolimits_" decide; without either the superscript
  // "\limits^" does.
  const bool operatorBase = call.operatorFlag || TakesDisplayLimits(item.base);
  bool limits = false;
  if (hasSub && item.sub->name == "_") limits = operatorBase && m_iPieceKind != kLatexInline;
  else if (hasSub && item.sub->name == "\\limits_") limits = true;
  else limits = hasSup && item.sup->name == "\\limits^";

  const CMlAttribute& attribute = call.attribute;
  const CMlAttribute script = ScriptLevel(attribute);
  auto readScripts = [&](CMlTemplate* lower, CMlTemplate* upper) {
    return (!hasSub || ReadBox(ScriptArgument(item.sub), script, *lower)) &&
           (!item.primes || ReadBox(ScriptArgument(item.primes), script, *upper)) &&
           (!hasSup || ReadBox(ScriptArgument(item.sup), script, *upper));
  };
  auto readBase = [&](CMlTemplate& box) {
    if (!item.base) return true;
    LatexItem alone;
    alone.base = item.base;
    return ReadItemInto(alone, attribute, box);
  };
  auto readOperand = [&](CMlTemplate& box) {
    if (!call.next) return true;
    if (!ReadItemInto(*call.next, attribute, box)) return false;
    call.nextConsumed = true;
    return true;
  };

  // A brace with its label beyond it: \overbrace{x}^{n}, and the writer's
  // \mathop{\overbrace{x}}\limits^{n} (brackets and parentheses alike).
  st_latexconvertcommand brace;
  if (const int variable = LabelledBraceVariable(item, brace); variable >= 0)
    return ReadLabelledBrace(hasSup, variable, LatexArgument(brace, 0), ScriptArgument(hasSup ? item.sup : item.sub),
                             call, kReadScriptDetail);
  if (const int side = SideAccentKind(item, false)) {
    const int number = IsOneLeafElement(*item.base, true) ? -1 : kMlRightAccentTemplate;
    auto* node = Make<CMlAccent>(kReadScriptDetail, call.parent, &attribute, kAccentRight, side, number);
    return node && readBase(*node->m_pBox);
  }
  if (const int side = call.next ? SideAccentKind(item, true) : 0) {
    const LatexItem& next = *call.next;
    const bool leaf = next.base && !next.HasScripts() && !next.primes && IsOneLeafElement(*next.base, true);
    auto* node = Make<CMlAccent>(kReadScriptDetail, call.parent, &attribute, kAccentLeft, side,
                                 leaf ? -1 : kMlLeftAccentTemplate);
    return node && readOperand(*node->m_pBox);
  }

  if (Version() >= kScriptNodesVersion) {
    // The base's first element names the operator: "\int" or "{\int}".
    st_latexconvertcommand first;
    if (item.base && item.base->kind == kLatexGroup) {
      std::size_t position = 0;
      if (GetNextElement(item.base->name, position, first) != Cut::kElement) first = {};
    } else if (item.base) {
      first = *item.base;
    }
    std::string name = first.kind == kLatexSymbol ? OperatorWord(first.name) : std::string();
    // "\idotsint_V": the signs of its definition, then the integral that
    // takes the limits.
    if (const LatexDefinitionRow* defined = FindLatexDefinition(name); hasSub && defined && !defined->operatorSign.empty()) {
      if (!ReadNested(defined->definition, attribute, call.parent, false)) return false;
      name = defined->operatorSign;
    }
    st_convertintegraldata integral;
    st_convertsumdata sum;
    if (hasSub && !name.empty() && CMlEntities::GetImportIntegralDataByLatex(name, Platform(), Version(), integral)) {
      const int number = (limits ? kIntegralLimits : kIntegralScripts).Of(hasSub, hasSup);
      auto* node = Make<CMlIntegral>(kReadScriptDetail, call.parent, &attribute, number, integral.object,
                                     integral.first, integral.second);
      return node && readScripts(node->GetLowerBox(), node->GetUpperBox()) && readOperand(*node->GetIntegrandBox());
    }
    if (hasSub && !name.empty() && CMlEntities::GetImportSumDataByLatex(name, Platform(), Version(), sum)) {
      // In display style a sum sets its limits above and below, as TeX's
      // large operators do, unless "\nolimits" says otherwise.
      const bool noLimits = item.sub->name == "\\nolimits_" || (hasSup && item.sup->name == "\\nolimits^");
      const bool sumLimits = limits || (m_iPieceKind != kLatexInline && !noLimits);
      const int number = (sumLimits ? kSumLimits : kSumScripts).Of(hasSub, hasSup);
      auto* node = Make<CMlSum>(kReadScriptDetail, call.parent, &attribute, number, sum.symbolId);
      return node && readScripts(node->GetLowerBox(), node->GetUpperBox()) && readOperand(*node->GetOperandBox());
    }
    // Scripts on an empty group are the left scripts of the item after it
    // ({}_{92}^{238}{\mathrm{U}}).
    if (!limits && IsEmptyGroup(item.base) && call.next) {
      auto* node = Make<CMlMultiScript>(kReadScriptDetail, call.parent, &attribute, 1, 0);
      if (!node) return false;
      node->SetLeftTemplateNumber(0, kLeftScripts.Of(hasSub, hasSup));
      return readScripts(node->GetLeftDownScriptBox(0), node->GetLeftUpScriptBox(0)) &&
             readOperand(*node->GetBaseBox());
    }
    if (!limits) {
      auto* node = Make<CMlMultiScript>(kReadScriptDetail, call.parent, &attribute, 0, 1);
      if (!node || !readBase(*node->GetBaseBox())) return false;
      node->SetRightTemplateNumber(0, kMultiScripts.Of(hasSub, hasSup));
      return readScripts(node->GetRightDownScriptBox(0), node->GetRightUpScriptBox(0));
    }
  }
  const int number = (limits ? kScriptLimits : kScriptScripts).Of(hasSub, hasSup);
  auto* node = Make<CMlScript>(kReadScriptDetail, call.parent, &attribute, number);
  return node && readBase(*node->GetBaseBox()) && readScripts(node->GetLowerBox(), node->GetUpperBox());
}

// "\\sideset{_a^b}{_c^d}\\sum_{n<k}": the operator after it with its own
// scripts as limits, as amsmath sets them, and the side scripts at its
// corners: the left ones as the editor's left scripts before it, the right
// ones at the start of its operand, where they stand at its side (after
// anything but an operator, as its right scripts).
bool CMlLatex::ReadSideset(const st_latexconvertcommand& element, LatexCommandCall& call) {
  SideScripts left, right;
  if (element.arguments.size() < 2 || !call.next || !CutSideScripts(element.arguments[0], left) ||
      !CutSideScripts(element.arguments[1], right)) {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  call.nextConsumed = true;
  if (left.Any() && !ReadSideScripts(left, true, call.attribute, call.parent)) return false;
  // The operator takes the item after it as its operand, as it would alone.
  bool whole = false, operatorFlag = false;
  LatexCommandCall op{call.attribute, call.parent, whole, operatorFlag, 1};
  op.next = call.following;
  const int pieceKind = std::exchange(m_iPieceKind, kLatexDisplay);
  const bool read = call.next->HasScripts() ? ReadScript(*call.next, op) : ReadCommand(*call.next->base, op);
  m_iPieceKind = pieceKind;
  call.followingConsumed = op.nextConsumed;
  if (!read || !right.Any()) return read;
  CMlBase* made = call.parent.GetChild(call.parent.GetNumOfChildren() - 1);
  CMlTemplate* operand = nullptr;
  if (auto* sum = dynamic_cast<CMlSum*>(made)) operand = sum->GetOperandBox();
  if (auto* integral = dynamic_cast<CMlIntegral*>(made)) operand = integral->GetIntegrandBox();
  if (!operand) return ReadSideScripts(right, false, call.attribute, call.parent);
  MlChildList taken = operand->RemoveAllChildren();
  if (!ReadSideScripts(right, false, call.attribute, *operand)) return false;
  for (auto& child : taken) operand->AddChild(std::move(child));
  return true;
}

// Side scripts without a base of their own: they stand beside what is next
// to them.
bool CMlLatex::ReadSideScripts(const SideScripts& scripts, bool left, const CMlAttribute& attribute,
                               CMlTemplate& parent) {
  auto* node = Make<CMlMultiScript>("CMlLatex::ReadSideset", parent, &attribute, left ? 1 : 0, left ? 0 : 1);
  if (!node) return false;
  const CMlAttribute script = ScriptLevel(attribute);
  const auto read = [&](std::string_view text, CMlTemplate* box) { return text.empty() || ReadBox(text, script, *box); };
  const bool hasSub = !scripts.sub.empty(), hasSup = !scripts.sup.empty();
  if (left) {
    node->SetLeftTemplateNumber(0, kLeftScripts.Of(hasSub, hasSup));
    return read(scripts.sub, node->GetLeftDownScriptBox(0)) && read(scripts.sup, node->GetLeftUpScriptBox(0));
  }
  node->SetRightTemplateNumber(0, kMultiScripts.Of(hasSub, hasSup));
  return read(scripts.sub, node->GetRightDownScriptBox(0)) && read(scripts.sup, node->GetRightUpScriptBox(0));
}

// The argument's braces are its group; a prime is its superscript. False
// when the argument holds anything but one subscript and one superscript.
bool CMlLatex::CutSideScripts(std::string_view argument, SideScripts& scripts) {
  std::vector<st_latexconvertcommand> group, elements;
  if (!GetArrayOfCommands(argument, group)) return false;
  const std::string_view text = group.size() == 1 && group[0].kind == kLatexGroup ? group[0].name : argument;
  if (!GetArrayOfCommands(text, elements)) return false;
  for (const st_latexconvertcommand& e : elements) {
    std::string_view& slot = e.kind == kLatexSubscript ? scripts.sub : scripts.sup;
    if ((e.kind != kLatexSubscript && e.kind != kLatexSuperscript) || !slot.empty()) return false;
    slot = IsPrimes(e) ? std::string_view("\\prime") : ScriptArgument(&e);
  }
  return true;
}
