// KaTeX as the peer of the LaTeX and MathML readers' benchmarks: the
// everyday formulas (the LaTeX corpus and the equation fixtures' bare
// LaTeX) that KaTeX and our LaTeX reader both take, the MathML KaTeX writes
// for each, and how long one pass of KaTeX's renderToString(output: mathml)
// over them takes in a warm `node` process (its start and its first pass
// left out, as a pasting program has KaTeX loaded already). Both sides count
// CPU time, best of several passes: the machine the benchmarks run on is
// shared, and wall time says more about the others than about either side.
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
  std::string missing;                // why there is no peer (no node, no KaTeX); empty when there is
};

// Times renderToString over the file's lines: one pass to warm up, then
// the best of `passes`, in CPU seconds on standard output.
constexpr char kTimingScript[] = R"(
const [katexPath, file, passes] = process.argv.slice(1);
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
process.stdout.write(String(best / 1e6) + '\n');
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
                                           (folder / "formulas.tex").string(), "5"};
  const std::vector<std::string> said = dztest::RunWithFiles(timing, "/dev/null", seconds.string()) == 0
                                            ? Lines(seconds)
                                            : std::vector<std::string>();
  if (said.empty())
    corpus.missing = "node did not time KaTeX";
  else
    corpus.seconds = std::stod(said[0]);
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

// Runs one pass over KaTeX's formulas per iteration and prints our best
// pass beside KaTeX's, per formula, and their ratio (the goal: at most 1).
template <class Pass>
void BesideKatex(benchmark::State& state, Pass pass) {
  const Corpus& katex = Katex();
  if (!katex.missing.empty()) {
    state.SkipWithError(katex.missing.c_str());
    return;
  }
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

}  // namespace katexpeer
