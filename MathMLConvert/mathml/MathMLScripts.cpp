// Sub- and superscripts, under- and overscripts and multiscripts. MathML
// writes limits, accents, arrows with text and plain scripts with the same
// few elements, while KVF has a template for each: the characters of the
// base and of the script choose the node, by a fixed order of tests.
//
// Every node is appended to its parent before its parts are read; it gets
// the element's own attribute and its parts are read with it, except that
// the content of a decoration (bar, arrow, accent) keeps the inherited one.

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlLongArrow.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/MlWide.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {

// An accent object sits on its one character; a longer base takes the
// accent template of the accent's side.
constexpr int kAccentOnCharacter = -1;
int AccentTemplate(const MlCharacters& base, int longBaseTemplate) {
  return base.count < 2 ? kAccentOnCharacter : longBaseTemplate;
}

// A relation with text above and below it is a fraction without its own
// bar, drawn with the relation's sign as bar.
constexpr int kStackedRelation = 6, kEqualsBar = 25, kIdenticalBar = 58;
constexpr unsigned kIdenticalTo = 0x2261;

// The right and the left script templates of a pair: both scripts,
// subscript only, superscript only.
struct PairTemplates {
  int both, sub, sup;
};
constexpr PairTemplates kRightPair = {kMlSubSuperscript, kMlSubscript, kMlSuperscript};
constexpr PairTemplates kLeftPair = {kMlLeftSubSuperscript, kMlLeftSubscript, kMlLeftSuperscript};

// The horizontal braces, brackets and parentheses over and under a base
// (15 to 20) and the model's own decorations, which take a label beyond
// them.
bool IsLabelledDecoration(int variable) {
  return (variable >= 15 && variable <= 20) || CMlEntities::GetModelDecoration(variable);
}

// The decoration a character over (under) a base stands for: a bar, brace
// or line of that side, or one of the model's own; -1 for none.
int DecorationVariable(unsigned code, bool under, int platform, int version) {
  const int bar = under ? CMlEntities::GetVariableImportUnderId(code, platform, version)
                        : CMlEntities::GetVariableImportOverId(code, platform, version);
  if (bar != -1) return bar;
  const stmodeldecoration* own = CMlEntities::GetModelDecorationByCode(code);
  return own ? own->variable : -1;
}

// The characters other writers put over a base for TeX's narrow accents
// (\hat, \bar, \tilde, \vec, ...), spacing and combining forms, each with
// its accent. markSuffices: a mover marked accent="true" over it means the
// narrow accent, as KaTeX writes it; the other forms are what our own
// writer puts under such a mover for a stretched decoration, so they need
// the mo said not to stretch, and so do they written as named characters
// (&Hat; is U+005E), as our writer may write them.
struct AccentSpelling {
  unsigned code;
  int accent;
  bool markSuffices;
};
constexpr AccentSpelling kAccentSpellings[] = {
    {0x005E, 12, true},  {0x02C6, 12, true},  {0x0302, 12, false}, {0x00AF, 2, false},  {0x02C9, 2, true},
    {0x203E, 2, false},  {0x0304, 2, false},  {0x007E, 4, true},   {0x02DC, 4, false},  {0x0303, 4, false},
    {0x2192, 3, false},  {0x20D7, 3, true},   {0x02C7, 11, true},  {0x030C, 11, true},  {0x02D8, 13, true},
    {0x0306, 13, true},  {0x00B4, 14, true},  {0x02CA, 14, true},  {0x0301, 14, true},  {0x0060, 15, true},
    {0x02CB, 15, true},  {0x0300, 15, true},  {0x00A8, 9, true},   {0x0308, 9, true},   {0x02D9, 8, true},
    {0x0307, 8, true},   {0x20DB, 10, true},
};

bool HoldsNamedCharacter(const CMlXMLNode& token) {
  for (int i = 0; i < token.GetChildCount(); ++i)
    if (token.GetChild(i).GetNodeType() == 5) return true;
  return false;
}

// The narrow accent an mover means by its one-character script: TeX's
// \hat is an mo said not to stretch (Temml, MathJax) or a spacing form
// under a mover marked accent (KaTeX); \widehat stretches or says nothing.
// -1 for a script that means no narrow accent.
int NarrowAccentOf(const CMlXMLNode& mover, const CMlXMLNode& script, unsigned code) {
  const std::string stretchy = script.GetAttrValue("stretchy");
  const bool marked = stretchy.empty() && mover.GetAttrValue("accent") == "true" && !HoldsNamedCharacter(script);
  for (const AccentSpelling& row : kAccentSpellings)
    if (row.code == code) return stretchy == "false" || (marked && row.markSuffices) ? row.accent : -1;
  return -1;
}

}  // namespace

