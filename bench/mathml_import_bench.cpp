// MathML import: one row of 100,000 elements between a pair of fences, the
// most the reader takes (the row is indexed once, so it reads in linear time), a megabyte of a row
// thick with comments (once quadratic in them), 30,000 siblings of a parsed
// text found by index both ways (once over a minute), and the MathML export
// of every equation fixture read back, per equation; and the MathML KaTeX
// writes for the everyday formulas read, beside KaTeX writing it. The first import of a
// thread reads the bundled DTD; every later one uses the kept grammar.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/core/MlXML.h"
#include "bench/KatexPeer.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/HostileInputs.h"

namespace {

st_import_param Params() {
  st_import_param p{};
  p.nPlatform = 1;
  p.nVersion = 977;
  p.nMathIndex = 1;
  return p;
}

// Each token element is a node of the import, the fences too: the row's
// pairs fill the reader's node budget.
constexpr long kRowPairs = (kMlExchangeNodes - 2) / 2;

void FencedRow(benchmark::State& state) {
  std::string text = "<math><mrow><mo>(</mo>";
  for (long i = 0; i < kRowPairs; ++i) text += "<mi>x</mi><mo>+</mo>";
  text += "<mo>)</mo></mrow></math>";
  std::string out;
  for (auto _ : state)
    if (!ImportFromMathML(text, out, Params())) state.SkipWithError("the row does not import");
}
BENCHMARK(FencedRow)->Unit(benchmark::kMillisecond);

void CommentedRow(benchmark::State& state) {
  const std::string text = hostile::MathMLWithComments(1 << 20);
  std::string out;
  for (auto _ : state)
    if (!ImportFromMathML(text, out, Params())) state.SkipWithError("the row does not import");
}
BENCHMARK(CommentedRow)->Unit(benchmark::kMillisecond);

void SiblingsByIndex(benchmark::State& state) {
  std::string text = "<math>";
  for (int i = 0; i < 30000; ++i) text += "<mi>x</mi>";
  text += "</math>";
  CMlXMLDocument doc;
  if (!doc.CreateByXML(text)) state.SkipWithError("the text does not parse");
  for (auto _ : state) {
    const CMlXMLNodeList children = doc.GetRootElement().GetNodeList();
    int found = 0;
    for (int i = 0; i < children.GetLength(); ++i) found += children.GetItem(i).GetNodeName() == "mi";
    for (int i = children.GetLength() - 1; i >= 0; --i) found += children.GetItem(i).GetNodeType() == 1;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(SiblingsByIndex)->Unit(benchmark::kMillisecond);

void FixtureExports(benchmark::State& state) {
  std::vector<std::string> exports;
  st_export_param params{};
  params.nReserved = 1;
  for (const auto& entry : eqtest::ReadEquationIndex()) {
    std::string mathml;
    if (ExportToMathML(eqtest::ReadEquationFixture(entry), mathml, params, "", "", "")) exports.push_back(mathml);
  }
  std::string out;
  ImportFromMathML(exports.front(), out, Params());  // the first reads the DTD
  for (auto _ : state)
    for (const std::string& text : exports) ImportFromMathML(text, out, Params());
  state.counters["seconds/equation"] = benchmark::Counter(
      static_cast<double>(exports.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FixtureExports)->Unit(benchmark::kMillisecond);

void KatexMathML(benchmark::State& state) {
  katexpeer::BesideKatex(state, [out = std::string()](const katexpeer::Corpus& katex) mutable {
    for (const std::string& mathml : katex.mathml) ImportFromMathML(mathml, out, Params());
  });
}
BENCHMARK(KatexMathML)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
