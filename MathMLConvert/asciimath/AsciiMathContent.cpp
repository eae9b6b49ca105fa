// The AsciiMath reader's frame and the reading of tokens into nodes: bases
// paired with their scripts, one reader per token kind.
#include <algorithm>
#include <optional>
#include <utility>

#include "MathMLConvert/asciimath/AsciiMathTables.h"
#include "MathMLConvert/asciimath/MlAsciiMath.h"
#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlPlainLeaves.h"
#include "MathMLConvert/core/MlUtf8.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlLongArrow.h"
#include "MathMLConvert/elements/MlMatrix.h"
#include "MathMLConvert/elements/MlMultiLine.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/elements/MlTableText.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "MathMLConvert/mathml/MathMLReader.h"

namespace {

// The base of a script written without one.
const st_asciimathconvertcommand& EmptyGroup() {
  static const st_asciimathconvertcommand group = [] {
    st_asciimathconvertcommand g;
    g.kind = kAsciiMathGroup;
    return g;
  }();
  return group;
}

struct NamedNumber {
  std::string_view name;
  int number;
};
constexpr NamedNumber kAccentWords[] = {{"bar", 2},   {"vec", 3},    {"tilde", 4}, {"dot", 8},
                                        {"ddot", 9},  {"dddot", 10}, {"hat", 12}};
constexpr NamedNumber kSpaceWords[] = {{"\\ ", 5}, {"enspace", 4}, {"quad", 6}, {"qquad", 14}};
// The arrows "overset" and "underset" set a text over and under (the long
// arrow), or set over and under a text (the arrow decoration), by name.
constexpr NamedNumber kStackArrows[] = {{"larr", 29},       {"<-", 29},         {"leftarrow", 29},
                                        {"rarr", 30},       {"->", 30},         {"to", 30},
                                        {"rightarrow", 30}, {"harr", 31},       {"leftrightarrow", 31}};

template <std::size_t N>
int NumberOf(const NamedNumber (&table)[N], std::string_view name, int none) {
  for (const NamedNumber& row : table)
    if (row.name == name) return row.number;
  return none;
}

// The variables of the stretchy signs these words name.
constexpr int kOverBraceVariable = 15, kUnderBraceVariable = 16, kLineVariable = 23, kDoubleBarVariable = 24;
constexpr int kBarVariable = 22, kLeftFloorVariable = 11, kRightFloorVariable = 12, kLeftCeilingVariable = 13,
              kRightCeilingVariable = 14;
constexpr int kUnderLineTemplate = 45, kOverLineTemplate = 46;
constexpr int kUnderArrowTemplate = 43, kOverArrowTemplate = 44;
constexpr int kOverParenthesisVariable = 19;
constexpr int kSlashStrike = 21, kSlashThroughAccent = 0;
// The style of prose, and the document's plain upright style.
constexpr int kTextStyle = 7, kMathStyle = 0;
constexpr int kBoldFace = 2;
// A command the text ends before its argument ("x/", "a+sqrt").
constexpr char kLacksArgument[] = "The Command lacks its argument. Its slot was left empty";

bool IsOverBrace(const st_asciimathconvertcommand& brace) { return brace.text == "obrace" || brace.text == "overbrace"; }

// "{::}" with nothing inside.
bool IsEmptyInvisibleGroup(const st_asciimathconvertcommand& t) {
  return t.kind == kAsciiMathFence && g_AsciiMathOpenFence[t.open] == "{:" && g_AsciiMathCloseFence[t.close] == ":}" &&
         CMlAsciiMath::RemoveBlank(t.text).empty();
}

bool IsScript(const st_asciimathconvertcommand& t) { return t.kind == kAsciiMathSub || t.kind == kAsciiMathSuper; }

// Tokens paired into items: a base with the scripts after it ("_" then "^"
// or "^" then "_"), or a token alone. Tokens read as a numerator are left out.
std::vector<AsciiMathItem> PairScripts(const AsciiMathTokens& tokens) {
  std::vector<const st_asciimathconvertcommand*> list;
  list.reserve(tokens.size());
  for (const auto& t : tokens)
    if (!t.taken) list.push_back(&t);
  std::vector<AsciiMathItem> items;
  items.reserve(list.size());
  auto other = [](const st_asciimathconvertcommand* t, int kind) {
    return t != nullptr && t->kind == (kind == kAsciiMathSub ? kAsciiMathSuper : kAsciiMathSub);
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto* at = [&](std::size_t k) { return k < list.size() ? list[k] : nullptr; }(i + 1);
    AsciiMathItem item;
    std::size_t first = i;  // the first script
    if (IsScript(*list[i])) {
      item.base = &EmptyGroup();
    } else if (at != nullptr && IsScript(*at)) {
      item.base = list[i];
      first = i + 1;
    } else {
      item.base = list[i];
      items.push_back(item);
      continue;
    }
    const st_asciimathconvertcommand* script = list[first];
    (script->kind == kAsciiMathSub ? item.sub : item.sup) = script;
    i = first;
    const st_asciimathconvertcommand* second = first + 1 < list.size() ? list[first + 1] : nullptr;
    if (other(second, script->kind)) {
      (second->kind == kAsciiMathSub ? item.sub : item.sup) = second;
      ++i;
    }
    items.push_back(item);
  }
  return items;
}

constexpr int kPrimeSymbol = 388;
constexpr int kLessSymbol = 574, kGreaterSymbol = 575;

bool IsPrime(const AsciiMathItem& item) {
  return !item.sub && !item.sup && item.base->kind == kAsciiMathSymbol && item.base->symbol == kPrimeSymbol;
}

// The primes (three at most) after the item at i; none after a prime.
std::size_t PrimesAfter(const std::vector<AsciiMathItem>& items, std::size_t i) {
  if (IsPrime(items[i])) return 0;
  std::size_t primes = 0;
  while (primes < 3 && i + 1 + primes < items.size() && IsPrime(items[i + 1 + primes])) ++primes;
  return primes;
}

// One character or sign: the accent stands on it without a template.
bool IsLeaf(const AsciiMathItem& item) {
  const st_asciimathconvertcommand& base = *item.base;
  return !item.sub && !item.sup &&
         (base.kind == kAsciiMathSymbol || (base.kind == kAsciiMathText && base.text.size() == 1));
}

}  // namespace

