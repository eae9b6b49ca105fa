// KaTeX as the peer of the LaTeX and MathML readers' benchmarks: the
// everyday formulas (the LaTeX corpus and the equation fixtures' bare
// LaTeX) that KaTeX and our LaTeX reader both take, the MathML KaTeX writes
// for each, and how long one pass of KaTeX's renderToString(output: mathml)
// over them, and one call for each formula, take in a warm `node` process
// (its start and its first pass left out, as a pasting program has KaTeX
// loaded already). Both sides count CPU time, best of several passes: the
// machine the benchmarks run on is shared, and wall time says more about
// the others than about either side.
#pragma once

#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/ProgramRun.h"
// After ProgramRun.h, whose TestPaths.h names the fixtures' folder.
#include "tests/MathMLConvert/LatexCorpus.h"

namespace katexpeer {

namespace fs = std::filesystem;

struct Corpus {
  std::vector<std::string> formulas;  // bare LaTeX, one line each
  std::vector<std::string> mathml;    // KaTeX's <math> for each formula
  double seconds = 0;                 // KaTeX's best pass over the formulas
  std::vector<double> each;           // KaTeX's best call for each formula, in seconds
  std::string missing;                // why there is no peer (no node, no KaTeX); empty when there is
};

// A formula's call is timed over this many calls in a row, the best of
// this many rounds: one call is some tens of microseconds, below what one
// reading of the CPU clock can tell apart.
constexpr int kCallsTimed = 20, kRoundsOfCalls = 5;

// Times renderToString over the file's lines: one pass to warm up, then
// the best of `passes`, in CPU seconds on the first line of standard
// output; then each line's best call (the calls and rounds above), a line
// each.
constexpr char kTimingScript[] = R"(
const [katexPath, file, passes, calls, rounds] = process.argv.slice(1);
const katex = require(katexPath);
const lines = require('fs').readFileSync(file, 'utf8').split('\n').filter((line) => line.length > 0);
const render = (tex) => katex.renderToString(tex, {output: 'mathml', throwOnError: true, strict: 'ignore'});
lines.forEach(render);
let best = Infinity;
for (let pass = 0; pass < Number(passes); ++pass) {
  const start = process.cpuUsage();
  lines.forEach(render);
  const used = process.cpuUsage(start);
  best = Math.min(best, used.user + used.system);
}
const each = lines.map((tex) => {
  let call = Infinity;
  for (let round = 0; round < Number(rounds); ++round) {
    const start = process.cpuUsage();
    for (let k = 0; k < Number(calls); ++k) render(tex);
    const used = process.cpuUsage(start);
    call = Math.min(call, (used.user + used.system) / Number(calls));
  }
  return call / 1e6;
});
process.stdout.write([best / 1e6, ...each].join('\n') + '\n');
)";

inline fs::path CorpusTools() {
  // tests/fixtures/equations of the source tree, three folders down.
  return eqtest::EquationFixtureFolder().parent_path().parent_path().parent_path() / "tools/mathml-corpus";
}

inline std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

// The candidates: the corpus, then each fixture's bare LaTeX on one line.
inline std::vector<std::string> Candidates() {
  std::vector<std::string> formulas = latextest::LatexCorpus(eqtest::EquationFixtureFolder().parent_path().string());
  std::string latex;
  for (const auto& entry : eqtest::ReadEquationIndex())
    if (exporttest::ToLatex<4>(eqtest::ReadEquationFixture(entry), latex)) {
      std::replace(latex.begin(), latex.end(), '\n', ' ');
      std::replace(latex.begin(), latex.end(), '\r', ' ');
      formulas.push_back(latex);
    }
  return formulas;
}

// Our paste: the formula as a LaTeX text into KVF.
inline bool ImportLatex(const std::string& formula, std::string& kvf) {
  bool more = false;
  std::string rest;
  return ImportFromLatex("$" + formula + "$", kvf, latextest::MacParams(), more, rest, "");
}

