// Converts the equation fixtures from KVF text through the engine's entry
// functions, in every export format (MathML, the XHTML page, the four LaTeX
// forms, AsciiMath, WolframAlpha input and spoken text), and prints
// microseconds per equation for each. Then one call of each export on a
// one-symbol equation (the fixed cost of a conversion: the settings every
// document carries) and on the largest fixture that is not a stress test.
// Then a batch: every fixture to MathML on 1, 2, 4 and 8 threads at once,
// each thread's outputs checked against those of one thread alone, in
// equations per minute. Then the large inputs, to MathML (plain and
// indented) and LaTeX: a 10 MB character run, a run of 400,000 characters
// that MathML writes as references, a document of 240,000 items (the
// engine, like the model, reads at most 250,000) and 1,000 nested fractions
// (2,000 levels, whose indented MathML must grow with their size, not with
// the square of their depth); each prints its time (a deep input converts
// on a thread of its own: wall time), its output's size and how far the
// process's peak memory grew; and the same MathML streamed, handed on as it
// is made (as the program writes its file) and only counted.
// Last, the program itself beside the engine's batch: `dezodavov --export
// mathml` over 10,000 fixture copies, process starts included, as one process
// and as eight at once (into one folder, and each into its own), in equations
// a minute, and one process again into the folder that holds the outputs of
// a run just before (replacing them: its time over the empty folder's,
// x_empty); the same from the fixtures' LaTeX as .tex files, one process;
// and one `node` process of the reference engine KaTeX over the same
// formulas (the fixtures' bare LaTeX, one a line), when node and KaTeX are there.
// Beside them, the fixture of two-byte character runs against the median
// fixture's MathML, and the program's picture exports beside the TeX tools a
// user would take instead, whole processes alternated: `--export pdf` of the
// quadratic formula and of Maxwell's equations beside pdflatex on the
// program's own LaTeX of them, and `--export png` of the 32x32 matrix and of
// the fixture of median size beside dvipng on that LaTeX's DVI, per pixel
// and per file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/KvfDocument.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/ProgramRun.h"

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

// The first fixture's document with its content cut down to one symbol.
const std::string& OneSymbol() {
  static const std::string text = [] {
    const std::string& first = Texts().front();
    return first.substr(0, first.find("\\CONTENT")) + "\\CONTENT{\\B{\\C(x)}}";
  }();
  return text;
}

// The largest fixture that is a real equation, not a stress test.
const std::string& LargestRealistic() {
  static const std::string text = [] {
    std::string largest;
    for (const auto& entry : eqtest::ReadEquationIndex())
      if (entry.file.rfind("stress-", 0) != 0) {
        std::string fixture = eqtest::ReadEquationFixture(entry);
        if (fixture.size() > largest.size()) largest = std::move(fixture);
      }
    return largest;
  }();
  return text;
}

void OneCall(benchmark::State& state, const std::string& (*text)(), const exporttest::Format& format) {
  std::string out;
  if (!format.convert(text(), out)) state.SkipWithError("the equation does not convert");
  for (auto _ : state) {
    format.convert(text(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["input_bytes"] = double(text().size());
}

// Every fixture to MathML on each of the threads at once, started together;
// each thread keeps its outputs, which must equal those of one thread
// alone: the engine's records and settings are the thread's own.
void Batch(benchmark::State& state) {
  const auto threads = static_cast<std::size_t>(state.range(0));
  const exporttest::Format& mathml = exporttest::kFormats[0];
  std::vector<std::string> expected(Texts().size());
  for (std::size_t i = 0; i < Texts().size(); ++i) mathml.convert(Texts()[i], expected[i]);
  std::size_t converted = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<std::string>> outputs(threads, std::vector<std::string>(Texts().size()));
    std::atomic<std::size_t> ready = 0;
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        ++ready;
        while (ready < threads) std::this_thread::yield();
        for (int round = 0; round < 20; ++round)
          for (std::size_t i = 0; i < Texts().size(); ++i) mathml.convert(Texts()[i], outputs[t][i]);
      });
    for (std::thread& thread : pool) thread.join();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::vector<std::string>& out : outputs)
      if (out != expected) state.SkipWithError("a thread's output differs from one thread's alone");
    converted += threads * 20 * Texts().size();
  }
  state.counters["equations/min"] = double(converted) * 60 / seconds;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Fractions nested `levels` deep, each with a one in its numerator beside