// "f'(x)", "y''": the item with the prime accent of as many primes, as
// the editor sets a derivative's primes.
bool CMlAsciiMath::ReadPrimed(const AsciiMathTokens& tokens, const AsciiMathItem& item, std::size_t primes,
                              const CMlAttribute& attribute, CMlTemplate& parent) {
  auto* node = Make<CMlAccent>("CMlAsciiMath::ReadPrimed", parent, &attribute, kAccentRight,
                               kMlPrimeAccent + static_cast<int>(primes) - 1, IsLeaf(item) ? -1 : kMlRightAccentTemplate);
  return node && ReadItemInto(tokens, item, attribute, *node->m_pBox);
}

const CMlAsciiMath::ReadFn CMlAsciiMath::kReaders[26] = {
    &CMlAsciiMath::ReadIgnored,     &CMlAsciiMath::ReadGroup,       &CMlAsciiMath::ReadFraction,
    &CMlAsciiMath::ReadFraction,    &CMlAsciiMath::ReadRoot,        &CMlAsciiMath::ReadUnderOver,
    &CMlAsciiMath::ReadAccentUpper, &CMlAsciiMath::ReadIgnored,     &CMlAsciiMath::ReadIgnored,
    &CMlAsciiMath::ReadSpace,       &CMlAsciiMath::ReadFence,       &CMlAsciiMath::ReadIgnored,
    &CMlAsciiMath::ReadText,        &CMlAsciiMath::ReadMatrix,      &CMlAsciiMath::ReadStack,
    &CMlAsciiMath::ReadStandard,    &CMlAsciiMath::ReadAttributeText, &CMlAsciiMath::ReadNothing,
    &CMlAsciiMath::ReadBrace,       &CMlAsciiMath::ReadFenceWord,        &CMlAsciiMath::ReadStack,
    &CMlAsciiMath::ReadCancel,      &CMlAsciiMath::ReadOverArc,     &CMlAsciiMath::ReadColour,
    &CMlAsciiMath::ReadFrac,        &CMlAsciiMath::ReadWrapper,
};

CMlAsciiMath::CMlAsciiMath(const st_import_param& params, std::string language, const MlImportBudget& budget)
    : CMlImportReader("CMlAsciiMath", 17, params, std::move(language), budget) {}

bool CMlAsciiMath::ReadAsciiMath(const std::string& text) {
  m_lTokens = 0;
  m_Joined.clear();
  if (text.size() > Budget().textBytes) return FailOverBudget("a text of more than " + std::to_string(Budget().textBytes) + " bytes");
  if (!Begin("ReadAsciiMath")) return false;
  const CMlAttribute inherited = SetRootStyle();
  return ReadTop(text, inherited, *Root());
}

// Math pieces stand between backquotes or between "amath" and "endamath";
// pieces on one line are one line of math, and a line feed between two
// pieces starts the next. A text without pieces is read whole.
bool CMlAsciiMath::ReadTop(const std::string& text, const CMlAttribute& attribute, CMlTemplate& parent) {
  enum class In { kText, kBackquote, kAmath } in = In::kText;
  std::vector<std::string> lines;
  std::string line;
  bool lineHasPiece = false, pieceClosed = false;
  std::size_t contentStart = 0, contentEnd = 0, lastClose = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (in != In::kText) {
      const std::string_view closing = in == In::kBackquote ? "`" : "endamath";
      const std::size_t at = text.find(closing, i);
      if (at == std::string::npos) break;
      contentEnd = at;
      pieceClosed = true;
      lastClose = i = at + closing.size();
      in = In::kText;
      continue;
    }
    const std::size_t opening = text[i] == '`' ? 1 : MlStartsAt(text, i, "amath") ? 5 : 0;
    if (opening == 0) {
      ++i;
      continue;
    }
    if (pieceClosed) {
      line.append(text, contentStart, contentEnd - contentStart);
      lineHasPiece = true;
      if (std::find(text.begin() + static_cast<std::ptrdiff_t>(lastClose), text.begin() + static_cast<std::ptrdiff_t>(i), '\n') !=
          text.begin() + static_cast<std::ptrdiff_t>(i)) {
        lines.push_back(std::move(line));
        line.clear();
        lineHasPiece = false;
      }
    }
    pieceClosed = false;
    in = opening == 1 ? In::kBackquote : In::kAmath;
    contentStart = i += opening;
  }
  if (pieceClosed) {
    line.append(text, contentStart, contentEnd - contentStart);
    lines.push_back(std::move(line));
  } else if (in == In::kAmath) {
    line.append(text, contentStart, std::string::npos);
    lines.push_back(std::move(line));
  } else if (in == In::kBackquote && (lineHasPiece || !lines.empty())) {
    // The closed pieces of the line stay; only the unclosed tail goes.
    Warn(kMlCommandIgnored, text.substr(contentStart - 1, 64));
    if (lineHasPiece) lines.push_back(std::move(line));
  }
  if (lines.empty()) {
    if (text.empty()) return Fail(17, "ReadTop");
    return ReadContent(text, attribute, parent, false);
  }
  if (lines.size() == 1) return ReadContent(lines[0], attribute, parent, false);
  // Every line is a box of its own, made at once.
  if (lines.size() > static_cast<std::size_t>(Budget().nodes)) return FailOverNodeBudget();
  auto* multi = Make<CMlMultiLine>("CMlAsciiMath::ReadTop", parent, nullptr, 0, 0, static_cast<int>(lines.size()));
  if (!multi) return false;
  for (std::size_t j = 0; j < lines.size(); ++j)
    if (!ReadBox(lines[j], attribute, *static_cast<CMlTemplate*>(multi->GetLine(static_cast<int>(j))))) return false;
  return true;
}

