// What the two grid nodes (matrices and multi-line stacks) write alike: the
// alignment of a cell, and the table forms of AsciiMath and spoken text.
#pragma once

#include <functional>
#include <string>

#include "MathMLConvert/core/MlParam.h"
#include "MathMLConvert/core/MlTextSink.h"
#include "MathMLConvert/core/MlXML.h"

// Alignment numbers: horizontal 0 left, 2 right, any other value centre;
// vertical 1 top, 2 bottom, any other value none.
enum : int { kMlAlignLeft = 0, kMlAlignRight = 2, kMlAlignTop = 1, kMlAlignBottom = 2 };

// Sets "columnalign" (left or right) and "rowalign" (top or bottom) on an
// "mtd"; a centred or unaligned cell gets neither.
void MlSetCellAlignment(CMlXMLElement& cell, int horizontal, int vertical);

// The LaTeX column letter of a horizontal alignment: "l", "r" or "c".
char MlLatexColumnLetter(int horizontal);

// Writes the text of cell (row, column) into the table's output.
using MlCellWriter = std::function<void(int row, int column)>;

// "{:(a,b),(c,d):}": the rows in brackets, cells joined by ","; a table of
// one cell "{:a:}". A comma of a cell's own is written "{:,:}", so that it
// stays in its cell.
void MlWriteAsciiMathTable(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                           const std::function<bool(int column)>& ruleAfter = nullptr);
// "(a,b),(c,d)": the rows alone, for brackets around them that are the
// table's own; "(a,|,b),(c,|,d)" where `ruleAfter` gives a column a rule on
// its right. True when no cell holds a quote or closes more brackets than
// it opens.
bool MlWriteAsciiMathRows(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                          const std::function<bool(int column)>& ruleAfter = nullptr);

// "table 2 by 2 row 1 column 1 a column 2 b row 2 ...", then the end
// clause (or ",").
void MlWriteSpokenTable(MlStringSink& out, int rows, int columns, const MlCellWriter& cell,
                        const st_export_param_mathspeech& params);