// the next: 1,000 of them nest the MathML 2,000 elements deep.
std::string NestedFractions(int levels) {
  std::string content = "\\C(x)";
  for (int i = 0; i < levels; ++i) content = "\\T(6){\\B{\\C(1)\\S(378)" + content + "}\\B{\\C(1)}\\V(23)}";
  return "\\B{" + content + "}";
}

struct LargeInput {
  const char* name;
  std::string (*make)();
};
const LargeInput kLargeInputs[] = {
    {"run of 10 MB", [] { return KvfDocument("\\B{\\C(" + std::string(10 << 20, 'x') + ")}"); }},
    {"400000 references", [] { return KvfDocument("\\B{\\C(" + Repeat("<&", 200000) + ")}"); }},
    {"240000 items", [] { return KvfDocument("\\B{" + Repeat("\\C(x)\\S(227)\\C(2)", 80000) + "}"); }},
    {"1000 nested fractions", [] { return KvfDocument(NestedFractions(1000)); }},
};

// MathML as the program writes it by default: formatted and indented.
bool ToIndentedMathML(const std::string& kvf, std::string& out) {
  st_export_param params = exporttest::MathMLOptions(0);
  params.nFormatIndent = 1;
  return ExportToMathML(kvf, out, params, "", "KVF.x.kvf", "");
}
constexpr exporttest::Format kIndentedMathML = {"MathML indented", ToIndentedMathML};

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
  state.counters["output_MB"] = double(out.size()) / 1e6;
  state.counters["peak_growth_MB"] = double(PeakKB() - before) / 1024;
}

// The text counted as it is handed on, never held: what a streamed export
// costs before the file's own writing.
struct CountingSink : MlTextSink {
  std::size_t bytes = 0;
  bool Write(std::string_view piece) override {
    bytes += piece.size();
    return true;
  }
};

// MathML handed on as it is made (ExportToMathML into a sink), as the
// program's export writes a file.
void LargeStreamed(benchmark::State& state, const LargeInput& input, bool indented) {
  const std::string text = input.make();
  st_export_param params = exporttest::MathMLOptions(0);
  params.nFormatIndent = indented ? 1 : 0;
  const long before = PeakKB();
  CountingSink out;
  for (auto _ : state) {
    out.bytes = 0;
    if (!ExportToMathML(text, out, params, "", indented ? "KVF.x.kvf" : "", ""))
      state.SkipWithError("the input does not convert");
  }
  state.counters["input_MB"] = double(text.size()) / 1e6;
  state.counters["output_MB"] = double(out.bytes) / 1e6;
  state.counters["peak_growth_MB"] = double(PeakKB() - before) / 1024;
}

// ---- Two-byte text ----

// Microseconds of one MathML conversion of the text, the best of `rounds`
// of `times` (the machine is shared: the best is the conversion's own cost).
double BestMicroseconds(const std::string& text, int rounds, int times) {
  std::string out;
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
      exporttest::kFormats[0].convert(text, out);
      benchmark::DoNotOptimize(out.data());
    }
    best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return best / times;
}

