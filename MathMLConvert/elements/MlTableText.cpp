#include "MathMLConvert/elements/MlTableText.h"

#include <string_view>

#include "MathMLConvert/elements/MlStructureText.h"

void MlSetCellAlignment(CMlXMLElement& cell, int horizontal, int vertical) {
  if (horizontal == kMlAlignLeft) cell.SetAttribute("columnalign", "left");
  if (horizontal == kMlAlignRight) cell.SetAttribute("columnalign", "right");
  if (vertical == kMlAlignTop) cell.SetAttribute("rowalign", "top");
  if (vertical == kMlAlignBottom) cell.SetAttribute("rowalign", "bottom");
}

char MlLatexColumnLetter(int horizontal) {
  return horizontal == kMlAlignLeft ? 'l' : horizontal == kMlAlignRight ? 'r' : 'c';
}

namespace {

// A comma outside every bracket and quote of a cell would end the cell (AsciiMath
// splits a row at each one): it is written as the invisible group "{:,:}",
// which reads back as the comma alone.
void KeepCellCommas(std::string& text, std::size_t cellStart) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = cellStart; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth <= 0) {
      constexpr std::string_view kGroupedComma = "{:,:}";
      text.replace(i, 1, kGroupedComma);
      i += kGroupedComma.size() - 1;
    }
  }
}

}  // namespace

void MlWriteAsciiMathTable(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                           const std::function<bool(int column)>& ruleAfter) {
  out.Write("{:");
  // One bracketed cell reads as a group in brackets: the cell alone.
  if (rows == 1 && columns == 1)
    cell(0, 0);
  else
    MlWriteAsciiMathRows(out, rows, columns, cell, ruleAfter);
  out.Write(":}");
}

void MlWriteAsciiMathRows(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                          const std::function<bool(int column)>& ruleAfter) {
  for (int r = 0; r < rows; ++r) {
    out.Write(r == 0 ? "(" : ",(");
    for (int c = 0; c < columns; ++c) {
      if (c != 0) out.Write(ruleAfter && ruleAfter(c - 1) ? ",|," : ",");
      const std::size_t cellStart = out.Text().size();
      cell(r, c);
      KeepCellCommas(out.Text(), cellStart);
    }
    out.Write(")");
  }
}

void MlWriteSpokenTable(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                        const st_export_param_mathspeech& params) {
  out.Write("table " + std::to_string(rows) + " by " + std::to_string(columns));
  for (int r = 0; r < rows; ++r) {
    out.Write(" row " + std::to_string(r + 1));
    for (int c = 0; c < columns; ++c) {
      out.Write(" column " + std::to_string(c + 1) + " ");
      cell(r, c);
    }
  }
  out.Write(MlSpokenClosing("end table", params));
}
