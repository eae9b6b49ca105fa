/*
 * Copies settings from a CPref into the parameter structs that the MathML, LaTeX, linear and
 * speech exporters take; each struct is a snapshot, so a setting changed later needs a new one.
 */
#include "exchange/ExportOptions.h"

#include <cstdio>

#include "preferences/CPref.h"

st_export_param MathMLExportOptions(const CPref& o) {
  // Word takes neither comments nor a page around the formula.
  const bool word = o.mathMLOptimizeForWord != 0;
  // The braces zero the whole struct first, so a field not assigned below reaches the engine as 0.
  st_export_param p{};
  p.nCompact = o.useCompactKVF;
  p.nNamespace = o.mathMLExportFormat;
  p.nReserved = 1;
  p.nContentMarkup = o.mathMLContentMarkup;
  p.nEntityMode = o.mathMLOutputEntity;
  p.nWarningComment = word ? 0 : o.mathMLInsertWarnings;
  p.nHTMLPage = word ? 0 : o.mathMLIncludeHTMLHeader;
  p.nFormatIndent = o.mathMLFormatAndIndent;
  p.nMinimizeAttr = o.mathMLMinimizeAttributes;
  return p;
}

st_export_param_ltx LatexExportOptions(const CPref& o, int16_t mode) {
  st_export_param_ltx p{};
  p.nCompact = o.useCompactKVF;
  p.nMode = mode;
  p.ulPackages = mode == 2 ? 0 : uint32_t(o.texAMSPackages);
  p.nMathMode = o.texMathMode;
  p.nWarningComment = o.texInsertWarnings;
  p.nDocumentClass = o.texIncludeDocumentClass;
  // Mark 1 gives CR and 2 gives CR LF; any other value, 0 included, gives LF. The size bound keeps
  // the copy and its NUL inside szLineEnd.
  std::snprintf(p.szLineEnd, sizeof p.szLineEnd, "%s",
                o.texNewLineMark == 1 ? "\r" : o.texNewLineMark == 2 ? "\r\n" : "\n");
  return p;
}

st_export_param_asciimath LinearExportOptions(const CPref& o) {
  // Filled by position, so the order must match the struct's fields.
  return {int16_t(o.useCompactKVF), o.asciiMathDelimiter};
}

st_export_param_mathspeech SpeechExportOptions(const CPref& o) {
  st_export_param_mathspeech p{};
  p.nCompact = o.useCompactKVF;
  p.nByWord = o.speechReadByWord;
  p.nWholeNumber = o.speechReadByWholeNumber;
  p.nAllEndClause = o.speechAllEndClause;
  p.nLastEndClause = o.speechLastEndClause;
  p.nDashBetweenWords = o.speechDashBetweenWords;
  return p;
}