// The fixture of two-byte character runs beside the median fixture (goal:
// at most 3 times its time).
void TwoByteRuns(benchmark::State& state) {
  const auto index = eqtest::ReadEquationIndex();
  std::string runs;
  for (const auto& entry : index)
    if (entry.file == "character-runs.kvf") runs = eqtest::ReadEquationFixture(entry);
  if (runs.empty()) {
    state.SkipWithError("no character-runs.kvf among the fixtures");
    return;
  }
  double median = 0, own = 0;
  for (auto _ : state) {
    std::vector<double> each;
    for (const std::string& text : Texts()) each.push_back(BestMicroseconds(text, 3, 20));
    std::nth_element(each.begin(), each.begin() + std::ptrdiff_t(each.size() / 2), each.end());
    median = each[each.size() / 2];
    own = BestMicroseconds(runs, 3, 20);
  }
  state.counters["median_us"] = median;
  state.counters["character_runs_us"] = own;
  state.counters["x_median"] = own / median;
}

// ---- The program's own batch ----

namespace fs = std::filesystem;

constexpr std::size_t kCopies = 10000;

// Whether every one of the processes ended with 0 or 3 (exported, a loss said).
bool AllExported(const std::vector<pid_t>& pids) {
  bool all = true;
  for (const pid_t pid : pids) {
    const int status = dztest::WaitForExit(pid);
    all = (status == 0 || status == 3) && all;
  }
  return all;
}

// The batch's inputs and outputs, removed when the benchmark ends.
struct TemporaryFolder {
  fs::path path;
  ~TemporaryFolder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
};

