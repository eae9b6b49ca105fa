// The construct readers: each element becomes one node whose boxes take the
// texts the element carries (fractions, frames, roots, lines and arrows
// over or under, accents, fences, verbatim text, text, phantoms, strikes).
#include <algorithm>

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlMid.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/elements/MlTempBox.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

struct DecorationRow {
  std::string_view name;
  int templateNumber;
  int variable;
};

constexpr DecorationRow kUnderOver[] = {
    {"\\overline", kMlOverDecoration, 23},    {"\\underline", kMlUnderDecoration, 23},
    {"\\overbrace", kMlOverDecoration, 15},   {"\\underbrace", kMlUnderDecoration, 16},
    {"\\overbracket", kMlOverDecoration, 17}, {"\\underbracket", kMlUnderDecoration, 18},
    {"\\overparen", kMlOverDecoration, 19},   {"\\underparen", kMlUnderDecoration, 20},
    {"\\underbar", kMlUnderDecoration, 23},
    {"\\widetilde", kMlOverDecoration, 41},   {"\\widehat", kMlOverDecoration, 42},
};

constexpr DecorationRow kUnderOverArrows[] = {
    {"\\overrightarrow", kMlOverArrow, 30},      {"\\overleftarrow", kMlOverArrow, 29},
    {"\\overleftrightarrow", kMlOverArrow, 31},  {"\\overrightharpoon", kMlOverArrow, 53},
    {"\\overleftharpoon", kMlOverArrow, 51},     {"\\underleftarrow", kMlUnderArrow, 29},
    {"\\underrightarrow", kMlUnderArrow, 30},    {"\\underleftrightarrow", kMlUnderArrow, 31},
};

struct AccentRow {
  std::string_view name;
  int kind;
};

constexpr AccentRow kAccentCommands[] = {
    {"\\bar", 2},   {"\\vec", 3},    {"\\tilde", 4}, {"\\dot", 8},    {"\\ddot", 9},   {"\\dddot", 10},
    {"\\check", 11}, {"\\hat", 12},  {"\\breve", 13}, {"\\acute", 14}, {"\\grave", 15}, {"\\mathring", 20},
    // The double acute, as the kernel defines \acute: the roman font's mark.
    {"\\mathaccent\"707D", 19},
    // Arrow templates the editor sets as accents on one leaf.
    {"\\overleftrightarrow", 26}, {"\\overleftarrow", 27},
};

struct FenceSign {
  std::string_view text;
  int variable;
};

constexpr FenceSign kFenceSigns[] = {
    {"(", 3},           {")", 4},           {"[", 5},           {"]", 6},           {"\\{", 7},
    {"\\}", 8},         {"\\langle", 9},    {"\\rangle", 10},   {"\\lfloor", 11},   {"\\rfloor", 12},
    {"\\lceil", 13},    {"\\rceil", 14},    {"\\ulcorner", 63}, {"\\urcorner", 64}, {"\\llcorner", 65},
    {"\\lrcorner", 66}, {"\\ullcorner", 67}, {"\\ulrcorner", 68}, {"|", 22},         {"\\|", 24},
    // The kernel's and amsmath's names of the same bars.
    {"\\vert", 22},     {"\\lvert", 22},   {"\\rvert", 22},   {"\\Vert", 24},   {"\\lVert", 24},
    {"\\rVert", 24},    {"\\lbrace", 7},   {"\\rbrace", 8},   {"\\lbrack", 5},  {"\\rbrack", 6},
    // The fences the writer gives as arrows and slashes.
    {"/", 21},          {"\\uparrow", 26}, {"\\downarrow", 27}, {"\\updownarrow", 28}, {"\\backslash", 36},
    // The double brackets of txfonts and pxfonts (and stmaryrd).
    {"\\llbracket", 33}, {"\\rrbracket", 34},
};

// The through accent of a slash.
constexpr int kSlashThroughAccent = 0;

// The cancel package's strikes: the negate template's variable and the
// through accent of the same lines.
struct CancelRow {
  std::string_view name;
  int variable;
  int accentKind;
};
constexpr CancelRow kCancels[] = {
    {"\\cancel", 21, kSlashThroughAccent}, {"\\bcancel", 36, 17}, {"\\xcancel", 37, 18}};

// An accent over anything but a leaf sits on the over accent template.
constexpr int kAccentObject = -1;