inline Corpus Load() {
  Corpus corpus;
  const fs::path tools = CorpusTools();
  if (!fs::exists(tools / "node_modules/katex/package.json")) {
    corpus.missing = "KaTeX is not installed in tools/mathml-corpus";
    return corpus;
  }
  const fs::path folder = fs::temp_directory_path() / ("dz-bench-katex-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::vector<std::string> candidates = Candidates();
  WriteLines(folder / "candidates.tex", candidates);
  if (dztest::RunWithFiles({"node", (tools / "tex2mml.cjs").string(), "katex", (folder / "candidates.tex").string()},
                           "/dev/null", (folder / "katex.mml").string()) != 0) {
    corpus.missing = "node did not run tex2mml.cjs";
    return corpus;
  }
  const std::vector<std::string> written = Lines(folder / "katex.mml");
  std::string kvf;
  for (std::size_t i = 0; i < candidates.size() && i < written.size(); ++i)
    if (written[i].rfind("ERROR", 0) != 0 && ImportLatex(candidates[i], kvf)) {
      corpus.formulas.push_back(candidates[i]);
      corpus.mathml.push_back(written[i]);
    }
  WriteLines(folder / "formulas.tex", corpus.formulas);
  const fs::path seconds = folder / "seconds";
  const std::vector<std::string> timing = {"node", "-e", kTimingScript, (tools / "node_modules/katex").string(),
                                           (folder / "formulas.tex").string(), "5", std::to_string(kCallsTimed),
                                           std::to_string(kRoundsOfCalls)};
  const std::vector<std::string> said = dztest::RunWithFiles(timing, "/dev/null", seconds.string()) == 0
                                            ? Lines(seconds)
                                            : std::vector<std::string>();
  if (said.size() != corpus.formulas.size() + 1) {
    corpus.missing = "node did not time KaTeX";
  } else {
    corpus.seconds = std::stod(said[0]);
    for (std::size_t i = 1; i < said.size(); ++i) corpus.each.push_back(std::stod(said[i]));
  }
  fs::remove_all(folder);
  return corpus;
}

inline const Corpus& Katex() {
  static const Corpus corpus = Load();
  return corpus;
}

inline double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// KaTeX's corpus; null, the benchmark skipped with the reason, when there
// is no peer.
inline const Corpus* PeerOrSkip(benchmark::State& state) {
  const Corpus& katex = Katex();
  if (katex.missing.empty()) return &katex;
  state.SkipWithError(katex.missing.c_str());
  return nullptr;
}

// Runs one pass over KaTeX's formulas per iteration and prints our best
// pass beside KaTeX's, per formula, and their ratio (the goal: at most 1).
template <class Pass>
void BesideKatex(benchmark::State& state, Pass pass) {
  const Corpus* peer = PeerOrSkip(state);
  if (!peer) return;
  const Corpus& katex = *peer;
  double best = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    const double start = CpuSeconds();
    pass(katex);
    best = std::min(best, CpuSeconds() - start);
  }
  const double formulas = static_cast<double>(katex.formulas.size());
  state.counters["formulas"] = formulas;
  state.counters["ours_us"] = best / formulas * 1e6;
  state.counters["KaTeX_us"] = katex.seconds / formulas * 1e6;
  state.counters["ratio"] = best / katex.seconds;
}

// Times one call for each formula, as the KaTeX side does (the best of
// rounds of calls in a row), and prints the median formula's ratio to
// KaTeX (the goal: at most 1) beside the median of each side's times.
// Short formulas are most of what is pasted, and the sum hides them.
template <class Call>
void EachBesideKatex(benchmark::State& state, Call call) {
  const Corpus* peer = PeerOrSkip(state);
  if (!peer) return;
  const Corpus& katex = *peer;
  std::vector<double> ours, ratios;
  for (auto _ : state) {
    ours.clear();
    for (std::size_t i = 0; i < katex.formulas.size(); ++i) {
      call(katex.formulas[i]);  // the first call fills what the later ones reuse, as KaTeX's warm-up pass
      double best = std::numeric_limits<double>::infinity();
      for (int round = 0; round < kRoundsOfCalls; ++round) {
        const double start = CpuSeconds();
        for (int k = 0; k < kCallsTimed; ++k) call(katex.formulas[i]);
        best = std::min(best, (CpuSeconds() - start) / kCallsTimed);
      }
      ours.push_back(best);
    }
  }
  for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / katex.each[i]);
  auto median = [](std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  state.counters["formulas"] = static_cast<double>(ours.size());
  state.counters["median_ours_us"] = median(ours) * 1e6;
  state.counters["median_KaTeX_us"] = median(katex.each) * 1e6;
  state.counters["x_median"] = median(ratios);
}

}  // namespace katexpeer