// The readers ask only whether an element holds no character, one or
// more, so the walk stops at the second.
MlCharacters CMlMathML::CharactersOf(const CMlXMLNode& element) const {
  MlCharacters found;
  const std::function<void(const CMlXMLNode&)> walk = [&](const CMlXMLNode& node) {
    for (int i = 0; i < node.GetChildCount() && found.count < 2; ++i) {
      const CMlXMLNode item = node.GetChild(i);
      const int type = item.GetNodeType();
      if (type == 3 || type == 4) {
        bool multiByte = false;
        int position = 0;
        unsigned code = 0;
        std::string text;
        if (item.GetMultiByte(multiByte, code, text, position)) continue;
        if (found.count++ == 0) found.code = code, found.text = text;
      } else if (type == 1 || type == 5) {
        walk(item);
      }
    }
  };
  if (!element.IsNull()) walk(element);
  return found;
}

bool CMlMathML::ChargeBoxes(long n) {
  for (long i = 0; i < n; ++i)
    if (!ChargeNode()) return false;
  return true;
}

bool CMlMathML::ReadLimits(unsigned code, int integralTemplate, int sumTemplate, const CMlXMLNodeList& children,
                           int lower, int upper, const CMlAttribute& own, CMlTemplate* parent,
                           const MlFollowing& following, bool& made) {
  made = false;
  st_convertintegraldata integral{};
  st_convertsumdata sum{};
  CMlBox *lowerBox = nullptr, *upperBox = nullptr, *bodyBox = nullptr;
  if (CMlEntities::GetImportIntegralData(code, Platform(), Version(), integral)) {
    auto* node = Append(
        parent, std::make_unique<CMlIntegral>(integralTemplate, integral.object, integral.first, integral.second), own);
    if (!node) return false;
    lowerBox = node->GetLowerBox(), upperBox = node->GetUpperBox(), bodyBox = node->GetIntegrandBox();
  } else if (CMlEntities::GetImportSumData(code, Platform(), Version(), sum)) {
    auto* node = Append(parent, std::make_unique<CMlSum>(sumTemplate, sum.symbolId), own);
    if (!node) return false;
    lowerBox = node->GetLowerBox(), upperBox = node->GetUpperBox(), bodyBox = node->GetOperandBox();
  } else {
    return true;
  }
  made = true;
  return ReadChildNode(children, own, lowerBox, lower, 0) &&
         (upper == 0 || ReadChildNode(children, own, upperBox, upper, 0)) && ReadOperand(bodyBox, own, following);
}

bool CMlMathML::IsEnlargedOperatorBase(const CMlXMLNode& base) const {
  return NameOf(base) == "mstyle" && base.GetAttrValue("displaystyle") == "true" &&
         base.GetAttrValue("mathsize") == "140%";
}

bool CMlMathML::ReadOperatorScripts(const CMlXMLNode& base, const CMlXMLNodeList& children, int templateNumber,
                                    const CMlAttribute& own, CMlTemplate* parent) {
  auto* node = Append(parent, std::make_unique<CMlScript>(templateNumber), own);
  if (!node) return false;
  const bool outer = m_bSignsAsSymbols;
  m_bSignsAsSymbols = true;
  const bool read = ReadChildren(base, own, node->GetBaseBox(), MlFollowing());
  m_bSignsAsSymbols = outer;
  const bool lower = CMlScript::HasLower(templateNumber);
  return read && (!lower || ReadChildNode(children, own, node->GetLowerBox(), 2, 0)) &&
         (!CMlScript::HasUpper(templateNumber) || ReadChildNode(children, own, node->GetUpperBox(), lower ? 3 : 2, 0));
}

// ---------------------------------------------------------------- msub, msup, msubsup

bool CMlMathML::ReadMScript(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                            const MlFollowing& following) {
  const std::string name = NameOf(element);
  return ReadScriptsBeside(element, name != "msup", name != "msub", attribute, parent, following);
}

