#include "MathMLConvert/elements/MlFraction.h"

#include <optional>
#include <string_view>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlTableText.h"

namespace {

// The bar each template is drawn with when the source named none.
struct DefaultBar {
  int templateNumber;
  int bar;
};
constexpr DefaultBar kDefaultBars[] = {
    {kMlVerticalFraction, 23},       {kMlScriptVerticalFraction, 23}, {kMlDiagonalFraction, 21},
    {kMlScriptDiagonalFraction, 21}, {kMlSlashFraction, 21},          {kMlDivision, 32},
    {kMlDivisionQuotient, 32},       {kMlReverseDivision, 35},        {kMlReverseDivisionQuotient, 35},
    {kMlAngleDivision, 55},
};

// From this version on, the Mac program writes the lower part of a stack
// without a bar first.
constexpr int kLowerFirstVersion = 510;

// The templates a text form has no form of, written as a look-alike: what
// the warning says it is written as.
struct FractionLookAlike {
  int templateNumber;
  const char* what;
};
constexpr FractionLookAlike kLatexLookAlikes[] = {
    {kMlDiagonalFraction, "diagonal fraction: written as raised and lowered parts"},
    {kMlScriptDiagonalFraction, "diagonal fraction: written as raised and lowered parts"},
    {kMlSlashFraction, "slash fraction: written as a slash"},
    {kMlDivision, "long division: written as a bracket under a rule"},
    {kMlDivisionQuotient, "long division: written as a bracket under a rule"},
    {kMlReverseDivision, "long division: written as a bracket over a rule"},
    {kMlReverseDivisionQuotient, "long division: written as a bracket over a rule"},
};
// AsciiMath has one stacked and one slashed fraction, both full-sized.
constexpr FractionLookAlike kAsciiMathLookAlikes[] = {
    {kMlScriptVerticalFraction, "script-sized fraction: written as /"},
    {kMlDiagonalFraction, "diagonal fraction: written as //"},
    {kMlScriptDiagonalFraction, "script-sized diagonal fraction: written as //"},
};

// MathML's one slanted fraction, "bevelled", is our slash fraction.
constexpr FractionLookAlike kMathMLLookAlikes[] = {
    {kMlDiagonalFraction, "diagonal fraction: written as the slash fraction mfrac bevelled"},
    {kMlScriptDiagonalFraction, "script-sized diagonal fraction: written as the slash fraction mfrac bevelled"},
    {kMlDivisionQuotient, "long division with a quotient: written as a table of the quotient over menclose longdiv"},
};

template <std::size_t N>
void WarnOfLookAlike(const CMlContext& context, const FractionLookAlike (&table)[N], int templateNumber,
                     const std::string& format) {
  for (const FractionLookAlike& row : table)
    if (row.templateNumber == templateNumber) context.SetWarning(kMlForBetterOutput, format + " has no " + row.what);
}

// LaTeX's fraction has one bar: the stacks with another bar are written as
// a look-alike (CMlFraction::LatexText), which reads back as something else.
void WarnOfLatexBar(const CMlContext& context, int bar) {
  const char* what = bar == CMlFraction::kDoubleBar   ? "double fraction bar: written as = with limits"
                     : bar == CMlFraction::kTripleBar ? "triple fraction bar: written as \\equiv with limits"
                                                      : "transparent fraction bar: written as the barless stack \\atop";
  context.SetWarning(kMlForBetterOutput, std::string("LaTeX has no ") + what);
}

// A fraction's LaTeX: the braced numerator and denominator (the one-box
// templates have none) between these pieces.
struct LatexForm {
  const char* open;
  const char* middle;
  const char* close;
};

// None for the angle division and unknown templates. The forms read in
// pdflatex and on the web (KaTeX, MathJax) alike: no \raise or \hfill,
// which those lack, but scripts of an empty base and right-aligned arrays;
// amssymb's \diagup where the package is there.
std::optional<LatexForm> LatexFormOf(int t, int bar, bool higherMode, uint32_t packages) {
  const bool amssymb = higherMode || (packages & kMlAmsPackage);
  switch (t) {
    case kMlVerticalFraction:
    case kMlScriptVerticalFraction:
      if (bar == CMlFraction::kTransparentBar) return LatexForm{"{", "\\atop", "}"};
      if (bar == CMlFraction::kDoubleBar) return LatexForm{"\\mathrel{\\mathop{=}\\limits^", "_", "}"};
      if (bar == CMlFraction::kTripleBar) return LatexForm{"\\mathrel{\\mathop{\\equiv}\\limits^", "_", "}"};
      if (t == kMlScriptVerticalFraction && (packages & kMlAmsPackage)) return LatexForm{"\\tfrac", "", ""};
      return LatexForm{"\\frac", "", ""};
    case kMlDiagonalFraction:
    case kMlScriptDiagonalFraction:
      return amssymb ? LatexForm{"{}^", "\\!\\!\\diagup\\!\\!{}_", "\\;"} : LatexForm{"{}^", "\\!/{}_", ""};
    case kMlSlashFraction:
      return LatexForm{"", higherMode ? "\\diagup" : "/", ""};
    case kMlDivision:
      if (higherMode) return LatexForm{"\\overline{\\left)", "\\right.}", ""};
      return LatexForm{"\\begin{array}{r}\\,\\,\\,\\\\\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\,", "}\\end{array}", ""};
    case kMlDivisionQuotient:
      if (higherMode) return LatexForm{"\\begin{array}{c}", "\\\\{\\overline{\\left)", "\\right.}}\\end{array}"};
      return LatexForm{"\\begin{array}{r}\\,\\,\\, ", "\\\\\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\,", "}\\end{array}"};
    case kMlBuildRelation:
      if (higherMode) return LatexForm{"\\begin{array}{c}", "\\\\", "\\end{array}"};
      return LatexForm{"{", "\\atop", "}"};
    case kMlReverseDivision:
      if (higherMode) return LatexForm{"\\underline{\\left)", "\\right.}", ""};
      return LatexForm{"\\begin{array}{r}\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\,", "}\\\\\\,\\,\\,\\end{array}", ""};
    case kMlReverseDivisionQuotient:
      if (higherMode) return LatexForm{"\\begin{array}{c}{\\underline{\\left)", "\\right.}}\\\\", "\\end{array}"};
      return LatexForm{"\\begin{array}{r}\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\,", "}\\\\\\,\\,\\, ", "\\end{array}"};
    default:
      return std::nullopt;
  }
}

// WolframAlpha's derivative operators: the fraction's text and what stands for it.
constexpr struct {
  std::string_view fraction, op;
} kWolframAlphaDerivatives[] = {{"( d )/( dx )", "d/dx"}, {"( \\[PartialD] )/( \\[PartialD]  x )", "D"}};

// MathML's long division opens to the right; the reverse one is drawn with
// a parenthesis on the line under the dividend.
constexpr char kMathMLReverseDivision[] = "MathML has no reverse division: written as a parenthesis on a bottom line";

bool IsSlanted(int t) { return t == kMlDiagonalFraction || t == kMlScriptDiagonalFraction || t == kMlSlashFraction; }

// An "menclose" of the notation; for a division sign drawn below, the sign
// (")" or "/") leads a row in it. The element the dividend goes into.
CMlXMLElement AppendDivision(CMlXMLDocument& doc, CMlXMLElement parent, const char* notation, const char* sign) {
  CMlXMLElement enclose = MlAppendElement(doc, parent, "menclose");
  enclose.SetAttribute("notation", notation);
  if (!sign) return enclose;
  CMlXMLElement row = MlAppendElement(doc, enclose, "mrow");
  MlAppendElement(doc, row, "mo").AppendChild(doc.CreateTextNode(sign));
  return row;
}

// One right-aligned cell of a new row of the table.
CMlXMLElement AppendCell(CMlXMLDocument& doc, CMlXMLElement& table) {
  CMlXMLElement row = MlAppendElement(doc, table, "mtr");
  CMlXMLElement cell = MlAppendElement(doc, row, "mtd");
  cell.SetAttribute("columnalign", "right");
  return cell;
}

}  // namespace