bool CMlAsciiMath::ReadContent(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent,
                               bool matrixTest, const AsciiMathFenceMap* fences) {
  std::optional<AsciiMathFenceMap> own;
  const AsciiMathFenceMap& map = fences ? *fences : own.emplace(text);
  // The fences of this text while its tokens are read; the outer text's again after.
  struct Current {
    const AsciiMathFenceMap*& current;
    const AsciiMathFenceMap* const outer;
    ~Current() { current = outer; }
  } const restore{m_pFences, std::exchange(m_pFences, &map)};
  AsciiMathTokens tokens;
  if (!GetArrayOfCommands(text, false, matrixTest, tokens, &map)) return false;
  const std::vector<AsciiMathItem> items = PairScripts(tokens);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (const std::size_t primes = PrimesAfter(items, i); primes > 0) {
      if (!ReadPrimed(tokens, items[i], primes, attribute, parent)) return false;
      i += primes;
      continue;
    }
    bool took = false;
    const AsciiMathItem* next = i + 1 < items.size() ? &items[i + 1] : nullptr;
    if (!ReadItem(tokens, items[i], attribute, parent, next, &took)) return false;
    if (took) ++i;
  }
  return true;
}

bool CMlAsciiMath::ReadBox(std::string_view text, const CMlAttribute& attribute, CMlTemplate& box, bool matrixTest,
                           const AsciiMathFenceMap* fences) {
  const Level level(*this);
  return level.ok() && ReadContent(text, attribute, box, matrixTest, fences);
}

bool CMlAsciiMath::ReadItemInto(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                                CMlTemplate& box) {
  const Level level(*this);
  return level.ok() && ReadItem(tokens, item, attribute, box, nullptr, nullptr);
}

// Only a symbol (an integral or large operator takes it as its operand)
// and a base with scripts are offered the item after them.
bool CMlAsciiMath::ReadItem(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                            CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext) {
  if (item.sub || item.sup) return ReadScript(tokens, item, attribute, parent, next, tookNext);
  const bool offers = item.base->kind == kAsciiMathSymbol;
  return ReadCommand(tokens, *item.base, attribute, parent, offers ? next : nullptr, offers ? tookNext : nullptr);
}

