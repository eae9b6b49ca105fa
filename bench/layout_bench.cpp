// Layout of two 10,000-node equations: rows of characters in equation boxes,
// and a mix of every template kind nested four deep. For each, a full pass,
// and the incremental pass after one character is typed: into the middle of
// the middle row, or deep inside, in the innermost slot of the middle chain
// of templates. Each prints its node count and microseconds per pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "layout/EqLayout.h"
#include "model/CEqn.h"
#include "model/EqNames.h"
#include "model/EqTree.h"
#include "tests/support/LayoutEdits.h"
#include "tests/support/MixedEquation.h"
#include "tests/support/TestTrees.h"

namespace {

using eqtest::Append;
using Place = eqtest::TypingPlace;

CEq* NewChar(SInt32 i) {
  static const char kText[] = "x+2y=(a-b)c";
  return eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned char>(kText[i % (sizeof kText - 1)]));
}

CEq* Nth(CEq* first, int n) {
  for (int i = 0; i < n && first != nullptr && first->m_next != nullptr; ++i) first = first->m_next;
  return first;
}

// ---- Rows: 1 + 100 x (template + box + 98) = 10,001 nodes ----

constexpr int kRows = 100;
constexpr int kCharsPerRow = 98;

CEq* BuildRows(CEqn&) {
  CEq* root = eq_create_node(EQBOX_FULL);
  for (int r = 0; r < kRows; ++r) {
    CEq* t = eq_create_node(EQTEMP_EQUATION, false);
    CEq* box = eq_create_node(EQBOX_FULL);
    eq_set_leaf(t, box);
    for (int i = 0; i < kCharsPerRow; ++i) Append(box, NewChar(i));
    Append(root, t);
  }
  return root;
}

Place MiddleOfMiddleRow(CEq* root) {
  CEq* box = Nth(root->m_child, kRows / 2)->m_child;
  return {box, Nth(box->m_child, kCharsPerRow / 2)};
}

// ---- Every template kind ----

CEq* BuildMix(CEqn& doc) { return eqtest::MakeMixedEquation(doc, 10'000); }

// ---- The passes ----

struct Equation {
  CEq* (*build)(CEqn& doc);
  Place (*typing_place)(CEq* root);
};
constexpr Equation kRowsOfCharacters{BuildRows, MiddleOfMiddleRow};
constexpr Equation kEveryTemplateKind{BuildMix, eqtest::DeepInsideTheMiddleChain};

struct Document {
  explicit Document(const Equation& e) {
    eq_use_layout_driver();
    doc.m_view_rate = doc.m_drawn_view_rate = 100;
    doc.SetContent(e.build(doc), 1);
  }
  CEqn doc;
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, CEqn& doc, const Equation& e, double total_us) {
  state.counters["nodes"] = double(eqtest::Nodes(doc.m_root).size());
  state.counters["us_per_pass"] = total_us / double(state.iterations());
}

void BM_FullPass(benchmark::State& state, const Equation& e) {
  Document d(e);
  double total_us = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    d.doc.eq_set_all_flag(d.doc.m_root, 0xA00, 0);
    d.doc.eq_calc_all(d.doc.m_root);
    total_us += Since(start);
  }
  Report(state, d.doc, e, total_us);
}

// One character typed: linked in, marked and laid out incrementally; then
// taken out again (not timed).
void BM_IncrementalPassAfterTyping(benchmark::State& state, const Equation& e) {
  Document d(e);
  CEqn& doc = d.doc;
  const Place place = e.typing_place(doc.m_root);
  double total_us = 0;
  for (auto _ : state) {
    CEq* c = NewChar(3);
    doc.set_default(EQSIZE(place.row->m_size), c);
    const auto start = std::chrono::steady_clock::now();
    eqtest::InsertNode(doc, place.row, place.after, c);
    doc.eq_calc(doc.m_root);
    total_us += Since(start);

    state.PauseTiming();
    eqtest::DeleteNode(doc, c);
    doc.eq_calc(doc.m_root);
    state.ResumeTiming();
  }
  Report(state, doc, e, total_us);
}

}  // namespace

BENCHMARK_CAPTURE(BM_FullPass, rows, kRowsOfCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IncrementalPassAfterTyping, rows, kRowsOfCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullPass, every_template_kind, kEveryTemplateKind)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IncrementalPassAfterTyping, every_template_kind, kEveryTemplateKind)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
