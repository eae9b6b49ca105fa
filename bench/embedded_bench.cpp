// Opening a PDF of 50 MB that carries no equation block (a PDF made by
// another program): the readers search it once for the block, then for
// MathType's MathML, and give up. The goal is well under 2 s. The bytes
// hold binary streams with line ends and NULs, and near-misses of every
// marker the readers look for.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "exchange/EmbeddedEquations.h"

namespace {

const std::string& BlocklessPdf() {
  static const std::string pdf = [] {
    std::mt19937 rng(7);
    const char* pieces[] = {"%%KVFDataBegi\r", "%KVFDataBegin\n", "%MathType!MathML\r", "<math displa",
                            "</mat", "startxref\r", "endstream\rendobj\r", "stream\r\n"};
    std::string s = "%PDF-1.7\r%\xE2\xE3\xCF\xD3\r";
    while (s.size() < (50u << 20)) {
      for (int i = 0; i < 4096; ++i) s += char(rng() % 256);
      s += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    }
    return s + "\rstartxref\r9\r%%EOF\r";
  }();
  return pdf;
}

void BM_BlocklessPdfBytes(benchmark::State& state) {
  const std::string& pdf = BlocklessPdf();
  for (auto _ : state) {
    std::string kvf;
    benchmark::DoNotOptimize(CLoadKVEPS::loadFromEPSData(pdf, kvf));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pdf.size()));
}

void BM_BlocklessPdfFile(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("dz-bench-" + std::to_string(getpid()) + ".pdf");
  std::ofstream(file, std::ios::binary) << BlocklessPdf();
  for (auto _ : state) {
    std::string kvf;
    benchmark::DoNotOptimize(CLoadKVEPS::load(file, kvf));
  }
  std::filesystem::remove(file);
}

BENCHMARK(BM_BlocklessPdfBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlocklessPdfFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