bool CMlAsciiMath::ReadScript(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                              CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext) {
  static constexpr char kDetail[] = "CMlAsciiMath::ReadScript";
  if (tookNext) *tookNext = false;
  for (const st_asciimathconvertcommand* script : {item.sub, item.sup})
    if (script && script->lacksArgument) Warn(kLacksArgument, script->text);
  const st_asciimathconvertcommand& base = *item.base;
  const bool both = item.sub && item.sup;
  if (base.kind == kAsciiMathBrace && !both) {
    const st_asciimathconvertcommand* label = IsOverBrace(base) ? item.sup : item.sub;
    if (label) return ReadLabelledBrace(base, label->arguments[0], attribute, parent);
  }
  if (base.kind == kAsciiMathStandard && AsciiMathIsUnderOverWord(base.text)) {
    auto* node = Make<CMlScript>(kDetail, parent, &attribute,
                                 both ? kMlUnderOverScript : item.sub ? kMlUnderScript : kMlOverScript);
    return node && ReadCommand(tokens, base, attribute, *node->GetBaseBox(), nullptr, nullptr) &&
           (!item.sub || ReadBox(item.sub->arguments[0], attribute, *node->GetLowerBox())) &&
           (!item.sup || ReadBox(item.sup->arguments[0], attribute, *node->GetUpperBox()));
  }
  if (IsEmptyInvisibleGroup(base)) return ReadLeftScripts(tokens, item, attribute, parent, next, tookNext);
  // A fence's inside is cut by the fences of the text it stands in.
  const bool fenced = base.kind == kAsciiMathFence;
  AsciiMathTokens baseTokens;
  if (!GetArrayOfCommands(base.text, true, false, baseTokens, fenced ? m_pFences : nullptr)) return false;
  const std::size_t n = baseTokens.size();
  const bool singleText = n == 1 && baseTokens[0].kind == kAsciiMathText;
  std::size_t m = singleText ? baseTokens[0].text.size() : n;
  const bool structured = (n == 1 && (!singleText || m == 1)) || (m != 0 && Version() >= 510);
  const std::string_view sub = item.sub ? item.sub->arguments[0] : std::string_view();
  const std::string_view sup = item.sup ? item.sup->arguments[0] : std::string_view();
  auto operand = [&](CMlTemplate& box) {
    if (!next) return true;
    if (!ReadItemInto(tokens, *next, attribute, box)) return false;
    if (tookNext) *tookNext = true;
    return true;
  };

  if (structured && item.sub) {
    const std::string name(baseTokens[0].text);
    st_convertintegraldata integral{};
    st_convertsumdata sum{};
    if (IntegralNamed(name, integral)) {
      auto* node = Make<CMlIntegral>(kDetail, parent, &attribute, both ? 32 : 31, integral.object, integral.first,
                                     integral.second);
      return node && ReadBox(sub, attribute, *node->GetLowerBox()) &&
             (!item.sup || ReadBox(sup, attribute, *node->GetUpperBox())) && operand(*node->GetIntegrandBox());
    }
    if (LargeOperatorNamed(name, sum)) {
      // AsciiMath sets a large operator's limits under and over it (an
      // integral's stay beside it).
      auto* node = Make<CMlSum>(kDetail, parent, &attribute, both ? 39 : 38, sum.symbolId);
      return node && ReadBox(sub, attribute, *node->GetLowerBox()) &&
             (!item.sup || ReadBox(sup, attribute, *node->GetUpperBox())) && operand(*node->GetOperandBox());
    }
  }
  const Level level(*this);
  if (!level.ok()) return false;
  if (structured) {
    auto* node = Make<CMlMultiScript>(kDetail, parent, &attribute, 0, 1);
    if (!node) return false;
    node->SetRightTemplateNumber(0, both ? 15 : item.sub ? 16 : 17);
    return ReadCommand(tokens, base, attribute, *node->GetBaseBox(), nullptr, nullptr) &&
           (!item.sub || ReadBox(sub, attribute, *node->GetRightDownScriptBox(0))) &&
           (!item.sup || ReadBox(sup, attribute, *node->GetRightUpScriptBox(0)));
  }
  auto* node = Make<CMlScript>(kDetail, parent, &attribute, both ? 24 : item.sub ? 25 : 26);
  return node && ReadCommand(tokens, base, attribute, *node->GetBaseBox(), nullptr, nullptr) &&
         (!item.sub || ReadBox(sub, attribute, *node->GetLowerBox())) &&
         (!item.sup || ReadBox(sup, attribute, *node->GetUpperBox()));
}

// Scripts on "{::}" are AsciiMath's way to write scripts before a base:
// they stand on the left of the item after them.
bool CMlAsciiMath::ReadLeftScripts(const AsciiMathTokens& tokens, const AsciiMathItem& item,
                                   const CMlAttribute& attribute, CMlTemplate& parent, const AsciiMathItem* next,
                                   bool* tookNext) {
  const int number = item.sub && item.sup ? kMlLeftSubSuperscript : item.sub ? kMlLeftSubscript : kMlLeftSuperscript;
  auto* node = Make<CMlMultiScript>("CMlAsciiMath::ReadLeftScripts", parent, &attribute, 1, 0);
  if (!node) return false;
  node->SetLeftTemplateNumber(0, number);
  if (!(!item.sub || ReadBox(item.sub->arguments[0], attribute, *node->GetLeftDownScriptBox(0))) ||
      !(!item.sup || ReadBox(item.sup->arguments[0], attribute, *node->GetLeftUpScriptBox(0))))
    return false;
  if (!next) return true;
  if (tookNext) *tookNext = true;
  return ReadItemInto(tokens, *next, attribute, *node->GetBaseBox());
}

bool CMlAsciiMath::ReadCommand(const AsciiMathTokens& tokens, const st_asciimathconvertcommand& token,
                               const CMlAttribute& attribute, CMlTemplate& parent, const AsciiMathItem* next,
                               bool* tookNext) {
  if (tookNext) *tookNext = false;
  if (token.lacksArgument) Warn(kLacksArgument, token.text);
  const ReadCall call{tokens, token, attribute, parent};
  if (token.kind == kAsciiMathSymbol) return ReadSymbol(call, next, tookNext);
  if (token.kind < 0 || token.kind > kAsciiMathWrapper) return ReadIgnored(call);
  return (this->*kReaders[token.kind])(call);
}

bool CMlAsciiMath::ReadGroup(const ReadCall& call) {
  return ReadBox(call.token.text, call.token.StyledOver(call.attribute), call.parent);
}

// A page's names for what it wraps (an id, a class) draw nothing.
bool CMlAsciiMath::ReadWrapper(const ReadCall& call) {
  return ReadBox(call.token.arguments[1], call.attribute, call.parent);
}

bool CMlAsciiMath::ReadFraction(const ReadCall& call) {
  const st_asciimathconvertcommand& t = call.token;
  auto* node = Make<CMlFraction>("CMlAsciiMath::ReadFraction", call.parent, &call.attribute,
                                 t.kind == kAsciiMathFraction ? 6 : 10, -1);
  if (!node || !ReadBox(t.arguments[0], call.attribute, *node->GetDenoBox())) return false;
  if (t.numeratorToken >= 0) {
    AsciiMathItem numerator;
    numerator.base = &call.tokens[static_cast<std::size_t>(t.numeratorToken)];
    return ReadItemInto(call.tokens, numerator, call.attribute, *node->GetNumeBox());
  }
  return t.arguments.size() < 2 || ReadBox(t.arguments[1], call.attribute, *node->GetNumeBox());
}

