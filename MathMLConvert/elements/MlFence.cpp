#include "MathMLConvert/elements/MlFence.h"

#include <array>

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlMatrix.h"
#include "MathMLConvert/elements/MlMid.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

// A fence in every format. A null MathML text means the entity of the
// variable's row; a null MediaWiki text means the LaTeX one; an empty text
// means the format has no such fence.
struct FenceRow {
  int variable;
  const char* mathml;
  const char* latex;
  const char* latexWiki;
  const char* asciimath;
  const char* wolfram;
  const char* spoken;
};

constexpr int kCornerPairLeft = 67, kCornerPairRight = 68;
constexpr int kTripleBar = 57;
constexpr int kBar = 22;

// The double brackets open (or close) a second group inside their side.
constexpr FenceRow kFences[] = {
    {3, "(", "(", nullptr, "(", "(", "left parenthesis"},
    {4, ")", ")", nullptr, ")", ")", "right parenthesis"},
    {5, "[", "[", nullptr, "[", "[", "left bracket"},
    {6, "]", "]", nullptr, "]", "]", "right bracket"},
    {7, "{", "\\{", nullptr, "{", "{", "left brace"},
    {8, "}", "\\}", nullptr, "}", "}", "right brace"},
    {9, nullptr, "\\langle", nullptr, "langle", "\\[LeftAngleBracket]", "left anglebracket"},
    {10, nullptr, "\\rangle", nullptr, "rangle", "\\[RightAngleBracket]", "right anglebracket"},
    {11, nullptr, "\\lfloor", nullptr, "lfloor", "\\[LeftFloor]", "left floor"},
    {12, nullptr, "\\rfloor", nullptr, "rfloor", "\\[RightFloor]", "right floor"},
    {13, nullptr, "\\lceil", nullptr, "lceiling", "\\[LeftCeiling]", "left ceiling"},
    {14, nullptr, "\\rceil", nullptr, "rceiling", "\\[RightCeiling]", "right ceiling"},
    {21, "/", "/", nullptr, "", "", "slash"},
    {22, "|", "|", nullptr, "|", "|", "vertical line"},
    {24, nullptr, "\\|", nullptr, "|", "\\[DoubleVerticalBar]", "double vertical line"},
    {26, nullptr, "\\uparrow", nullptr, "", "", "up arrow"},
    {27, nullptr, "\\downarrow", nullptr, "", "", "down arrow"},
    {28, nullptr, "\\updownarrow", nullptr, "", "", "up down arrow"},
    {33, nullptr, "[\\kern-0.15em\\left[", "[\\!\\left[", "[", "\\[LeftDoubleBracket]", "left barred bracket"},
    {34, nullptr, "]\\kern-0.15em\\right]", "]\\!\\right]", "]", "\\[RightDoubleBracket]", "right barred bracket"},
    {36, nullptr, "\\backslash", nullptr, "", "", "backslash"},
    {39, nullptr, "[", nullptr, "[", "[", "left bracket"},
    {40, nullptr, "]", nullptr, "]", "]", "right bracket"},
    // LaTeX has no triple bar: the double one, with the warning.
    {57, nullptr, "\\|", nullptr, "|", "", "triple vertical line"},
    // The corners are amssymb's delimiters.
    {63, nullptr, "\\ulcorner", nullptr, "ulcorner", "[", "left bracket"},
    {64, nullptr, "\\urcorner", nullptr, "urcorner", "]", "right bracket"},
    {65, nullptr, "\\llcorner", nullptr, "llcorner", "[", "left bracket"},
    {66, nullptr, "\\lrcorner", nullptr, "lrcorner", "]", "right bracket"},
    // A pair of corners on one side has no character: the bracket it looks
    // like, with the warning.
    {67, "[", "[", nullptr, "[", "[", "left bracket"},
    {68, "]", "]", nullptr, "]", "]", "right bracket"},
};

const FenceRow* FindFence(int variable) {
  for (const FenceRow& row : kFences)
    if (row.variable == variable) return &row;
  return nullptr;
}

