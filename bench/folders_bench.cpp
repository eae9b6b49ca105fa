// Files written whole (WriteFileAtomically) into one folder, as a batch
// export writes them: the time per file into an empty folder and into one
// that already holds 64,000 files, each alone and inside a batch that syncs
// the folder once. The time per file should not grow with the folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/folders/Folders.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFilesAFolder = 64000;
constexpr int kWritesAnIteration = 100;

// An emptied folder, or one holding that many small files. The filling is
// written out before any row is timed: a batch's one sync of its file system
// would otherwise wait for the old files of the row before it.
fs::path FolderHolding(int files) {
  static const fs::path top = [] {
    std::string pattern = (fs::temp_directory_path() / "dz-bench-folders-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
  }();
  const fs::path folder = top / std::to_string(files);
  if (!fs::exists(folder)) {
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i) std::ofstream(folder / ("old-" + std::to_string(i) + ".mml")) << "x";
    sync();
  }
  return folder;
}

void Writes(benchmark::State& state, bool batched) {
  const fs::path folder = FolderHolding(int(state.range(0)));
  sync();  // nor for the files the row before wrote and removed
  const std::string text(2000, 'm');  // about one equation's MathML
  long written = 0;
  for (auto _ : state) {
    StBatchedFolderSyncs* batch = batched ? new StBatchedFolderSyncs : nullptr;
    for (int i = 0; i < kWritesAnIteration; ++i)
      if (WriteFileAtomically(folder / ("new-" + std::to_string(i) + ".mml"), text) != noErr)
        state.SkipWithError("a write failed");
    delete batch;
    state.PauseTiming();
    for (int i = 0; i < kWritesAnIteration; ++i) fs::remove(folder / ("new-" + std::to_string(i) + ".mml"));
    state.ResumeTiming();
    written += kWritesAnIteration;
  }
  state.counters["us/file"] =
      benchmark::Counter(double(written) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const bool kRegistered = [] {
  for (const bool batched : {false, true})
    benchmark::RegisterBenchmark(batched ? "BM_Write/batch" : "BM_Write/alone", Writes, batched)
        ->Arg(0)
        ->Arg(kFilesAFolder)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
