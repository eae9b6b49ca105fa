// Converts the equation fixtures from KVF text to MathML, LaTeX and
// AsciiMath through the entry functions and prints microseconds per
// equation for each format.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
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

// Fixtures a format cannot take yet (the end-to-end test lists them) are
// left out of its timing and counted.
template <class Convert>
void PerEquation(benchmark::State& state, Convert convert) {
  std::vector<const std::string*> texts;
  std::string out;
  for (const std::string& text : Texts())
    if (convert(text, out)) texts.push_back(&text);
  for (auto _ : state)
    for (const std::string* text : texts) {
      convert(*text, out);
      benchmark::DoNotOptimize(out.data());
    }
  state.counters["us/equation"] = benchmark::Counter(double(state.iterations()) * double(texts.size()) / 1e6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["not_converted"] = double(Texts().size() - texts.size());
}

void BM_ToMathML(benchmark::State& state) {
  st_export_param params{};
  params.nNamespace = 2;
  params.nReserved = 1;
  PerEquation(state, [&](const std::string& kvf, std::string& out) {
    return ExportToMathML(kvf, out, params, "", "", "");
  });
}
BENCHMARK(BM_ToMathML)->Unit(benchmark::kMillisecond);

void BM_ToLatex(benchmark::State& state) {
  st_export_param_ltx params{};
  params.nMode = 1;
  params.szLineEnd[0] = '\n';
  PerEquation(state, [&](const std::string& kvf, std::string& out) {
    return ExportToLatex(kvf, out, params, "", "", "");
  });
}
BENCHMARK(BM_ToLatex)->Unit(benchmark::kMillisecond);

void BM_ToAsciiMath(benchmark::State& state) {
  const st_export_param_asciimath params{0, 1};
  PerEquation(state, [&](const std::string& kvf, std::string& out) { return ExportToAsciiMath(kvf, out, params); });
}
BENCHMARK(BM_ToAsciiMath)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
