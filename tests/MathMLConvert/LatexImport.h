// What the LaTeX import tests share: one import with everything it
// reports, and the content section of its KVF text.
#pragma once

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"

namespace latextest {

struct Import {
  bool ok = false;
  std::string kvf;
  std::string content;  // the content block's inside, without its line ends
  int error = 0;
  std::string detail;
  std::string warnings;  // "message : detail" lines
  bool more = false;
  std::string rest;
};

// The parameters the program imports with: Mac, version 9.77.
inline st_import_param MacParams(int index = 1) {
  st_import_param p{};
  p.nPlatform = 1;
  p.nVersion = 977;
  p.nMathIndex = static_cast<int16_t>(index);
  return p;
}

inline std::string ContentOf(const std::string& kvf) {
  const std::string open = "\\CONTENT\n{\n";
  const std::size_t at = kvf.find(open);
  if (at == std::string::npos) return {};
  std::string inside = kvf.substr(at + open.size());
  if (inside.size() >= 3 && inside.compare(inside.size() - 3, 3, "\n}\n") == 0) inside.resize(inside.size() - 3);
  return inside;
}

// The error and warnings the last import reported, into r.
inline void TakeReport(Import& r) {
  const CMlReport& report = MlLastReport();
  r.error = report.error.m_iCode;
  r.detail = report.error.m_strDetail;
  r.warnings = report.warnings.OutputToString();
}

inline Import ImportLatex(const std::string& text, int index = 1, const std::string& language = "",
                          st_import_param params = MacParams()) {
  Import r;
  params.nMathIndex = static_cast<int16_t>(index);
  r.ok = ImportFromLatex(text, r.kvf, params, r.more, r.rest, language);
  r.content = ContentOf(r.kvf);
  TakeReport(r);
  return r;
}

}  // namespace latextest
