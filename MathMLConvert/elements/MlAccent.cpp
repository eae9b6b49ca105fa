#include "MathMLConvert/elements/MlAccent.h"

#include <algorithm>
#include <iterator>

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

const char kAccentNotSupported[] = "The Accent is not supported. Converted to '?'";
const char kSpecialUpper[] = "special upper accent";
const char kScript[] = "script";
const char kLower[] = "lower accent";
constexpr int kBarAccent = 2;
constexpr int kTripleDot = 10;
constexpr int kBackPrime = 16;
constexpr int kLeftRightArrow = 26;
constexpr int kDegree = 21;
// The accents LaTeX has through amsmath: its own, and signs set over the
// content by \overset.
constexpr int kAmsAccents[] = {kTripleDot, kLeftRightArrow, 25, 28, 29};

// An accent set over its content, by kind. Null where the format has no
// form: the content is then written alone and reported with the detail.
struct OverAccent {
  int kind;
  const char* detail;
  const char* latex;      // the command before the braced content
  const char* asciimath;  // the word before the content
  const char* wolfram;    // the mark of "OverScript[" (quoted where it is a quote)
  const char* phrase;     // spoken after the content
  bool over;              // the phrase follows the word "over"
};

constexpr OverAccent kOverAccents[] = {
    {kBarAccent, kSpecialUpper, "\\bar", "bar", nullptr, "bar", true},
    {3, kSpecialUpper, "\\vec", "vec", "\\[RightArrow]", "vector", false},
    {4, kSpecialUpper, "\\tilde", nullptr, "\\[Tilde]", "tilde", true},
    {8, kSpecialUpper, "\\dot", "dot", "\\[Bullet]", "dot", true},
    {9, kSpecialUpper, "\\ddot", "ddot", nullptr, "double dot", true},
    {kTripleDot, "triple dot", "\\dddot", "dddot", nullptr, "triple dot", true},
    {11, "check", "\\check", nullptr, nullptr, nullptr, false},
    {12, kSpecialUpper, "\\hat", "hat", "\\[Wedge]", "hat", true},
    {13, "brave", "\\breve", nullptr, nullptr, nullptr, false},
    {14, "acute", "\\acute", nullptr, "\"'\"", nullptr, false},
    {15, kSpecialUpper, "\\grave", nullptr, nullptr, nullptr, false},
    {kBackPrime, "grave", "\\grave", nullptr, nullptr, nullptr, false},
    {19, "upper hacute accent", nullptr, nullptr, "\"\\\"\"", nullptr, false},
    {20, "upper circle accent", "\\mathring", nullptr, "degree", "degree", true},
    {25, "frawn", "\\overset{\\frown}", nullptr, nullptr, nullptr, false},
    {kLeftRightArrow, kSpecialUpper, "\\overleftrightarrow", nullptr, "\\[LeftRightArrow]", nullptr, false},
    {27, kSpecialUpper, "\\overleftarrow", nullptr, "\\[LeftArrow]", nullptr, false},
    {28, kSpecialUpper, "\\overset{\\rightharpoonup}", nullptr, "\\[RightVector]", nullptr, false},
    {29, kSpecialUpper, "\\overset{\\leftharpoonup}", nullptr, "\\[LeftVector]", nullptr, false},
};
constexpr OverAccent kOtherOverAccent = {-1, kSpecialUpper, nullptr, nullptr, nullptr, nullptr, false};

const OverAccent& OverAccentOf(int kind) {
  for (const OverAccent& a : kOverAccents)
    if (a.kind == kind) return a;
  return kOtherOverAccent;
}

// An accent beside its content (a prime or the degree sign), by kind.
struct SideAccent {
  int kind;
  const char* detail;
  // LaTeX: before the braced content, and after it as its superscript.
  const char* latexBefore;
  const char* latexAfter;
  const char* asciimath;  // appended to the content
  const char* wolfram;    // appended to the content
  const char* phrase;     // spoken after the content
};

constexpr SideAccent kSideAccents[] = {
    {5, kScript, "", "^{\\prime}", "'", "'", "prime"},
    {6, kScript, "", "^{\\prime\\prime}", "''", "''", "double prime"},
    {7, kScript, "", "^{\\prime\\prime\\prime}", "'''", "'''", "triple prime"},
    {kDegree, "degree", "\\mathop ", "\\nolimits^{\\circ}", nullptr, "Degree", "degree"},
};
constexpr SideAccent kOtherSideAccent = {-1, kScript, nullptr, nullptr, nullptr, nullptr, nullptr};