unsigned CMlMathML::PrimesAsOne(const CMlXMLNode& script) const {
  constexpr unsigned kPrime = 0x2032;
  if (NameOf(script) != "mrow") return 0;
  const std::vector<CMlXMLNode> primes = LeadingElements(script, 4);
  if (primes.size() < 2 || primes.size() > 3) return 0;
  for (const CMlXMLNode& prime : primes) {
    const MlCharacters sign = CharactersOf(prime);
    if (sign.count != 1 || sign.code != kPrime) return 0;
  }
  return kPrime + static_cast<unsigned>(primes.size()) - 1;
}

bool CMlMathML::InDisplayStyle(const CMlXMLNode& element) const {
  for (CMlXMLNode node = element.GetParentNode(); IsElement(node); node = node.GetParentNode()) {
    if (node.IsAttrValue("displaystyle")) return node.GetAttrValue("displaystyle") == "true";
    const std::string name = NameOf(node);
    if (name == "math" || name == "mathml") return node.GetAttrValue("display") == "block";
  }
  return false;
}

// The words whose limits TeX sets under them, as the program keeps them:
// the word over its limit.
bool CMlMathML::IsLimitWord(const CMlXMLNode& base) const {
  static constexpr std::string_view kLimitWords[] = {"lim", "limsup", "liminf", "max", "min",
                                                     "sup", "inf",    "det",    "gcd", "Pr"};
  const std::string name = NameOf(base);
  if (name != "mo" && name != "mi") return false;
  std::string text;
  const CMlXMLNodeList children = base.GetNodeList();
  for (int i = 0; i < children.GetLength(); ++i) {
    const CMlXMLNode child = children.GetItem(i);
    if (!MlIsXmlText(child)) return false;
    text += child.GetNodeValue();
  }
  const std::optional<MlLetters> word = MlLettersOf(text);
  return word && std::find(std::begin(kLimitWords), std::end(kLimitWords), word->letters) != std::end(kLimitWords);
}

// A limit word keeps its limits under it wherever it stands: the program
// has no limit beside a word, and a subscript of its last letter would
// lose the limit.
bool CMlMathML::LimitsBeside(const CMlXMLNode& base) const {
  if (NameOf(base) != "mo" || IsLimitWord(base)) return false;
  const std::string movable = base.GetAttrValue("movablelimits");
  st_convertsumdata sum{};
  const MlCharacters sign = CharactersOf(base);
  const bool movesByItsClass = movable.empty() && base.GetAttrValue("data-mjx-texclass") == "OP" &&
                               sign.count == 1 &&
                               CMlEntities::GetImportSumData(sign.code, Platform(), Version(), sum);
  return (movable == "true" || movesByItsClass) && !InDisplayStyle(base);
}

