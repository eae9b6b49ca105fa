// The spoken-text reader over any bytes: no crash, hang or leak. A text it
// converts opens in the model, and the document writes back as spoken text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "model/CEqn.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"

namespace {

// Any characters, as an opened file may hold.
st_import_param SpeechParams() {
  st_import_param p = latextest::MacParams();
  p.nAnyText = 1;
  return p;
}

// Spoken text to the document's spoken text; false when the reader refuses it.
bool ThroughDocument(const std::string& text, std::string& out) {
  std::string kvf;
  if (!ImportFromMathSpeech(text, kvf, SpeechParams())) return false;
  CEqn doc;
  // Whatever converts opens: the reader's budget is within the model's.
  if (!eqtest::LoadEquation(doc, kvf)) std::abort();
  return ExportToMathSpeech(eqtest::SaveEquation(doc), out, {0, 0, 0, 1, 0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=262144", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed =
      (eqtest::UseFactoryDocumentState(), kvf_set_environment(&eqtest::FixtureKvfEnvironment()), true);
  (void)installed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string first;
  ThroughDocument(text, first);
  return 0;
}