CMlFraction::CMlFraction(int templateNumber, int barVariable)
    : m_iTemplate(templateNumber),
      m_iBar(barVariable),
      m_pNumerator(AddChild(std::make_unique<CMlBox>())),
      m_pDenominator(HasOneBox(templateNumber) ? nullptr : AddChild(std::make_unique<CMlBox>())) {
  m_iKind = kMlKindFraction;
}

bool CMlFraction::HasOneBox(int t) { return t == kMlDivision || t == kMlReverseDivision || t == kMlAngleDivision; }

bool CMlFraction::BuildRelationLowerFirst(int platform, int version) {
  return platform == 1 && version >= kLowerFirstVersion;
}

// ---------------------------------------------------------------- MathML

bool CMlFraction::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                 bool, const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  return WriteMathML(context, doc, target, params);
}

bool CMlFraction::WriteMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& target,
                              const st_export_param& params) {
  auto write = [&](CMlBox* box, CMlXMLElement into, bool wrapRow = true) {
    return box && box->GenerateMathML(context, doc, into, false, wrapRow, params);
  };
  const int t = m_iTemplate;
  if (IsStacked(t) && (m_iBar == kDoubleBar || m_iBar == kTripleBar)) {
    // A relation sign with the parts under and over it.
    CMlXMLElement stack = MlAppendElement(doc, target, "munderover");
    MlAppendElement(doc, stack, "mo").AppendChild(doc.CreateTextNode(m_iBar == kDoubleBar ? "=" : "&#x2261;"));
    return write(m_pDenominator, stack) && write(m_pNumerator, stack);
  }
  if (IsStacked(t) || IsSlanted(t) || t == kMlBuildRelation) {
    WarnOfLookAlike(context, kMathMLLookAlikes, t, "MathML");
    // The script-sized fraction is one of text style, whose parts MathML
    // sets a script level down.
    CMlXMLElement holder = target;
    if (t == kMlScriptVerticalFraction && IsFractionLine(m_iBar)) {
      holder = MlAppendElement(doc, target, "mstyle");
      holder.SetAttribute("displaystyle", "false");
    }
    CMlXMLElement fraction = MlAppendElement(doc, holder, "mfrac");
    if (IsSlanted(t)) fraction.SetAttribute("bevelled", "true");
    // In parentheses of its own it is a binomial, which MathML carries.
    if (t != kMlBuildRelation && m_iBar == kTransparentBar && !InBinomial())
      context.SetWarning(kMlForBetterOutput, "MathML has no transparent fraction bar: written as the barless stack "
                                             "mfrac linethickness 0");
    if (t == kMlBuildRelation || m_iBar == kTransparentBar) fraction.SetAttribute("linethickness", "0");
    return write(m_pNumerator, fraction) && write(m_pDenominator, fraction);
  }
  switch (t) {
    case kMlDivision:
      return write(m_pNumerator, AppendDivision(doc, target, "longdiv", nullptr));
    case kMlReverseDivision:
      context.SetWarning(kMlForBetterOutput, kMathMLReverseDivision);
      return write(m_pNumerator, AppendDivision(doc, target, "bottom", ")"));
    case kMlAngleDivision:
      context.SetWarning(kMlForBetterOutput, "MathML has no angle division: written as a slash on a bottom line");
      return write(m_pNumerator, AppendDivision(doc, target, "bottom", "/"));
    case kMlDivisionQuotient:
    case kMlReverseDivisionQuotient: {
      WarnOfLookAlike(context, kMathMLLookAlikes, t, "MathML");
      CMlXMLElement table = MlAppendElement(doc, target, "mtable");
      table.SetAttribute("columnspacing", "0pt");
      table.SetAttribute("rowspacing", "0pt");
      // The second row is made only after the first was written.
      if (t == kMlDivisionQuotient)
        return write(m_pNumerator, AppendCell(doc, table)) &&
               write(m_pDenominator, AppendDivision(doc, AppendCell(doc, table), "longdiv", nullptr));
      context.SetWarning(kMlForBetterOutput, kMathMLReverseDivision);
      return write(m_pNumerator, AppendDivision(doc, AppendCell(doc, table), "bottom", ")"), false) &&
             write(m_pDenominator, AppendCell(doc, table));
    }
    default:
      return true;
  }
}