bool CMlAsciiMath::ReadRoot(const ReadCall& call) {
  const auto& args = call.token.arguments;
  auto* node = Make<CMlRoot>("CMlAsciiMath::ReadRoot", call.parent, &call.attribute, args.size() == 2 ? 12 : 11);
  if (!node) return false;
  if (args.size() == 2)
    return ReadBox(args[0], call.attribute, *node->GetIndexBox()) &&
           ReadBox(args[1], call.attribute, *node->GetRadicandBox());
  return ReadBox(args[0], call.attribute, *node->GetRadicandBox());
}

bool CMlAsciiMath::ReadUnderOver(const ReadCall& call) {
  const int templateNumber = call.token.text == "overline" ? kOverLineTemplate : kUnderLineTemplate;
  auto* node = Make<CMlUnderOver>("CMlAsciiMath::ReadUnderOver", call.parent, &call.attribute, templateNumber, kLineVariable);
  return node && ReadBox(call.token.arguments[0], call.attribute, *node->GetBox());
}

// An accent over two or more elements is the wide upper accent; over
// nothing, the accent template too, which keeps its empty slot (an accent
// on a character needs the character).
int CMlAsciiMath::WideAccentTemplate(std::string_view content) {
  AsciiMathTokens inside;
  if (!GetArrayOfCommands(content, true, false, inside)) return -1;
  const std::size_t measure =
      inside.size() == 1 ? (inside[0].kind == kAsciiMathText ? inside[0].text.size() : 1) : inside.size();
  return measure >= 2 || RemoveBlank(content).empty() ? kMlOverAccentTemplate : -1;
}

bool CMlAsciiMath::ReadAccentUpper(const ReadCall& call) {
  auto* node = Make<CMlAccent>("CMlAsciiMath::ReadAccentUpper", call.parent, &call.attribute, kAccentUpper,
                               NumberOf(kAccentWords, call.token.text, 2), WideAccentTemplate(call.token.arguments[0]));
  return node && ReadBox(call.token.arguments[0], call.attribute, *node->m_pBox);
}

bool CMlAsciiMath::ReadSpace(const ReadCall& call) {
  return Make<CMlSpace>("CMlAsciiMath::ReadMSpace", call.parent, nullptr, NumberOf(kSpaceWords, call.token.text, 5)) !=
         nullptr;
}

// "{:" and ":}" are invisible: both give no fence at all.
bool CMlAsciiMath::ReadFence(const ReadCall& call) {
  const std::string_view opening = g_AsciiMathOpenFence[call.token.open];
  const std::string_view closing = g_AsciiMathCloseFence[call.token.close];
  const std::string_view inside = call.token.text;
  const bool leftShown = opening != "{:", rightShown = closing != ":}";
  if (!leftShown && !rightShown)
    return RemoveBlank(inside).empty() || ReadBox(inside, call.attribute, call.parent, true, m_pFences);
  const int templateNumber = leftShown && rightShown ? 0 : leftShown ? 1 : 2;
  auto* node = Make<CMlFence>("CMlAsciiMath::CreateFence", call.parent, &call.attribute, templateNumber,
                              leftShown ? AsciiMathFenceVariable(opening) : -1,
                              rightShown ? AsciiMathFenceVariable(closing) : -1);
  if (node) node->TakeEditorAlignment();
  if (!node || !ReadBox(inside, call.attribute, *node->GetContentBox(), true, m_pFences)) return false;
  // The cases of "{(x, x>0),(-x, x<=0):}": a matrix that the invisible
  // ":}" closes has its columns left-aligned.
  if (auto* matrix = dynamic_cast<CMlMatrix*>(node->GetContentBox()->GetChild(0)); matrix && !rightShown)
    matrix->AlignColumns(kMlAlignLeft);
  return true;
}

// Quoted text is text, as every AsciiMath program reads it (an "mtext", a
// "\text"): prose in the text style, as the MathML reader reads an
// "mtext". Under a font modifier it takes the modifier's look.
bool CMlAsciiMath::ReadText(const ReadCall& call) {
  const st_asciimathconvertcommand& t = call.token;
  if (t.text.empty()) return true;
  const bool plainQuote = t.styled && t.style == -1 && t.face == 0;
  const bool inheritsLook = call.attribute.m_bSet && (call.attribute.m_iStyle != -1 || call.attribute.m_iFace != -1);
  if (!plainQuote || inheritsLook) return CreateCharacter(t.text, t.StyledOver(call.attribute), call.parent);
  return AppendProse(t.text, call.attribute, call.parent);
}

// The text style's look, in the colour around: no size of its own
// (AsciiMath names none, and the style's full size would undo a script's
// smaller one).
bool CMlAsciiMath::AppendProse(std::string_view text, const CMlAttribute& around, CMlTemplate& parent) {
  CMlAttribute prose = StyleAttribute(kTextStyle);
  prose.m_bSet = true;
  prose.m_iStyle = kTextStyle;
  prose.m_dSize = -1;
  prose.m_strSizeUnit.clear();
  prose.m_SizeRecord = {};
  MlTakeColour(prose, around);
  return AppendText(text, prose, parent,
                    [&](std::string_view run) { return MlAppendCharacterAs(*this, run, prose, parent); });
}

