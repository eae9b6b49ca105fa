#include "MathMLConvert/elements/MlMultiLine.h"

#include <algorithm>
#include <optional>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/core/MlRelations.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlTableText.h"

namespace {

enum AsciiMathDelimiter : int16_t { kBackquotes = 1, kAmathEndamath = 2 };

// The alignments at "=": a line without one kept where it is, or moved to
// the column.
enum : int { kAtEqualsKeepingOthers = 3, kAtEqualsMovingOthers = 4 };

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

// ---- the cells of a line aligned at "="

// A run of a line's children, [first, last).
struct Piece {
  std::size_t first, last;
};

// The character a leaf begins with, when nothing stands between it and the
// leaf before: a strut before a sign is written on the sign's leaf.
char32_t LeadingCharacter(const CMlBase& node) {
  if (const auto* symbol = dynamic_cast<const CMlSymbol*>(&node)) return symbol->m_iStrut == 0 ? symbol->Character() : 0;
  const auto* run = dynamic_cast<const CMlCharacter*>(&node);
  if (!run || run->m_iStrut != 0 || run->m_bWord || run->m_strText.empty()) return 0;
  return static_cast<unsigned char>(run->m_strText[0]);
}

// The child the editor aligns the line at: its first relation that stands
// after no strut and no zero space; none when it has none.
std::optional<std::size_t> SignAlignedAt(const CMlTemplate& line) {
  const auto& children = line.m_vChildren;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto* space = i > 0 ? dynamic_cast<const CMlSpace*>(children[i - 1].get()) : nullptr;
    if (MlIsRelation(LeadingCharacter(*children[i])) && !(space && space->m_iSpace == 0)) return i;
  }
  return std::nullopt;
}

// The line's cells: cut at its own marks (each mark left out); a line
// without any before its alignment sign; a line with neither wholly after
// the alignment point.
std::vector<Piece> CellsOf(const CMlTemplate& line) {
  const std::size_t count = line.m_vChildren.size();
  std::vector<Piece> cells{{0, count}};
  for (std::size_t i = 0; i < count; ++i)
    if (dynamic_cast<const CMlAlign*>(line.m_vChildren[i].get())) {
      cells.back().last = i;
      cells.push_back({i + 1, count});
    }
  if (cells.size() > 1) return cells;
  const std::size_t sign = SignAlignedAt(line).value_or(0);
  return {{0, sign}, {sign, count}};
}

// Whether the line has a mark of its own or a sign to align at.
bool HasAlignmentPoint(const CMlTemplate& line) {
  return SignAlignedAt(line) || std::any_of(line.m_vChildren.begin(), line.m_vChildren.end(), [](const auto& child) {
           return dynamic_cast<const CMlAlign*>(child.get()) != nullptr;
         });
}

// The box that holds a line's children: the line, or the one box it holds
// (each line read from KVF is a box in the line's own); null for a line
// that is no box.
CMlBox* ContentBox(CMlBase* line) {
  auto* box = dynamic_cast<CMlBox*>(line);
  while (box && !box->HasOwnStyle() && box->m_vChildren.size() == 1 &&
         dynamic_cast<CMlBox*>(box->m_vChildren[0].get()))
    box = static_cast<CMlBox*>(box->m_vChildren[0].get());
  return box;
}

// "right left right ...": the cells before each alignment point set right,
// those after it left, as the columns of aligned LaTeX are.
std::string PairedColumnAlignment(std::size_t columns) {
  std::string words;
  for (std::size_t c = 0; c < columns; ++c) words += std::string(c == 0 ? "" : " ") + (c % 2 == 0 ? "right" : "left");
  return words;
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

// Lines aligned at "=" as a table browsers align: a cell before each
// alignment point and one after, set right and left with no space
// between, as the program sets the lines. Lines aligned otherwise take one
// cell each; with marks, each line stands in its own alignment group,
// closed after the line.
bool CMlMultiLine::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                  bool, const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement table = doc.CreateElement("mtable");
  target.AppendChild(table);
  if (m_iHorizontal == kAtEqualsKeepingOthers || m_iHorizontal == kAtEqualsMovingOthers)
    return GenerateAlignedMathML(context, doc, table, params);
  // MathML's alignment groups, which could say it, are drawn by no browser
  // and not read back: the lines are written centred.
  if (const char* sign = AlignmentSign(m_iHorizontal))
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no lines aligned at ") + sign +
                                               ": written as centred lines");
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

// A line that has neither mark nor relation starts at the alignment point;
// the program keeps it at the left in the one alignment of the two.
bool CMlMultiLine::GenerateAlignedMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& table,
                                         const st_export_param& params) {
  std::size_t columns = 2;
  bool lineKeptLeft = false;
  for (CMlBase* line : m_vLines) {
    CMlBox* box = ContentBox(line);
    const std::vector<Piece> cells = box ? CellsOf(*box) : std::vector<Piece>{{0, 0}, {0, 0}};
    columns = std::max(columns, cells.size());
    lineKeptLeft = lineKeptLeft || (m_iHorizontal == kAtEqualsKeepingOthers && (!box || !HasAlignmentPoint(*box)));
    CMlXMLElement row = doc.CreateElement("mtr");
    table.AppendChild(row);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      CMlXMLElement cell = doc.CreateElement("mtd");
      row.AppendChild(cell);
      MlSetCellAlignment(cell, m_iHorizontal, m_iVertical);
      const bool written = box ? box->GeneratePieceMathML(context, doc, cell, cells[c].first, cells[c].last, params)
                               : c == 0 || line->GenerateMathML(context, doc, cell, false, false, params);
      if (!written) return false;
    }
  }
  table.SetAttribute("columnalign", PairedColumnAlignment(columns));
  table.SetAttribute("columnspacing", "0em");
  if (lineKeptLeft)
    context.SetWarning(kMlForBetterOutput,
                       "MathML has no line kept at the left among lines aligned at =: written from the alignment point");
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
