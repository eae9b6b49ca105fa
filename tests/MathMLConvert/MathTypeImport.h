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
  latextest::TakeReport(r);
  return r;
}

}  // namespace mttest