// The fences a package gives as delimiters of their own, written so where
// the packages allowed include one of them.
struct PackagedFence {
  int variable;
  const char* latex;
  uint32_t packages;
};
constexpr PackagedFence kPackagedFences[] = {
    {33, "\\llbracket", kMlTxFontsPackage | kMlPxFontsPackage},
    {34, "\\rrbracket", kMlTxFontsPackage | kMlPxFontsPackage},
};

const PackagedFence* PackagedFenceOf(int variable, const st_export_param_ltx& params) {
  if (params.nMode == kMlMediaWiki) return nullptr;
  for (const PackagedFence& row : kPackagedFences)
    if (row.variable == variable && (row.packages & params.ulPackages)) return &row;
  return nullptr;
}

constexpr int kDoubleBar = 24;

// The fences a format writes as another that looks like them, by name;
// what LaTeX writes is said in words (null: LaTeX has the fence), and
// AsciiMath writes its own fence text.
struct LookAlike {
  int variable;
  const char* name;
  const char* latexAs;
};
constexpr LookAlike kLookAlikes[] = {
    {kDoubleBar, "double vertical line", nullptr},
    {33, "left double bracket", "two brackets"},
    {34, "right double bracket", "two brackets"},
    {39, "left open bracket", "a bracket"},
    {40, "right open bracket", "a bracket"},
    {kTripleBar, "triple vertical line", "a double one"},
    {kCornerPairLeft, "pair of left corners", "a bracket"},
    {kCornerPairRight, "pair of right corners", "a bracket"},
};

// The fences AsciiMath has not, their side written invisible: the arrows
// keep their sign beside the content.
struct MissingAsciiMathFence {
  int variable;
  const char* name;
  const char* sign;  // null: none
};
constexpr MissingAsciiMathFence kMissingAsciiMathFences[] = {
    {21, "slash fence", nullptr},     {26, "up arrow fence", "uarr"},   {27, "down arrow fence", "darr"},
    {28, "up down arrow fence", nullptr}, {36, "backslash fence", nullptr},
};
constexpr MissingAsciiMathFence kOtherMissingAsciiMathFence = {-1, "fence of this sign", nullptr};

const MissingAsciiMathFence& MissingAsciiMathFenceOf(int variable) {
  for (const MissingAsciiMathFence& row : kMissingAsciiMathFences)
    if (row.variable == variable) return row;
  return kOtherMissingAsciiMathFence;
}

const LookAlike* FindLookAlike(int variable) {
  for (const LookAlike& row : kLookAlikes)
    if (row.variable == variable) return &row;
  return nullptr;
}

bool IsCorner(int variable) { return variable >= 63 && variable <= 66; }

// The sides of a fence, a pair of one kind once: a warning names it once.
std::array<int, 2> DistinctSides(int left, int right) { return {left, right == left ? -1 : right}; }

// Pairs that WolframAlpha writes as a function of the content.
struct WolframPair {
  int left, right;
  const char* function;
};
constexpr WolframPair kWolframPairs[] = {
    {9, 10, "AngleBracket"}, {11, 12, "Floor"}, {13, 14, "Ceiling"}, {24, 24, "DoubleBracketingBar"}};

const WolframPair* FindWolframPair(int left, int right) {
  for (const WolframPair& pair : kWolframPairs)
    if (pair.left == left && pair.right == right) return &pair;
  return nullptr;
}

std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

// Gives every "\left" its "\right": a double bracket opens or closes a
// second group, which an empty delimiter on the other side answers when
// that side has no double bracket of its own.
void BalanceDelimiters(std::string& open, std::string& close) {
  std::size_t lefts = Count(open, "\\left"), rights = Count(close, "\\right");
  for (; lefts < rights; ++lefts) open.insert(0, "\\left.");
  for (; rights < lefts; ++rights) close += "\\right.";
}

}  // namespace

CMlFence::CMlFence(int templateNumber, int leftVariable, int rightVariable)
    : m_iTemplate(templateNumber),
      m_iLeft(leftVariable),
      m_iRight(rightVariable),
      m_pContent(AddChild(std::make_unique<CMlBox>())) {
  m_iKind = kMlKindFence;
}