bool CMlAsciiMath::ReadMatrix(const ReadCall& call) {
  const int rows = call.token.rows, columns = call.token.columns;
  auto* node = Make<CMlMatrix>("CMlAsciiMath::ReadArray", call.parent, &call.attribute, rows, columns, 0, 1);
  if (!node) return false;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const std::string_view cell = call.token.arguments[static_cast<std::size_t>(r * columns + c)];
      // A cell is cut by the fences of the text it stands in only where it
      // is a fence's inside: commas may split a pair of that text.
      const AsciiMathFenceMap* fences = m_pFences && m_pFences->IsInsideOfFence(cell) ? m_pFences : nullptr;
      if (!ReadBox(cell, call.attribute, *node->GetElementBox(r, c), false, fences)) return false;
      node->SetProperty(r, c, 1, 0, false, (call.token.columnRules >> c & 1u) != 0);
    }
  return true;
}

namespace {

// What a stack sets over and under its base; empty where it sets nothing.
struct AsciiMathStack {
  std::string_view base, over, under;
};

}  // namespace

// Over or under an arrow, the text is the long arrow's; an arrow over or
// under a text is the arrow decoration; anything else is an over- or
// under-script. A stack whose base is one stack of the other side sets both.
bool CMlAsciiMath::ReadStack(const ReadCall& call) {
  static constexpr char kDetail[] = "CMlAsciiMath::ReadStack";
  const auto sideOf = [](const st_asciimathconvertcommand& t, AsciiMathStack& stack) {
    (t.kind == kAsciiMathUnderset ? stack.under : stack.over) = t.arguments[0];
    stack.base = t.arguments[1];
  };
  AsciiMathStack stack;
  sideOf(call.token, stack);
  AsciiMathTokens inner;
  if (!GetArrayOfCommands(stack.base, true, false, inner)) return false;
  const int otherSide = call.token.kind == kAsciiMathUnderset ? kAsciiMathOverset : kAsciiMathUnderset;
  if (inner.size() == 1 && inner[0].kind == otherSide) sideOf(inner[0], stack);
  const bool both = !stack.over.empty() && !stack.under.empty();
  const CMlAttribute& attribute = call.attribute;
  if (stack.under.empty() && inner.size() == 1 && inner[0].kind == kAsciiMathOverArc) {
    // A label over the over parenthesis.
    auto* node = Make<CMlUpperLowerHorizontal>(kDetail, call.parent, &attribute, kMlUpperHorizontal,
                                               kOverParenthesisVariable);
    return node && ReadBox(inner[0].arguments[0], attribute, *node->GetExpressionBox()) &&
           ReadBox(stack.over, attribute, *node->GetLabelBox());
  }
  if (const int arrow = NumberOf(kStackArrows, RemoveBlank(stack.base), -1); arrow >= 0) {
    const int number = both ? kMlLongArrowUnderOver : stack.over.empty() ? kMlLongArrowUnder : kMlLongArrowOver;
    auto* node = Make<CMlLongArrow>(kDetail, call.parent, &attribute, number, arrow);
    return node && (stack.over.empty() || ReadBox(stack.over, attribute, *node->GetOverBox())) &&
           (stack.under.empty() || ReadBox(stack.under, attribute, *node->GetUnderBox()));
  }
  // A stack that lacks both its arguments is still over or under.
  const bool overSide = !stack.over.empty() || (stack.under.empty() && call.token.kind != kAsciiMathUnderset);
  const std::string_view script = stack.over.empty() ? stack.under : stack.over;
  if (const int arrow = NumberOf(kStackArrows, RemoveBlank(script), -1); arrow >= 0 && !both) {
    auto* node = Make<CMlUnderOver>(kDetail, call.parent, &attribute,
                                    stack.over.empty() ? kUnderArrowTemplate : kOverArrowTemplate, arrow);
    return node && ReadBox(stack.base, attribute, *node->GetBox());
  }
  if (const int accent = CMlAccent::OverAccentOfAsciiMathSign(RemoveBlank(stack.over)); accent >= 0 && !both) {
    // An accent sign over a text: the accent our writer sets so.
    auto* node = Make<CMlAccent>(kDetail, call.parent, &attribute, kAccentUpper, accent, WideAccentTemplate(stack.base));
    return node && ReadBox(stack.base, attribute, *node->m_pBox);
  }
  auto* node = Make<CMlScript>(kDetail, call.parent, &attribute,
                               both ? kMlUnderOverScript : overSide ? kMlOverScript : kMlUnderScript);
  return node && ReadBox(stack.base, attribute, *node->GetBaseBox()) &&
         (stack.under.empty() || ReadBox(stack.under, attribute, *node->GetLowerBox())) &&
         (stack.over.empty() || ReadBox(stack.over, attribute, *node->GetUpperBox()));
}

// A slash through one character is the editor's through accent; through
// more, the negate template.
bool CMlAsciiMath::ReadCancel(const ReadCall& call) {
  auto* node = Make<CMlThrough>("CMlAsciiMath::ReadCancel", call.parent, &call.attribute, kSlashStrike,
                                kSlashThroughAccent);
  return node && ReadBox(call.token.arguments[0], call.attribute, *node->m_pBox);
}

bool CMlAsciiMath::ReadOverArc(const ReadCall& call) {
  auto* node = Make<CMlUnderOver>("CMlAsciiMath::ReadOverArc", call.parent, &call.attribute, kOverLineTemplate,
                                  kOverParenthesisVariable);
  return node && ReadBox(call.token.arguments[0], call.attribute, *node->GetBox());
}

