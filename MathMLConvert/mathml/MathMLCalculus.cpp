// Content operators with qualifiers: bound variables (with degrees),
// limits, intervals, conditions and domains. A qualifier keeps its place in
// the argument numbering, so the body is addressed as the argument after
// it. Variables, degrees and domains are written whole through the element
// dispatcher: a variable xy or a degree n+1 is not cut to its first
// character.
#include <optional>

#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/mathml/MathMLReader.h"

namespace {

// Symbol ids of the table.
constexpr int kCap = 128, kCup = 147, kExists = 192, kForall = 195, kNearrow = 305, kPartial = 373, kProd = 389,
              kRightarrow = 401, kSearrow = 413, kSum = 450;
constexpr int kUnderScript = 22, kOperatorSuper = 26, kOperatorUnder = 28;
// The template number decides which limit boxes a reader fills: Plain none, Lower the lower box,
// Both the lower and the upper. A reader that picks a template must fill the matching boxes; the
// sum templates below follow the same scheme.
constexpr int kIntegralPlain = 30, kIntegralLower = 31, kIntegralBoth = 32;
constexpr int kSumPlain = 35, kSumLower = 36, kSumBoth = 37;

// The text of a small subtree, blanks around each text node trimmed; none
// when it holds a named character, runs deeper than a few levels or grows
// past the limit.
std::optional<std::string> ShortText(const CMlXMLNode& node, std::size_t limit, int depth = 0) {
  // The node passed in is at depth 0, so five levels are read before the answer becomes none.
  if (depth > 4) return std::nullopt;
  std::string text;
  const CMlXMLNodeList children = node.GetNodeList();
  for (int i = 0; i < children.GetLength(); ++i) {
    const CMlXMLNode child = children.GetItem(i);
    const int type = child.GetNodeType();
    // Node types follow the DOM: 1 element, 3 text, 4 CDATA, 5 entity reference. An entity
    // reference ends the search because its character is not at hand as text; comments and other
    // types add nothing.
    if (type == 5) return std::nullopt;
    if (type == 3 || type == 4) text += CMlMathML::RemoveSpace(child.GetNodeValue());
    if (type == 1) {
      const std::optional<std::string> inner = ShortText(child, limit, depth + 1);
      if (!inner) return std::nullopt;
      text += *inner;
    }
    // Checked after each child, so a long subtree is given up early. An empty subtree passes and
    // yields an empty string, which is not the same as none; callers have to test for both.
    if (text.size() > limit) return std::nullopt;
  }
  return text;
}

// A degree given as a plain whole number, such as <cn>2</cn>.
std::optional<long long> DegreeNumber(const CMlXMLNode& degree) {
  // Four characters cap the value at 9999, so neither the loop below nor a sum of several degrees
  // comes near overflowing.
  const std::optional<std::string> text = ShortText(degree, 4);
  if (!text || text->empty()) return std::nullopt;
  long long value = 0;
  for (char c : *text) {
    // A sign, a decimal point or a letter makes the degree none, and WritePartialDegree then
    // writes it as an expression instead of adding it up. For "12" the value goes 1, then 1 * 10 +
    // 2 = 12.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// ---------------------------------------------------------------- qualifiers

int CMlMathML::QualifierAt(const MlOperation& o, const std::string& name) const {
  // Gives the 1-based argument number of the qualifier, counted from the operator's first
  // argument, or -1 when there is none. The number can go straight to ReadArgument, and adding 1
  // addresses the argument that follows. The node itself is not needed here.
  CMlXMLNode found;
  return GetChildElementByName(o.list, name, -1, o.start, found);
}

MlQualifiers CMlMathML::QualifiersOf(const MlOperation& o) const {
  // Callers unpack this by position as lower, upper, condition, domain, so the order here and in
  // MlQualifiers must stay the same.
  return {QualifierAt(o, "lowlimit"), QualifierAt(o, "uplimit"), QualifierAt(o, "condition"),
          QualifierAt(o, "domainofapplication")};
}

bool CMlMathML::WriteVariable(const MlBoundVariable& variable, const CMlAttribute& attribute, CMlTemplate* box) {
  return ReadNode(variable.variable, attribute, box, MlFollowing());
}

bool CMlMathML::WriteVariableWithDegree(const MlOperation& o, const MlBoundVariable& variable, CMlTemplate* box,
                                        const char* detail) {
  // A null degree element means the bvar gave no degree; the variable is then written without a
  // script, so no empty superscript is left behind.
  if (variable.degreeElement.IsNull()) return WriteVariable(variable, o.attribute, box);
  CMlMultiScript* script = AppendScript(o, kMlSuperscript, box, detail);
  return script && WriteVariable(variable, o.attribute, script->GetBaseBox()) &&
         ReadNode(variable.degreeElement, o.attribute, script->GetRightUpScriptBox(0), MlFollowing());
}

// ---------------------------------------------------------------- max, min, quantifiers, union

bool CMlMathML::ReadMaxMin(const MlOperation& o) {
  const int n = GetNumOfElement(o.list, o.start);
  // Tested before anything is written, so a failure leaves no operator name without its braces.
  if (n <= 1) return Fail(5, "ReadMaxMin");
  const int variables = GetNumOfBVar(o.list, o.start);
  MlBoundVariable variable;
  GetBvarValue(o.list, o.start, -1, variable);
  const int condition = QualifierAt(o, "condition");
  if (!CreateCharacter(o.name, o.attribute, o.parent)) return false;
  CMlFence* fence = CreateFence("{", "}", 0, 0, o.attribute, o.parent);
  if (!fence) return false;
  CMlBox* box = fence->GetContentBox();
  // With x bound, a condition and an expression, the arguments are bvar 1, condition 2, expression
  // 3: n is 3 and variables + 2 is 3, so the expression is argument 3. Without the expression n is
  // 2, and the variable takes its place. This counts on the condition standing directly after the
  // bound variables.
  if (variable.found && condition > 0) {
    // { expression | condition }, or { x | condition } without an expression.
    const bool written = n >= variables + 2 ? ReadArgument(o, variables + 2, box)
                                            : WriteVariable(variable, o.attribute, box);
    return written && CreateCharacter("|", o.attribute, box) && ReadArgument(o, condition, box);
  }
  // Without a condition the arguments are listed in order: max of a, b, c gives max{a,b,c}. A
  // bound variable changes the separator to a bar.
  return ReadArguments(o, 1, n, variables > 0 ? "|" : ",", box);
}

bool CMlMathML::ReadForallExist(const MlOperation& o) {
  MlBoundVariable variable;
  GetBvarValue(o.list, o.start, -1, variable);
  const int domain = QualifierAt(o, "domainofapplication");
  const int condition = QualifierAt(o, "condition");
  // One of the two has to exist, since one of them is written after the quantifier. Past this
  // test, a missing condition implies a found variable, which the choice below relies on.
  if (!variable.found && condition == -1) return Fail(5, "ReadForall");
  if (!CreateSymbol(o.name == "forall" ? kForall : kExists, o.attribute, o.parent)) return false;
  // A condition replaces the variable here instead of following it: with x bound and the condition
  // x > 0, the result is ∀ x > 0 : body.
  const bool bound = condition == -1 ? WriteVariable(variable, o.attribute, o.parent)
                                     : ReadArgument(o, condition, o.parent);
  return bound && CreateCharacter(":", o.attribute, o.parent) &&
         ReadArgument(o, GetNumOfElement(o.list, o.start), o.parent) &&
         (domain == -1 || ReadArgument(o, domain, o.parent));
}

// A ∪ B ∪ C, or the large ∪ with the variable and its condition under it.
bool CMlMathML::ReadUnionIntersect(const MlOperation& o) {
  const int symbol = o.name == "union" ? kCup : kCap;
  MlBoundVariable variable;
  GetBvarValue(o.list, o.start, -1, variable);
  // The bound form uses fixed places: the bvar is argument 1, the qualifier 2 and the operand 3.
  // The first two go under the large sign and the operand follows in the parent box.
  if (variable.found) {
    auto* script = Make<CMlScript>("CMlMathML::ReadUnionIntersect", *o.parent, &o.attribute, kUnderScript);
    return script && CreateSymbol(symbol, o.attribute, script->GetBaseBox()) &&
           WriteVariable(variable, o.attribute, script->GetLowerBox()) &&
           ReadArgument(o, 2, script->GetLowerBox()) && ReadArgument(o, 3, o.parent);
  }
  const int n = GetNumOfElement(o.list, o.start);
  // The sign is written before each operand except the first, so a single operand comes out
  // without one.
  for (int k = 1; k <= n; ++k)
    if ((k > 1 && !CreateSymbol(symbol, o.attribute, o.parent)) || !ReadArgument(o, k, o.parent)) return false;
  return true;
}

// ---------------------------------------------------------------- integrals, derivatives

bool CMlMathML::ReadInt(const MlOperation& o) {
  MlBoundVariable variable;
  GetBvarValue(o.list, o.start, -1, variable);
  const int n = GetNumOfElement(o.list, o.start);
  const auto [lower, upper, condition, domain] = QualifiersOf(o);
  CMlXMLNode interval;
  const int intervalAt = GetChildElementByName(o.list, "interval", -1, o.start, interval);

  // The cases below are tried in order: both limits, then a condition or domain, then an interval,
  // then no limits. The first match fixes the template, the places of the limits and the body. The
  // interval case keeps the default template with two limits.
  int templateNumber = kIntegralBoth, body = 0, lowerAt = -1, upperAt = -1;
  std::optional<MlElementList> ends;
  // Both limits are needed for this case. With bvar 1, lowlimit 2, uplimit 3 and the integrand 4,
  // body is 3 + 1 = 4, so the integrand has to follow the upper limit directly.
  if (lower != -1 && upper != -1) {
    body = upper + 1, lowerAt = lower, upperAt = upper;
  } else if (condition != -1 || domain != -1) {
    templateNumber = kIntegralLower, lowerAt = condition != -1 ? condition : domain, body = lowerAt + 1;
  } else if (intervalAt != -1) {
    // The ends are children of the interval, not arguments of the operator, so they get a
    // numbering of their own and are written with ReadNode. Fewer than two is an error; further
    // ones are ignored.
    ends.emplace(interval.GetNodeList(), 0);
    if (ends->Count() < 2) return Fail(5, "ReadInt");
    body = intervalAt + 1;
  } else {
    // ∫ f, or ∫ f dx: the body follows the bound variables.
    templateNumber = kIntegralPlain, body = GetNumOfBVar(o.list, o.start) + 1;
    // Nothing but the bound variables and one integrand may be present here. A lone lowlimit also
    // lands here and fails: bvar, lowlimit and integrand make n 3, while body is 2.
    if (n != body) return Fail(5, "ReadInt");
  }
  // Catches a qualifier that is the last argument, with no integrand after it. All argument counts
  // are checked before the integral is created, so these errors leave no half-filled template.
  if (n < body) return Fail(5, "ReadInt");

  auto* integral = Make<CMlIntegral>("CMlMathML::ReadInt", *o.parent, &o.attribute, templateNumber, true, 0, 1);
  if (!integral) return false;
  if (ends) {
    if (!ReadNode(ends->Number(1), o.attribute, integral->GetLowerBox(), MlFollowing()) ||
        !ReadNode(ends->Number(2), o.attribute, integral->GetUpperBox(), MlFollowing()))
      return false;
  } else {
    if (lowerAt != -1 && !ReadArgument(o, lowerAt, integral->GetLowerBox())) return false;
    if (upperAt != -1 && !ReadArgument(o, upperAt, integral->GetUpperBox())) return false;
  }
  CMlBox* integrand = integral->GetIntegrandBox();
  if (!ReadArgument(o, body, integrand)) return false;
  // The differential shares the integrand box and must be written after the body, which gives f
  // dx. Without a bound variable it is left out.
  return !variable.found ||
         (CreateCharacter("d", o.attribute, integrand) && WriteVariable(variable, o.attribute, integrand));
}

bool CMlMathML::ReadDiff(const MlOperation& o) {
  const char* detail = "CMlMathML::ReadDiff";
  MlBoundVariable variable;
  GetBvarValue(o.list, o.start, -1, variable);
  // The form with a variable takes the bvar as argument 1 and the function as argument 2. A degree
  // is written twice from the same node: on the d of the numerator and on the variable of the
  // denominator.
  if (variable.found) {
    // d f / d x, or dⁿ f / d xⁿ.
    auto* fraction = Make<CMlFraction>(detail, *o.parent, &o.attribute, kMlVerticalFraction, -1);
    if (!fraction || !CreateCharacter("d", o.attribute, fraction->GetDenoBox()) ||
        !WriteVariableWithDegree(o, variable, fraction->GetDenoBox(), detail))
      return false;
    CMlBox* numerator = fraction->GetNumeBox();
    if (variable.degreeElement.IsNull()) {
      if (!CreateCharacter("d", o.attribute, numerator)) return false;
    } else {
      CMlMultiScript* script = AppendScript(o, kMlSuperscript, numerator, detail);
      if (!script || !CreateCharacter("d", o.attribute, script->GetBaseBox()) ||
          !ReadNode(variable.degreeElement, o.attribute, script->GetRightUpScriptBox(0), MlFollowing()))
        return false;
    }
    return ReadArgument(o, 2, numerator);
  }
  // Prime notation: f′ on a single character, else the operand with "'".
  CMlXMLNode function;
  // Without a bound variable the function is the first argument, so f alone gives f′.
  if (!GetChildElementByNumber(o.list, 1, o.start, function)) return Fail(5, "ReadDiff");
  const MlCharacters characters = CharactersOf(function);
  const std::optional<std::string> text = ShortText(function, 8);
  // Both tests are needed: the operand must count as one character, and its whole short text must
  // equal that character. Anything else, such as a named character, for which ShortText gives
  // none, takes the script form below.
  if (!characters.text.empty() && characters.count == 1 && text && *text == characters.text) {
    auto* accent = Make<CMlAccent>(detail, *o.parent, &o.attribute, kAccentRight, kMlPrimeAccent, -1);
    return accent && ReadNode(function, o.attribute, accent->m_pBox, MlFollowing());
  }
  auto* script = Make<CMlScript>(detail, *o.parent, &o.attribute, kOperatorSuper);
  return script && ReadNode(function, o.attribute, script->GetBaseBox(), MlFollowing()) &&
         CreateCharacter("'", o.attribute, script->GetUpperBox());
}

// The order of a partial derivative: the sum of its variables' degrees, a
// variable without one counting 1. Numbers are added and the rest joined
// by "+"; ∂ takes a superscript only for an order above 1.
bool CMlMathML::WritePartialDegree(const MlOperation& o, const std::vector<MlBoundVariable>& variables,
                                   CMlTemplate* box) {
  // Worked cases: degree 2 on x and none on y gives 2 + 1 = 3, so ∂³. Degree n on x and none on y
  // gives n+1. Degrees n and m give n+m with number left at 0.
  long long number = 0;
  std::vector<CMlXMLNode> texts;
  for (const MlBoundVariable& variable : variables) {
    if (variable.degreeElement.IsNull()) {
      ++number;
    } else if (const std::optional<long long> degree = DegreeNumber(variable.degreeElement)) {
      number += *degree;
    } else {
      texts.push_back(variable.degreeElement);
    }
  }
  // A first-order derivative, or a lone degree of 0, gets a bare ∂ with no superscript.
  if (texts.empty() && number <= 1) return CreateSymbol(kPartial, o.attribute, box);
  CMlMultiScript* script = AppendScript(o, kMlSuperscript, box, "CMlMathML::ReadPartialDiff");
  if (!script || !CreateSymbol(kPartial, o.attribute, script->GetBaseBox())) return false;
  CMlBox* order = script->GetRightUpScriptBox(0);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if ((i > 0 && !CreateCharacter("+", o.attribute, order)) || !ReadNode(texts[i], o.attribute, order, MlFollowing()))
      return false;
  // Only reached with a text degree present, because a total of 0 without one has already
  // returned. It keeps a trailing "+0" off the order.
  if (number == 0) return true;
  return (texts.empty() || CreateCharacter("+", o.attribute, order)) &&
         CreateCharacter(std::to_string(number), o.attribute, order);
}

bool CMlMathML::ReadPartialDiff(const MlOperation& o) {
  const char* detail = "CMlMathML::ReadPartialDiff";
  // Every variable of every bvar: one bvar may hold several (∂²f/∂y∂x
  // written as a bvar of y and x), a degree belonging to the variable before
  // it, or to the first when it stands before them all.
  std::vector<MlBoundVariable> variables;
  int bvars = 0;  // those holding a variable, each one argument before the body
  const MlElementList arguments(o.list, o.start);
  for (int k = 1; k <= arguments.Count(); ++k) {
    if (NameOf(arguments.Number(k)) != "bvar") continue;
    // Marks where this bvar's variables begin in the shared list. Comparing the size with it tells
    // whether a degree comes before the first variable of this bvar, so that it is not attached to
    // the last variable of the bvar before.
    const std::size_t first = variables.size();
    CMlXMLNode leadingDegree;
    const MlElementList parts(arguments.Number(k).GetNodeList(), 0);
    for (int i = 1; i <= parts.Count(); ++i) {
      const CMlXMLNode part = parts.Number(i);
      if (NameOf(part) != "degree") {
        MlBoundVariable variable;
        variable.found = true;
        variable.variable = part;
        variables.push_back(std::move(variable));
      } else if (variables.size() == first) {
        // Here and in the branch below the first degree met is kept and later ones for the same
        // place are dropped.
        if (leadingDegree.IsNull()) leadingDegree = part;
      } else if (variables.back().degreeElement.IsNull()) {
        variables.back().degreeElement = part;
      }
    }
    if (variables.size() == first) continue;
    ++bvars;
    // A degree standing after the first variable wins over a leading one. If there is no leading
    // degree either, the element stays null, which counts as order 1.
    if (variables[first].degreeElement.IsNull()) variables[first].degreeElement = leadingDegree;
  }
  if (variables.empty()) {
    // D with the list of variable numbers as its subscript, then f.
    CMlMultiScript* script = AppendScript(o, kMlSubscript, o.parent, detail);
    // In this form argument 1 is the list for the subscript and argument 2 the function.
    return script && CreateCharacter("D", o.attribute, script->GetBaseBox()) &&
           ReadArgument(o, 1, script->GetRightDownScriptBox(0)) && ReadArgument(o, 2, o.parent);
  }
  auto* fraction = Make<CMlFraction>(detail, *o.parent, &o.attribute, kMlVerticalFraction, -1);
  if (!fraction) return false;
  // Each variable gets its own ∂, so a bvar of y and x gives ∂y∂x below the bar.
  for (const MlBoundVariable& variable : variables)
    if (!CreateSymbol(kPartial, o.attribute, fraction->GetDenoBox()) ||
        !WriteVariableWithDegree(o, variable, fraction->GetDenoBox(), detail))
      return false;
  CMlXMLNode order;
  // A degree standing beside the bvars, not inside one, states the total order outright. It is
  // then written as given and the degrees of the variables are not added up.
  const bool ordered = GetChildElementByName(o.list, "degree", -1, o.start, order) != -1;
  if (ordered) {
    CMlMultiScript* script = AppendScript(o, kMlSuperscript, fraction->GetNumeBox(), detail);
    if (!script || !CreateSymbol(kPartial, o.attribute, script->GetBaseBox()) ||
        !ReadNode(order, o.attribute, script->GetRightUpScriptBox(0), MlFollowing()))
      return false;
  } else if (!WritePartialDegree(o, variables, fraction->GetNumeBox())) {
    return false;
  }
  // The function goes after the fraction, not into its numerator as in ReadDiff. An explicit total
  // degree takes one more argument place: one bvar and a degree put the function at 1 + 2 = 3,
  // without the degree at 2.
  return ReadArgument(o, ordered ? bvars + 2 : bvars + 1, o.parent);
}

// ---------------------------------------------------------------- sums, limits

bool CMlMathML::ReadSum(const MlOperation& o) {
  MlBoundVariable variable;
  GetBvarValue(o.list, o.start, -1, variable);
  const int n = GetNumOfElement(o.list, o.start);
  const auto [lower, upper, condition, domain] = QualifiersOf(o);
  const int variables = GetNumOfBVar(o.list, o.start);

  // Picks the template, the argument for the lower box and the body before anything is created.
  // With bvar 1, lowlimit 2, uplimit 3 and the body 4, under is 2 and body is 4; without the
  // uplimit the body is 3.
  int templateNumber = kSumLower, under = -1, body = 0;
  if (lower != -1) {
    templateNumber = upper != -1 ? kSumBoth : kSumLower;
    under = lower, body = (upper != -1 ? upper : lower) + 1;
  } else if (condition != -1 || domain != -1) {
    under = condition != -1 ? condition : domain, body = under + 1;
  } else if (upper == -1 && n == variables + 1) {
    // ∑ f, or a bound variable and a body without limits.
    templateNumber = kSumPlain, body = n;
  } else {
    // An upper limit with neither a lower limit, a condition nor a domain ends here, as does an
    // argument count that fits none of the forms.
    return Fail(5, "ReadSum");
  }

  auto* sum = Make<CMlSum>("CMlMathML::ReadSum", *o.parent, &o.attribute, templateNumber,
                           o.name == "sum" ? kSum : kProd);
  if (!sum) return false;
  // Only a lower limit needs the "i=" in front of it, giving i=1 under the sign. A condition or
  // domain is written alone. This must come before the limit itself, as both go into the same box.
  if (lower != -1 && variable.found &&
      !(WriteVariable(variable, o.attribute, sum->GetLowerBox()) &&
        CreateCharacter("=", o.attribute, sum->GetLowerBox())))
    return false;
  if (under != -1 && !ReadArgument(o, under, sum->GetLowerBox())) return false;
  // Tests the template, not the upper limit: with a condition and no lower limit, an upper limit
  // may be present while the template chosen has only the lower box in use.
  if (templateNumber == kSumBoth && !ReadArgument(o, upper, sum->GetUpperBox())) return false;
  return ReadArgument(o, body, sum->GetOperandBox());
}

bool CMlMathML::ReadLimit(const MlOperation& o) {
  MlBoundVariable variable;
  GetBvarValue(o.list, o.start, -1, variable);
  const auto [lower, upper, condition, domain] = QualifiersOf(o);
  auto* script = Make<CMlScript>("CMlMathML::ReadLimit", *o.parent, &o.attribute, kOperatorUnder);
  if (!script || !CreateCharacter("lim", o.attribute, script->GetBaseBox())) return false;
  CMlBox* under = script->GetLowerBox();
  // One qualifier is used, a condition before a lower limit before a domain.
  const int qualifier = condition != -1 ? condition : lower != -1 ? lower : domain;
  if (qualifier == -1) return true;
  // The return above matters here: without it, a missing qualifier and a missing lower limit would
  // both be -1 and compare equal. For bvar x, lowlimit 0 and f, this writes x→ and the next step
  // adds 0, then f as argument 2 + 1 = 3.
  if (qualifier == lower && variable.found &&
      !(WriteVariable(variable, o.attribute, under) && CreateSymbol(kRightarrow, o.attribute, under)))
    return false;
  return ReadArgument(o, qualifier, under) && ReadArgument(o, qualifier + 1, o.parent);
}

bool CMlMathML::ReadTendsto(const MlOperation& o) {
  const std::string type = o.op.GetAttrValue("type");
  // The type sits on the operator element itself. Approaching from above slopes the arrow down,
  // from below slopes it up; a missing or other type gives the plain right arrow.
  const int arrow = type == "above" ? kSearrow : type == "below" ? kNearrow : kRightarrow;
  return ReadArgument(o, 1, o.parent) && CreateSymbol(arrow, o.attribute, o.parent) && ReadArgument(o, 2, o.parent);
}
