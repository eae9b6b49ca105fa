// What the export tests share: the report of the last entry call, and the
// parameter records with every field set.
#pragma once

#include <cstring>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "tests/MathMLConvert/KvfDocument.h"

inline const CMlError& EngineError() { return MlLastReport().error; }
inline const std::vector<CMlWarning::Entry>& EngineWarnings() { return MlLastReport().warnings.Entries(); }

// Namespace mode, HTML page and pretty print; everything else 0.
inline st_export_param MathMLParams(int16_t ns, int16_t page = 0, int16_t indent = 0) {
  st_export_param p{};
  p.nNamespace = ns;
  p.nReserved = 1;
  p.nHTMLPage = page;
  p.nFormatIndent = indent;
  return p;
}

inline st_export_param_ltx LatexExportParams(int16_t mode, int16_t display = 0, int16_t documentClass = 0,
                                       uint32_t packages = 0, const char* lineEnd = "\n") {
  st_export_param_ltx p{};
  p.nMode = mode;
  p.ulPackages = packages;
  p.nMathMode = display;
  p.nDocumentClass = documentClass;
  std::strncpy(p.szLineEnd, lineEnd, sizeof p.szLineEnd - 1);
  return p;
}

// An equation of nothing but an empty box: its output is the writers' frame.
inline const std::string& EmptyEquation() {
  static const std::string text = KvfDocument("\\B{}");
  return text;
}
