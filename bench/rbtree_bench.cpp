// Inserts, finds and deletes one million keys in the red-black tree and in
// std::set, and prints the time of each and the tree's time as a multiple of
// the set's.
//
// The tree holds pointers to items and reaches its compare function through a
// pointer. BM_StdSet holds the same pointers ordered by the same function, so
// both do the same work; BM_StdSetOfInts, plain int keys under std::less, is
// shown beside them for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/rbtree.h"

namespace {

constexpr int kKeys = 1'000'000;

SInt16 CompareInts(const void* key, const void* data) {
  const int a = *static_cast<const int*>(key);
  const int b = *static_cast<const int*>(data);
  return a < b ? -1 : (a > b ? 1 : 0);
}

struct ByCompareInts {
  bool operator()(const int* a, const int* b) const { return CompareInts(a, b) < 0; }
};

std::vector<int>& ShuffledKeys() {
  static std::vector<int> keys = [] {
    std::vector<int> k(kKeys);
    std::iota(k.begin(), k.end(), 0);
    std::shuffle(k.begin(), k.end(), std::mt19937(42));
    return k;
  }();
  return keys;
}

void CountOperations(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * 3 * kKeys);
  state.counters["ns_per_op"] = benchmark::Counter(
      double(state.iterations()) * 3 * kKeys, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RBTree(benchmark::State& state) {
  std::vector<int>& keys = ShuffledKeys();
  for (auto _ : state) {
    rb_tree_t* head = rb_make_node();
    for (int& k : keys) rb_insert(head, &k, CompareInts);
    for (int& k : keys) benchmark::DoNotOptimize(rb_search(head, &k, CompareInts));
    for (int& k : keys) rb_delete(head, &k, CompareInts, nullptr);
    rb_dispose(head, nullptr);
  }
  CountOperations(state);
}

void BM_StdSet(benchmark::State& state) {
  const std::vector<int>& keys = ShuffledKeys();
  for (auto _ : state) {
    std::set<const int*, ByCompareInts> set;
    for (const int& k : keys) set.insert(&k);
    for (const int& k : keys) benchmark::DoNotOptimize(set.find(&k));
    for (const int& k : keys) set.erase(&k);
  }
  CountOperations(state);
}

void BM_StdSetOfInts(benchmark::State& state) {
  const std::vector<int>& keys = ShuffledKeys();
  for (auto _ : state) {
    std::set<int> set;
    for (int k : keys) set.insert(k);
    for (int k : keys) benchmark::DoNotOptimize(set.find(k));
    for (int k : keys) set.erase(k);
  }
  CountOperations(state);
}

BENCHMARK(BM_RBTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StdSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StdSetOfInts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The usual table, then the tree's CPU time over each set's. With
// repetitions a benchmark's median stands for it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        m_cpuTime[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }

  void PrintRatio(const std::string& set, const char* description) const {
    const auto tree = m_cpuTime.find("BM_RBTree");
    const auto other = m_cpuTime.find(set);
    if (tree == m_cpuTime.end() || other == m_cpuTime.end()) return;
    GetOutputStream() << std::fixed << std::setprecision(0) << "rb_tree " << tree->second << " ms, " << description
                      << " " << other->second << " ms (CPU): ratio " << std::setprecision(2)
                      << tree->second / other->second << "\n";
  }

 private:
  std::map<std::string, double> m_cpuTime;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatio("BM_StdSet", "std::set of the same items and compare function");
  reporter.PrintRatio("BM_StdSetOfInts", "std::set<int>");
  return 0;
}