template <class Row>
const Row* FindRow(std::span<const Row> rows, std::string_view name) {
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == name; });
  return at == rows.end() ? nullptr : &*at;
}

bool IsLeaf(const st_latexconvertcommand& e) { return e.kind == kLatexSymbol || e.kind == kLatexCharacter; }

// Whether a rule thickness ("0pt", "0.4pt", "" for the default) draws one.
bool DrawsRule(std::string_view thickness) {
  const std::string_view number = thickness.substr(0, thickness.find_first_not_of("0123456789.+- "));
  return thickness.empty() || number.find_first_of("123456789") != std::string_view::npos;
}

}  // namespace

bool CMlLatex::ReadFraction(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const int number = element.name == "\\tfrac" ? kMlScriptVerticalFraction : kMlVerticalFraction;
  auto* node = Make<CMlFraction>("CMlLatex::ReadFraction", call.parent, &call.attribute, number, -1);
  return node && ReadBox(LatexArgument(element, 0), call.attribute, *node->GetNumeBox()) &&
         ReadBox(LatexArgument(element, 1), call.attribute, *node->GetDenoBox());
}

namespace {

// The infix stacks of plain TeX in fences: "{n \choose k}" is \binom{n}{k}.
struct InfixFenceRow {
  std::string_view name, left, right;
};
constexpr InfixFenceRow kInfixFences[] = {
    {"\\choose", "(", ")"}, {"\\brace", "\\{", "\\}"}, {"\\brack", "[", "]"}};

}  // namespace

bool CMlLatex::ReadMiddle(const st_latexconvertcommand& element, LatexCommandCall& call) {
  for (const InfixFenceRow& row : kInfixFences)
    if (row.name == element.name)
      return ReadFencedStack({row.left, row.right, false, false, LatexArgument(element, 0), LatexArgument(element, 1)},
                             call, "CMlLatex::ReadMiddle");
  std::string_view bottom = LatexArgument(element, 1);
  bool ruled = element.name != "\\atop";
  if (element.name == "\\above") {
    // "a \above 1pt b": the rule's thickness opens the bottom (without one
    // the rule is the usual). The editor's bar has one thickness: any rule
    // draws it, none is the stack without.
    std::size_t position = 0;
    std::string_view number, unit;
    if (GetSizeParameter(bottom, position, number, unit)) {
      ruled = DrawsRule(number);
      bottom = bottom.substr(position);
    }
  }
  auto* node = Make<CMlFraction>("CMlLatex::ReadMiddle", call.parent, &call.attribute,
                                 ruled ? kMlVerticalFraction : kMlBuildRelation, -1);
  return node && ReadBox(LatexArgument(element, 0), call.attribute, *node->GetNumeBox()) &&
         ReadBox(bottom, call.attribute, *node->GetDenoBox());
}

// The top over the bottom, with a rule or without, between the fences the
// signs name (none for two empty signs). Text style is the script-sized
// stack; a stack without a rule in fences (a binomial) or in text style is
// the fraction with the transparent bar, the box over a box otherwise.
bool CMlLatex::ReadFencedStack(const FencedStack& stack, LatexCommandCall& call, const char* detail) {
  CMlTemplate* box = &call.parent;
  const bool fenced = !stack.left.empty() || !stack.right.empty();
  if (fenced) {
    auto* fence = Make<CMlFence>(detail, call.parent, &call.attribute, 0, GetFenceVariable(stack.left),
                                 GetFenceVariable(stack.right));
    if (!fence) return false;
    box = fence->GetContentBox();
  }
  const bool barless = !stack.ruled && (stack.textStyle || fenced);
  const int number = stack.textStyle                   ? kMlScriptVerticalFraction
                     : stack.ruled || barless ? kMlVerticalFraction
                                                       : kMlBuildRelation;
  const int bar = barless ? CMlFraction::kTransparentBar : -1;
  auto* node = Make<CMlFraction>(detail, *box, &call.attribute, number, bar);
  return node && ReadBox(stack.top, call.attribute, *node->GetNumeBox()) &&
         ReadBox(stack.bottom, call.attribute, *node->GetDenoBox());
}

// \binom{n}{k} (\dbinom, \tbinom): n over k without a rule, in parentheses;
// \tbinom in text style, as \tfrac.
bool CMlLatex::ReadBinomial(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const FencedStack stack{"(", ")", false, element.name == "\\tbinom", LatexArgument(element, 0),
                          LatexArgument(element, 1)};
  return ReadFencedStack(stack, call, "CMlLatex::ReadBinomial");
}

