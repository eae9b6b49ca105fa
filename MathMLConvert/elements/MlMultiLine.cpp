#include "MathMLConvert/elements/MlMultiLine.h"

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlTableText.h"

namespace {

enum AsciiMathDelimiter : int16_t { kBackquotes = 1, kAmathEndamath = 2 };

// ---- the columns of an aligned line in LaTeX

// Whether the box holds a mark of its own: in itself or in a box nested in
// it. A mark inside any other construct cannot end a column there.
bool HoldsOwnMark(const CMlBase& node) {
  const auto* box = dynamic_cast<const CMlBox*>(&node);
  if (!box) return false;
  for (const auto& child : box->m_vChildren)
    if (dynamic_cast<const CMlAlign*>(child.get()) || HoldsOwnMark(*child)) return true;
  return false;
}

// Appends the node's LaTeX to the pieces, cut at its own marks. A box with
// marks writes each of its pieces in its own style; everything else is
// written whole, so that a nested array or stack keeps its "&" inside.
void AppendPieces(CMlContext& context, CMlBase& node, const st_export_param_ltx& params,
                  std::vector<MlLatexJoin>& pieces) {
  if (dynamic_cast<CMlAlign*>(&node)) {
    pieces.emplace_back();
    return;
  }
  if (!HoldsOwnMark(node)) {
    pieces.back() += node.GenerateLatex(context, params);
    return;
  }
  auto& box = static_cast<CMlBox&>(node);
  std::vector<MlLatexJoin> inner(1);
  for (const auto& child : box.m_vChildren) AppendPieces(context, *child, params, inner);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (i > 0) pieces.emplace_back();
    pieces.back() += box.GenarateLatexAttribute(context, inner[i].Take(), params);
  }
}

// The sign lines are aligned at (alignments 3 and 4 at "=", 5 at ".", 6 at
// ","); none for the others.
const char* AlignmentSign(int horizontal) {
  switch (horizontal) {
    case 3:
    case 4: return "=";
    case 5: return ".";
    case 6: return ",";
    default: return nullptr;
  }
}

}  // namespace

CMlMultiLine::CMlMultiLine(int horizontalAlignment, int verticalAlignment, int lineCount)
    : m_iHorizontal(horizontalAlignment), m_iVertical(verticalAlignment) {
  m_iKind = kMlKindMultiLine;
  for (int i = 0; i < lineCount; ++i) m_vLines.push_back(AddChild(std::make_unique<CMlBox>()));
}

void CMlMultiLine::SetLinesLater() {
  m_vLines.clear();
  for (const auto& child : m_vChildren) m_vLines.push_back(child.get());
}

bool CMlMultiLine::UnderRoot() const { return m_pParent && m_pParent->m_iKind == kMlKindTop; }

// ---------------------------------------------------------------- MathML

// One cell per line; with marks, each line stands in its own alignment
// group, closed after the line.
bool CMlMultiLine::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                  bool, const st_export_param& params) {
  // MathML's alignment groups, which could say it, are drawn by no browser
  // and not read back: the lines are written centred.
  if (const char* sign = AlignmentSign(m_iHorizontal))
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no lines aligned at ") + sign +
                                               ": written as centred lines");
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement table = doc.CreateElement("mtable");
  target.AppendChild(table);
  for (CMlBase* line : m_vLines) {
    CMlXMLElement row = doc.CreateElement("mtr");
    table.AppendChild(row);
    CMlXMLElement cell = doc.CreateElement("mtd");
    row.AppendChild(cell);
    MlSetCellAlignment(cell, m_iHorizontal, m_iVertical);
    if (m_bAlign) cell.AppendChild(doc.CreateElement("maligngroup"));
    if (!line->GenerateMathML(context, doc, cell, false, false, params)) return false;
    if (m_bAlign) cell.AppendChild(doc.CreateElement("maligngroup"));
  }
  return true;
}

// ---------------------------------------------------------------- KVF

std::string CMlMultiLine::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\M(" + std::to_string(m_iHorizontal) + "," + std::to_string(m_iVertical) + "){";
  for (CMlBase* line : m_vLines) out += line->GenerateKvf(context, params);
  return out + "}";
}

// ---------------------------------------------------------------- LaTeX

