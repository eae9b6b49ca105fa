#include "MathMLConvert/elements/MlFraction.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlStructureText.h"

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

// MathML's one slanted fraction, "bevelled", is our slash fraction; the
// one-size stack takes the script-sized one.
constexpr FractionLookAlike kMathMLLookAlikes[] = {
    {kMlScriptVerticalFraction, "script-sized fraction: written as a full-sized mfrac"},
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

// MathML's long division opens to the right; the reverse one is drawn with
// a parenthesis on the line under the dividend.
constexpr char kMathMLReverseDivision[] = "MathML has no reverse division: written as a parenthesis on a bottom line";

bool IsSlanted(int t) { return t == kMlDiagonalFraction || t == kMlScriptDiagonalFraction || t == kMlSlashFraction; }
bool IsStacked(int t) { return t == kMlVerticalFraction || t == kMlScriptVerticalFraction; }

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
  if (t == kMlVerticalFraction && (m_iBar == kDoubleBar || m_iBar == kTripleBar)) {
    // A relation sign with the parts under and over it.
    CMlXMLElement stack = MlAppendElement(doc, target, "munderover");
    MlAppendElement(doc, stack, "mo").AppendChild(doc.CreateTextNode(m_iBar == kDoubleBar ? "=" : "&#x2261;"));
    return write(m_pDenominator, stack) && write(m_pNumerator, stack);
  }
  if (IsStacked(t) || IsSlanted(t) || t == kMlBuildRelation) {
    WarnOfLookAlike(context, kMathMLLookAlikes, t, "MathML");
    CMlXMLElement fraction = MlAppendElement(doc, target, "mfrac");
    if (IsSlanted(t)) fraction.SetAttribute("bevelled", "true");
    if (t != kMlBuildRelation && m_iBar == kTransparentBar)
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
  if (keepOwnSize && m_Attribute.m_bSet && m_Attribute.m_dSize != outer->m_dSize) return;
  const double scaled = outer->m_dSize * 0.7;
  if (!keepOwnSize || !m_Attribute.m_bSet) {
    m_Attribute = *outer;
    m_Attribute.m_bSet = true;
  }
  m_Attribute.m_dSize = scaled;
}

std::string CMlFraction::LatexText(const std::string& n, const std::string& d, bool higherMode,
                                   uint32_t packages) const {
  switch (m_iTemplate) {
    case kMlVerticalFraction:
      if (m_iBar == kTransparentBar) return "{" + n + "\\atop" + d + "}";
      if (m_iBar == kDoubleBar || m_iBar == kTripleBar)
        return "\\mathrel{\\mathop{" + std::string(m_iBar == kDoubleBar ? "=" : "\\equiv") + "}\\limits^" + n +
               "_" + d + "}";
      return "\\frac" + n + d;
    case kMlScriptVerticalFraction:
      return ((packages & 0x001) ? "\\tfrac" : "\\frac") + n + d;
    case kMlDiagonalFraction:
    case kMlScriptDiagonalFraction:
      if (higherMode) return "{}^" + n + "\\!\\!\\diagup\\!\\!{}_" + d + "\\;";
      return "\\raise0.7ex\\hbox{$" + n + "$}\\!\\!\\left/{}\\right.\\!\\!\\lower0.7ex\\hbox{$" + d + "$}";
    case kMlSlashFraction:
      return n + (higherMode ? "\\diagup" : "\\slash") + d;
    case kMlDivision:
      if (higherMode) return "\\overline{\\left)" + n + "\\right.}";
      return "{{\\hfill\\,\\,\\,}\\atop{\\left){}\\right.\\!\\!\\!\\overline{\\,"
             "\\,\\," +
             n + "}}}";
    case kMlDivisionQuotient:
      if (higherMode) return "\\begin{array}{c}" + n + "\\\\{\\overline{\\left)" + d + "\\right.}}\\end{array}";
      return "{{\\hfill\\,\\,\\, " + n + "}\\atop{\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\," + d + "}}}";
    case kMlBuildRelation:
      if (higherMode) return "\\begin{array}{c}" + n + "\\\\" + d + "\\end{array}";
      return "{" + n + "\\atop" + d + "}";
    case kMlReverseDivision:
      if (higherMode) return "\\underline{\\left)" + n + "\\right.}";
      return "{{\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\," + n + "}}\\atop{\\hfill\\,\\,\\,}}";
    case kMlReverseDivisionQuotient:
      if (higherMode) return "\\begin{array}{c}{\\underline{\\left)" + n + "\\right.}}\\\\" + d + "\\end{array}";
      return "{{\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\," + n + "}}\\atop{\\hfill\\,\\,\\, " + d + "}}";
    default:
      return {};  // the angle division and unknown templates have no LaTeX form
  }
}

std::string CMlFraction::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const std::string n = PutLatexParenthesis(m_pNumerator->GenerateLatex(context, params), 1);
  const std::string d = HasOneBox(m_iTemplate)
                            ? std::string()
                            : PutLatexParenthesis(DenominatorText(&CMlBase::GenerateLatex, context, params), 1);
  if (m_iTemplate == kMlScriptDiagonalFraction) ScaleToScriptSize(false);
  const std::string text = LatexText(n, d, static_cast<uint16_t>(params.nMode) > 1, params.ulPackages);
  if (text.empty()) {
    context.SetError(12, "CMlFraction::GenerateLatex");
    return {};
  }
  if (m_iTemplate == kMlScriptVerticalFraction && !(params.ulPackages & 0x001)) ScaleToScriptSize(true);
  WarnOfLookAlike(context, kLatexLookAlikes, m_iTemplate, "LaTeX");
  if (m_iTemplate == kMlVerticalFraction && !IsFractionLine(m_iBar)) WarnOfLatexBar(context, m_iBar);
  return GenarateLatexAttribute(context, text, params);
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

std::string CMlFraction::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  WarnIfBarless(context);
  const std::string n = PutAsciiMathParenthesis(m_pNumerator->GenerateAsciiMath(context, params));
  const std::string d = PutAsciiMathParenthesis(DenominatorText(&CMlBase::GenerateAsciiMath, context, params));
  if (!IsStacked(m_iTemplate) && !IsSlanted(m_iTemplate)) return MlStructureNotConverted(context, "fraction");
  WarnOfLookAlike(context, kAsciiMathLookAlikes, m_iTemplate, "AsciiMath");
  return n + (IsStacked(m_iTemplate) ? "/" : "//") + d;
}

