// The MathType reader over any bytes: no crash, hang or leak. The first
// byte picks the container the rest is wrapped in (the fuzzer mutates MTEF
// records, not container checksums); an equation it converts opens in the
// model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "model/CEqn.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/MtefWriter.h"
#include "tests/support/TestDocuments.h"

namespace {

// The container of wrapper byte w around the MTEF bytes; past the last
// wrapper the bytes are the container themselves.
std::string Wrapped(std::uint8_t wrapper, const std::string& mtef) {
  switch (wrapper % 10) {
    case 0: return mtef;
    case 1: return mtef::AsText(mtef);
    case 2: return mtef::AsText(mtef, "\r");
    case 3: return mtef::AsText(mtef, "\n", "%");
    case 4: return mtef::AsAnnotation(mtef);
    case 5: return mtef::AsPict(mtef, true);
    case 6: return mtef::AsPict(mtef, false);
    case 7: return mtef::AsPlaceableMetafile(mtef, 1);
    case 8: return mtef::AsStandardMetafile(mtef, 2);
    default: return mtef;
  }
}

// The checks of one input; the corpus test runs them too.
int MathTypeFuzzOne(const uint8_t* data, size_t size) {
  static const bool installed =
      (eqtest::UseFactoryDocumentState(), kvf_set_environment(&eqtest::FixtureKvfEnvironment()), true);
  (void)installed;
  if (size == 0) return 0;
  // The PICT comment holds at most 32 KB.
  const std::string mtef(reinterpret_cast<const char*>(data) + 1, std::min<size_t>(size - 1, 32000));
  const std::string container = Wrapped(data[0], mtef);
  std::string kvf;
  if (!ImportFromMathType(container.data(), int(container.size()), kvf, latextest::MacParams())) return 0;
  CEqn doc;
  // Whatever converts opens: the reader's budget is within the model's.
  if (!eqtest::LoadEquation(doc, kvf)) {
    std::fprintf(stderr, "the model refuses:\n%s\n", kvf.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace

#ifndef DZ_FUZZ_CHECKS_ONLY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=65536", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return MathTypeFuzzOne(data, size); }
#endif
