// Writes the largest equation fixture in the TeX dialect 1,000 times and
// reports the time of one write (the goal is well under a millisecond) and
// the bytes written per second.
#include <benchmark/benchmark.h>


#include "model/CEqn.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestDocuments.h"
#include "texdialect/TexDialect.h"

namespace {

// The fixture of the most bytes, loaded once.
CEqn& LargestFixture() {
  static CEqn* doc = [] {
    eqtest::UseFactoryDocumentState();
    auto* d = new CEqn;
    eqtest::LoadEquation(*d, eqtest::ReadEquationFixture(eqtest::LargestEquationFixture()));
    return d;
  }();
  return *doc;
}

void BM_TexDialectWrite(benchmark::State& state) {
  CEqn& doc = LargestFixture();
  size_t bytes = 0;
  for (auto _ : state) {
    Handle text = ExportTex(&doc, doc.m_root, UInt8(state.range(0)));
    bytes += size_t(GetHandleSize(text));
    DisposeHandle(text);
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_TexDialectWrite)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