// A line of a stack without marks: "\hfill" pushes it left or right in
// AMS "gathered"; "& " starts a left-aligned line in "align".
std::string CMlMultiLine::LatexLine(CMlContext& context, CMlBase& line, const st_export_param_ltx& params) const {
  const bool ams = params.nMode == kMlAmsLatex;
  std::string out;
  if (ams && m_iHorizontal == kMlAlignRight) out += " \\hfill";
  if (params.nMode == kMlMediaWiki && m_iHorizontal == kMlAlignLeft) out += "& ";
  out += "{" + line.GenerateLatex(context, params) + "}";
  if (ams && m_iHorizontal == kMlAlignLeft) out += " \\hfill";
  return out;
}

// A line of a stack with marks: its columns, each in braces, joined by
// " & "; an empty last column after a mark is left out. pieces is the
// number of columns.
std::string CMlMultiLine::AlignedLatexLine(CMlContext& context, CMlBase& line, const st_export_param_ltx& params,
                                           std::size_t& pieces) const {
  std::vector<MlLatexJoin> columns(1);
  AppendPieces(context, line, params, columns);
  pieces = columns.size();
  std::string out = "{" + columns[0].Text() + "}";
  for (std::size_t i = 1; i < columns.size(); ++i) {
    out += " & ";
    if (i + 1 < columns.size() || !columns[i].Text().empty()) out += "{" + columns[i].Text() + "}";
  }
  return out;
}

// The lines joined by "\\" in an environment by mode: AMS "aligned" (with
// marks) or "gathered", an "array" of as many equal columns as the widest
// line has (LaTeX), or "align" (MediaWiki and the others). A stack without
// lines writes nothing: an empty environment would leave a blank line,
// which ends math.
std::string CMlMultiLine::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  if (m_vLines.empty()) return {};
  const std::string lineEnd = MlFieldText(params.szLineEnd);
  std::string body;
  std::size_t widest = 1;
  for (std::size_t i = 0; i < m_vLines.size(); ++i) {
    if (i > 0) body += "\\\\" + lineEnd;
    std::size_t pieces = 1;
    body +=
        m_bAlign ? AlignedLatexLine(context, *m_vLines[i], params, pieces) : LatexLine(context, *m_vLines[i], params);
    widest = std::max(widest, pieces);
  }
  std::string begin, end;
  if (params.nMode == kMlAmsLatex) {
    begin = end = m_bAlign ? "{aligned}" : "{gathered}";
  } else if (params.nMode == kMlLatex) {
    // Plain LaTeX stacks lines only as a table: it reads back as a matrix.
    context.SetWarning(kMlForBetterOutput, "LaTeX has no multi-lined box: written as an array");
    begin = "{array}{" + std::string(widest, MlLatexColumnLetter(m_iHorizontal)) + "}";
    end = "{array}";
  } else {
    begin = end = "{align}";
  }
  return "\\begin" + begin + lineEnd + body + lineEnd + "\\end" + end;
}

// ---------------------------------------------------------------- linear forms

// Under the root with delimiters, each line is a formula of its own;
// everywhere else the lines stack as a one-column table, so that two lines
// never run together.
std::string CMlMultiLine::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  const char* separator = params.nDelimiter == kBackquotes      ? "`\n\n`"
                          : params.nDelimiter == kAmathEndamath ? "endamath\n\namath"
                                                                : nullptr;
  if (!UnderRoot() || !separator) {
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no multi-lined box: written as a matrix");
    return MlWrittenText([&](MlStringSink& out) {
      MlWriteAsciiMathTable(out, GetLineCount(), 1, [&](int r, int) { m_vLines[r]->WriteAsciiMath(context, params, out); });
    });
  }
  std::string out;
  for (std::size_t i = 0; i < m_vLines.size(); ++i)
    out += (i == 0 ? "" : separator) + m_vLines[i]->GenerateAsciiMath(context, params);
  return out;
}

std::string CMlMultiLine::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  std::string out;
  for (std::size_t i = 0; i < m_vLines.size(); ++i)
    out += (i == 0 ? "" : ",") + m_vLines[i]->GenerateWolframAlpha(context, params);
  return out;
}

std::string CMlMultiLine::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  if (!UnderRoot())
    return MlWrittenText([&](MlStringSink& out) {
      MlWriteSpokenTable(
          out, GetLineCount(), 1, [&](int r, int) { m_vLines[r]->WriteMathSpeech(context, params, out); }, params);
    });
  std::string out;
  for (std::size_t i = 0; i < m_vLines.size(); ++i)
    out += (i == 0 ? "" : AddDash("newline", params, 3) + "\n") + m_vLines[i]->GenerateMathSpeech(context, params);
  return out;
}
