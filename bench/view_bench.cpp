// Drawing a 1,000-node equation with the view at 100 %: a full redraw into
// the off-screen buffer and the window, and the incremental redraw after one
// character is typed into one of its rows (marked and laid out as the editor
// does). Node drawers that are not built yet draw nothing, so this measures
// the pass itself: erase, walk, copies and the copy to the window.
//
// And the complete pass (the one pictures and exports draw with) over
// fractions nested 250 to 1,000 deep, recorded into a port without pixels:
// its nanoseconds a node stay flat when its cost is linear in depth x size.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/ViewScene.h"
#include "layout/CEqnLayout.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/draw/QDRecording.h"
#include "platform/framework/core/UDrawingState.h"
#include "view/CEqPortDraw.h"

namespace {

using benchscene::ViewScene;

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FullRedraw(benchmark::State& state) {
  ViewScene scene(10);  // 1,000 nodes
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
  ViewScene scene(10);  // 1,000 nodes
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

// Fractions, each in the numerator of the one before, with four letters in
// each denominator.
CEq* NestedFractions(int depth) {
  CEq* root = eqtest::Box();
  CEq* box = root;
  for (int level = 0; level < depth; ++level) {
    CEq* fraction = eq_make_vertical_fraction(EQVARIABLE(23));
    eqtest::Text(fraction->m_child->m_next, "abcd");
    eqtest::Append(box, fraction);
    box = fraction->m_child;
  }
  eqtest::Text(box, "x");
  return root;
}

void BM_CompletePassNested(benchmark::State& state) {
  eqtest::UseFactoryDocumentState();
  eq_use_layout_driver();
  CEqEdit doc;
  doc.m_view_rate = doc.m_drawn_view_rate = 100;
  doc.SetContent(NestedFractions(int(state.range(0))), 1);
  const HRect& b = doc.m_root->m_bounds;
  const HRect all{0, 0, b.right - b.left, b.bottom - b.top};
  const Rect portBounds{0, 0, 32767, 32767};
  CGrafPtr port = QDNewRecordingPort(&portBounds);
  double total = 0;
  {
    StGrafPortSaver saved(port);
    CEqPortDraw drawer(&doc);
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      drawer.__eq_draw_all(doc.m_root, HRect{}, all);
      total += Milliseconds(start);
    }
  }
  DisposePort(port);
  const double nodes = double(eqtest::CountNodes(doc.m_root));
  state.counters["nodes"] = nodes;
  state.counters["ns_per_node"] = total * 1e6 / double(state.iterations()) / nodes;
}

}  // namespace

BENCHMARK(BM_CompletePassNested)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncrementalRedrawAfterTyping)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
