// Converts the equation fixtures from KVF text through the engine's entry
// functions, in every export format (MathML, the XHTML page, the four LaTeX
// forms, AsciiMath, WolframAlpha input and spoken text), and prints
// microseconds per equation for each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/support/EquationFixtures.h"

namespace {

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& entry : eqtest::ReadEquationIndex()) out.push_back(eqtest::ReadEquationFixture(entry));
    return out;
  }();
  return texts;
}

void PerEquation(benchmark::State& state, const exporttest::Format& format) {
  std::string out;
  for (const std::string& text : Texts())
    if (!format.convert(text, out)) {
      state.SkipWithError("a fixture does not convert (the end-to-end test says which)");
      return;
    }
  for (auto _ : state)
    for (const std::string& text : Texts()) {
      format.convert(text, out);
      benchmark::DoNotOptimize(out.data());
    }
  state.counters["us/equation"] = benchmark::Counter(double(state.iterations()) * double(Texts().size()) / 1e6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const bool kRegistered = [] {
  for (const exporttest::Format& format : exporttest::kFormats)
    benchmark::RegisterBenchmark((std::string("BM_To/") + format.name).c_str(), PerEquation, format)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