bool CMlMathML::ReadScriptsBeside(const CMlXMLNode& element, bool hasSub, bool hasSup,
                                  const CMlAttribute& attribute, CMlTemplate* parent,
                                  const MlFollowing& following) {
  // Limits need a subscript: only msub and msubsup take the next element.
  const MlFollowing limits = hasSub ? following : MlFollowing();
  if (limits.consumed) *limits.consumed = false;
  const CMlXMLNodeList children = element.GetNodeList();
  CMlXMLNode base;
  if (!GetChildElementByNumber(children, 1, 0, base)) return Fail(5, "ReadMScript");
  const MlCharacters baseText = CharactersOf(base);
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  if (IsEnlargedOperatorBase(base))
    return ReadOperatorScripts(base, children, hasSub ? (hasSup ? kMlOpSubSuper : kMlOpSub) : kMlOpSuper, own, parent);

  // Older targets write scripts on a longer base as operator scripts.
  if (GetNumOfElement(base.GetNodeList(), 0) != 1 && baseText.count >= 2 && !ScriptsOnAnyBase()) {
    auto* node = Append(parent, std::make_unique<CMlScript>(hasSub ? (hasSup ? kMlOpSubSuper : kMlOpSub) : kMlOpSuper),
                        own);
    return node && ReadChildNode(children, own, node->GetBaseBox(), 1, 0) &&
           ReadChildNode(children, own, hasSub ? node->GetLowerBox() : node->GetUpperBox(), 2, 0) &&
           (!hasSub || !hasSup || ReadChildNode(children, own, node->GetUpperBox(), 3, 0));
  }

  if (baseText.count < 2 && hasSub) {
    bool made = false;
    const int integral = hasSup ? kMlIntegralSubSuper : kMlIntegralSub;
    const int sum = hasSup ? kMlOperatorSubSuper : kMlOperatorSub;
    if (!ReadLimits(baseText.code, integral, sum, children, 2, hasSup ? 3 : 0, own, parent, limits, made)) return false;
    if (made) return true;
  }

  CMlXMLNode script;
  if (!GetChildElementByNumber(children, 2, 0, script)) return Fail(5, "ReadMScript");
  // A prime-like superscript is an accent on the base. A subscript, or
  // the second script of msubsup, never is: it would be lost.
  if (!hasSub) {
    const MlCharacters scriptText = CharactersOf(script);
    const unsigned code = scriptText.count == 1 ? scriptText.code : PrimesAsOne(script);
    const int accent = code != 0 ? CMlEntities::GetAccentImportRightSupId(code, Platform(), Version()) : -1;
    if (accent != -1) {
      auto* node = Append(
          parent, std::make_unique<CMlAccent>(kAccentRight, accent, AccentTemplate(baseText, kMlRightAccentTemplate)),
          attribute);
      return node && ReadNode(base, attribute, node->m_pBox, MlFollowing());
    }
  }

  auto* node = Append(parent, std::make_unique<CMlMultiScript>(0, 1), own);
  if (!node || !ReadNode(base, own, node->GetBaseBox(), MlFollowing())) return false;
  if (hasSub && !ReadChildNode(children, own, node->GetRightDownScriptBox(0), 2, 0)) return false;
  if (hasSup && !ReadChildNode(children, own, node->GetRightUpScriptBox(0), hasSub ? 3 : 2, 0)) return false;
  node->SetRightTemplateNumber(0, hasSub ? (hasSup ? kMlSubSuperscript : kMlSubscript) : kMlSuperscript);
  return true;
}

// ---------------------------------------------------------------- munder, mover, munderover

bool CMlMathML::ReadMUnderOver(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                               const MlFollowing& following) {
  const std::string name = NameOf(element);
  // Limits need an under script: only munder and munderover take the next
  // element.
  const MlFollowing limits = name != "mover" ? following : MlFollowing();
  if (limits.consumed) *limits.consumed = false;
  const CMlXMLNodeList children = element.GetNodeList();
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  CMlXMLNode base;
  if (GetChildElementByNumber(children, 1, 0, base) && LimitsBeside(base))
    return ReadScriptsBeside(element, name != "mover", name != "munder", attribute, parent, following);
  if (!base.IsNull() && IsEnlargedOperatorBase(base))
    return ReadOperatorScripts(base, children,
                               name == "munderover" ? kMlOpUnderOver : name == "munder" ? kMlOpUnder : kMlOpOver, own,
                               parent);
  if (name == "munderover") return ReadMUnderAndOver(children, own, parent, limits);
  return ReadMUnderOrOver(element, children, name == "munder", attribute, own, parent, limits);
}

bool CMlMathML::ReadMUnderAndOver(const CMlXMLNodeList& children, const CMlAttribute& own, CMlTemplate* parent,
                                  const MlFollowing& following) {
  CMlXMLNode base;
  if (!GetChildElementByNumber(children, 1, 0, base)) return Fail(5, "ReadMUnderOver");
  const MlCharacters baseText = CharactersOf(base);
  if (baseText.count == 1) {
    const int arrow = CMlEntities::GetVariableImportUnderOverLongArrowId(baseText.code, Platform(), Version());
    if (arrow != -1) {
      auto* node = Append(parent, std::make_unique<CMlLongArrow>(kMlLongArrowUnderOver, arrow), own);
      return node && ReadChildNode(children, own, node->GetUnderBox(), 2, 0) &&
             ReadChildNode(children, own, node->GetOverBox(), 3, 0);
    }
    bool made = false;
    if (!ReadLimits(baseText.code, kMlIntegralUnderOver, kMlOperatorUnderOver, children, 2, 3, own, parent, following,
                    made))
      return false;
    if (made) return true;
    if (baseText.text == "=" || baseText.code == kIdenticalTo) {
      const int bar = baseText.code == kIdenticalTo ? kIdenticalBar : kEqualsBar;
      auto* node = Append(parent, std::make_unique<CMlFraction>(kStackedRelation, bar), own);
      return node && ReadChildNode(children, own, node->GetNumeBox(), 3, 0) &&
             ReadChildNode(children, own, node->GetDenoBox(), 2, 0);
    }
  }
  auto* node = Append(parent, std::make_unique<CMlScript>(kMlUnderOverScript), own);
  return node && ReadChildNode(children, own, node->GetBaseBox(), 1, 0) &&
         ReadChildNode(children, own, node->GetLowerBox(), 2, 0) &&
         ReadChildNode(children, own, node->GetUpperBox(), 3, 0);
}

