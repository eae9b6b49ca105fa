#include "MathMLConvert/elements/MlLongArrow.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr int kLeftArrow = 29, kRightArrow = 30, kLeftRightArrow = 31;
constexpr char kLongArrowConstruct[] = "long arrow";

// The stacked pairs: the upper and the lower sign and their script levels
// (the short one of the pair is the one at "+1").
struct StackedPair {
  int variable;
  unsigned long upper, lower;
  const char* upperLevel;
  const char* lowerLevel;
};
constexpr StackedPair kStackedPairs[] = {
    {45, 0x2192, 0x2190, "+1", "-1"},
    {46, 0x2192, 0x2190, "-1", "+1"},
    {48, 0x21C0, 0x21BD, "+1", "-1"},
    {49, 0x21C0, 0x21BD, "-1", "+1"},
};

// AsciiMath's three arrows, and the arrow written for each sign it lacks.
struct AsciiMathArrow {
  int variable;
  const char* arrow;
  const char* lacking;  // what the warning says AsciiMath has not; null for its own arrows
};
constexpr AsciiMathArrow kAsciiMathArrows[] = {
    {kLeftArrow, "larr", nullptr},
    {kRightArrow, "rarr", nullptr},
    {kLeftRightArrow, "harr", nullptr},
    {45, "harr", "pair of right and left arrows"},
    {46, "harr", "pair of right and left arrows"},
    {47, "harr", "pair of right and left arrows"},
    {48, "harr", "pair of right and left harpoons"},
    {49, "harr", "pair of right and left harpoons"},
    {50, "harr", "pair of right and left harpoons"},
    {51, "larr", "left harpoon"},
    {52, "larr", "left harpoon"},
    {53, "rarr", "right harpoon"},
    {54, "rarr", "right harpoon"},
};
constexpr AsciiMathArrow kOtherAsciiMathArrow = {-1, "rarr", "long arrow of this sign"};

const AsciiMathArrow& AsciiMathArrowOf(int variable) {
  for (const AsciiMathArrow& arrow : kAsciiMathArrows)
    if (arrow.variable == variable) return arrow;
  return kOtherAsciiMathArrow;
}

const StackedPair* StackedPairOf(int variable) {
  for (const StackedPair& pair : kStackedPairs)
    if (pair.variable == variable) return &pair;
  return nullptr;
}

// The LaTeX arrows: the long arrows, and (with amsmath) the two-row stacks
// of a long and a short arrow.
const char* LongArrowCommand(int variable) {
  switch (variable) {
    case kLeftArrow:
      return "\\longleftarrow";
    case kRightArrow:
      return "\\longrightarrow";
    case kLeftRightArrow:
      return "\\longleftrightarrow";
    default:
      return nullptr;
  }
}

// A stack of two arrows: amsmath's \substack of two rows in text style,
// which KaTeX and MathJax read too; the \vtop that earlier versions wrote,
// which pdflatex alone reads, is still read.
struct ArrowStackForm {
  int variable;
  const char* written;
  const char* earlier;
};
constexpr ArrowStackForm kArrowStacks[] = {
    {45, "{\\mathrel{\\substack{\\textstyle\\rightarrow\\\\\\textstyle\\longleftarrow}}}",
     "\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
     "\\ialign{#\\crcr{\\,\\,$\\rightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}"},
    {46, "{\\mathrel{\\substack{\\textstyle\\longrightarrow\\\\\\textstyle\\leftarrow}}}",
     "\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
     "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{\\,\\,$\\leftarrow$}\\crcr}}"},
    {47, "{\\mathrel{\\substack{\\textstyle\\longrightarrow\\\\\\textstyle\\longleftarrow}}}",
     "\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
     "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}"},
};

const char* ArrowStack(int variable) {
  for (const ArrowStackForm& stack : kArrowStacks)
    if (stack.variable == variable) return stack.written;
  return nullptr;
}

// mathtools' extensible harpoons, and the kernel's sign of each for a
// document without mathtools. A pair of unequal harpoons has no command:
// the equal pair stands for it.
struct ExtensibleHarpoon {
  int variable;
  const char* command;
  const char* sign;
  bool unequal;
};
constexpr ExtensibleHarpoon kExtensibleHarpoons[] = {
    {48, "\\xrightleftharpoons", "\\rightleftharpoons", true},
    {49, "\\xrightleftharpoons", "\\rightleftharpoons", true},
    {50, "\\xrightleftharpoons", "\\rightleftharpoons", false},
    {51, "\\xleftharpoonup", "\\leftharpoonup", false},
    {52, "\\xleftharpoondown", "\\leftharpoondown", false},
    {53, "\\xrightharpoonup", "\\rightharpoonup", false},
    {54, "\\xrightharpoondown", "\\rightharpoondown", false},
};

