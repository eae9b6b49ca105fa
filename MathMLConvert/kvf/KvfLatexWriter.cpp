// The LaTeX writer: the tree's formula wrapped in one of the four forms.
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/core/MlLineString.h"
#include "MathMLConvert/kvf/KvfExport.h"

namespace {

struct PackageLines {
  uint32_t bit;
  const char* lines[2];
};

// The "\usepackage" lines of a whole document, in this order.
constexpr PackageLines kPackageLines[] = {
    {0x0001, {"\\usepackage{amsmath}", "\\usepackage{amssymb}"}},
    {0x0002, {"\\usepackage{color}"}},
    {0x0004, {"\\usepackage{latexsym}"}},
    {0x0008, {"\\usepackage{mathabx}"}},
    {0x0010, {"\\usepackage{txfonts}"}},
    {0x0020, {"\\usepackage{pxfonts}"}},
    {0x0040, {"\\usepackage{wasysym}"}},
    {0x0080, {"\\usepackage{MnSymbol}"}},
    {0x0100, {"\\usepackage[utopia]{mathdesign}"}},
    {0x0200, {"\\usepackage{eurosym}"}},
    {0x0400, {"\\usepackage{textcomp}"}},
    {0x0800, {"\\usepackage{fontenc}"}},
    {kMlMathToolsPackage, {"\\usepackage{mathtools}"}},
    {kMlCancelPackage, {"\\usepackage{cancel}"}},
};

st_export_param_ltx FlavouredOptions(st_export_param_ltx params, const CMlContext& context) {
  if (params.nMode == kMlMediaWiki) {
    params.ulPackages = kMlAmsPackage | kMlColorPackage;
    params.nWarningComment = 0;
    return params;
  }
  if (params.nMode == kMlAmsLatex) params.ulPackages |= kMlAmsPackage;
  if ((params.ulPackages & kMlMathDesignPackage) && (params.ulPackages & (kMlAmsPackage | kMlMnSymbolPackage))) {
    params.ulPackages &= ~uint32_t(kMlMathDesignPackage);
    context.SetWarning("package mathdesign is invalidated. Can not use it with AMS or MnSymbol.", "");
  }
  return params;
}

// A comment line keeps its text on the line: a line break in it would end
// the comment and make the rest LaTeX.
std::string CommentLine(const char* mark, const std::string& text) {
  std::string line = mark + text;
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

// A formula inside MediaWiki's <math> element: a text of it that holds
// "</math>" would close the element early. An empty group after each "<"
// before a "/" keeps the TeX the same and leaves no closing tag.
std::string InsideWikiMath(std::string formula) {
  for (std::size_t at = 0; (at = formula.find("</", at)) != std::string::npos; at += 3) formula.insert(at + 1, "{}");
  return formula;
}

// An empty formula adds no line between math delimiters: a blank line
// there is a paragraph break, which LaTeX refuses in math.
void AddFormulaInMath(CMlLineString& lines, const std::string& formula) {
  if (!formula.empty()) lines.AddLine(formula);
}

// A formula that ends with a warning comment ends with its line end: the
// line added for it would end it again, and a blank line ends math.
std::string WithoutFinalLineEnd(std::string formula, const std::string& lineEnd) {
  if (!lineEnd.empty() && formula.ends_with(lineEnd)) formula.resize(formula.size() - lineEnd.size());
  return formula;
}

}  // namespace

CMlKvfLtx::CMlKvfLtx(const st_export_param_ltx& params, std::string translator, std::string kvfData,
                     std::string texText)
    : CMlKvfExport(kKvfLatexPolicy, false),
      m_Params(FlavouredOptions(params, m_Context)),
      m_strTranslator(std::move(translator)),
      m_strKvfData(std::move(kvfData)),
      m_strTexText(std::move(texText)) {}

bool CMlKvfLtx::OutputLatex(std::string& out, short mode) {
  if (!Root()) return false;
  const std::string lineEnd = MlFieldText(m_Params.szLineEnd);
  const std::string formula = WithoutFinalLineEnd(Root()->GenerateLatex(m_Context, m_Params), lineEnd);
  CMlLineString lines(lineEnd);
  const bool display = m_Params.nMathMode != 0;
  if (mode == kMlBareFormula) {
    lines.AddLine(formula);
  } else if (m_Params.nMode == kMlMediaWiki) {
    lines.AddLine("<math>");
    lines.AddLine(InsideWikiMath(formula));
    lines.AddLine("</math>");
  } else if (static_cast<uint16_t>(m_Params.nMode) >= kMlLatexFragment) {
    lines.AddLine(display ? "\\[" : "$");
    AddFormulaInMath(lines, formula);
    lines.AddLine(display ? "\\]" : "$");
  } else {
    AddArticle(lines, formula);
  }
  out = lines.GetString();
  return true;
}

void CMlKvfLtx::AddArticle(CMlLineString& lines, const std::string& formula) const {
  const bool document = m_Params.nDocumentClass == 1;
  const bool display = m_Params.nMathMode != 0;
  if (document) {
    lines.AddLine("\\documentclass[" + std::to_string(m_Context.Settings().m_iLatexBaseSize) + "pt]{article}");
    for (const PackageLines& package : kPackageLines)
      if (m_Params.ulPackages & package.bit)
        for (const char* line : package.lines)
          if (line) lines.AddLine(line);
    lines.AddLine("\\begin{document}");
  }
  lines.AddLine(display ? "\\[" : "$");
  if (!m_strTranslator.empty()) lines.AddLine(CommentLine("%Translator ", m_strTranslator));
  AddFormulaInMath(lines, formula);
  if (!m_strKvfData.empty()) lines.AddLine(CommentLine("%Dezodavov ", m_strKvfData));
  if (!m_strTexText.empty()) lines.AddLine(CommentLine("%TeX ", m_strTexText));
  lines.AddLine(display ? "\\]" : "$");
  if (document) lines.AddLine("\\end{document}");
}