// The script decides first (a bar, brace, arrow or wide accent over or
// under the base), then the base (a long arrow, limits, an accent), and
// what neither claims is a plain script node.
bool CMlMathML::ReadMUnderOrOver(const CMlXMLNode& element, const CMlXMLNodeList& children, bool under,
                                 const CMlAttribute& attribute, const CMlAttribute& own, CMlTemplate* parent,
                                 const MlFollowing& following) {
  const int platform = Platform(), version = Version();
  CMlXMLNode script, base;
  if (!GetChildElementByNumber(children, 2, 0, script) || !GetChildElementByNumber(children, 1, 0, base))
    return Fail(5, "ReadMUnderOver");
  const MlCharacters scriptText = CharactersOf(script);
  const MlCharacters baseText = CharactersOf(base);

  // A decoration of the base: the node gets the element's own attribute,
  // its content the inherited one.
  const auto decorate = [&](std::unique_ptr<CMlTemplate> made, CMlBox* box) {
    return Append(parent, std::move(made), own) && ReadNode(base, attribute, box, MlFollowing());
  };
  const auto underOver = [&](int templateNumber, int variable) {
    auto node = std::make_unique<CMlUnderOver>(templateNumber, variable);
    CMlBox* box = node->GetBox();
    return decorate(std::move(node), box);
  };
  // An accent over the base, which keeps the inherited attribute.
  const auto overAccent = [&](int accent) {
    auto* node = Append(
        parent, std::make_unique<CMlAccent>(kAccentUpper, accent, AccentTemplate(baseText, kMlOverAccentTemplate)),
        attribute);
    return node && ReadNode(base, attribute, node->m_pBox, MlFollowing());
  };
  // A long arrow with the base as its text, read with the own attribute.
  const auto longArrow = [&](int templateNumber, int arrow, bool baseAbove) {
    auto* node = Append(parent, std::make_unique<CMlLongArrow>(templateNumber, arrow), own);
    return node && ReadNode(base, own, baseAbove ? node->GetOverBox() : node->GetUnderBox(), MlFollowing());
  };

  // A brace over (under) an inner base with a label beyond it, as writers
  // put \overbrace{x}^{n} (MathJax with the inner one in an mrow of its
  // own): the labelled brace template.
  const std::vector<CMlXMLNode> wrapped = NameOf(base) == "mrow" ? LeadingElements(base, 2) : std::vector<CMlXMLNode>();
  const CMlXMLNode& braced = wrapped.size() == 1 ? wrapped[0] : base;
  if (NameOf(braced) == NameOf(element)) {
    const CMlXMLNodeList inner = braced.GetNodeList();
    CMlXMLNode brace;
    const MlCharacters braceText =
        GetChildElementByNumber(inner, 2, 0, brace) ? CharactersOf(brace) : MlCharacters();
    const int variable = braceText.count == 1 ? DecorationVariable(braceText.code, under, platform, version) : -1;
    if (IsLabelledDecoration(variable)) {
      auto* node = Append(
          parent, std::make_unique<CMlUpperLowerHorizontal>(under ? kMlLowerHorizontal : kMlUpperHorizontal, variable),
          own);
      return node && ReadChildNode(inner, own, node->GetExpressionBox(), 1, 0) &&
             ReadNode(script, own, node->GetLabelBox(), MlFollowing());
    }
  }

  // Our own export writes an accent object over its character, or the
  // accent template over a longer base, as an "mo" marked accent="true"
  // under a plain "mover"; the bar and arrow templates mark the "mover" and
  // use other characters, so the mark's own attribute keeps an accent from
  // being read as the decoration of its look-alike. Over a longer base an
  // arrow so marked stays the arrow template, as other writers mean it.
  if (!under && scriptText.count == 1 && !element.IsAttrValue("accent") && NameOf(script) == "mo" &&
      script.GetAttrValue("accent") == "true" &&
      (baseText.count <= 1 || CMlEntities::GetVariableImportOverArrowId(scriptText.code, platform, version) == -1)) {
    const int accent = CMlEntities::GetAccentId(scriptText.code);
    if (accent != -1) return overAccent(accent);
  }

  if (!under && scriptText.count == 1 && NameOf(script) == "mo")
    if (const int accent = NarrowAccentOf(element, script, scriptText.code); accent != -1) return overAccent(accent);

  if (scriptText.count == 1) {
    const unsigned code = scriptText.code;
    // Our own export writes accentunder on munder; "accent" is what older
    // texts put there.
    const std::string accentValue = under && element.IsAttrValue("accentunder") ? element.GetAttrValue("accentunder")
                                                                                : element.GetAttrValue("accent");
    const bool accent = accentValue == "true";
    const int bar = DecorationVariable(code, under, platform, version);
    const int arrow = under ? CMlEntities::GetVariableImportUnderArrowId(code, platform, version)
                            : CMlEntities::GetVariableImportOverArrowId(code, platform, version);
    const int longArrowId = CMlEntities::GetVariableImportUnderLongArrowId(code, platform, version);
    const int arrowTemplate = under ? kMlUnderArrow : kMlOverArrow;
    if (bar != -1) return underOver(under ? kMlUnderDecoration : kMlOverDecoration, bar);
    // An arrow over or under a base decorates it, accent or not (engines
    // write \vec and \overrightarrow without accent="true"); only an arrow
    // that has no decoration form makes the base the text of a long arrow.
    if (arrow != -1) return underOver(arrowTemplate, arrow);
    if (!accent && longArrowId != -1)
      return longArrow(under ? kMlLongArrowOver : kMlLongArrowUnder, longArrowId, under);
    if (!under) {
      const int wide = CMlEntities::GetSymbolImportWideId(code, platform, version);
      if (wide != -1) {
        auto node = std::make_unique<CMlWide>(wide);
        CMlBox* box = node->m_pBox;
        return decorate(std::move(node), box);
      }
    }
  }

  if (under && baseText.count == 1) {
    const int arrow = CMlEntities::GetVariableImportUnderLongArrowId(baseText.code, platform, version);
    if (arrow != -1) {
      auto* node = Append(parent, std::make_unique<CMlLongArrow>(kMlLongArrowUnder, arrow), own);
      return node && ReadChildNode(children, own, node->GetUnderBox(), 2, 0);
    }
    bool made = false;
    if (!ReadLimits(baseText.code, kMlIntegralUnder, kMlOperatorUnder, children, 2, 0, own, parent, following, made))
      return false;
    if (made) return true;
  }
  if (!under) {
    const int arrow =
        baseText.count == 1 ? CMlEntities::GetVariableImportOverLongArrowId(baseText.code, platform, version) : -1;
    if (arrow != -1) {
      auto* node = Append(parent, std::make_unique<CMlLongArrow>(kMlLongArrowOver, arrow), own);
      return node && ReadChildNode(children, own, node->GetOverBox(), 2, 0);
    }
    const int accent = scriptText.count == 1 && (baseText.count <= 1 || ScriptsOnAnyBase())
                           ? CMlEntities::GetAccentImportOverId(scriptText.code, platform, version)
                           : -1;
    if (accent != -1) return overAccent(accent);
  }

  auto* node = Append(parent, std::make_unique<CMlScript>(under ? kMlUnderScript : kMlOverScript), own);
  return node && ReadNode(base, own, node->GetBaseBox(), MlFollowing()) &&
         ReadNode(script, own, under ? node->GetLowerBox() : node->GetUpperBox(), MlFollowing());
}