const SideAccent& SideAccentOf(int kind) {
  for (const SideAccent& a : kSideAccents)
    if (a.kind == kind) return a;
  return kOtherSideAccent;
}

// The superscript of an empty group a left accent is in LaTeX: the back
// prime (amssymb), the degree sign without the limits its right form sets,
// a prime as on the right; null for none.
const char* LeftMark(const SideAccent& accent, int kind) {
  if (kind == kBackPrime) return "^{\\backprime}";
  if (kind == kDegree) return "^{\\circ}";
  return accent.latexAfter;
}

// What the formats report for a position without forms of its own.
const char* PositionDetail(int position) {
  return position == kAccentThrough ? "through accent" : "accent position";
}

}  // namespace

CMlAccent::CMlAccent(int position, int accentKind, int templateNumber)
    : m_iPosition(position), m_iAccentKind(accentKind), m_iTemplate(templateNumber) {
  m_iKind = kMlKindAccent;
}

// ---------------------------------------------------------------- MathML

bool CMlAccent::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                               bool, const st_export_param& params) {
  std::string entity = CMlEntities::GetAccentEntity(m_iAccentKind, params.nEntityMode);
  if (entity == "?") {
    entity = "#x003F";
    if (params.nWarningComment == 1) AppendWarningComment(kAccentNotSupported, m_iAccentKind, doc, parent);
    context.SetWarning(kAccentNotSupported, m_iAccentKind);
  }
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, params.nContentMarkup != 0);
  const char* name = m_iPosition == kAccentLeft    ? "mmultiscripts"
                     : m_iPosition == kAccentRight ? "msup"
                     : m_iPosition == kAccentUpper ? "mover"
                     : m_iPosition == kAccentLower ? "munder"
                                                   : nullptr;
  if (!name) {
    ContentOnly(context, {}, PositionDetail(m_iPosition));
    return ContentMathML(context, doc, target, params);
  }
  CMlXMLElement element = doc.CreateElement(name);
  target.AppendChild(element);
  if (m_iPosition == kAccentLower) element.SetAttribute("accentunder", "true");
  // The left accent template keeps its box as a row, also round one
  // character, which bare is the accent object (the two are drawn apart).
  const bool templateRow = m_iPosition == kAccentLeft && m_iTemplate >= 1;
  CMlXMLElement base = templateRow ? MlAppendElement(doc, element, "mrow") : element;
  if (!m_pBox->GenerateMathML(context, doc, base, false, !templateRow, params)) return false;
  if (m_iPosition == kAccentLeft) {
    element.AppendChild(doc.CreateElement("mprescripts"));
    element.AppendChild(doc.CreateElement("none"));
  }
  CMlXMLElement mark = doc.CreateElement("mo");
  element.AppendChild(mark);
  mark.SetAttribute("accent", "true");
  AppendEntityReference(entity, doc, mark);
  return true;
}

// ---------------------------------------------------------------- KVF

// An accent object holds the content's items bare; an accent template
// holds the box, then an accent object without content.
std::string CMlAccent::GenerateKvf(CMlContext& context, const st_import_param& params) {
  const std::string numbers = std::to_string(m_iPosition) + "," + std::to_string(m_iAccentKind);
  if (m_iTemplate >= 1) return KvfTemplate(context, params, m_iTemplate, "\\A", numbers);
  return KvfAccentObject(context, params, numbers);
}

// ---------------------------------------------------------------- LaTeX