// "\rule[raise]{width}{height}": a rule of ink the editor cannot draw is
// said; a strut (no width or no height) only holds space, and is left out.
bool CMlLatex::ReadRule(const st_latexconvertcommand& element, LatexCommandCall&) {
  const auto length = [&](std::size_t n) { return Unbraced(LatexArgument(element, n)); };
  if (!length(0).empty() && !length(1).empty() && DrawsRule(length(0)) && DrawsRule(length(1)))
    Warn(kMlCommandIgnored, element.name);
  return true;
}

// \genfrac{left}{right}{thickness}{style}{top}{bottom}: style 0 is display,
// 1 to 3 text and smaller; none is the style around it.
bool CMlLatex::ReadGeneralFraction(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view style = Unbraced(LatexArgument(element, 3));
  const FencedStack stack{Unbraced(LatexArgument(element, 0)), Unbraced(LatexArgument(element, 1)),
                          DrawsRule(Unbraced(LatexArgument(element, 2))), !style.empty() && style != "0",
                          LatexArgument(element, 4), LatexArgument(element, 5)};
  return ReadFencedStack(stack, call, "CMlLatex::ReadGeneralFraction");
}

bool CMlLatex::ReadFBox(const st_latexconvertcommand& element, LatexCommandCall& call) {
  auto* node = Make<CMlTempBox>("CMlLatex::ReadFBox", call.parent, &call.attribute, 0);
  return node && ReadBox(LatexArgument(element, 0), call.attribute, *node->m_pBox);
}

bool CMlLatex::ReadRoot(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const bool indexed = !element.options.empty();
  auto* node = Make<CMlRoot>("CMlLatex::ReadRoot", call.parent, &call.attribute, indexed ? kMlRootOf : kMlSquareRoot);
  return node && (!indexed || ReadBox(element.options[0], ScriptLevel(call.attribute), *node->GetIndexBox())) &&
         ReadBox(LatexArgument(element, 0), call.attribute, *node->GetRadicandBox());
}

bool CMlLatex::ReadCube(const st_latexconvertcommand& element, LatexCommandCall& call) {
  auto* node = Make<CMlRoot>("CMlLatex::ReadCube", call.parent, &call.attribute, kMlRootOf);
  return node && CreateCharacter("3", ScriptLevel(call.attribute), *node->GetIndexBox()) &&
         ReadBox(LatexArgument(element, 0), call.attribute, *node->GetRadicandBox());
}

bool CMlLatex::ReadFourthRoot(const st_latexconvertcommand& element, LatexCommandCall& call) {
  auto* node = Make<CMlRoot>("ReadFourthRoot::ReadCube", call.parent, &call.attribute, kMlRootOf);
  return node && CreateCharacter("4", ScriptLevel(call.attribute), *node->GetIndexBox()) &&
         ReadBox(LatexArgument(element, 0), call.attribute, *node->GetRadicandBox());
}