const fs::path& BatchFolder() {
  static const TemporaryFolder folder{[] {
    std::string pattern = (fs::temp_directory_path() / "dz-bench-batch-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return fs::path();
    return fs::path(pattern);
  }()};
  return folder.path;
}

// The fixtures copied round until there are kCopies of them, as KVF files
// and as LaTeX files ("$" and the bare LaTeX, "$"), and their bare LaTeX,
// one formula a line, in the same order.
struct BatchInputs {
  std::vector<std::string> kvf, latex;
};

const BatchInputs& Inputs() {
  static const BatchInputs inputs = [] {
    BatchInputs out;
    const fs::path kvf = BatchFolder() / "in", tex = BatchFolder() / "in-tex";
    fs::create_directories(kvf);
    fs::create_directories(tex);
    std::ofstream formulas(BatchFolder() / "formulas.tex");
    std::string latex;
    for (std::size_t i = 0; i < kCopies; ++i) {
      const std::string& text = Texts()[i % Texts().size()];
      out.kvf.push_back((kvf / (std::to_string(i) + ".kvf")).string());
      std::ofstream(out.kvf.back(), std::ios::binary) << text;
      exporttest::kFormats[2].convert(text, latex);
      std::replace(latex.begin(), latex.end(), '\n', ' ');
      std::replace(latex.begin(), latex.end(), '\r', ' ');
      formulas << latex << '\n';
      out.latex.push_back((tex / (std::to_string(i) + ".tex")).string());
      std::ofstream(out.latex.back(), std::ios::binary) << '$' << latex << '$';
    }
    return out;
  }();
  return inputs;
}

const std::vector<std::string>& KvfCopies() { return Inputs().kvf; }
const std::vector<std::string>& LatexCopies() { return Inputs().latex; }

// Equations a minute of the KaTeX run (measured before the program's runs),
// 0 when it did not run.
double gKatexPerMinute = 0;

// The program measured: this build's, or another build's named by
// DZ_BENCH_PROGRAM (to run two builds' rows in turn, alike in all else).
const char* Program() {
  const char* other = std::getenv("DZ_BENCH_PROGRAM");
  return other != nullptr && *other != '\0' ? other : DZ_PROGRAM_PATH;
}

// How the programs run: on every processor (a program's batch has a worker
// a processor), or each held to the first one (taskset), one process's cost.
enum class Processors { kAll, kFirst };

// What the output folder holds when the timed batch starts: nothing, or
// the outputs of the same batch run just before (untimed), which it
// replaces.
enum class Outputs { kNone, kHeld };

// Seconds of the one-process batch into an empty folder, by Processors, for
// the batch over its outputs to give its time over it (x_empty).
double gEmptyFolderSeconds[2] = {0, 0};

// The copies to MathML by `processes` programs at once, each its share of
// them, into one folder or each into its own.
void ProgramBatch(benchmark::State& state, bool ownFolders, const std::vector<std::string>& (*inputs)(),
                  Processors processors, Outputs outputs = Outputs::kNone) {
  const auto processes = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string>& copies = inputs();
  double seconds = 0;
  for (auto _ : state) {
    const fs::path out = BatchFolder() / "out";
    fs::remove_all(out);
    std::vector<std::vector<std::string>> commands(processes);
    for (std::size_t p = 0; p < processes; ++p) {
      const fs::path folder = ownFolders ? out / std::to_string(p) : out;
      fs::create_directories(folder);
      if (processors == Processors::kFirst) commands[p] = {"taskset", "-c", "0"};
      commands[p].insert(commands[p].end(), {Program(), "--export", "mathml", "-o", folder.string()});
    }
    for (std::size_t i = 0; i < copies.size(); ++i) commands[i % processes].push_back(copies[i]);
    const auto runAll = [&] {
      std::vector<pid_t> pids;
      for (std::vector<std::string>& command : commands) pids.push_back(dztest::StartQuietly(command, true));
      if (!AllExported(pids)) state.SkipWithError("a program failed (run it by hand to see why)");
    };
    if (outputs == Outputs::kHeld) runAll();
    // The batch's own sync would otherwise wait for the removal of the run
    // before's files (and whatever else is on the disk's way out).
    sync();
    const auto start = std::chrono::steady_clock::now();
    runAll();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perMinute = double(copies.size()) * double(state.iterations()) * 60 / seconds;
  state.counters["equations/min"] = perMinute;
  const double runSeconds = seconds / double(state.iterations());
  double& empty = gEmptyFolderSeconds[processors == Processors::kAll ? 0 : 1];
  if (processes == 1 && !ownFolders && inputs == KvfCopies) {
    // Its time over the same batch's into an empty folder (goal: at most 1.5).
    if (outputs == Outputs::kNone) empty = runSeconds;
    if (outputs == Outputs::kHeld && empty > 0) state.counters["x_empty"] = runSeconds / empty;
  }
  // Our time over one KaTeX process's on the same formulas (goal: at most 1).
  if (gKatexPerMinute > 0) state.counters["x_KaTeX"] = gKatexPerMinute / perMinute;
}

// One `node` process of KaTeX over the same formulas, its start included.
void KatexBatch(benchmark::State& state) {
  // tests/fixtures/equations of the source tree, three folders down.
  const fs::path corpus = eqtest::EquationFixtureFolder().parent_path().parent_path().parent_path() /
                          "tools/mathml-corpus";
  const fs::path script = corpus / "tex2mml.cjs";
  if (!fs::exists(corpus / "node_modules/katex")) {
    state.SkipWithError("KaTeX is not installed in tools/mathml-corpus");
    return;
  }
  Inputs();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = dztest::StartQuietly({"node", script.string(), "katex", (BatchFolder() / "formulas.tex").string()}, true);
    if (!AllExported({pid})) state.SkipWithError("node did not run the script");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  gKatexPerMinute = double(kCopies) * double(state.iterations()) * 60 / seconds;
  state.counters["equations/min"] = gKatexPerMinute;
}

// ---- Pictures beside the TeX tools ----

// Seconds a process takes from its start to its end, -1 when it failed.
double ProcessSeconds(const std::vector<std::string>& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = dztest::WaitForExit(dztest::StartQuietly(command, true));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 || status == 3 ? seconds : -1;
}

// Width times height of a PNG file; 0 when it is none.
double PngPixels(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  const auto word = [&](int at) {
    return double(std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
                  std::uint32_t(header[at + 2]) << 8 | header[at + 3]);
  };
  return word(16) * word(20);
}

// A fixture's path and the program's LaTeX document of it, in a folder of
// the run's own.
struct PictureInputs {
  fs::path folder, kvf, tex;
};

PictureInputs PictureInputsOf(const std::string& fixture) {
  PictureInputs in;
  in.folder = BatchFolder() / ("picture-" + fixture);
  fs::create_directories(in.folder);
  in.kvf = eqtest::EquationFixtureFolder() / (fixture + ".kvf");
  in.tex = in.folder / (fixture + ".tex");
  if (ProcessSeconds({Program(), "--export", "latex", "-o", in.folder.string(), in.kvf.string()}) < 0) in.tex.clear();
  return in;
}

// `--export pdf` of the fixture beside pdflatex on the program's LaTeX of
// it, run in turn; their times and ours over pdflatex's (goal: at most 1).
void PdfBesidePdflatex(benchmark::State& state, const std::string& fixture) {
  const PictureInputs in = PictureInputsOf(fixture);
  if (in.tex.empty() || dztest::InstalledProgram("pdflatex").empty()) {
    state.SkipWithError("no LaTeX of the fixture, or no pdflatex");
    return;
  }
  const fs::path ours = in.folder / "ours", theirs = in.folder / "theirs";
  fs::create_directories(ours);
  fs::create_directories(theirs);
  double ourSeconds = 0, theirSeconds = 0;
  for (auto _ : state) {
    const double us = ProcessSeconds({Program(), "--export", "pdf", "-o", ours.string(), in.kvf.string()});
    const double them = ProcessSeconds(
        {"pdflatex", "-interaction=batchmode", "-output-directory=" + theirs.string(), in.tex.string()});
    if (us < 0 || them < 0) state.SkipWithError("a conversion failed (run it by hand to see why)");
    ourSeconds += us;
    theirSeconds += them;
  }
  state.counters["ours_ms"] = 1000 * ourSeconds / double(state.iterations());
  state.counters["pdflatex_ms"] = 1000 * theirSeconds / double(state.iterations());
  state.counters["x_pdflatex"] = ourSeconds / theirSeconds;
}

// `--export png` of the fixture beside dvipng (400 dpi, cropped to the
// ink) on the DVI of the program's LaTeX of it, run in turn: the time a
// pixel of each and ours over dvipng's (goal: at most 1).
void PngBesideDvipng(benchmark::State& state, const std::string& fixture) {
  const PictureInputs in = PictureInputsOf(fixture);
  const fs::path dvi = in.folder / (fixture + ".dvi");
  if (in.tex.empty() || dztest::InstalledProgram("dvipng").empty() ||
      ProcessSeconds({"latex", "-interaction=batchmode", "-output-directory=" + in.folder.string(),
                      in.tex.string()}) < 0) {
    state.SkipWithError("no DVI of the fixture, or no dvipng");
    return;
  }
  const fs::path ours = in.folder / "ours", theirs = in.folder / "theirs.png";
  fs::create_directories(ours);
  double ourSeconds = 0, theirSeconds = 0;
  for (auto _ : state) {
    const double us = ProcessSeconds({Program(), "--export", "png", "-o", ours.string(), in.kvf.string()});
    const double them =
        ProcessSeconds({"dvipng", "-q", "-D", "400", "-T", "tight", "-o", theirs.string(), dvi.string()});
    if (us < 0 || them < 0) state.SkipWithError("a conversion failed (run it by hand to see why)");
    ourSeconds += us;
    theirSeconds += them;
  }
  const double ourPixels = PngPixels(ours / (fixture + ".png")), theirPixels = PngPixels(theirs);
  const double runs = double(state.iterations());
  state.counters["ours_ms"] = 1000 * ourSeconds / runs;
  state.counters["dvipng_ms"] = 1000 * theirSeconds / runs;
  state.counters["ours_Mpixels"] = ourPixels / 1e6;
  state.counters["dvipng_Mpixels"] = theirPixels / 1e6;
  state.counters["x_dvipng_per_file"] = ourSeconds / theirSeconds;
  if (ourPixels > 0 && theirPixels > 0)
    state.counters["x_dvipng_per_pixel"] = (ourSeconds / ourPixels) / (theirSeconds / theirPixels);
}

// The fixture of the median size among those of the index.
std::string MedianFixture() {
  std::vector<std::pair<std::uintmax_t, std::string>> sized;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(eqtest::EquationFixtureFolder() / fixture.file, error);
    if (!error) sized.emplace_back(size, fs::path(fixture.file).stem().string());
  }
  std::sort(sized.begin(), sized.end());
  return sized.empty() ? std::string() : sized[sized.size() / 2].second;
}

const bool kRegistered = [] {
  for (const exporttest::Format& format : exporttest::kFormats)
    benchmark::RegisterBenchmark((std::string("BM_To/") + format.name).c_str(), PerEquation, format)
        ->Unit(benchmark::kMillisecond);
  for (const exporttest::Format& format : exporttest::kFormats) {
    benchmark::RegisterBenchmark((std::string("BM_OneSymbol/") + format.name).c_str(), OneCall, OneSymbol, format)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("BM_Largest/") + format.name).c_str(), OneCall, LargestRealistic,
                                 format)
        ->Unit(benchmark::kMicrosecond);
  }
  // Wall time: the threads run beside the one that measures.
  benchmark::RegisterBenchmark("BM_Batch/MathML", Batch)
      ->RangeMultiplier(2)
      ->Range(1, 8)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (const LargeInput& input : kLargeInputs)
    for (const exporttest::Format& format : {exporttest::kFormats[0], kIndentedMathML, exporttest::kFormats[2]})
      benchmark::RegisterBenchmark((std::string("BM_Large/") + input.name + "/" + format.name).c_str(), Large, input,
                                   format)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  for (const LargeInput& input : kLargeInputs)
    for (const bool indented : {false, true})
      benchmark::RegisterBenchmark(
          (std::string("BM_LargeStreamed/") + input.name + (indented ? "/MathML indented" : "/MathML")).c_str(),
          LargeStreamed, input, indented)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  benchmark::RegisterBenchmark("BM_TwoByteRuns/MathML", TwoByteRuns)->Unit(benchmark::kMillisecond)->Iterations(1);
  // Wall time: whole processes, each run beside its peer's.
  for (const char* fixture : {"equation-quadratic-formula", "equation-maxwell-equations"})
    benchmark::RegisterBenchmark((std::string("BM_Picture/pdf/") + fixture).c_str(), PdfBesidePdflatex,
                                 std::string(fixture))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(10);
  benchmark::RegisterBenchmark("BM_Picture/png/stress-matrix-32x32", PngBesideDvipng,
                               std::string("stress-matrix-32x32"))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
  benchmark::RegisterBenchmark("BM_Picture/png/median fixture", PngBesideDvipng, MedianFixture())
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(10);
  // Wall time: the programs run beside the one that measures. KaTeX first:
  // the program's runs give their time over its.
  benchmark::RegisterBenchmark("BM_KaTeX/node", KatexBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark("BM_Program/MathML/one folder/one processor", ProgramBatch, false, KvfCopies,
                               Processors::kFirst, Outputs::kNone)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("BM_Program/MathML/one folder/one processor/over its outputs", ProgramBatch, false,
                               KvfCopies, Processors::kFirst, Outputs::kHeld)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("BM_Program/MathML/one folder", ProgramBatch, false, KvfCopies, Processors::kAll,
                               Outputs::kNone)
      ->Arg(1)
      ->Arg(8)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("BM_Program/MathML/one folder/over its outputs", ProgramBatch, false, KvfCopies,
                               Processors::kAll, Outputs::kHeld)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("BM_Program/MathML/own folders", ProgramBatch, true, KvfCopies, Processors::kAll,
                               Outputs::kNone)
      ->Arg(8)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("BM_Program/MathML from LaTeX/one folder", ProgramBatch, false, LatexCopies,
                               Processors::kAll, Outputs::kNone)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
