// The LaTeX, AsciiMath and spoken-text readers: microseconds per equation over the fixtures' LaTeX
// forms; a paste of LaTeX copied as MathML (LaTeX text to KVF to MathML)
// over the everyday formulas beside KaTeX writing MathML for the same ones;
// and the hostile texts of the hostile test, each of which must take under
// half a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "bench/KatexPeer.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/LatexHostile.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/MathMLConvert/TextHostile.h"
#include "tests/support/EquationFixtures.h"

namespace {

bool Import(const std::string& text, std::string& kvf) {
  bool more = false;
  std::string rest;
  return ImportFromLatex(text, kvf, latextest::MacParams(), more, rest, "");
}

const std::vector<std::string>& LatexTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& entry : eqtest::ReadEquationIndex()) {
      std::string latex;
      if (exporttest::ToLatex<4>(eqtest::ReadEquationFixture(entry), latex)) out.push_back("$" + latex + "$");
    }
    return out;
  }();
  return texts;
}

void Fixtures(benchmark::State& state) {
  std::string kvf;
  for (auto _ : state)
    for (const std::string& text : LatexTexts()) {
      Import(text, kvf);
      benchmark::DoNotOptimize(kvf.data());
    }
  state.counters["us/equation"] = benchmark::Counter(double(state.iterations()) * double(LatexTexts().size()) / 1e6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Fixtures)->Unit(benchmark::kMillisecond);

// Each formula pasted (read into KVF) and copied as MathML with the formula
// as its TeX annotation, as KaTeX writes it.
void PasteLatexCopyMathML(benchmark::State& state) {
  katexpeer::BesideKatex(state, [kvf = std::string(), mathml = std::string()](const katexpeer::Corpus& katex) mutable {
    for (const std::string& formula : katex.formulas) {
      katexpeer::ImportLatex(formula, kvf);
      ExportToMathML(kvf, mathml, exporttest::MathMLOptions(0), "", "", formula);
      benchmark::DoNotOptimize(mathml.data());
    }
  });
}
BENCHMARK(PasteLatexCopyMathML)->Unit(benchmark::kMillisecond);

// The same, formula by formula: the median formula's ratio to KaTeX.
void PasteLatexCopyMathMLEach(benchmark::State& state) {
  katexpeer::EachBesideKatex(state, [kvf = std::string(), mathml = std::string()](const std::string& formula) mutable {
    katexpeer::ImportLatex(formula, kvf);
    ExportToMathML(kvf, mathml, exporttest::MathMLOptions(0), "", "", formula);
    benchmark::DoNotOptimize(mathml.data());
  });
}
BENCHMARK(PasteLatexCopyMathMLEach)->Unit(benchmark::kMillisecond)->Iterations(1);

// A pasted price list of 4000 "$x$" pieces: telling it is LaTeX stops at
// the first piece; counting them all is one pass. Goal: under 0.1 s.
void PriceList(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "$x$ price ";
  unsigned short count = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsLatexString(text));
    benchmark::DoNotOptimize(GetNumOfMathInLatex(text, latextest::MacParams(), count, false));
  }
}
BENCHMARK(PriceList)->Unit(benchmark::kMillisecond);

void Hostile(benchmark::State& state, const latextest::HostileLatex& hostile) {
  const std::string text = hostile.make();
  std::string kvf;
  for (auto _ : state) benchmark::DoNotOptimize(Import(text, kvf));
}

// The AsciiMath and spoken-text readers over their hostile texts.
void HostileText(benchmark::State& state, const latextest::HostileLatex& hostile, bool speech) {
  const std::string text = hostile.make();
  std::string kvf;
  for (auto _ : state)
    benchmark::DoNotOptimize(speech ? ImportFromMathSpeech(text, kvf, latextest::MacParams())
                                    : ImportFromAsciiMath(text, kvf, latextest::MacParams()));
}

const bool kRegistered = [] {
  for (const latextest::HostileLatex& h : latextest::kHostileLatex)
    benchmark::RegisterBenchmark((std::string("hostile/") + h.name).c_str(), Hostile, h)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  for (const latextest::HostileLatex& h : texttest::kHostileAsciiMath)
    benchmark::RegisterBenchmark((std::string("hostile asciimath/") + h.name).c_str(), HostileText, h, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  for (const latextest::HostileLatex& h : texttest::kHostileSpeech)
    benchmark::RegisterBenchmark((std::string("hostile speech/") + h.name).c_str(), HostileText, h, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
