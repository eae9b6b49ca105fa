// The hostile inputs of tests/hostile/HostileRows.h, each refused or read as
// its row says. Goal: under a second each (the sanitizers take about four
// times that).
#include <benchmark/benchmark.h>

#include <string>

#include "tests/hostile/HostileRows.h"

namespace {

void Hostile(benchmark::State& state, const hostile::Row& row) {
  for (auto _ : state)
    if (!row.refusedOrRead(row.input)) state.SkipWithError("not as its row says");
}

const bool kRegistered = [] {
  static const std::vector<hostile::Row> rows = hostile::Rows();
  for (const hostile::Row& row : rows)
    benchmark::RegisterBenchmark(row.what, Hostile, row)->Unit(benchmark::kMillisecond)->Iterations(1);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