// ---------------------------------------------------------------- KVF

int CMlFraction::KvfBarVariable() const {
  if (m_iBar != -1) return m_iBar;
  for (const DefaultBar& row : kDefaultBars)
    if (row.templateNumber == m_iTemplate) return row.bar;
  return -1;
}

std::string CMlFraction::GenerateKvf(CMlContext& context, const st_import_param& params) {
  const std::string n = m_pNumerator->GenerateKvf(context, params);
  const std::string d = DenominatorText(&CMlBase::GenerateKvf, context, params);
  bool numeratorFirst = IsSlanted(m_iTemplate);
  if (m_iTemplate == kMlBuildRelation) numeratorFirst = !BuildRelationLowerFirst(params.nPlatform, params.nVersion);
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + "){" +
                    (numeratorFirst ? n + d : d + n);
  if (m_iTemplate == kMlBuildRelation) return out + "}";
  return out + "\\V" + GenerateKvfAttribute(params, 1, true) + "(" + std::to_string(KvfBarVariable()) + ")}";
}

void CMlFraction::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1,
                                          const double& size2, const std::string& unit2) {
  if (m_iTemplate != kMlScriptVerticalFraction && m_iTemplate != kMlScriptDiagonalFraction) {
    CMlTemplate::SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    return;
  }
  ++level;
  m_pNumerator->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  if (m_pDenominator) m_pDenominator->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  --level;
}