std::string CMlAccent::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  switch (m_iPosition) {
    case kAccentUpper: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      if (!accent.latex) return LatexContentOnly(context, accent.detail, params);
      const bool amsAccent =
          std::find(std::begin(kAmsAccents), std::end(kAmsAccents), m_iAccentKind) != std::end(kAmsAccents);
      if (amsAccent && MlLatexDocumentMode(params) && !(params.ulPackages & kMlAmsPackage))
        return LatexContentOnly(context, accent.detail + GetAvailablePackageComment(kMlAmsPackage), params);
      return StyledLatex(context, accent.latex + BracedLatex(context, params), params);
    }
    case kAccentRight:
    case kAccentLeft: {
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      // A left accent is the superscript of an empty group before the content.
      if (m_iPosition == kAccentLeft) {
        const char* mark = LeftMark(accent, m_iAccentKind);
        if (!mark) return LatexContentOnly(context, accent.detail, params);
        if (m_iAccentKind == kBackPrime && MlLatexDocumentMode(params) && !(params.ulPackages & kMlAmsPackage))
          return LatexContentOnly(context, "left bprime accent" + GetAvailablePackageComment(kMlAmsPackage), params);
        // The template's box is a group of its own, also round one leaf,
        // which bare is the accent object (the two are drawn apart).
        const std::string content = BracedLatex(context, params);
        const std::string box = m_iTemplate >= 1 ? "{" + content + "}" : content;
        return StyledLatex(context, "{}" + std::string(mark) + box, params);
      }
      if (!accent.latexAfter) return LatexContentOnly(context, accent.detail, params);
      return StyledLatex(context, accent.latexBefore + BracedLatex(context, params) + accent.latexAfter, params);
    }
    case kAccentLower:
      if (m_iAccentKind != kBarAccent) return LatexContentOnly(context, kLower, params);
      return StyledLatex(context, "\\underline" + BracedLatex(context, params), params);
    default:
      return LatexContentOnly(context, PositionDetail(m_iPosition), params);
  }
}

// ---------------------------------------------------------------- AsciiMath

std::string CMlAccent::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string content = m_pBox->GenerateAsciiMath(context, params);
  switch (m_iPosition) {
    case kAccentUpper: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      if (!accent.asciimath) return ContentOnly(context, content, accent.detail);
      return accent.asciimath + PutAsciiMathParenthesis(content);
    }
    case kAccentRight:
    case kAccentLeft: {
      if (m_iPosition == kAccentLeft && m_iAccentKind == kBackPrime) return ContentOnly(context, content, "left bprime accent");
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      if (!accent.asciimath) return ContentOnly(context, content, accent.detail);
      // AsciiMath's prime is a character after the content, no accent on it.
      context.SetWarning(kMlForBetterOutput, std::string("AsciiMath has no prime accent: written as ") + accent.asciimath);
      return content + accent.asciimath;
    }
    case kAccentLower:
      if (m_iAccentKind != kBarAccent) return ContentOnly(context, content, kLower);
      return "ul" + PutAsciiMathParenthesis(content);
    default:
      return ContentOnly(context, content, PositionDetail(m_iPosition));
  }
}

// ---------------------------------------------------------------- WolframAlpha

std::string CMlAccent::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string content = m_pBox->GenerateWolframAlpha(context, params);
  switch (m_iPosition) {
    case kAccentUpper:
    case kAccentLower: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      if (!accent.wolfram) return ContentOnly(context, content, m_iPosition == kAccentUpper ? kSpecialUpper : kLower);
      const char* form = m_iPosition == kAccentUpper ? "OverScript[" : "UnderScript[";
      return form + RemoveParenthesisAndTrim(content) + "," + accent.wolfram + "]";
    }
    case kAccentRight:
    case kAccentLeft: {
      // WolframAlpha puts every mark on the right: a left one is reported.
      if (m_iPosition == kAccentLeft) context.SetWarning(kNotConverted, kScript);
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      if (accent.wolfram) return content + accent.wolfram;
      return m_iPosition == kAccentLeft ? content : ContentOnly(context, content, kScript);
    }
    default:
      return ContentOnly(context, content, PositionDetail(m_iPosition));
  }
}

// ---------------------------------------------------------------- spoken text

std::string CMlAccent::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  const std::string content = m_pBox->GenerateMathSpeech(context, params);
  switch (m_iPosition) {
    case kAccentUpper:
    case kAccentLower: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      if (m_iPosition == kAccentLower && (!accent.phrase || !accent.over)) return ContentOnly(context, content, kLower);
      if (!accent.phrase) return ContentOnly(context, content, accent.detail);
      if (!accent.over) return content + AddDash(accent.phrase, params, 1);
      const char* side = m_iPosition == kAccentUpper ? "over" : "under";
      return content + AddDash(side, params, 3) + AddDash(accent.phrase, params, 0);
    }
    case kAccentRight:
    case kAccentLeft: {
      if (m_iPosition == kAccentLeft && m_iAccentKind == kBackPrime) return ContentOnly(context, content, "left bprime accent");
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      if (!accent.phrase) return ContentOnly(context, content, accent.detail);
      return content + AddDash(accent.phrase, params, 1);
    }
    default:
      return ContentOnly(context, content, PositionDetail(m_iPosition));
  }
}
