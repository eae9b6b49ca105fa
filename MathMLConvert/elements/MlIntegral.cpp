#include "MathMLConvert/elements/MlIntegral.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

using Sign = CMlIntegral::Sign;

constexpr int kIntegralVariable = 1, kContourVariable = 2, kClockwiseVariable = 43, kAnticlockwiseVariable = 44;

// A sign in a text format: its text, or the construct it cannot express;
// both for a look-alike written in place of the construct.
struct SignText {
  const char* text;
  const char* notConverted;
};

constexpr SignText Text(const char* text) { return {text, nullptr}; }
constexpr SignText Not(const char* construct) { return {nullptr, construct}; }
constexpr SignText LookAlike(const char* text, const char* construct) { return {text, construct}; }

struct SignForms {
  unsigned long codePoint;  // 0: none (MathML writes "?")
  SignText asciiMath, wolfram, speech;
};

constexpr char kIntegral[] = "integral", kContour[] = "contour integral",
               kRightArrowIntegral[] = "right arrow integral", kLeftArrowIntegral[] = "left arrow integral",
               kArrowContour[] = "contour integral with an arrow";

// By Sign, in its order. AsciiMath names two signs and passes the others
// as their own characters.
constexpr SignForms kSigns[] = {
    {0x222B, Text("int"), Text("int"), Text("integral")},
    {0x222C, Text("\u222C"), Text("int int"), Text("double integral")},
    {0x222D, Text("\u222D"), Not(kIntegral), Text("triple integral")},
    {0x222E, Text("oint"), Text("\\[ContourIntegral]"), Text("contour integral")},
    {0x222F, Text("\u222F"), Text("\\[DoubleContourIntegral]"), Text("double contour integral")},
    {0x2230, Text("\u2230"), Not(kContour), Text("triple contour integral")},
    // A count the program does not draw is reported, never dropped.
    {0, Not(kIntegral), Not(kIntegral), Not(kIntegral)},
    // The arrow's character reads back as the sign of variable height.
    {0x2232, LookAlike("\u2232", kArrowContour), Text("\\[ClockwiseContourIntegral]"), Not(kRightArrowIntegral)},
    {0x2233, LookAlike("\u2233", kArrowContour), Text("\\[CounterClockwiseContourIntegral]"), Not(kLeftArrowIntegral)},
    {0x2232, Text("\u2232"), Not(kRightArrowIntegral), Not(kRightArrowIntegral)},
    {0x2233, Text("\u2233"), Not(kLeftArrowIntegral), Not(kLeftArrowIntegral)},
};

const SignForms& FormsOf(Sign sign) { return kSigns[static_cast<int>(sign)]; }

// LaTeX package sets of the signs.
constexpr uint32_t kDoubleIntegralPackages = 0xF9, kSurfacePackages = 0x1F8, kVolumePackages = 0x130,
                   kArrowPackages = 0x1B0;

// The text formats' sign error: a sign that is no integral.
void LogicError(const CMlContext& context) { context.SetError(12, "CMlIntegral::GenerateLatex"); }

}  // namespace

CMlIntegral::CMlIntegral(int templateNumber, bool signIsObject, int first, int second)
    : m_iTemplate(templateNumber),
      m_bObject(signIsObject),
      m_iFirst(first),
      m_iSecond(second),
      m_pIntegrand(AddChild(std::make_unique<CMlBox>())),
      m_pUpper(AddChild(std::make_unique<CMlBox>())),
      m_pLower(AddChild(std::make_unique<CMlBox>())) {}

CMlIntegral::Sign CMlIntegral::GetSign() const {
  if (!m_bObject) {
    // The stretchy integral and contour integral the program itself writes
    // are the single signs.
    if (m_iFirst == kIntegralVariable) return Sign::kSingle;
    if (m_iFirst == kContourVariable) return Sign::kContour;
    if (m_iFirst == kClockwiseVariable) return Sign::kClockwiseVariable;
    if (m_iFirst == kAnticlockwiseVariable) return Sign::kAnticlockwiseVariable;
    return Sign::kUnsupported;
  }
  switch (m_iFirst) {
    case 0:
    case 1:
      if (m_iSecond < 1 || m_iSecond > 3) return Sign::kOtherCount;
      return static_cast<Sign>((m_iFirst == 0 ? 0 : 3) + m_iSecond - 1);
    case 2:
      return Sign::kClockwise;
    case 3:
      return Sign::kAnticlockwise;
    default:
      return Sign::kUnsupported;
  }
}

// ---------------------------------------------------------------- MathML

