#include "MathMLConvert/elements/MlAccent.h"

#include <algorithm>
#include <iterator>
#include <string_view>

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
constexpr int kDoubleAcute = 19;
constexpr int kLeftRightArrowAccent = 26;
constexpr int kDegree = 21;
// The accents LaTeX has through amsmath: its own, and signs set over the
// content by \overset.
constexpr int kAmsAccents[] = {kTripleDot, kLeftRightArrowAccent, 25, 28, 29};

// An accent set over its content, by kind. Null where the format has no
// form: the content is then written alone and reported with the detail.
struct OverAccent {
  int kind;
  const char* detail;
  const char* name;       // what the accent is called where a format has none
  const char* latex;      // the command before the braced content
  const char* asciimath;  // the word before the content
  const char* wolfram;    // the mark of "OverScript[" (quoted where it is a quote)
  const char* phrase;     // spoken after the content
  bool over;              // the phrase follows the word "over"
};

constexpr OverAccent kOverAccents[] = {
    {kBarAccent, kSpecialUpper, "bar", "\\bar", "bar", nullptr, "bar", true},
    {3, kSpecialUpper, "vector arrow", "\\vec", "vec", "\\[RightArrow]", "vector", false},
    {4, kSpecialUpper, "tilde", "\\tilde", "tilde", "\\[Tilde]", "tilde", true},
    {8, kSpecialUpper, "dot", "\\dot", "dot", "\\[Bullet]", "dot", true},
    {9, kSpecialUpper, "double dot", "\\ddot", "ddot", nullptr, "double dot", true},
    {kTripleDot, "triple dot", "triple dot", "\\dddot", "dddot", nullptr, "triple dot", true},
    {11, "check", "check", "\\check", nullptr, nullptr, nullptr, false},
    {12, kSpecialUpper, "hat", "\\hat", "hat", "\\[Wedge]", "hat", true},
    {13, "brave", "breve", "\\breve", nullptr, nullptr, nullptr, false},
    {14, "acute", "acute", "\\acute", nullptr, "\"'\"", nullptr, false},
    {15, kSpecialUpper, "grave", "\\grave", nullptr, nullptr, nullptr, false},
    {kBackPrime, "grave", "back prime", "\\grave", nullptr, nullptr, nullptr, false},
    {kDoubleAcute, "upper hacute accent", "double acute", "\\mathaccent\"707D", nullptr, "\"\\\"\"", nullptr, false},
    {20, "upper circle accent", "ring", "\\mathring", nullptr, "degree", "degree", true},
    {25, "frawn", "frown", "\\overset{\\frown}", nullptr, nullptr, nullptr, false},
    {kLeftRightArrowAccent, kSpecialUpper, "left-right arrow", "\\overleftrightarrow", nullptr, "\\[LeftRightArrow]",
     nullptr, false},
    {27, kSpecialUpper, "left arrow", "\\overleftarrow", nullptr, "\\[LeftArrow]", nullptr, false},
    {28, kSpecialUpper, "right harpoon", "\\overset{\\rightharpoonup}", nullptr, "\\[RightVector]", nullptr, false},
    {29, kSpecialUpper, "left harpoon", "\\overset{\\leftharpoonup}", nullptr, "\\[LeftVector]", nullptr, false},
};
constexpr OverAccent kOtherOverAccent = {-1, kSpecialUpper, "other upper", nullptr, nullptr, nullptr, nullptr, false};

const OverAccent& OverAccentOf(int kind) {
  for (const OverAccent& a : kOverAccents)
    if (a.kind == kind) return a;
  return kOtherOverAccent;
}

// The over accents AsciiMath has no word for, set over their content by
// "overset" with the accent's own sign. The grave is the modifier letter:
// the backquote delimits AsciiMath.
struct AsciiMathOverSign {
  int kind;
  std::string_view sign;
};

