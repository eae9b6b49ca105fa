// One key typed into a 1,000-node equation at 100 %, as the window runs it:
// the command (the character action with its layout of the whole equation)
// and the view's incremental redraw, through the calling protocol. The goal
// is one frame: under 16 ms a key.
#include <benchmark/benchmark.h>

#include <chrono>

#include "layout/EqLayout.h"
#include "platform/framework/core/LWindow.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"
#include "view/CEqView.h"

namespace {

constexpr int kRows = 10;
constexpr int kCharsPerRow = 97;  // 1 + 10 x (template + box + 97) = 1,000 nodes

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
    CEqEdit& edit = *view->GetEditor();
    edit.eq_set_view_rate(100);
    static const char kText[] = "x+2y=(a-b)c";
    CEq* root = eqtest::Box();
    for (int r = 0; r < kRows; ++r) {
      CEq* box = eqtest::Box();
      for (int i = 0; i < kCharsPerRow; ++i) eqtest::Append(box, eqtest::Char(UInt8(kText[i % (sizeof kText - 1)])));
      eqtest::Append(root, eqtest::Template(EQTEMP_EQUATION, {box}));
    }
    edit.SetContent(root, 1);
    // The caret in the middle of the second row.
    edit.m_CurBox = root->m_child->m_next->m_child;
    edit.m_CurNode = eqtest::Child(edit.m_CurBox, kCharsPerRow / 2);
    view->RunCommand([](CEqEdit&) { return UInt8(1); });
  }
  ~Scene() { delete window; }
  LWindow* window;
  CEqView* view;
};

void BM_TypeOneKey(benchmark::State& state) {
  Scene scene;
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