const ExtensibleHarpoon* ExtensibleHarpoonOf(int variable) {
  for (const ExtensibleHarpoon& harpoon : kExtensibleHarpoons)
    if (harpoon.variable == variable) return &harpoon;
  return nullptr;
}

}  // namespace

int CMlLongArrow::VariableOfLatexStack(std::string_view text) {
  for (const ArrowStackForm& stack : kArrowStacks) {
    const std::string_view written = stack.written;
    if (text == written.substr(1, written.size() - 2) || text == stack.earlier) return stack.variable;
  }
  return -1;
}

CMlLongArrow::CMlLongArrow(int templateNumber, int arrowVariable)
    : m_iTemplate(templateNumber),
      m_iVariable(arrowVariable),
      m_pUnder(AddChild(std::make_unique<CMlBox>())),
      m_pOver(AddChild(std::make_unique<CMlBox>())) {}

// ---------------------------------------------------------------- MathML

// A stacked pair is an munder of the two signs at their script levels;
// any other arrow is one "mo".
void CMlLongArrow::AppendArrow(CMlXMLDocument& doc, CMlXMLElement& layout, const std::string& entity, int entityMode) {
  const StackedPair* pair = StackedPairOf(m_iVariable);
  if (!pair) {
    CMlXMLElement mo = MlAppendElement(doc, layout, "mo");
    AppendEntityReference(entity, doc, mo);
    return;
  }
  CMlXMLElement stack = MlAppendElement(doc, layout, "munder");
  for (auto [code, level] : {std::pair{pair->upper, pair->upperLevel}, std::pair{pair->lower, pair->lowerLevel}}) {
    CMlXMLElement style = MlAppendElement(doc, stack, "mstyle");
    style.SetAttribute("scriptlevel", level);
    CMlXMLElement mo = MlAppendElement(doc, style, "mo");
    AppendEntityReference(CMlEntities::GetOtherSymbolEntity(code, entityMode), doc, mo);
  }
}

