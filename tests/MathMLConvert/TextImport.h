// What the AsciiMath and spoken-text import tests share: one import with
// everything it reports.
#pragma once

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "tests/MathMLConvert/LatexImport.h"

namespace texttest {

using Importer = bool (*)(const std::string&, std::string&, const st_import_param&);

inline latextest::Import ImportWith(Importer import, const std::string& text,
                                    st_import_param params = latextest::MacParams()) {
  latextest::Import r;
  r.ok = import(text, r.kvf, params);
  r.content = latextest::ContentOf(r.kvf);
  latextest::TakeReport(r);
  return r;
}

inline latextest::Import ImportAsciiMath(const std::string& text, st_import_param params = latextest::MacParams()) {
  return ImportWith(ImportFromAsciiMath, text, params);
}

inline latextest::Import ImportSpeech(const std::string& text, st_import_param params = latextest::MacParams()) {
  return ImportWith(ImportFromMathSpeech, text, params);
}

}  // namespace texttest