// ---------------------------------------------------------------- mmultiscripts

bool CMlMathML::ReadMMultiScript(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                                 const MlFollowing&) {
  const CMlXMLNodeList children = element.GetNodeList();
  const MlElementList elements(children, 0);
  const int n = elements.Count();
  // The first mprescripts parts the post-scripts from the pre-scripts; a
  // further one is not counted.
  int prescripts = 0, post = 0, pre = 0;
  for (int k = 2; k <= n; ++k) {
    const bool mark = NameOf(elements.Number(k)) == "mprescripts";
    if (mark && prescripts == 0)
      prescripts = k;
    else if (prescripts == 0)
      ++post;
    else if (!mark)
      ++pre;
  }

  // A lone reversed prime before the base is a left accent; so is a prime
  // or the degree sign whose "mo" is marked accent="true", as our own export
  // writes the left accents (unmarked, it stays a left superscript).
  if (post == 0 && (pre == 1 || pre == 2) && NameOf(elements.Number(3)) == "none") {
    if (n < 4) return Fail(5, "ReadMMultiScript");
    const MlCharacters baseText = CharactersOf(elements.Number(1));
    const CMlXMLNode& markElement = elements.Number(4);
    const MlCharacters mark = CharactersOf(markElement);
    const bool markedAccent = NameOf(markElement) == "mo" && markElement.GetAttrValue("accent") == "true";
    int accent = -1;
    if (mark.count == 1 && (baseText.count <= 1 || ScriptsOnAnyBase())) {
      accent = CMlEntities::GetAccentImportLeftSupId(mark.code, Platform(), Version());
      if (accent == -1 && markedAccent) accent = CMlEntities::GetAccentImportRightSupId(mark.code, Platform(), Version());
    }
    if (accent != -1) {
      // A row round one character is the template's box (our own export's form).
      const bool row = NameOf(elements.Number(1)) == "mrow";
      const int number = row ? kMlLeftAccentTemplate : AccentTemplate(baseText, kMlLeftAccentTemplate);
      auto* node = Append(parent, std::make_unique<CMlAccent>(kAccentLeft, accent, number), attribute);
      return node && ReadNode(elements.Number(1), attribute, node->m_pBox, MlFollowing());
    }
  }

  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  const int left = (pre + 1) / 2, right = (post + 1) / 2;
  // Each pair makes two boxes of its own.
  if (!ChargeBoxes(2L * (left + right))) return false;
  auto* node = Append(parent, std::make_unique<CMlMultiScript>(left, right), own);
  if (!node || !ReadChildNode(children, own, node->GetBaseBox(), 1, 0)) return false;
  const int lastPost = prescripts ? prescripts - 1 : n;
  return ReadScriptPairs(elements, 2, lastPost, prescripts ? prescripts : n, false, own, *node) &&
         (prescripts == 0 || ReadScriptPairs(elements, prescripts + 1, n, n, true, own, *node));
}

