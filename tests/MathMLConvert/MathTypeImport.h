// What the MathType import tests share: one import with everything it
// reports.
#pragma once

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "tests/MathMLConvert/LatexImport.h"

namespace mttest {

inline latextest::Import ImportMathType(const std::string& bytes, st_import_param params = latextest::MacParams()) {
  latextest::Import r;
  r.ok = ImportFromMathType(bytes.data(), int(bytes.size()), r.kvf, params);
  r.content = latextest::ContentOf(r.kvf);
  const CMlError& e = *CMlSingleton<CMlError>::GetInstance();
  r.error = e.m_iCode;
  r.detail = e.m_strDetail;
  r.warnings = CMlSingleton<CMlWarning>::GetInstance()->OutputToString();
  return r;
}

}  // namespace mttest
