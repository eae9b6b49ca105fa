// Finding MTEF in its containers over any bytes: the metafile and PICT
// walks (and the text form) read nothing outside the bytes, and what they
// take out is no longer than what they were given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "MathMLConvert/mathtype/MlMathType.h"
#include "tests/MathMLConvert/LatexImport.h"

namespace {

// The checks of one input; the corpus test runs them too.
int MathTypeExtractOne(const uint8_t* data, size_t size) {
  if (size > std::size_t(1) << 26) return 0;
  CMlMathType reader(latextest::MacParams());
  if (reader.ExtractMTEF(reinterpret_cast<const char*>(data), int(size)) && reader.Data().size() > size) {
    std::fprintf(stderr, "%zu bytes taken out of %zu\n", reader.Data().size(), size);
    std::abort();
  }
  return 0;
}

}  // namespace

#ifndef DZ_FUZZ_CHECKS_ONLY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return MathTypeExtractOne(data, size); }
#endif
