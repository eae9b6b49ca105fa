// Reads the dialect text of the largest equation fixture 1,000 times, a row
// of 5,000 and of 40,000 items (eight times the items in about eight times
// the time), and 10 MB of "\sqrt[1]x" (refused by the node bound) a few
// times: the time of one read and the bytes read per second.
#include <benchmark/benchmark.h>

#include <string>

#include "model/CEqn.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestDocuments.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexImport.h"

namespace {

// The writer's text of the fixture of the most bytes, made once.
const std::string& LargestFixtureText() {
  static const std::string text = [] {
    eqtest::UseFactoryDocumentState();
    CEqn doc;
    eqtest::LoadEquation(doc, eqtest::ReadEquationFixture(eqtest::LargestEquationFixture()));
    Handle block = ExportTex(&doc, doc.m_root, 0);
    std::string bytes(*block, size_t(GetHandleSize(block)));
    DisposeHandle(block);
    return bytes;
  }();
  return text;
}

void Read(benchmark::State& state, const std::string& text, bool tree) {
  for (auto _ : state) {
    TexReadResult read = tex_to_eq(text);
    if (bool(read) != tree) state.SkipWithError("unexpected outcome");
    TexParser::dispose_tree(read.tree);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_TexDialectReadLargestFixture(benchmark::State& state) { Read(state, LargestFixtureText(), true); }
BENCHMARK(BM_TexDialectReadLargestFixture)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The cost of one read itself: a one-letter formula.
void BM_TexDialectReadOneLetter(benchmark::State& state) {
  LargestFixtureText();
  Read(state, "$$x$$", true);
}
BENCHMARK(BM_TexDialectReadOneLetter)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_TexDialectReadLongRow(benchmark::State& state) {
  std::string text = "$$";
  for (int64_t i = 0; i < state.range(0); ++i) text += "a&";
  Read(state, text + "$$", true);
}
BENCHMARK(BM_TexDialectReadLongRow)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_TexDialectReadTenMegabytesOfRoots(benchmark::State& state) {
  static const std::string text = [] {
    std::string t = "$$";
    while (t.size() < (10u << 20)) t += "\\sqrt[1]x";
    return t + "$$";
  }();
  Read(state, text, false);
}
BENCHMARK(BM_TexDialectReadTenMegabytesOfRoots)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