bool CMlAsciiMath::ReadFrac(const ReadCall& call) {
  auto* node = Make<CMlFraction>("CMlAsciiMath::ReadFrac", call.parent, &call.attribute, 6, -1);
  return node && ReadBox(call.token.arguments[0], call.attribute, *node->GetNumeBox()) &&
         ReadBox(call.token.arguments[1], call.attribute, *node->GetDenoBox());
}

// A colour is a name of the sixteen or "#rgb", "#rrggbb"; an unknown one
// leaves the content in the colour around it.
bool CMlAsciiMath::ReadColour(const ReadCall& call) {
  const std::string name(RemoveBlank(call.token.arguments[0]));
  const std::optional<unsigned> rgb = CMlMathML::GetAttributeColor(name);
  if (!rgb) {
    Warn(kMlCommandIgnored, "color(" + name + ")");
    return ReadBox(call.token.arguments[1], call.attribute, call.parent);
  }
  CMlAttribute coloured = call.attribute;
  coloured.m_bSet = true;
  coloured.m_uiColor = *rgb;
  coloured.m_iColorIndex = ColourIndex(*rgb);
  return coloured.m_iColorIndex >= 0 && ReadBox(call.token.arguments[1], coloured, call.parent);
}

bool CMlAsciiMath::ReadStandard(const ReadCall& call) {
  // AsciiMath sets "and", "or" and "if" as words of prose with a space on
  // each side; the program knows no such function names and would set them
  // as italic letters.
  static constexpr std::string_view kProseWords[] = {"and", "or", "if"};
  const std::string_view word = call.token.text;
  if (std::find(std::begin(kProseWords), std::end(kProseWords), word) != std::end(kProseWords))
    return AppendProse(" " + std::string(word) + " ", call.attribute, call.parent);
  CMlAttribute upright = call.attribute;
  upright.m_bSet = true;
  upright.m_iFace = 0;
  return CreateCharacter(call.token.text, upright, call.parent);
}

// "text(...)" and "mbox(...)" are quoted text.
bool CMlAsciiMath::ReadAttributeText(const ReadCall& call) {
  const std::string_view text = call.token.arguments[0];
  return text.empty() || AppendProse(text, call.attribute, call.parent);
}

bool CMlAsciiMath::ReadNothing(const ReadCall&) { return true; }

bool CMlAsciiMath::ReadBrace(const ReadCall& call) {
  return ReadLabelledBrace(call.token, std::string_view(), call.attribute, call.parent);
}

bool CMlAsciiMath::ReadLabelledBrace(const st_asciimathconvertcommand& brace, std::string_view label,
                                     const CMlAttribute& attribute, CMlTemplate& parent) {
  const bool over = IsOverBrace(brace);
  auto* node = Make<CMlUpperLowerHorizontal>("CMlAsciiMath::ReadBrace", parent, &attribute,
                                             over ? kMlUpperHorizontal : kMlLowerHorizontal,
                                             over ? kOverBraceVariable : kUnderBraceVariable);
  return node && ReadBox(brace.arguments[0], attribute, *node->GetExpressionBox()) &&
         (label.empty() || ReadBox(label, attribute, *node->GetLabelBox()));
}

bool CMlAsciiMath::ReadFenceWord(const ReadCall& call) {
  struct FenceWord {
    std::string_view word;
    int open, close;
  };
  static constexpr FenceWord kFenceWords[] = {
      {"norm", kDoubleBarVariable, kDoubleBarVariable}, {"abs", kBarVariable, kBarVariable},
      {"Abs", kBarVariable, kBarVariable},              {"floor", kLeftFloorVariable, kRightFloorVariable},
      {"ceil", kLeftCeilingVariable, kRightCeilingVariable},
  };
  const auto* fence = std::find_if(std::begin(kFenceWords), std::end(kFenceWords),
                                   [&](const FenceWord& row) { return row.word == call.token.text; });
  if (fence == std::end(kFenceWords)) return ReadIgnored(call);
  auto* node = Make<CMlFence>("CMlAsciiMath::ReadFenceWord", call.parent, &call.attribute, 0, fence->open, fence->close);
  if (node) node->TakeEditorAlignment();
  return node && ReadBox(call.token.arguments[0], call.attribute, *node->GetContentBox());
}

bool CMlAsciiMath::ReadIgnored(const ReadCall& call) {
  Warn(kMlCommandIgnored, call.token.text);
  return true;
}

// An integral sign or a large operator takes the item after it as its
// operand (with that item's scripts: "int x^2 dx" integrates x^2).
bool CMlAsciiMath::ReadSymbol(const ReadCall& call, const AsciiMathItem* next, bool* tookNext) {
  static constexpr char kDetail[] = "CMlAsciiMath::ReadSymbol";
  const std::string name(call.token.text);
  auto operand = [&](CMlTemplate& box) {
    if (!next) return true;
    if (!ReadItemInto(call.tokens, *next, call.attribute, box)) return false;
    if (tookNext) *tookNext = true;
    return true;
  };
  st_convertintegraldata integral{};
  if (IntegralNamed(name, integral)) {
    auto* node = Make<CMlIntegral>(kDetail, call.parent, &call.attribute, 30, integral.object, integral.first,
                                   integral.second);
    return node && operand(*node->GetIntegrandBox());
  }
  st_convertsumdata sum{};
  if (LargeOperatorNamed(name, sum)) {
    auto* node = Make<CMlSum>(kDetail, call.parent, &call.attribute, 35, sum.symbolId);
    return node && operand(*node->GetOperandBox());
  }
  std::string matched;
  const int id = call.token.symbol >= 0 ? call.token.symbol : CMlEntities::GetSymbolIdByAsciiMath(name, matched);
  if (id < 0) {
    Warn(kMlCommandIgnored, name);
    return ReadText(call);
  }
  // "<" and ">" are the characters the program types for them, as the
  // LaTeX and MathML readers read them, not the symbol font's signs.
  if (const char typed = id == kLessSymbol ? '<' : id == kGreaterSymbol ? '>' : 0)
    return CreateCharacter(std::string(1, typed), call.attribute, call.parent);
  return CreateSymbol(id, 0, call.attribute, call.parent);
}

