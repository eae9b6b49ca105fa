// Drawing a 1,000-node equation with the view at 100 %: a full redraw into
// the off-screen buffer and the window, and the incremental redraw after one
// character is typed into one of its rows (marked and laid out as the editor
// does). Node drawers that are not built yet draw nothing, so this measures
// the pass itself: erase, walk, copies and the copy to the window.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/ViewScene.h"
#include "layout/CEqnLayout.h"
#include "model/EqTree.h"

namespace {

using benchscene::ViewScene;

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FullRedraw(benchmark::State& state) {
  ViewScene scene;
  CEqn& doc = scene.Editor();
  double total = 0;
  for (auto _ : state) {
    doc.eq_set_all_flag(doc.m_root, EQFLAG_DRAWN, 0);
    const auto start = std::chrono::steady_clock::now();
    scene.view->Drawer().eq_draw_equation(1);
    total += Milliseconds(start);
  }
  state.counters["ms_per_redraw"] = total / double(state.iterations());
}

void BM_IncrementalRedrawAfterTyping(benchmark::State& state) {
  ViewScene scene;
  CEqn& doc = scene.Editor();
  CEq* box = scene.Row(1);
  CEq* after = eqtest::Child(box, benchscene::kCharsPerRow / 2);
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CEq* c = benchscene::RowChar(3);
    eq_set_insert_next(after, c);
    doc.eq_set_all_flag(c, kEqStateNew, 1);
    doc.eq_reset_array(box);
    CEqnLayout(doc).set_recalc_flag(c);
    for (CEq* n = c; n != nullptr; n = n->m_parent) n->m_flags &= ~UInt32(EQFLAG_DRAWN);
    doc.eq_calc(doc.m_root);
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    scene.view->Drawer().eq_draw_equation(1);
    total += Milliseconds(start);

    state.PauseTiming();
    eq_delete_all(c);
    doc.eq_reset_array(box);
    CEqnLayout(doc).set_recalc_flag(after);
    for (CEq* n = after; n != nullptr; n = n->m_parent) n->m_flags &= ~UInt32(EQFLAG_DRAWN);
    doc.eq_calc(doc.m_root);
    scene.view->Drawer().eq_draw_equation(1);
    state.ResumeTiming();
  }
  state.counters["ms_per_redraw"] = total / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncrementalRedrawAfterTyping)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