// ---------------------------------------------------------------- LaTeX

// The script size of the small fractions: 0.7 times the size around the
// node. Without a sized surrounding there is nothing to scale. With
// keepOwnSize (template 7), a size of the node's own that differs from the
// surrounding one stays.
void CMlFraction::ScaleToScriptSize(bool keepOwnSize) {
  const CMlAttribute* outer = GetExistAttribute();
  if (!outer || outer->m_dSize <= 0) return;
  if (keepOwnSize && Attribute().m_bSet && Attribute().m_dSize != outer->m_dSize) return;
  const double scaled = outer->m_dSize * 0.7;
  if (!keepOwnSize || !Attribute().m_bSet) {
    SetAttribute(*outer);
    EditAttribute().m_bSet = true;
  }
  EditAttribute().m_dSize = scaled;
}

std::string CMlFraction::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlFraction::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const std::size_t mark = out.Size();
  const std::optional<LatexForm> form =
      LatexFormOf(m_iTemplate, m_iBar, static_cast<uint16_t>(params.nMode) > 1, params.ulPackages);
  // Both parts are written (and warn) even where the template has no form.
  out.Write(form ? form->open : "");
  out.Write("{");
  m_pNumerator->WriteLatex(context, params, out);
  out.Write("}");
  out.Write(form ? form->middle : "");
  if (!HasOneBox(m_iTemplate)) {
    out.Write("{");
    WriteDenominator(&CMlBase::WriteLatex, context, params, out);
    out.Write("}");
  }
  out.Write(form ? form->close : "");
  if (m_iTemplate == kMlScriptDiagonalFraction) ScaleToScriptSize(false);
  if (!form) {
    out.Text().resize(mark);
    context.SetError(12, "CMlFraction::GenerateLatex");
    return;
  }
  if (m_iTemplate == kMlScriptVerticalFraction && !(params.ulPackages & 0x001)) ScaleToScriptSize(true);
  WarnOfLookAlike(context, kLatexLookAlikes, m_iTemplate, "LaTeX");
  if (IsStacked(m_iTemplate) && !IsFractionLine(m_iBar)) WarnOfLatexBar(context, m_iBar);
  WrapLatexAttribute(context, out, mark, params);
}

void CMlFraction::WriteLatexBinomial(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const std::size_t mark = out.Size();
  out.Write(m_iTemplate == kMlScriptVerticalFraction ? "\\tbinom{" : "\\binom{");
  m_pNumerator->WriteLatex(context, params, out);
  out.Write("}{");
  m_pDenominator->WriteLatex(context, params, out);
  out.Write("}");
  WrapLatexAttribute(context, out, mark, params);
}

bool CMlFraction::InBinomial() const {
  const CMlTemplate* holder = m_pParent;
  while (dynamic_cast<const CMlBox*>(holder)) holder = holder->m_pParent;
  const auto* fence = dynamic_cast<const CMlFence*>(holder);
  return fence && fence->BinomialStack() == this;
}

// ---------------------------------------------------------------- text formats

// Numerator and denominator are grouped in every linear form, so that
// "a+b" over "c+d" reads (a+b)/(c+d) and never a+b/c+d.
// The linear forms have no stack whose bar is no fraction line: it is
// written as a fraction, and the warning says so.
void CMlFraction::WarnIfBarless(const CMlContext& context) const {
  if (IsStacked(m_iTemplate) && !IsFractionLine(m_iBar))
    context.SetWarning(kMlEquationNotConverted, m_iBar == kTransparentBar ? "fraction without a bar" : "relation sign stack");
}

void CMlFraction::WriteLinear(void (CMlBase::*write)(CMlContext&, const st_export_param_asciimath&, MlStringSink&),
                              CMlContext& context, const st_export_param_asciimath& params, const char* sign,
                              MlStringSink& out) {
  WriteInAsciiMathParenthesis(out, [&] { (m_pNumerator->*write)(context, params, out); });
  out.Write(sign);
  WriteInAsciiMathParenthesis(out, [&] { WriteDenominator(write, context, params, out); });
}

std::string CMlFraction::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlFraction::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (WriteAsciiMathLookAlike(context, params, out)) return;
  const std::size_t mark = out.Size();
  WriteLinear(&CMlBase::WriteAsciiMath, context, params, IsStacked(m_iTemplate) ? "/" : "//", out);
  if (!IsStacked(m_iTemplate) && !IsSlanted(m_iTemplate)) {
    out.Text().resize(mark);
    out.Write(MlStructureNotConverted(context, "fraction"));
    return;
  }
  WarnOfLookAlike(context, kAsciiMathLookAlikes, m_iTemplate, "AsciiMath");
}

