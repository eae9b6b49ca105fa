// What the MathML import tests share: the parameters of a Mac document of
// the current version, and one import's result with its content and
// settings cut out of the KVF text (the header holds the time of day).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXML.h"
#include "model/CEqn.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace mathmltest {

inline st_import_param ImportParams(int16_t platform = 1, int16_t version = 977, int16_t mathIndex = 1,
                                    int16_t ignoreDTD = 0) {
  st_import_param p{};
  p.nPlatform = platform;
  p.nVersion = version;
  p.nMathIndex = mathIndex;
  p.nIgnoreDTD = ignoreDTD;
  return p;
}

struct Imported {
  bool ok = false;
  int code = 0;
  std::string detail;
  std::string kvf;       // the whole text
  std::string settings;  // the "\SETTING" block
  std::string content;   // what stands between "\CONTENT\n{\n" and the closing "\n}"
  std::string warnings;  // "message : detail" lines
  int refused = 0;       // outside resources the parse refused
};

inline Imported Import(const std::string& text, const st_import_param& params = ImportParams(),
                       const std::string& language = {}) {
  Imported r;
  r.ok = ImportFromMathML(text, r.kvf, params, language);
  const CMlReport& report = MlLastReport();
  r.code = report.error.m_iCode;
  r.detail = report.error.m_strDetail;
  r.warnings = report.warnings.OutputToString();
  r.refused = report.refusedResources;
  const std::size_t settings = r.kvf.find("\\SETTING");
  const std::size_t content = r.kvf.find("\\CONTENT\n{\n");
  if (settings != std::string::npos && content != std::string::npos) {
    r.settings = r.kvf.substr(settings, content - settings);
    const std::size_t end = r.kvf.rfind("\n}");
    r.content = r.kvf.substr(content + 11, end - content - 11);
  }
  return r;
}

// The import fails as malformed MathML, with the detail.
inline void ExpectMalformed(const char* what, const std::string& mathml, const std::string& detail) {
  const Imported r = Import(mathml);
  EXPECT_FALSE(r.ok) << what;
  EXPECT_EQ(r.code, 5) << what;
  EXPECT_EQ(r.detail, detail) << what;
}

// The template attribute and the sign attribute every template of a Mac
// document carries.
inline const std::string T = "\\T[,,,,,,,,0,]";
inline const std::string V = "\\V";

// A math element around the markup.
inline std::string Math(const std::string& body) { return "<math>" + body + "</math>"; }

// Imports in a fresh document state.
class ImportTest : public eqtest::DocumentTest {
 protected:
  // The import of the text, expected to succeed with the content and to
  // open in the model.
  Imported ExpectContent(const char* what, const std::string& mathml, const st_import_param& params,
                         const std::string& content) {
    Imported r = Import(mathml, params);
    EXPECT_TRUE(r.ok) << what << ": " << r.code << " " << r.detail;
    EXPECT_EQ(r.content, content) << what;
    CEqn doc;
    EXPECT_TRUE(eqtest::LoadEquation(doc, r.kvf)) << what;
    return r;
  }
};

}  // namespace mathmltest
