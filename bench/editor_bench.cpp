// One key typed into a 1,000-node equation at 100 %, as the window runs it:
// the command (the character action with its layout of the whole equation)
// and the view's incremental redraw, through the calling protocol. The goal
// is one frame: under 16 ms a key.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/ViewScene.h"

namespace {

// The caret in the middle of the second row.
void PlaceCaret(benchscene::ViewScene& scene) {
  CEqEdit& edit = scene.Editor();
  edit.m_Caret.box = scene.Row(1);
  edit.m_Caret.node = eqtest::Child(edit.m_Caret.box, benchscene::kCharsPerRow / 2);
  scene.view->RunCommand([](CEqEdit&) { return UInt8(1); });
}

void BM_TypeOneKey(benchmark::State& state) {
  benchscene::ViewScene scene;
  PlaceCaret(scene);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.view->RunCommand([](CEqEdit& e) { return e.EChar('z'); });
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    scene.view->RunCommand([](CEqEdit& e) { return e.m_ActionMgr.Undo(); });
    scene.view->RunCommand([](CEqEdit& e) {
      e.ed_end_selection();
      return UInt8(1);
    });
    state.ResumeTiming();
  }
  state.counters["ms_per_key"] = total / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_TypeOneKey)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