void CMlFence::TakeEditorAlignment() {
  const int first = HasLeft() ? m_iLeft : m_iRight;
  m_iAlignment = first == kBar || first == kDoubleBar || first == kTripleBar ? 0 : 3;
}

void CMlFence::SetLeftAttribute(const CMlAttribute& attribute) {
  m_bLeftSet = true;
  m_LeftAttribute = attribute;
}

void CMlFence::SetRightAttribute(const CMlAttribute& attribute) {
  m_bRightSet = true;
  m_RightAttribute = attribute;
}

// ---------------------------------------------------------------- fence texts

std::string CMlFence::GetFenceString(int variable, int entityMode) {
  const FenceRow* row = FindFence(variable);
  if (row && row->mathml) return row->mathml;
  return MlEntityReferenceText(CMlEntities::GetVariableEntity(variable, entityMode));
}

std::string CMlFence::GetLatexFenceString(int variable, const st_export_param_ltx& params) {
  if (const PackagedFence* packaged = PackagedFenceOf(variable, params)) return packaged->latex;
  const FenceRow* row = FindFence(variable);
  if (!row) return {};
  return params.nMode == kMlMediaWiki && row->latexWiki ? row->latexWiki : row->latex;
}

std::string CMlFence::GetAsciiMathFenceString(int variable, const st_export_param_asciimath&) {
  const FenceRow* row = FindFence(variable);
  return row ? row->asciimath : "";
}

std::string CMlFence::GetWolframAlphaFenceString(int variable, const st_export_param_asciimath&) {
  const FenceRow* row = FindFence(variable);
  return row ? row->wolfram : "";
}

std::string CMlFence::GetMathSpeechFenceString(int variable, const st_export_param_mathspeech&) {
  const FenceRow* row = FindFence(variable);
  return row ? row->spoken : "";
}

// ---------------------------------------------------------------- generators

bool CMlFence::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                              const st_export_param& params) {
  // Unicode has no pair of corners: the bracket that holds both.
  for (int variable : DistinctSides(HasLeft() ? m_iLeft : -1, HasRight() ? m_iRight : -1))
    if (variable == kCornerPairLeft || variable == kCornerPairRight)
      context.SetWarning(kMlForBetterOutput, std::string("MathML has no ") + FindLookAlike(variable)->name +
                                                 ": written as " + FindFence(variable)->mathml);
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement row = doc.CreateElement("mrow");
  target.AppendChild(row);
  if (HasLeft()) MlAppendFenceOperator(doc, row, GetFenceString(m_iLeft, params.nEntityMode), MlFenceRole::kFence);
  if (!CMlTemplate::GenerateMathML(context, doc, row, false, true, params)) return false;
  if (HasRight()) MlAppendFenceOperator(doc, row, GetFenceString(m_iRight, params.nEntityMode), MlFenceRole::kFence);
  return true;
}

std::string CMlFence::KvfSide(const st_import_param& params, int variable, bool ownSet, const CMlAttribute& own) const {
  const std::string attribute =
      ownSet ? GenerateKvfAttribute(params, own, 0, true) : GenerateKvfAttribute(params, 1, true);
  return "\\V" + attribute + "(" + std::to_string(variable) + ")";
}

std::string CMlFence::GenerateKvf(CMlContext& context, const st_import_param& params) {
  if (!HasLeft() && !HasRight()) return {};
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + "," +
                    std::to_string(m_iAlignment) + "){" +
                    m_pContent->GenerateKvf(context, params);
  if (HasLeft()) out += KvfSide(params, m_iLeft, m_bLeftSet, m_LeftAttribute);
  if (HasRight()) out += KvfSide(params, m_iRight, m_bRightSet, m_RightAttribute);
  return out + "}";
}