bool CMlLatex::ReadUnderOver(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const DecorationRow* row = FindRow<DecorationRow>(kUnderOver, element.name);
  if (!row) return true;
  const bool wide = row->variable == 41 || row->variable == 42;
  if (wide && (Platform() == 0 || (Platform() == 1 && Version() <= 449))) {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  auto* node = Make<CMlUnderOver>("CMlLatex::ReadUnderOver", call.parent, &call.attribute, row->templateNumber,
                                  row->variable);
  return node && ReadBox(LatexArgument(element, 0), call.attribute, *node->GetBox());
}

bool CMlLatex::ReadUnderOverArrow(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const DecorationRow* row = FindRow<DecorationRow>(kUnderOverArrows, element.name);
  if (!row) return true;
  if (FindRow<AccentRow>(kAccentCommands, element.name) && IsOneLeaf(LatexArgument(element, 0), true))
    return ReadAccentUpper(element, call);
  auto* node = Make<CMlUnderOver>("CMlLatex::ReadUnderOverArrow", call.parent, &call.attribute,
                                  row->templateNumber, row->variable);
  return node && ReadBox(LatexArgument(element, 0), call.attribute, *node->GetBox());
}

// Whether the text is one element that a leaf reads (a symbol, a
// character or a one-character name); an argument's own braces are looked
// through, a group inside them is no leaf. A font command over one leaf
// (\mathit{\alpha}, as the writer gives an italic Greek letter) is the leaf
// in that face.
bool CMlLatex::IsOneLeaf(std::string_view text, bool braced) {
  st_latexconvertcommand only, after;
  std::size_t position = 0;
  if (GetNextElement(text, position, only) != Cut::kElement) return false;
  if (GetNextElement(text, position, after) != Cut::kEnd) return false;
  return IsOneLeafElement(only, braced);
}

bool CMlLatex::IsOneLeafElement(const st_latexconvertcommand& element, bool braced) {
  if (element.kind == kLatexGroup) return braced && IsOneLeaf(element.name, false);
  if (element.kind == kLatexFontFace) return element.arguments.size() == 1 && IsOneLeaf(element.arguments[0], true);
  return IsLeaf(element) || element.name.size() <= 1;
}

bool CMlLatex::ReadAccentUpper(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const AccentRow* row = FindRow<AccentRow>(kAccentCommands, element.name);
  if (!row) return Fail(8, "ReadAccentUpper");
  // One leaf takes the accent itself; anything else the accent template.
  // The model sets an accent object on one character, so an object over
  // several elements (\hat{x+y}) would lose its reach past the first.
  return ReadUpperAccent(row->kind, LatexArgument(element, 0), true, call, "CMlLatex::ReadAccentUpper");
}

bool CMlLatex::ReadUpperAccent(int kind, std::string_view content, bool braced, LatexCommandCall& call,
                               const char* detail) {
  const int number = IsOneLeaf(content, braced) ? kAccentObject : kMlOverAccentTemplate;
  auto* node = Make<CMlAccent>(detail, call.parent, &call.attribute, kAccentUpper, kind, number);
  return node && ReadBox(content, call.attribute, *node->m_pBox);
}

int CMlLatex::GetFenceVariable(std::string_view fence) {
  const auto at =
      std::find_if(std::begin(kFenceSigns), std::end(kFenceSigns), [&](const FenceSign& r) { return r.text == fence; });
  return at == std::end(kFenceSigns) ? -1 : at->variable;
}

bool CMlLatex::ReadFence(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.options.size() < 2) {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  const std::string_view left = element.options[0], right = element.options[1];
  const int leftVariable = left == "." ? -1 : GetFenceVariable(left);
  const int rightVariable = right == "." ? -1 : GetFenceVariable(right);
  const bool unknown = (left != "." && leftVariable < 0) || (right != "." && rightVariable < 0);
  const std::string_view inside = LatexArgument(element, 0);
  if (unknown || (left == "." && right == ".")) {
    // No fence node: the inside stays in the row, and a fence text the
    // table lacks stays as what it reads as.
    auto side = [&](std::string_view fence, int variable) {
      if (fence == ".") return true;
      if (variable < 0) Warn(kMlCommandIgnored, fence);
      return ReadNested(fence, call.attribute, call.parent, false);
    };
    return (!unknown || side(left, leftVariable)) && ReadNested(inside, call.attribute, call.parent, false, true) &&
           (!unknown || side(right, rightVariable));
  }
  const int number = left == "." ? 2 : right == "." ? 1 : 0;
  auto* node =
      Make<CMlFence>("CMlLatex::CreateFence", call.parent, &call.attribute, number, leftVariable, rightVariable);
  if (node) node->TakeEditorAlignment();
  return node && ReadFenceContent(inside, call.attribute, *node->GetContentBox());
}

// "\Big(" is the sign in TeX's size for the word: the character's own size
// here, which a fence template would lose by stretching to its content.
// "\big." is TeX's empty delimiter: nothing.
bool CMlLatex::ReadSizedSign(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view sign = element.options.empty() ? std::string_view() : element.options[0];
  if (sign == ".") return true;
  const auto& rows = LatexSizedDelimiters();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const LatexSizedDelimiterRow& r) { return r.name == element.name; });
  CMlAttribute sized = call.attribute;
  if (row != rows.end() && sized.m_dSize > 0) {
    const double size = sized.m_dSize;
    sized.m_dSize *= row->scale;
    if (NudgesAllowed()) sized.m_iNudgeY += MlAxisCentringNudge(size, sized.m_dSize);
    sized.m_bSet = true;
  } else {
    Warn(kMlCommandIgnored, element.name);
  }
  return ReadNested(sign, sized, call.parent, false);
}