std::string CMlFraction::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  WarnIfBarless(context);
  const std::string n = PutAsciiMathParenthesis(m_pNumerator->GenerateWolframAlpha(context, params));
  const std::string d = PutAsciiMathParenthesis(DenominatorText(&CMlBase::GenerateWolframAlpha, context, params));
  if (!IsStacked(m_iTemplate) && !IsSlanted(m_iTemplate)) return MlStructureNotConverted(context, "fraction");
  const std::string text = n + "/" + d;
  // The derivative operators.
  if (text == "( d )/( dx )") return "d/dx";
  if (text == "( \\[PartialD] )/( \\[PartialD]  x )") return "D";
  return text;
}

std::string CMlFraction::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  WarnIfBarless(context);
  const std::string n = m_pNumerator->GenerateMathSpeech(context, params);
  const std::string d = DenominatorText(&CMlBase::GenerateMathSpeech, context, params);
  if (IsStacked(m_iTemplate))
    return AddDash("fraction", params, 2) + n + AddDash("over", params, 3) + d +
           MlSpokenClosing("end fraction", params);
  if (IsSlanted(m_iTemplate)) return n + AddDash("slash", params, 3) + d;
  if (m_iTemplate == kMlDivision)
    return AddDash("vertical division", params, 2) + n + MlSpokenClosing("end vertical division", params);
  if (m_iTemplate == kMlDivisionQuotient)
    return AddDash("vertical division", params, 2) + d + AddDash("with result", params, 3) + n +
           MlSpokenClosing("end vertical division", params);
  return MlStructureNotConverted(context, "fraction");
}