bool CMlIntegral::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                 bool, const st_export_param& params) {
  const Sign sign = GetSign();
  if (sign == Sign::kUnsupported) {
    context.SetError(5, "CMlIntegral::GenerateMathML");
    return false;
  }
  const unsigned long codePoint = FormsOf(sign).codePoint;
  std::string entity = "?";
  if (codePoint)
    entity = CMlEntities::GetOtherSymbolEntity(codePoint, params.nEntityMode);
  else
    MlStructureNotConverted(context, kIntegral);
  // A MathML integral sign has the one size of its display style (its
  // contour integrals with an arrow read back as the stretchy ones).
  if (!m_bObject && codePoint && (sign == Sign::kSingle || sign == Sign::kContour))
    context.SetWarning(kMlForBetterOutput, "MathML has no integral sign of variable height: written as an integral sign");
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, params.nContentMarkup != 0);
  CMlXMLElement row = MlAppendElement(doc, target, "mrow");
  if (IsKnown() && !MlLimitsMathML(context, doc, row, Limits(), *this, entity, *m_pLower, *m_pUpper, params))
    return false;
  return m_pIntegrand->GenerateMathML(context, doc, row, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlIntegral::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + "){" +
                    m_pIntegrand->GenerateKvf(context, params);
  if (HasLower()) out += m_pLower->GenerateKvf(context, params);
  if (HasUpper()) out += m_pUpper->GenerateKvf(context, params);
  return out + (m_bObject ? "\\I" : "\\V") + GenerateKvfAttribute(params, 1, true) + "(" + std::to_string(m_iFirst) +
         "," + std::to_string(m_iSecond) + ")}";
}

// Limits sit one level deeper than the sign and the integrand.
void CMlIntegral::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1,
                                          const double& size2, const std::string& unit2) {
  m_pIntegrand->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  ++level;
  m_pUpper->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  m_pLower->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  --level;
}

// ---------------------------------------------------------------- LaTeX

// The sign by the packages at hand. Empty with a construct in hint for a
// sign LaTeX cannot write with them (the caller's not-converted path, with
// the packages that would); a hint with a sign is the "For better output"
// advice.
std::string CMlIntegral::LatexSign(const CMlContext& context, const st_export_param_ltx& params, std::string& hint,
                                   uint32_t& hintPackages) const {
  const uint32_t packages = params.ulPackages;
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  auto advise = [&](const char* construct, uint32_t set, const char* sign) {
    hint = construct;
    hintPackages = set;
    return std::string(sign);
  };
  // The ring over the signs at the signs' size: a size switch in \hbox,
  // which pdflatex, KaTeX and MathJax read alike.
  auto sizedRing = [&] {
    const CMlAttribute* outer = GetExistAttribute();
    const std::string size =
        outer && outer->m_dSize > 0 ? context.Settings().GetLatexFontSize(outer->m_dSize * 1.6) + " " : std::string();
    return "\\hbox{" + size + "$\\circ$}";
  };
  switch (GetSign()) {
    case Sign::kSingle:
      return "\\int";
    case Sign::kDouble:
      if (packages & kDoubleIntegralPackages) return "\\iint";
      return advise(kIntegral, kDoubleIntegralPackages, "\\int\\!\\!\\!\\int");
    case Sign::kTriple:
      if (packages & kDoubleIntegralPackages) return "\\iiint";
      return advise(kIntegral, kDoubleIntegralPackages, "\\int\\!\\!\\!\\int\\!\\!\\!\\int");
    case Sign::kContour:
      return "\\oint";
    case Sign::kSurface:
      if (wiki) return "\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc";
      if (packages & kSurfacePackages) return "\\oiint";
      if (packages & kMlAmsPackage)
        return advise(
            kContour, kSurfacePackages,
            ("\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!" + sizedRing() + "\\,")
                .c_str());
      return advise(kContour, kSurfacePackages, "\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\circ\\,");
    case Sign::kVolume:
      if (wiki)
        return "\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc";
      if (packages & kVolumePackages) return "\\oiiint";
      if (packages & kMlAmsPackage)
        return advise(
            kContour, kVolumePackages,
            ("\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\!" + sizedRing() +
             "\\,")
                .c_str());
      return advise(kContour, kVolumePackages,
                    "\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\circ\\,");
    case Sign::kClockwise:
    case Sign::kClockwiseVariable:
      if (wiki) return "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowright";
      if (packages & kVolumePackages) return "\\ointclockwise";
      if (packages & kMlMnSymbolPackage) return "\\lcircleleftint";
      hintPackages = kArrowPackages;
      hint = kRightArrowIntegral;
      return {};
    case Sign::kAnticlockwise:
    case Sign::kAnticlockwiseVariable:
      if (wiki) return "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowleft";
      if (packages & kVolumePackages) return "\\ointctrclockwise";
      if (packages & kMlMnSymbolPackage) return "\\rcirclerightint";
      hintPackages = kArrowPackages;
      hint = kLeftArrowIntegral;
      return {};
    case Sign::kOtherCount:
      hint = kIntegral;
      return {};
    case Sign::kUnsupported:
      break;
  }
  return {};
}

std::string CMlIntegral::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

