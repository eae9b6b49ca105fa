// Files written whole (WriteFileAtomically) into one folder, as a batch
// export writes them: the time per file into an empty folder and into one
// that already holds 64,000 files, each alone and inside a batch that syncs
// the folder once, and inside a batch again over files of their names (the
// batch's outputs of a run before), which it replaces. The time per file
// should not grow with the folder, nor be much more to replace than to make.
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

enum class Written { kAlone, kBatch, kBatchReplacing };

void Writes(benchmark::State& state, Written how) {
  const fs::path folder = FolderHolding(int(state.range(0)));
  sync();  // nor for the files the row before wrote and removed
  const std::string text(2000, 'm');  // about one equation's MathML
  const auto name = [&folder](int i) { return folder / ("new-" + std::to_string(i) + ".mml"); };
  long written = 0;
  for (auto _ : state) {
    if (how == Written::kBatchReplacing) {
      state.PauseTiming();
      for (int i = 0; i < kWritesAnIteration; ++i) std::ofstream(name(i)) << text;
      sync();
      state.ResumeTiming();
    }
    StBatchedFolderSyncs* batch = how != Written::kAlone ? new StBatchedFolderSyncs : nullptr;
    for (int i = 0; i < kWritesAnIteration; ++i)
      if (WriteFileAtomically(name(i), text) != noErr) state.SkipWithError("a write failed");
    delete batch;
    state.PauseTiming();
    for (int i = 0; i < kWritesAnIteration; ++i) fs::remove(name(i));
    state.ResumeTiming();
    written += kWritesAnIteration;
  }
  state.counters["us/file"] =
      benchmark::Counter(double(written) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const bool kRegistered = [] {
  const std::pair<const char*, Written> rows[] = {
      {"BM_Write/alone", Written::kAlone}, {"BM_Write/batch", Written::kBatch},
      {"BM_Write/batch replacing", Written::kBatchReplacing}};
  for (const auto& [name, how] : rows)
    benchmark::RegisterBenchmark(name, Writes, how)
        ->Arg(0)
        ->Arg(kFilesAFolder)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
