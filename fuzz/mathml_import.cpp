// Outside MathML through the conversion engine's MathML reader: no crash,
// hang or leak, a failure always says why, and the KVF text a success
// writes opens as a document, as the program opens it (the text's settings
// hold colours only; the document's defaults give the rest). The first byte
// chooses the platform, the ignore-DTD flag, the math element wanted and
// the caller's language; the rest is the text. Seeds: fuzz/corpus/mathml_import.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXML.h"
#include "model/CEqn.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=262144", "-len_control=0", "-entropic_scale_per_exec_time=1"});
  CMlXMLDocument::SetDTDFolder(DZ_DTD_FOLDER);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed =
      (eqtest::UseFactoryDocumentState(), kvf_set_environment(&eqtest::FixtureKvfEnvironment()), true);
  (void)installed;
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  st_import_param params{};
  params.nPlatform = choice & 1;
  params.nVersion = params.nPlatform ? 977 : 750;
  params.nIgnoreDTD = (choice >> 1) & 1;
  params.nMathIndex = static_cast<int16_t>(1 + ((choice >> 2) & 3));
  static const char* const kLanguages[] = {"", "ja", "ko", "en"};
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string kvf;
  if (!ImportFromMathML(text, kvf, params, kLanguages[(choice >> 4) & 3])) {
    if (CMlSingleton<CMlError>::GetInstance()->m_iCode == 0) std::abort();
    return 0;
  }
  // Whatever converts opens: the reader's budget is within the model's.
  CEqn doc;
  if (!eqtest::LoadEquation(doc, kvf)) std::abort();
  return 0;
}
