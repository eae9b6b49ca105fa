#include "MathMLConvert/elements/MlTableText.h"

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

std::string MlAsciiMathTable(int rows, int columns, const MlCellText& cell) {
  std::string out = "{:";
  for (int r = 0; r < rows; ++r) {
    out += r == 0 ? "(" : ",(";
    for (int c = 0; c < columns; ++c) out += (c == 0 ? "" : ",") + cell(r, c);
    out += ")";
  }
  return out + ":}";
}

std::string MlSpokenTable(int rows, int columns, const MlCellText& cell, const st_export_param_mathspeech& params) {
  std::string out = "table " + std::to_string(rows) + " by " + std::to_string(columns);
  for (int r = 0; r < rows; ++r) {
    out += " row " + std::to_string(r + 1);
    for (int c = 0; c < columns; ++c) out += " column " + std::to_string(c + 1) + " " + cell(r, c);
  }
  return out + MlSpokenClosing("end table", params);
}