constexpr AsciiMathOverSign kAsciiMathOverSigns[] = {
    {11, "\xcb\x87"},                  // caron
    {13, "\xcb\x98"},                  // breve
    {14, "\xc2\xb4"},                  // acute
    {15, "\xcb\x8b"},                  // modifier letter grave
    {kDoubleAcute, "\xcb\x9d"},        // double acute
    {20, "\xcb\x9a"},                  // ring above
    {25, "\xe2\x8c\xa2"},              // frown
    {kLeftRightArrowAccent, "\xe2\x86\x94"},  // left-right arrow
    {27, "\xe2\x86\x90"},              // left arrow
    {28, "\xe2\x87\x80"},              // right harpoon with barb up
    {29, "\xe2\x86\xbc"},              // left harpoon with barb up
};

std::string_view AsciiMathOverSignOf(int kind) {
  for (const AsciiMathOverSign& row : kAsciiMathOverSigns)
    if (row.kind == kind) return row.sign;
  return {};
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

int CMlAccent::OverAccentOfAsciiMathSign(std::string_view sign) {
  for (const AsciiMathOverSign& row : kAsciiMathOverSigns)
    if (row.sign == sign) return row.kind;
  return -1;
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
    NoteWrittenAsContent(context, "MathML", PositionDetail(m_iPosition));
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

void CMlAccent::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  switch (m_iPosition) {
    case kAccentUpper: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      // MediaWiki has no \mathaccent.
      if (!accent.latex || (m_iAccentKind == kDoubleAcute && !MlLatexDocumentMode(params)))
        return WriteLatexContentOnly(context, accent.detail, params, out);
      const bool amsAccent =
          std::find(std::begin(kAmsAccents), std::end(kAmsAccents), m_iAccentKind) != std::end(kAmsAccents);
      if (amsAccent && MlLatexDocumentMode(params) && !(params.ulPackages & kMlAmsPackage))
        return WriteLatexContentOnly(context, accent.detail, params, out, kMlAmsPackage);
      return WriteStyledLatex(context, params, out, accent.latex);
    }
    case kAccentRight:
    case kAccentLeft: {
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      // A left accent is the superscript of an empty group before the content.
      if (m_iPosition == kAccentLeft) {
        const char* mark = LeftMark(accent, m_iAccentKind);
        if (!mark) return WriteLatexContentOnly(context, accent.detail, params, out);
        if (m_iAccentKind == kBackPrime && MlLatexDocumentMode(params) && !(params.ulPackages & kMlAmsPackage))
          return WriteLatexContentOnly(context, "left bprime accent", params, out, kMlAmsPackage);
        // The template's box is a group of its own, also round one leaf,
        // which bare is the accent object (the two are drawn apart).
        const bool ownGroup = m_iTemplate >= 1;
        return WriteStyledLatex(context, params, out, "{}" + std::string(mark) + (ownGroup ? "{" : ""),
                                ownGroup ? "}" : "");
      }
      if (!accent.latexAfter) return WriteLatexContentOnly(context, accent.detail, params, out);
      return WriteStyledLatex(context, params, out, accent.latexBefore, accent.latexAfter);
    }
    case kAccentLower:
      if (m_iAccentKind != kBarAccent) return WriteLatexContentOnly(context, kLower, params, out);
      return WriteStyledLatex(context, params, out, "\\underline");
    default:
      return WriteLatexContentOnly(context, PositionDetail(m_iPosition), params, out);
  }
}

// ---------------------------------------------------------------- AsciiMath