// The integrand is written last but reports first, as the part a reader
// meets first in the model.
void CMlIntegral::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  if (GetSign() == Sign::kUnsupported) return LogicError(context);
  std::string hint;
  uint32_t hintPackages = 0;
  const std::string sign = LatexSign(context, params, hint, hintPackages);
  const std::string lineEnd = MlFieldText(params.szLineEnd);
  const std::string detail = hint + GetAvailablePackageComment(hintPackages);
  if (sign.empty()) {
    context.SetWarning(kMlEquationNotConverted, detail);
    if (params.nWarningComment == 1) out.Write(AppendLatexWarningComment(kMlEquationNotConverted, detail, lineEnd));
    return;
  }
  const std::size_t mark = out.Size();
  if (IsKnown()) {
    MlHeldReport limits(context);
    MlWriteLatexLimits(context, params, out, sign, Limits(), *m_pLower, *m_pUpper);
    limits.Hold();
    m_pIntegrand->WriteLatexInBraces(context, params, out);
    limits.PutBack();
  } else {
    m_pIntegrand->WriteLatex(context, params, out);
    if (HasLower()) m_pLower->WriteLatex(context, params, out);
    if (HasUpper()) m_pUpper->WriteLatex(context, params, out);
    out.Text().resize(mark);
  }
  // LaTeX's integral and contour integral have the one size of their style
  // (its contour integrals with an arrow read back as the stretchy ones),
  // and its contour integrals with an arrow one sign.
  const Sign kind = GetSign();
  if (!m_bObject && (kind == Sign::kSingle || kind == Sign::kContour))
    context.SetWarning(kMlForBetterOutput, "LaTeX has no integral sign of variable height: written as " + sign);
  if ((kind == Sign::kClockwise || kind == Sign::kAnticlockwise) && m_iSecond != 1)
    context.SetWarning(kMlForBetterOutput, "LaTeX has no contour integral with an arrow of " + std::to_string(m_iSecond) +
                                               " signs: written as " + sign);
  if (!hint.empty()) {
    context.SetWarning("For better output", detail);
    if (params.nWarningComment == 1) out.Write(AppendLatexWarningComment("For better output", detail, lineEnd));
  }
  WrapLatexAttribute(context, out, mark, params);
}

// ---------------------------------------------------------------- text formats

std::string CMlIntegral::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlIntegral::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  const Sign sign = GetSign();
  if (sign == Sign::kUnsupported) return LogicError(context);
  const SignText& form = FormsOf(sign).asciiMath;
  if (!form.text) return MlNoteNotConverted(context, form.notConverted);
  if (!IsKnown()) return;
  if (form.notConverted) MlNoteAsciiMathLookAlike(context, form.notConverted, form.text);
  if (!m_bObject && (sign == Sign::kSingle || sign == Sign::kContour))
    context.SetWarning(kMlForBetterOutput, std::string("AsciiMath has no integral sign of variable height: written as ") +
                                               form.text);
  if ((HasUpper() || HasLower()) && !LimitsBeside())
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no integral with limits under and over: written as limits beside");
  out.Write(form.text);
  MlHeldReport limits(context);
  MlWriteAsciiMathLimits(context, params, out, HasLower() ? m_pLower : nullptr, HasUpper() ? m_pUpper : nullptr,
                         *m_pIntegrand, limits);
}

std::string CMlIntegral::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

// The integrand stands after a blank, so that a number in it cannot join
// the sign's name. An integral over a domain (a lower limit alone) has no
// form here.
void CMlIntegral::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params,
                                    MlStringSink& out) {
  const Sign sign = GetSign();
  if (sign == Sign::kUnsupported) return LogicError(context);
  const SignText& form = FormsOf(sign).wolfram;
  if (!form.text) return MlNoteNotConverted(context, form.notConverted);
  if (!IsKnown()) return;
  if (HasLower() && !HasUpper()) return MlNoteNotConverted(context, "integral over a domain");
  out.Write(form.text);
  out.Write(" ");
  m_pIntegrand->WriteWolframAlpha(context, params, out);
  if (!HasLower()) return;
  out.Write(" from ");
  for (CMlBox* limit : {m_pLower, m_pUpper}) {
    if (limit == m_pUpper) out.Write(" to ");
    const std::size_t mark = out.Size();
    limit->WriteWolframAlpha(context, params, out);
    TrimBlanksFrom(out.Text(), mark);
  }
}

std::string CMlIntegral::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlIntegral::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  const Sign sign = GetSign();
  if (sign == Sign::kUnsupported) return LogicError(context);
  const SignText& form = FormsOf(sign).speech;
  if (!form.text) return MlNoteNotConverted(context, form.notConverted);
  if (!IsKnown()) return;
  out.Write(AddDash(form.text, params, 0));
  MlWriteSpokenLimits(context, params, out, LimitsBeside(), HasLower() ? m_pLower : nullptr,
                      HasUpper() ? m_pUpper : nullptr, *m_pIntegrand);
}