namespace {

// A name of one character outside ASCII is that character.
std::optional<uint32_t> CharacterOf(std::string_view name) {
  std::size_t end = 0;
  uint32_t code = 0;
  if (name.empty() || static_cast<unsigned char>(name[0]) < 0x80 || !MlDecodeUtf8(name, end, code) ||
      end != name.size())
    return std::nullopt;
  return code;
}

}  // namespace

bool CMlAsciiMath::IntegralNamed(const std::string& name, st_convertintegraldata& integral) const {
  if (const std::optional<uint32_t> code = CharacterOf(name))
    return CMlEntities::GetImportIntegralData(*code, Platform(), Version(), integral);
  return CMlEntities::GetImportIntegralDataByAsciiMath(name, Platform(), Version(), integral);
}

bool CMlAsciiMath::LargeOperatorNamed(const std::string& name, st_convertsumdata& sum) const {
  if (const std::optional<uint32_t> code = CharacterOf(name))
    return CMlEntities::GetImportSumData(*code, Platform(), Version(), sum);
  return CMlEntities::GetImportSumDataByAsciiMath(name, Platform(), Version(), sum);
}

bool CMlAsciiMath::CreateSymbol(int id, int kind, const CMlAttribute& attribute, CMlTemplate& parent) {
  return MlAppendPlainSymbol(*this, id, kind, attribute, parent);
}

bool CMlAsciiMath::CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent) {
  return AppendText(text, attribute, parent, [&](std::string_view run) {
    CMlAttribute a = GetCharacterAttribute(run, attribute);
    MlKeepVariableStyle(a, attribute, run, parent);
    return MlAppendCharacterAs(*this, run, a, parent);
  });
}

// The tokeniser hands over whole UTF-8 characters (the text was checked
// before reading); a byte of none would be a character of its own.
template <class AppendRun>
bool CMlAsciiMath::AppendText(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent,
                              AppendRun&& appendRun) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return appendRun(text);
  std::string run;
  const auto endRun = [&] {
    const bool ok = run.empty() || appendRun(run);
    run.clear();
    return ok;
  };
  for (std::size_t position = 0; position < text.size();) {
    uint32_t code = 0;
    if (!MlDecodeUtf8(text, position, code)) code = kMlReplacementCharacter;
    if (code < 0x80) {
      run += static_cast<char>(code);
    } else if (const std::optional<MlStyledLetter> letter = MlStyledLetterOf(code, Platform(), Version())) {
      if (!endRun() || !CreateStyledLetter(*letter, attribute, parent)) return false;
    } else if (const int symbol = CMlEntities::GetSymbolId(static_cast<unsigned long>(code)); symbol >= 0) {
      if (!endRun() || !CreateSymbol(symbol, 0, attribute, parent)) return false;
    } else if (const char byte = CMlEntities::GetAsciiFromUnicode(code, Platform(), Version()); byte != 0) {
      run += byte;
    } else {
      const CMlAttribute own = GetCharacterAttribute(text, attribute);
      bool made = false;
      if (!endRun() || !AppendTwoByteCharacter(code, own, parent, made)) return false;
      if (!made && !Make<CMlUnicode>("CMlAsciiMath::AppendText", parent, &own, code, 0)) return false;
    }
  }
  return endRun();
}

// A letter of a mathematical alphabet (𝐀, 𝔅, ℝ) as its modifier makes it
// ("bb A", "fr B", "bbb R").
bool CMlAsciiMath::CreateStyledLetter(const MlStyledLetter& letter, const CMlAttribute& attribute,
                                      CMlTemplate& parent) {
  CMlAttribute a = attribute;
  a.m_bSet = true;
  if (letter.style != -1) a.m_iStyle = letter.style;
  if (letter.face != -1) a.m_iFace = letter.face;
  std::string text;
  MlAppendUtf8(text, letter.base);
  return CreateCharacter(text, a, parent);
}

// A bold letter of no alphabet of its own ("bb", "bold") is bold upright,
// as LaTeX's \mathbf and MathML's bold are read: the math style draws it
// so, where the variable style would set it italic.
CMlAttribute CMlAsciiMath::GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute) const {
  CMlAttribute a = MlPlainCharacterAttribute(*this, text, attribute, true);
  const bool boldUpright = attribute.m_bSet && attribute.m_iStyle == -1 && attribute.m_iFace == kBoldFace;
  if (boldUpright && !text.empty() && MlIsAsciiLetter(text.front())) {
    a.m_bSet = true;
    a.m_iStyle = kMathStyle;
  }
  return a;
}
