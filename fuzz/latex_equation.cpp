// The one reading of outside LaTeX (Paste, Open, Import TeX) over any bytes:
// no crash, hang or leak. Each equation it counts is read or refused, and an
// equation read opens in the model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/LatexEquations.h"
#include "model/CEqn.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=65536", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed =
      (eqtest::UseFactoryDocumentState(), kvf_set_environment(&eqtest::FixtureKvfEnvironment()), true);
  (void)installed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int last = std::max(1, std::min(CountLatexEquations(text), 3));
  for (int ordinal = 1; ordinal <= last; ++ordinal) {
    const LatexEquation equation = ReadLatexEquation(text, ordinal);
    CEqn doc;
    // What the reader gives, the model opens: its budget is within the model's.
    if (equation && !eqtest::LoadEquation(doc, equation.kvf)) std::abort();
  }
  return 0;
}
