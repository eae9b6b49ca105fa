// Keys typed into a large equation at 100 %, as the window runs them: each
// key event through the view's command for a key (`ed_do_key`: the
// character action with its layout) and the view's incremental redraw,
// through the calling protocol. The goal is one frame: under 16 ms a key,
// whatever the equation's size and however deep the caret stands. The keys
// follow one another at the caret, as typing does; after each one, untimed,
// the window's pixels are compared with a full redraw's. The first key,
// which finds nothing the layout and the drawing keep between keys, is timed
// on its own (first_key_ms).
//
// BM_TypeOneKey/rows: rows of 97 characters (10 rows: 1,000 nodes; 101 rows:
// 10,000; 1,010 rows: 100,000), the caret in the middle of the second row.
// BM_TypeIntoDeepDocument/percent: the document of make_deep_document.py
// (2,991 levels, 200,000 letters), the caret in the middle of the letters of
// the level that far down (0: the outermost row, 100: the innermost).
// The run ends with the ratios of the rows that the goal compares.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ViewScene.h"
#include "editor/typing/EqKeyEntry.h"
#include "platform/events/Events.h"
#include "tests/support/PortPicture.h"

namespace {

// ms a key of each row, by the row's name, for the ratios.
std::map<std::string, double>& MsPerKey() {
  static std::map<std::string, double> rows;
  return rows;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Whether the window shows what a full redraw shows (the caret hidden).
bool LooksAsAFullRedraw(benchscene::ViewScene& scene) {
  CEqEdit& edit = scene.Editor();
  edit.ed_hide_caret();
  const auto incremental = dztest::PortPixels(scene.window->GetMacPort());
  edit.m_offscreen_valid = 0;
  edit.eq_set_all_flag(edit.m_root, EQFLAG_DRAWN, 0);
  scene.view->Drawer().eq_draw_equation(1);
  return dztest::PortPixels(scene.window->GetMacPort()) == incremental;
}

void PlaceCaret(benchscene::ViewScene& scene, CEq* box, int index) {
  CEqEdit& edit = scene.Editor();
  edit.m_Caret.box = box;
  edit.m_Caret.node = eqtest::Child(box, index);
  scene.view->RunCommand([](CEqEdit&) { return UInt8(1); });
}

// The key the window hands the view when "z" is pressed.
void PressZ(benchscene::ViewScene& scene) {
  constexpr UInt8 kKeyZ = 0x06;
  EventRecord key{};
  key.what = keyDown;
  key.message = (UInt32(kKeyZ) << 8) | 'z';
  scene.view->RunCommand(
      [&](CEqEdit& e) {
        ed_do_key(e, &key);
        return UInt8(1);
      },
      CEqView::ReferenceX::kKeep);
}

struct KeyTime {
  double wall = 0, cpu = 0;
};

// One key, timed with its redraw.
KeyTime TimedKey(benchscene::ViewScene& scene) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuMs();
  PressZ(scene);
  const double cpu = ThreadCpuMs() - cpuStart;
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), cpu};
}

// Types keys one after another, each timed with its redraw and checked
// untimed.
void TypeKeys(benchmark::State& state, benchscene::ViewScene& scene, const std::string& row) {
  const KeyTime first = TimedKey(scene);
  long mismatched = LooksAsAFullRedraw(scene) ? 0 : 1;
  KeyTime total;
  for (auto _ : state) {
    const KeyTime key = TimedKey(scene);
    total.wall += key.wall;
    total.cpu += key.cpu;
    state.PauseTiming();
    if (!LooksAsAFullRedraw(scene)) ++mismatched;
    state.ResumeTiming();
  }
  const double keys = double(state.iterations());
  state.counters["ms_per_key"] = total.wall / keys;
  state.counters["cpu_ms_per_key"] = total.cpu / keys;
  state.counters["first_key_ms"] = first.wall;
  state.counters["keys_unlike_full_redraw"] = double(mismatched);
  MsPerKey()[row] = total.wall / keys;
  if (mismatched != 0) state.SkipWithError("a key's pixels differ from a full redraw's");
}

void BM_TypeOneKey(benchmark::State& state) {
  const int rows = int(state.range(0));
  benchscene::ViewScene scene(rows);
  PlaceCaret(scene, scene.Row(1), benchscene::kCharsPerRow / 2);
  state.counters["nodes"] = double(1 + rows * benchscene::kNodesARow);
  TypeKeys(state, scene, "rows/" + std::to_string(rows));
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
  TypeKeys(state, scene, "deep/" + std::to_string(state.range(0)));
}

void PrintRatio(const char* what, const std::string& over, const std::string& under) {
  const auto& rows = MsPerKey();
  const auto a = rows.find(over), b = rows.find(under);
  if (a == rows.end() || b == rows.end() || b->second <= 0) return;
  std::printf("%-48s %6.2f  (%s / %s)\n", what, a->second / b->second, over.c_str(), under.c_str());
}

}  // namespace

// A hundred keys a row: the row typed into grows by as many letters.
constexpr int kKeysARow = 100;
BENCHMARK(BM_TypeOneKey)->Arg(10)->Arg(101)->Arg(1010)->Iterations(kKeysARow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeIntoDeepDocument)->Arg(0)->Arg(50)->Arg(100)->Iterations(kKeysARow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nRatios of ms a key:\n");
  PrintRatio("100,000 nodes against 1,000", "rows/1010", "rows/10");
  PrintRatio("deep document, innermost row against outermost", "deep/100", "deep/0");
  return 0;
}