// The dividend under its bar ("bar", or "ul" for the reversed ones), the
// quotient stacked over or under it.
bool CMlFraction::WriteAsciiMathLookAlike(CMlContext& context, const st_export_param_asciimath& params,
                                          MlStringSink& out) {
  const auto written = [&](CMlBox* box) {
    return MlWrittenText([&](MlStringSink& own) { box->WriteAsciiMath(context, params, own); });
  };
  const int t = m_iTemplate;
  const bool barless = IsStacked(t) && m_iBar == kTransparentBar;
  if (t == kMlBuildRelation || barless) {
    const std::string matrix = MlWrittenText([&](MlStringSink& own) {
      MlWriteAsciiMathTable(own, 2, 1, [&](int row, int) {
        (row == 0 ? m_pNumerator : m_pDenominator)->WriteAsciiMath(context, params, own);
      });
    });
    out.Write(MlAsciiMathLookAlike(context, barless ? "fraction without a bar" : "box over box", "a matrix", matrix));
    return true;
  }
  if (IsStacked(t) && !IsFractionLine(m_iBar)) {
    MlAsciiMathLookAlike(context, "relation sign stack", "a fraction", {});
    return false;
  }
  const bool forward = t == kMlDivision || t == kMlDivisionQuotient;
  if (!forward && t != kMlReverseDivision && t != kMlReverseDivisionQuotient && t != kMlAngleDivision) return false;
  // Only the forward division with a quotient has the dividend second.
  CMlBox* dividend = t == kMlDivisionQuotient ? m_pDenominator : m_pNumerator;
  std::string text = (forward ? "bar(" : "ul(") + written(dividend) + ")";
  if (t == kMlDivisionQuotient) text = "overset(" + written(m_pNumerator) + ")(" + text + ")";
  if (t == kMlReverseDivisionQuotient) text = "underset(" + written(m_pDenominator) + ")(" + text + ")";
  out.Write(MlAsciiMathLookAlike(context, "long division",
                                 forward ? "the dividend under a bar" : "the dividend over a bar", text));
  return true;
}

std::string CMlFraction::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlFraction::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params,
                                    MlStringSink& out) {
  WarnIfBarless(context);
  const std::size_t mark = out.Size();
  WriteLinear(&CMlBase::WriteWolframAlpha, context, params, "/", out);
  if (!IsStacked(m_iTemplate) && !IsSlanted(m_iTemplate)) {
    out.Text().resize(mark);
    out.Write(MlStructureNotConverted(context, "fraction"));
    return;
  }
  for (const auto& derivative : kWolframAlphaDerivatives)
    if (out.View().substr(mark) == derivative.fraction) {
      out.Text().replace(mark, std::string::npos, derivative.op);
      return;
    }
}

std::string CMlFraction::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlFraction::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params,
                                  MlStringSink& out) {
  WarnIfBarless(context);
  if (m_iTemplate == kMlDivisionQuotient) {
    // Spoken divisor first, though the dividend is written first.
    const std::string n = m_pNumerator->GenerateMathSpeech(context, params);
    const std::string d = DenominatorText(&CMlBase::GenerateMathSpeech, context, params);
    out.Write(AddDash("vertical division", params, 2) + d + AddDash("with result", params, 3) + n +
              MlSpokenClosing("end vertical division", params));
    return;
  }
  std::string open, middle, close;
  if (IsStacked(m_iTemplate)) {
    open = AddDash("fraction", params, 2);
    middle = AddDash("over", params, 3);
    close = MlSpokenClosing("end fraction", params);
  } else if (IsSlanted(m_iTemplate)) {
    middle = AddDash("slash", params, 3);
  } else if (m_iTemplate == kMlDivision) {
    open = AddDash("vertical division", params, 2);
    close = MlSpokenClosing("end vertical division", params);
  }
  const std::size_t mark = out.Size();
  out.Write(open);
  m_pNumerator->WriteMathSpeech(context, params, out);
  out.Write(middle);
  WriteDenominator(&CMlBase::WriteMathSpeech, context, params, out);
  out.Write(close);
  if (!IsStacked(m_iTemplate) && !IsSlanted(m_iTemplate) && m_iTemplate != kMlDivision) {
    out.Text().resize(mark);
    out.Write(MlStructureNotConverted(context, "fraction"));
  }
}