// The scripts first..last as (subscript, superscript) pairs; "none" stands
// for an absent script. A last pair of one script is complete at closer.
bool CMlMathML::ReadScriptPairs(const MlElementList& elements, int first, int last, int closer, bool left,
                                const CMlAttribute& own, CMlMultiScript& node) {
  const PairTemplates& templates = left ? kLeftPair : kRightPair;
  const int made = left ? node.GetLeftCount() : node.GetRightCount();
  int pair = 0;
  for (int k = first; k <= last; k += 2, ++pair) {
    if (pair == made) {
      // A second mprescripts among the pre-scripts pairs more scripts than
      // were counted: they have no place.
      Warn(kMlUnsupportedTag, "mprescripts");
      return true;
    }
    const CMlXMLNode& sub = elements.Number(k);
    const CMlXMLNode* sup = k + 1 <= last ? &elements.Number(k + 1) : nullptr;
    const bool hasSub = NameOf(sub) != "none", hasSup = sup && NameOf(*sup) != "none";
    CMlBox* down = left ? node.GetLeftDownScriptBox(pair) : node.GetRightDownScriptBox(pair);
    CMlBox* up = left ? node.GetLeftUpScriptBox(pair) : node.GetRightUpScriptBox(pair);
    int number = templates.sup;
    if (hasSub) {
      if (!ReadNode(sub, own, down, MlFollowing())) return false;
      number = templates.sub;
      if (hasSup) {
        if (!ReadNode(*sup, own, up, MlFollowing())) return false;
        number = templates.both;
      }
    } else if (!ReadNode(sup ? *sup : elements.Number(closer), own, up, MlFollowing())) {
      return false;
    }
    if (left)
      node.SetLeftTemplateNumber(pair, number);
    else
      node.SetRightTemplateNumber(pair, number);
  }
  return true;
}
