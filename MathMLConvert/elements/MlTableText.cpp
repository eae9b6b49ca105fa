#include "MathMLConvert/elements/MlTableText.h"

#include <algorithm>
#include <string_view>
#include <vector>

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
// which reads back as the comma alone. True when the cell is closed: no
// quote, and its brackets pair up, none closed before it opens. A table of such
// cells holds no comma that a scan of a cell around it, from outside quotes
// and brackets or within quotes, would change (each is within the table's
// "{:" at least), so it is marked for such scans to pass over: a matrix
// nested in matrix cells is then looked at once, not once for each matrix
// around it.
bool KeepCellCommas(MlStringSink& out, std::size_t cellStart) {
  constexpr std::string_view kGroupedComma = "{:,:}";
  std::string& text = out.TextKeepingMarks();
  std::vector<MlStringSink::Passable>& marks = out.PassableParts();
  auto mark = std::lower_bound(marks.begin(), marks.end(), cellStart,
                               [](const MlStringSink::Passable& m, std::size_t at) { return m.start < at; });
  std::size_t grown = 0;  // by the commas grouped so far: the marks after them move on as much
  int depth = 0;
  bool quoted = false, closed = true;
  for (std::size_t i = cellStart; i < text.size(); ++i) {
    if (mark != marks.end() && mark->start + grown == i) {
      mark->start += grown;
      mark->end += grown;
      const std::size_t end = mark->end;
      ++mark;
      if (quoted || depth >= 0) {
        i = end - 1;
        continue;
      }
    }
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      closed = false;
    } else if (quoted) {
      continue;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth < 0) closed = false;
    } else if (c == ',' && depth <= 0) {
      text.replace(i, 1, kGroupedComma);
      i += kGroupedComma.size() - 1;
      grown += kGroupedComma.size() - 1;
    }
  }
  return closed && depth == 0;
}

}  // namespace

void MlWriteAsciiMathTable(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                           const std::function<bool(int column)>& ruleAfter) {
  const std::size_t start = out.Size();
  out.Write("{:");
  // One bracketed cell reads as a group in brackets: the cell alone.
  bool closed = false;
  if (rows == 1 && columns == 1)
    cell(0, 0);
  else
    closed = MlWriteAsciiMathRows(out, rows, columns, cell, ruleAfter);
  out.Write(":}");
  if (closed) out.MarkPassable(start);
}

bool MlWriteAsciiMathRows(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                          const std::function<bool(int column)>& ruleAfter) {
  bool closed = true;
  for (int r = 0; r < rows; ++r) {
    out.Write(r == 0 ? "(" : ",(");
    for (int c = 0; c < columns; ++c) {
      if (c != 0) out.Write(ruleAfter && ruleAfter(c - 1) ? ",|," : ",");
      const std::size_t cellStart = out.Size(), edits = out.Edits();
      cell(r, c);
      // A cell's writer that changed the text may have changed it before
      // the cell, where the scan does not look.
      closed = KeepCellCommas(out, cellStart) && out.Edits() == edits && closed;
    }
    out.Write(")");
  }
  return closed;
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
