// Writes the largest equation fixture in the TeX dialect 1,000 times and
// reports the time of one write (the goal is well under a millisecond) and
// the bytes written per second. Then one run of 10,000, 100,000 and 240,000
// letters, in nanoseconds a letter: the writer's cost must grow with the
// letters, not with their square.
#include <benchmark/benchmark.h>

#include "model/CEqn.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"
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

void BM_TexDialectLetters(benchmark::State& state) {
  eqtest::UseFactoryDocumentState();
  const long letters = long(state.range(0));
  CEqn doc;
  CEq* box = eqtest::Box();
  // Linked by hand: appending walks the row, which would make the setup
  // itself quadratic.
  CEq* last = nullptr;
  for (long i = 0; i < letters; ++i) {
    CEq* letter = eqtest::Char(UInt8('a' + i % 26));
    letter->m_parent = box;
    letter->m_prev = last;
    (last != nullptr ? last->m_next : box->m_child) = letter;
    last = letter;
  }
  doc.SetContent(box, 0);
  for (auto _ : state) DisposeHandle(ExportTex(&doc, doc.m_root, 0));
  state.counters["time_per_letter"] =
      benchmark::Counter(double(letters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TexDialectLetters)->Arg(10000)->Arg(100000)->Arg(240000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