// The linear forms decide from the kinds alone: the content is written in
// place, the mark before or after it, the warnings after the content's.
void CMlAccent::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  const auto content = [&] { m_pBox->WriteAsciiMath(context, params, out); };
  const auto contentOnly = [&](const std::string& detail) {
    WriteAsciiMathContentOnly(context, params, out, detail);
  };
  switch (m_iPosition) {
    case kAccentUpper: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      if (accent.asciimath) {
        out.Write(accent.asciimath);
        return WriteInAsciiMathParenthesis(out, content);
      }
      const std::string_view sign = AsciiMathOverSignOf(m_iAccentKind);
      if (sign.empty()) return contentOnly(accent.name + std::string(" accent"));
      out.Write("overset(");
      out.Write(sign);
      out.Write(")");
      return WriteInAsciiMathParenthesis(out, content);
    }
    case kAccentRight:
    case kAccentLeft: {
      if (m_iPosition == kAccentLeft && m_iAccentKind == kBackPrime) return contentOnly("back prime before its content");
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      if (!accent.asciimath) return contentOnly(accent.detail + std::string(" accent"));
      // AsciiMath's prime is a character after the content, which the
      // readers take back as the prime accent on it.
      content();
      out.Write(accent.asciimath);
      return;
    }
    case kAccentLower:
      if (m_iAccentKind != kBarAccent) return contentOnly("under accent of this kind");
      out.Write("ul");
      return WriteInAsciiMathParenthesis(out, content);
    default:
      return contentOnly(PositionDetail(m_iPosition));
  }
}

// ---------------------------------------------------------------- WolframAlpha

void CMlAccent::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  const auto content = [&] { m_pBox->WriteWolframAlpha(context, params, out); };
  const auto contentOnly = [&](const std::string& detail) {
    WriteContentOnly(&CMlBase::WriteWolframAlpha, context, params, out, "WolframAlpha", detail);
  };
  switch (m_iPosition) {
    case kAccentUpper:
    case kAccentLower: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      if (!accent.wolfram) return contentOnly(m_iPosition == kAccentUpper ? kSpecialUpper : kLower);
      out.Write(m_iPosition == kAccentUpper ? "OverScript[" : "UnderScript[");
      const std::size_t mark = out.Size();
      content();
      RemoveParenthesisAndTrimFrom(out.Text(), mark);
      out.Write(",");
      out.Write(accent.wolfram);
      out.Write("]");
      return;
    }
    case kAccentRight:
    case kAccentLeft: {
      content();
      // WolframAlpha puts every mark on the right: a left one is reported.
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      if (m_iPosition == kAccentLeft && accent.wolfram)
        context.SetWarning(kMlForBetterOutput, "WolframAlpha has no mark before its content: written after it");
      if (accent.wolfram) out.Write(accent.wolfram);
      else NoteWrittenAsContent(context, "WolframAlpha", kScript);
      return;
    }
    default:
      return contentOnly(PositionDetail(m_iPosition));
  }
}

// ---------------------------------------------------------------- spoken text

void CMlAccent::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  const auto contentOnly = [&](const std::string& detail) {
    WriteContentOnly(&CMlBase::WriteMathSpeech, context, params, out, "spoken text", detail);
  };
  switch (m_iPosition) {
    case kAccentUpper:
    case kAccentLower: {
      const OverAccent& accent = OverAccentOf(m_iAccentKind);
      if (m_iPosition == kAccentLower && (!accent.phrase || !accent.over)) return contentOnly(kLower);
      if (!accent.phrase) return contentOnly(accent.detail);
      m_pBox->WriteMathSpeech(context, params, out);
      if (!accent.over) {
        out.Write(AddDash(accent.phrase, params, 1));
        return;
      }
      const char* side = m_iPosition == kAccentUpper ? "over" : "under";
      out.Write(AddDash(side, params, 3) + AddDash(accent.phrase, params, 0));
      return;
    }
    case kAccentRight:
    case kAccentLeft: {
      if (m_iPosition == kAccentLeft && m_iAccentKind == kBackPrime) return contentOnly("left bprime accent");
      const SideAccent& accent = SideAccentOf(m_iAccentKind);
      if (!accent.phrase) return contentOnly(accent.detail);
      m_pBox->WriteMathSpeech(context, params, out);
      out.Write(AddDash(accent.phrase, params, 1));
      return;
    }
    default:
      return contentOnly(PositionDetail(m_iPosition));
  }
}