bool CMlLongArrow::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                  bool, const st_export_param& params) {
  const std::string entity = CMlEntities::GetVariableEntity(m_iVariable, params.nEntityMode);
  if (entity == "?") {
    MlIgnoreUnsupportedVariable(context, *this, m_iVariable, doc, parent, params);
    return true;
  }
  if (!IsKnown()) return true;
  if (StackedPairOf(m_iVariable))
    context.SetWarning(kMlForBetterOutput, "MathML has no pair of arrows of unequal length: written as two arrows stacked");
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  static const char* const kLayouts[] = {"munderover", "munder", "mover"};
  CMlXMLElement layout = MlAppendElement(doc, target, kLayouts[m_iTemplate - kMlLongArrowUnderOver]);
  AppendArrow(doc, layout, entity, params.nEntityMode);
  for (CMlBox* box : {HasUnder() ? m_pUnder : nullptr, HasOver() ? m_pOver : nullptr}) {
    if (!box) continue;
    // The label is a script of the arrow: its script level makes it small.
    if (!box->GenerateMathML(context, doc, layout, false, true, params)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- KVF

std::string CMlLongArrow::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + "){";
  if (HasUnder()) out += m_pUnder->GenerateKvf(context, params);
  if (HasOver()) out += m_pOver->GenerateKvf(context, params);
  return out + "\\V" + GenerateKvfAttribute(params, 1, true) + "(" + std::to_string(m_iVariable) + ")}";
}

// ---------------------------------------------------------------- text formats

void CMlLongArrow::WriteStackedLatex(CMlContext& context, const char* arrow, const st_export_param_ltx& params,
                                     MlStringSink& out) {
  out.Write(HasUnder() ? "{\\underset" : "");
  if (HasUnder()) m_pUnder->WriteLatexInBraces(context, params, out);
  out.Write(HasOver() ? "{\\overset" : "");
  if (HasOver()) m_pOver->WriteLatexInBraces(context, params, out);
  out.Write(arrow);
  out.Write(m_iTemplate == kMlLongArrowUnderOver ? "}}" : "}");
}

std::string CMlLongArrow::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

// With amsmath the arrows and the stacks go under \underset and \overset;
// without it only a long arrow with text over it, by \stackrel with the
// text at half size; the wiki forms know the three long arrows alone.
void CMlLongArrow::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const ExtensibleHarpoon* harpoon = ExtensibleHarpoonOf(m_iVariable);
  if (harpoon && IsKnown())
    return WriteHarpoonLatex(context, harpoon->command, harpoon->sign, harpoon->unequal, params, out);
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  const bool ams = (params.ulPackages & kMlAmsPackage) != 0;
  const char* arrow = LongArrowCommand(m_iVariable);
  const std::size_t mark = out.Size();
  if (!wiki && !ams) {
    const bool needsAms = arrow || ArrowStack(m_iVariable);
    if (m_iTemplate != kMlLongArrowOver || !arrow) {
      const std::string detail = kLongArrowConstruct + (needsAms ? GetAvailablePackageComment(kMlAmsPackage) : "");
      out.Write(MlLatexNotConverted(context, detail, params));
      return;
    }
    if (const CMlAttribute* outer = GetExistAttribute()) {
      CMlAttribute half = *outer;
      if (half.m_dSize > 0) half.m_dSize *= 0.5;
      m_pOver->SetAttribute(half);
    }
    out.Write("{\\stackrel");
    m_pOver->WriteLatexInBraces(context, params, out);
    out.Write(arrow);
    out.Write("}");
    return WrapLatexAttribute(context, out, mark, params);
  }
  if (!arrow && !wiki) arrow = ArrowStack(m_iVariable);
  if (!arrow || !IsKnown()) {
    out.Write(MlLatexNotConverted(context, kLongArrowConstruct, params));
    return;
  }
  WriteStackedLatex(context, arrow, params, out);
  WrapLatexAttribute(context, out, mark, params);
}

// The label under the arrow is braced inside mathtools' option: a "]" in
// it would end the option. Without mathtools the kernel's harpoon takes the
// labels as limits.
void CMlLongArrow::WriteHarpoonLatex(CMlContext& context, const char* command, const char* sign, bool unequal,
                                     const st_export_param_ltx& params, MlStringSink& out) {
  const bool extensible = (params.ulPackages & kMlMathToolsPackage) != 0;
  const std::string written = extensible ? command : sign + std::string(" with limits");
  if (unequal || !extensible)
    context.SetWarning(kMlForBetterOutput, std::string("LaTeX has no ") +
                                               (unequal ? "pair of harpoons of unequal length" : "stretched harpoon") +
                                               ": written as " + written +
                                               GetAvailablePackageComment(extensible ? 0 : kMlMathToolsPackage));
  const std::size_t mark = out.Size();
  const auto label = [&](CMlBox* box, const char* open, const char* close) {
    out.Write(open);
    box->WriteLatex(context, params, out);
    out.Write(close);
  };
  if (extensible) {
    out.Write(command);
    if (HasUnder()) label(m_pUnder, "[{", "}]");
    if (HasOver())
      label(m_pOver, "{", "}");
    else
      out.Write("{}");
  } else {
    out.Write("\\mathrel{\\mathop{");
    out.Write(sign);
    out.Write("}\\limits");
    if (HasUnder()) label(m_pUnder, "_{", "}");
    if (HasOver()) label(m_pOver, "^{", "}");
    out.Write("}");
  }
  WrapLatexAttribute(context, out, mark, params);
}

std::string CMlLongArrow::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

// The texts stacked on the arrow: "underset(g)(stackrel(f)(rarr))". The
// label over it reports before the one under it.
void CMlLongArrow::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (!IsKnown()) return MlNoteNotConverted(context, kLongArrowConstruct);
  const AsciiMathArrow& sign = AsciiMathArrowOf(m_iVariable);
  if (sign.lacking) MlNoteAsciiMathLookAlike(context, sign.lacking, sign.arrow);
  MlHeldReport under(context);
  if (HasUnder()) {
    out.Write("underset(");
    m_pUnder->WriteAsciiMath(context, params, out);
    out.Write(")(");
  }
  under.Hold();
  if (HasOver()) {
    out.Write("stackrel(");
    m_pOver->WriteAsciiMath(context, params, out);
    out.Write(")(");
  }
  out.Write(sign.arrow);
  out.Write(HasOver() ? ")" : "");
  out.Write(HasUnder() ? ")" : "");
  under.PutBack();
}

std::string CMlLongArrow::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  return MlStructureNotConverted(context, kLongArrowConstruct);
}

std::string CMlLongArrow::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech&) {
  return MlStructureNotConverted(context, kLongArrowConstruct);
}