std::string CMlFence::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlFence::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  // amsmath has the binomial: one command for the parentheses and the stack.
  if (CMlFraction* stack = BinomialStack(); stack && (params.ulPackages & kMlAmsPackage)) {
    const std::size_t mark = out.Size();
    stack->WriteLatexBinomial(context, params, out);
    WrapLatexAttribute(context, out, mark, params);
    return;
  }
  const std::string left = HasLeft() ? GetLatexFenceString(m_iLeft, params) : ".";
  const std::string right = HasRight() ? GetLatexFenceString(m_iRight, params) : ".";
  if (left.empty() || right.empty()) {
    out.Write(MlLatexNotConverted(context, kMlEquationNotConverted, "fence", params));
    return;
  }
  const bool corner = (HasLeft() && IsCorner(m_iLeft)) || (HasRight() && IsCorner(m_iRight));
  if (corner && MlLatexDocumentMode(params) && !(params.ulPackages & kMlAmsPackage)) {
    out.Write(MlLatexNotConverted(context, kMlEquationNotConverted,
                                  "fence" + GetAvailablePackageComment(kMlAmsPackage), params));
    return;
  }
  for (int variable : DistinctSides(HasLeft() ? m_iLeft : -1, HasRight() ? m_iRight : -1))
    if (const LookAlike* lookAlike = FindLookAlike(variable);
        lookAlike && lookAlike->latexAs && !PackagedFenceOf(variable, params))
      context.SetWarning(kMlForBetterOutput,
                         std::string("LaTeX has no ") + lookAlike->name + ": written as " + lookAlike->latexAs);
  std::string open = "\\left" + left, close = "\\right" + right;
  BalanceDelimiters(open, close);
  const bool grouped = !LatexMiddle();
  const std::size_t mark = out.Size();
  out.Write(open);
  if (grouped) out.Write("{");
  m_pContent->WriteLatex(context, params, out);
  if (grouped) out.Write("}");
  out.Write(close);
  WrapLatexAttribute(context, out, mark, params);
}

const CMlBase* CMlFence::LatexMiddle() const { return CMlMid::LatexMiddleIn(*m_pContent); }

CMlFraction* CMlFence::BinomialStack() const {
  constexpr int kLeftParenthesis = 3, kRightParenthesis = 4;
  if (m_iTemplate != 0 || m_iLeft != kLeftParenthesis || m_iRight != kRightParenthesis) return nullptr;
  auto* stack = dynamic_cast<CMlFraction*>(MlLatexOnlyNode(*m_pContent));
  return stack && stack->IsBarlessStack() ? stack : nullptr;
}

// AsciiMath has double bars only as a pair, "norm"; the fences it lacks
// that look like one of its own are written as that one, with a warning.
std::string CMlFence::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlFence::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  std::string left = "norm(", right = ")";
  bool bracketsOfTheirOwn = false;
  if (m_iLeft != kDoubleBar || m_iRight != kDoubleBar) {
    left = HasLeft() ? GetAsciiMathFenceString(m_iLeft, params) : "{:";
    right = HasRight() ? GetAsciiMathFenceString(m_iRight, params) : ":}";
    // A "}" makes rows in parentheses no matrix.
    bracketsOfTheirOwn = !left.empty() && !right.empty() && right != "}";
    if (left.empty()) left = "{:" + InvisibleAsciiMathSide(context, m_iLeft) + " ";
    if (right.empty()) right = " " + InvisibleAsciiMathSide(context, m_iRight) + ":}";
    for (int variable : DistinctSides(m_iLeft, m_iRight))
      if (const LookAlike* lookAlike = FindLookAlike(variable))
        context.SetWarning(kMlForBetterOutput, std::string("AsciiMath has no ") + lookAlike->name + ": written as " +
                                                   GetAsciiMathFenceString(variable, params));
  }
  out.Write(left);
  // A matrix alone in the fence takes its brackets as the matrix's own
  // ("[(a,b),(c,d)]"), centred as the matrix is: in "{:" and ":}" of its
  // own it would be set left-aligned.
  if (const CMlMatrix* matrix = bracketsOfTheirOwn ? MatrixAlone() : nullptr)
    matrix->WriteAsciiMathRows(context, params, out);
  else
    m_pContent->WriteAsciiMath(context, params, out);
  out.Write(right);
}