// "\left\{ x \middle| x>0 \right\}" (amsmath's and the writer's form): the
// parts on either side of the bar are the middle fence's; a further bar
// splits the right part again.
bool CMlLatex::ReadFenceContent(std::string_view inside, const CMlAttribute& attribute, CMlTemplate& box) {
  std::size_t begin = 0, end = 0;
  int bar = -1;
  if (!FindMiddleBar(inside, begin, end, bar)) return ReadBox(inside, attribute, box);
  const Level level(*this);
  if (!level.ok()) return false;
  auto* node = Make<CMlMid>("CMlLatex::ReadFenceContent", box, &attribute, bar);
  return node && ReadBox(inside.substr(0, begin), attribute, *node->GetLeftBox()) &&
         ReadFenceContent(inside.substr(end), attribute, *node->GetRightBox());
}

// Where the first "\middle" bar of the text's own level stands, to the end
// of its sign. A "\middle" of another sign is left where it stands: the
// middle fence draws bars only.
bool CMlLatex::FindMiddleBar(std::string_view text, std::size_t& begin, std::size_t& end, int& bar) {
  if (text.find("\\middle") == std::string_view::npos) return false;
  for (std::size_t position = 0;;) {
    SkipBlank(text, position);
    const std::size_t start = position;
    st_latexconvertcommand element;
    const Cut cut = GetNextElement(text, position, element);
    if (cut == Cut::kEnd || cut == Cut::kFailed) return false;
    if (cut != Cut::kElement || element.kind != kLatexSymbol || element.name != "\\middle") continue;
    std::string_view sign;
    if (!GetFenceCharacter(text, position, sign)) return false;
    bar = GetFenceVariable(sign);
    if (bar != kMlMidBar && bar != kMlMidDoubleBar) continue;
    begin = start;
    end = position;
    return true;
  }
}

bool CMlLatex::ReadVerbatim(const st_latexconvertcommand& element, LatexCommandCall& call) {
  CMlAttribute plain = call.attribute;
  plain.m_bSet = true;
  plain.m_iFace = 1;
  const std::string_view inside = LatexArgument(element, 0);
  return inside.empty() || CreateCharacter(inside, plain, call.parent);
}

CMlAttribute CMlLatex::ScriptLevel(const CMlAttribute& attribute) {
  CMlAttribute script = attribute;
  script.m_dSize = -1;
  return script;
}

CMlAttribute CMlLatex::Upright(const CMlAttribute& attribute) {
  CMlAttribute upright = attribute;
  upright.m_bSet = true;
  upright.m_iFace = std::max(upright.m_iFace, 0) & ~4;
  if (upright.m_iFace == 0) upright.m_iFace = 1;
  return upright;
}

bool CMlLatex::ReadMBox(const st_latexconvertcommand& element, LatexCommandCall& call) {
  bool handled = false;
  const bool read = ReadScriptFontText(LatexArgument(element, 0), call, handled);
  return handled ? read : ReadInTextMode(LatexArgument(element, 0), Upright(call.attribute), call);
}

bool CMlLatex::ReadScriptFontText(std::string_view argument, LatexCommandCall& call, bool& handled) {
  argument = Unbraced(argument);
  handled = argument.starts_with(kMlLatexScriptFontSwitch);
  if (!handled) return false;
  CMlAttribute script = call.attribute;
  script.m_bSet = true;
  script.m_iFace = 1;
  script.m_iStyle = kMlScript;
  return ReadNested(argument.substr(std::string_view(kMlLatexScriptFontSwitch).size()), script, call.parent, false);
}

bool CMlLatex::ReadInTextMode(std::string_view argument, const CMlAttribute& text, LatexCommandCall& call) {
  // The argument's own braces, not its blanks: "\text{ if }" has a space
  // either side.
  if (argument.size() >= 2 && argument.front() == '{' && argument.back() == '}') {
    std::size_t end = 0;
    GetInside(2, argument, end);
    if (end == argument.size()) argument = argument.substr(1, argument.size() - 2);
  }
  const bool textMode = m_bTextMode;
  const int mathFace = m_iMathFace, textFace = m_iTextFace;
  if (!textMode) m_iMathFace = call.attribute.m_iFace, m_iTextFace = text.m_iFace;
  m_bTextMode = true;
  const bool read = ReadNested(argument, text, call.parent, false);
  m_bTextMode = textMode;
  m_iMathFace = mathFace, m_iTextFace = textFace;
  return read;
}

