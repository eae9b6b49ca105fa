// Drawing a 1,000-node equation with the view at 100 %: a full redraw into
// the off-screen buffer and the window, and the incremental redraw after one
// character is typed into one of its rows (marked and laid out as the editor
// does). Node drawers that are not built yet draw nothing, so this measures
// the pass itself: erase, walk, copies and the copy to the window.
#include <benchmark/benchmark.h>

#include <chrono>

#include "layout/CEqnLayout.h"
#include "layout/EqLayout.h"
#include "model/EqTree.h"
#include "platform/framework/core/LWindow.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"
#include "view/CEqView.h"

namespace {

constexpr int kRows = 10;
constexpr int kCharsPerRow = 97;  // 1 + 10 x (template + box + 97) = 1,000 nodes

CEq* NewChar(int i) {
  static const char kText[] = "x+2y=(a-b)c";
  CEq* c = eqtest::Char(static_cast<unsigned char>(kText[i % (sizeof kText - 1)]), EQSTYLE_VARIABLE);
  c->SetFunctionIndex(-1);
  return c;
}

struct Scene {
  Scene() {
    eqtest::UseFactoryDocumentState();
    eq_use_layout_driver();
    SWindowInfo info;
    info.bounds = Rect{40, 40, 40 + 400, 40 + 800};
    window = new LWindow(info);
    SPaneInfo pane;
    pane.superView = window;
    pane.width = 800;
    pane.height = 400;
    view = new CEqView(pane, SViewInfo());
    window->Show();
    CEqn& doc = *view->GetEditor();
    doc.eq_set_view_rate(100);
    for (int r = 0; r < kRows; ++r) {
      CEq* box = eqtest::Box();
      for (int i = 0; i < kCharsPerRow; ++i) eqtest::Append(box, NewChar(i));
      eqtest::Append(doc.m_root, eqtest::Template(EQTEMP_EQUATION, {box}));
    }
    doc.eq_initial_array(doc.m_root);
    doc.eq_calc_all(doc.m_root);
    doc.m_offscreen_valid = 0;
    view->Drawer().eq_draw_equation(1);
  }
  ~Scene() { delete window; }
  LWindow* window;
  CEqView* view;
};

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FullRedraw(benchmark::State& state) {
  Scene scene;
  CEqn& doc = *scene.view->GetEditor();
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
  Scene scene;
  CEqn& doc = *scene.view->GetEditor();
  CEq* box = doc.m_root->m_child->m_next->m_child;  // the second row
  CEq* after = box->m_child;
  for (int i = 0; i < kCharsPerRow / 2; ++i) after = after->m_next;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CEq* c = NewChar(3);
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