// The matrix may stand in a box of its own inside the content.
const CMlMatrix* CMlFence::MatrixAlone() const {
  const CMlTemplate* content = m_pContent;
  const CMlBase* only = nullptr;
  while (content && content->GetNumOfChildren() == 1 && !content->WritesAsciiMathColour()) {
    only = content->GetChild(0);
    content = dynamic_cast<const CMlBox*>(only);
  }
  const auto* matrix = dynamic_cast<const CMlMatrix*>(only);
  const bool oneCell = matrix && matrix->GetRows() == 1 && matrix->GetColumns() == 1;
  return matrix && !oneCell && !matrix->WritesAsciiMathColour() ? matrix : nullptr;
}

std::string CMlFence::InvisibleAsciiMathSide(const CMlContext& context, int variable) {
  const MissingAsciiMathFence& fence = MissingAsciiMathFenceOf(variable);
  const std::string sign = fence.sign ? fence.sign : "";
  return MlAsciiMathLookAlike(context, fence.name, fence.sign ? sign + " beside the content" : "an invisible fence",
                              sign);
}

std::string CMlFence::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlFence::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  std::string left, right;
  if (const WolframPair* pair = FindWolframPair(m_iLeft, m_iRight)) {
    left = std::string(pair->function) + "[";
    right = "]";
  } else {
    left = HasLeft() ? GetWolframAlphaFenceString(m_iLeft, params) : " ";
    right = HasRight() ? GetWolframAlphaFenceString(m_iRight, params) : " ";
  }
  // The content is written (and warns) even when the fence has no text.
  const bool written = !left.empty() && !right.empty();
  const std::size_t mark = out.Size();
  out.Write(left);
  m_pContent->WriteWolframAlpha(context, params, out);
  if (!written) {
    out.Text().resize(mark);
    out.Write(MlStructureNotConverted(context, "fence"));
    return;
  }
  out.Write(right);
}

std::string CMlFence::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

const CMlFraction* CMlFence::SpokenBinomial() const {
  constexpr int kLeftParenthesis = 3, kRightParenthesis = 4;
  if (m_iTemplate != 0 || m_iLeft != kLeftParenthesis || m_iRight != kRightParenthesis) return nullptr;
  // The content's row may stand in rows of its own.
  const CMlTemplate* content = m_pContent;
  const CMlBase* only = nullptr;
  while (content && content->GetNumOfChildren() == 1) {
    only = content->GetChild(0);
    content = dynamic_cast<const CMlBox*>(only);
  }
  // The program keeps a binomial as the stack with the transparent bar;
  // the box over a box in parentheses is one too.
  const auto* stack = dynamic_cast<const CMlFraction*>(only);
  return stack && (stack->GetTemplateNumber() == kMlBuildRelation || stack->IsBarlessStack()) ? stack : nullptr;
}

void CMlFence::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  if (const CMlFraction* stack = SpokenBinomial()) {
    out.Write(AddDash("binomial", params, 2));
    stack->GetNumeBox()->WriteMathSpeech(context, params, out);
    out.Write(AddDash("choose", params, 3));
    stack->GetDenoBox()->WriteMathSpeech(context, params, out);
    out.Write(MlSpokenClosing("end binomial", params));
    return;
  }
  std::string left, right;
  if ((HasLeft() && (left = GetMathSpeechFenceString(m_iLeft, params)).empty()) ||
      (HasRight() && (right = GetMathSpeechFenceString(m_iRight, params)).empty())) {
    out.Write(MlStructureNotConverted(context, "fence"));
    return;
  }
  out.Write(AddDash("open", params, 2));
  if (!left.empty()) out.Write(AddDash(left, params, 2));
  m_pContent->WriteMathSpeech(context, params, out);
  if (!right.empty()) out.Write(AddDash(right, params, 1));
  out.Write(MlSpokenClosing("close", params));
}