// "\text{if }" is prose: the editor's text style, in its own font.
bool CMlLatex::ReadTextMode(const st_latexconvertcommand& element, LatexCommandCall& call) {
  bool handled = false;
  if (const bool read = ReadScriptFontText(LatexArgument(element, 0), call, handled); handled) return read;
  const std::string joined = std::string(element.name) + std::string(LatexArgument(element, 0));
  const unsigned long code = CMlEntities::GetUnicodeFromLatex(joined, Platform(), Version());
  if (code == 0) {
    CMlAttribute prose = call.attribute;
    prose.m_bSet = true;
    prose.m_iStyle = kLatexTextStyle;
    prose.m_iFace = 0;
    Context().Settings().ChangeTextStyleFontName(static_cast<short>(Platform()), Version());
    // Plain prose is one run, as the editor holds text; anything else is
    // read as text-mode content in the style.
    std::string_view argument = LatexArgument(element, 0);
    if (argument.size() >= 2 && argument.front() == '{' && argument.back() == '}')
      argument = argument.substr(1, argument.size() - 2);
    const bool plain = !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
      return MlIsAsciiLetter(c) || MlIsAsciiDigit(c) || std::string_view(" ,.;:!?()[]'/+=*-").find(c) != std::string_view::npos;
    });
    if (plain) {
      // A run of blanks is one space, as TeX reads text.
      std::string words(argument);
      words.erase(std::unique(words.begin(), words.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                  words.end());
      return CreateCharacter(words, prose, call.parent);
    }
    return ReadInTextMode(LatexArgument(element, 0), prose, call);
  }
  const CMlAttribute style = StyleAttribute(kLatexTextStyle);
  if (!Make<CMlUnicode>("CMlLatex::ReadTextMode", call.parent, &style, static_cast<uint32_t>(code), 0)) return false;
  Context().Settings().ChangeTextStyleFontName(static_cast<short>(Platform()), Version());
  return true;
}

bool CMlLatex::ReadPhantom(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const CMlPhantom::Extent extent = element.name == "\\vphantom" ? CMlPhantom::kHeightOnly : CMlPhantom::kWholeExtent;
  auto* node = Make<CMlPhantom>("CMlLatex::ReadPhantom", call.parent, &call.attribute, extent);
  return node && ReadNested(LatexArgument(element, 0), call.attribute, *node, false);
}

bool CMlLatex::ReadLap(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view stroke = RemoveBlank(LatexArgument(element, 0));
  std::string_view struck = RemoveBlank(LatexArgument(element, 1));
  if (!struck.empty() && struck[0] == '{') {
    std::size_t position = 0;
    struck = GetInside(2, struck, position);
  }
  const bool oneCharacter = !struck.empty() && LatexCharacterLength(struck, 0) == struck.size();
  const bool symbol = !struck.empty() && struck[0] == '\\' && CMlEntities::GetSymbolIdByLatex(std::string(struck)) >= 0;
  const int variable = CMlThrough::StrikeOfLatexOverlay("\\rlap" + std::string(stroke));
  // One leaf struck (\rlap{/}{\mathit{\alpha}} too) is the editor's through
  // accent on it.
  const bool leaf = IsOneLeaf(LatexArgument(element, 1), true);
  if (!(oneCharacter || symbol || leaf) || variable < 0) {
    // No strike: both texts stay, side by side.
    Warn(kMlCommandIgnored, element.name);
    return ReadNested(stroke, call.attribute, call.parent, false) &&
           ReadNested(struck, call.attribute, call.parent, false);
  }
  const int throughAccent = leaf ? CMlThrough::AccentOfStrike(variable) : -1;
  auto* node = Make<CMlThrough>("CMlLatex::ReadLap", call.parent, &call.attribute, leaf ? -1 : variable,
                                throughAccent);
  return node && ReadBox(struck, call.attribute, *node->m_pBox);
}

bool CMlLatex::ReadCancel(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const CancelRow* row = FindRow<CancelRow>(kCancels, element.name);
  if (!row) return Fail(8, "ReadCancel");
  const std::string_view argument = LatexArgument(element, 0);
  const bool leaf = IsOneLeaf(argument, true);
  auto* node = Make<CMlThrough>("CMlLatex::ReadCancel", call.parent, &call.attribute, leaf ? -1 : row->variable,
                                leaf ? row->accentKind : -1);
  return node && ReadBox(argument, call.attribute, *node->m_pBox);
}
