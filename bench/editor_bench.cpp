// One key typed into a large equation at 100 %, as the window runs it: the
// command (the character action with its layout) and the view's incremental
// redraw, through the calling protocol. The goal is one frame: under 16 ms a
// key, whatever the equation's size and however deep the caret stands.
//
// BM_TypeOneKey/rows: rows of 97 characters (10 rows: 1,000 nodes; 101 rows:
// 10,000; 1,010 rows: 100,000), the caret in the middle of the second row.
// BM_TypeIntoDeepDocument/percent: the document of make_deep_document.py
// (2,991 levels, 200,000 letters), the caret in the middle of the letters of
// the level that far down (0: the outermost row, 100: the innermost).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "bench/ViewScene.h"

namespace {

void PlaceCaret(benchscene::ViewScene& scene, CEq* box, int index) {
  CEqEdit& edit = scene.Editor();
  edit.m_Caret.box = box;
  edit.m_Caret.node = eqtest::Child(box, index);
  scene.view->RunCommand([](CEqEdit&) { return UInt8(1); });
}

// Types keys, each timed with its redraw and taken back untimed.
void TypeKeys(benchmark::State& state, benchscene::ViewScene& scene) {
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

void BM_TypeOneKey(benchmark::State& state) {
  const int rows = int(state.range(0));
  benchscene::ViewScene scene(rows);
  PlaceCaret(scene, scene.Row(1), benchscene::kCharsPerRow / 2);
  state.counters["nodes"] = double(1 + rows * benchscene::kNodesARow);
  TypeKeys(state, scene);
}

// The box of the level that many fractions down: each level's box holds its
// letters and then the fraction whose numerator is the next level.
CEq* Level(CEq* root, long levels) {
  CEq* box = root;
  for (long l = 0; l < levels; ++l) {
    CEq* fraction = box->m_child;
    while (fraction != nullptr && fraction->m_type != EQTYPE_TEMPLATE) fraction = fraction->m_next;
    if (fraction == nullptr) break;
    box = fraction->m_child;
  }
  return box;
}

void BM_TypeIntoDeepDocument(benchmark::State& state) {
  std::ifstream in(DZ_DEEP_DOCUMENT, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    state.SkipWithError("the deep document could not be read");
    return;
  }
  constexpr long kFractions = 1495;
  constexpr int kLetters = 134;
  benchscene::ViewScene scene(text.str());
  PlaceCaret(scene, Level(scene.Editor().m_root, kFractions * state.range(0) / 100), kLetters / 2);
  TypeKeys(state, scene);
}

}  // namespace

BENCHMARK(BM_TypeOneKey)->Arg(10)->Arg(101)->Arg(1010)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeIntoDeepDocument)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
