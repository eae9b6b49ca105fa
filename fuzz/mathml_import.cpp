// Outside MathML through the conversion engine's MathML reader: no crash,
// hang or leak, a failure always says why, and the KVF text a success
// writes is read by the engine's own KVF reader, and opens as a document as
// the program opens it (the text's settings hold colours only; the
// document's defaults give the rest). The first byte chooses the platform,
// the KVF version, the ignore-DTD flag, the math element wanted and the
// caller's language; the rest is the text. Seeds: fuzz/corpus/mathml_import,
// and the folder the corpus test writes when DZ_MATHML_SEED_DIR is set.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "model/CEqn.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"

namespace {

// The KVF versions callers ask for: the oldest form, the two around the
// change of the matrix item's order, and the current one.
constexpr int16_t kVersions[] = {400, 509, 510, 977};
const char* const kLanguages[] = {"", "ja", "ko", "en"};

[[noreturn]] void Refused(const char* by, const std::string& kvf) {
  const CMlError& error = MlLastReport().error;
  std::fprintf(stderr, "%s refuses (%d %s):\n%s\n", by, error.m_iCode, error.m_strDetail.c_str(), kvf.c_str());
  std::abort();
}

// The import's settings hold colours only (opening a document fills in the
// rest): the engine's own reader is given the sizes it asks for.
std::string WithSizes(std::string kvf) {
  constexpr std::string_view kSettings = "\\SETTING\n{\n";
  if (const size_t at = kvf.find(kSettings); at != std::string::npos)
    kvf.insert(at + kSettings.size(), "\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)\n");
  return kvf;
}

// The checks of one input; the corpus test runs them too.
int MathMLImportFuzzOne(const uint8_t* data, size_t size) {
  static const bool installed =
      (eqtest::UseFactoryDocumentState(), kvf_set_environment(&eqtest::FixtureKvfEnvironment()), true);
  (void)installed;
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  st_import_param params{};
  params.nPlatform = choice & 1;
  params.nVersion = kVersions[(choice >> 1) & 3];
  params.nIgnoreDTD = (choice >> 3) & 1;
  params.nMathIndex = static_cast<int16_t>(1 + ((choice >> 4) & 3));
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string kvf;
  if (!ImportFromMathML(text, kvf, params, kLanguages[(choice >> 6) & 3])) {
    if (MlLastReport().error.m_iCode == 0) std::abort();
    return 0;
  }
  CMlContext context;
  CMlKvfReader reader(kKvfMathMLPolicy, context, false);
  if (!reader.ReadKvf(WithSizes(kvf))) Refused("the engine's KVF reader", kvf);
  // Whatever converts for the program opens: the reader's budget is within
  // the model's.
  CEqn doc;
  if (params.nVersion == 977 && !eqtest::LoadEquation(doc, kvf)) Refused("the model", kvf);
  return 0;
}

}  // namespace

#ifndef DZ_FUZZ_CHECKS_ONLY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=262144", "-len_control=0", "-entropic_scale_per_exec_time=1"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return MathMLImportFuzzOne(data, size); }
#endif
