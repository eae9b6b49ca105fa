// Converts the equation fixtures from KVF text through the engine's entry
// functions, in every export format (MathML, the XHTML page, the four LaTeX
// forms, AsciiMath, WolframAlpha input and spoken text), and prints
// microseconds per equation for each. Then the large inputs, to MathML and
// LaTeX: a 10 MB character run, a run of 400,000 characters that MathML
// writes as references, and a document of 240,000 items (the engine, like
// the model, reads at most 250,000); each prints its time and how far the
// process's peak memory grew.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/KvfDocument.h"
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

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct LargeInput {
  const char* name;
  std::string (*make)();
};
const LargeInput kLargeInputs[] = {
    {"run of 10 MB", [] { return KvfDocument("\\B{\\C(" + std::string(10 << 20, 'x') + ")}"); }},
    {"400000 references", [] { return KvfDocument("\\B{\\C(" + Repeat("<&", 200000) + ")}"); }},
    {"240000 items", [] { return KvfDocument("\\B{" + Repeat("\\C(x)\\S(227)\\C(2)", 80000) + "}"); }},
};

long PeakKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Large(benchmark::State& state, const LargeInput& input, const exporttest::Format& format) {
  const std::string text = input.make();
  const long before = PeakKB();
  std::string out;
  for (auto _ : state) {
    if (!format.convert(text, out)) state.SkipWithError("the input does not convert");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["input_MB"] = double(text.size()) / 1e6;
  state.counters["peak_growth_MB"] = double(PeakKB() - before) / 1024;
}

const bool kRegistered = [] {
  for (const exporttest::Format& format : exporttest::kFormats)
    benchmark::RegisterBenchmark((std::string("BM_To/") + format.name).c_str(), PerEquation, format)
        ->Unit(benchmark::kMillisecond);
  for (const LargeInput& input : kLargeInputs)
    for (const exporttest::Format& format : {exporttest::kFormats[0], exporttest::kFormats[2]})
      benchmark::RegisterBenchmark((std::string("BM_Large/") + input.name + "/" + format.name).c_str(), Large, input,
                                   format)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
