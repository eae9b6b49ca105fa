// Layout of a 10,000-node equation of rows and boxes: a full pass, and the
// incremental pass after one character is typed into one of its rows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "layout/CEqnLayout.h"
#include "layout/EqLayout.h"
#include "model/CEqn.h"

namespace {

constexpr int kRows = 100;
constexpr int kCharsPerRow = 98;  // 1 + 100 x (template + box + 98) = 10,001 nodes

CEq* NewNode(EQTYPE type, SInt32 subtype) {
  CEq* n = new CEq;
  n->m_type = type;
  n->m_subtype = subtype;
  n->m_flags = kEqStateNew;
  return n;
}

void Link(CEq* parent, CEq*& last, CEq* child) {
  child->m_parent = parent;
  child->m_prev = last;
  if (last != nullptr)
    last->m_next = child;
  else
    parent->m_child = child;
  last = child;
}

CEq* NewChar(SInt32 i) {
  static const char kText[] = "x+2y=(a-b)c";
  CEq* c = NewNode(EQTYPE_CHAR, EQCHAR_ONEBYTE);
  c->m_value = static_cast<unsigned char>(kText[i % (sizeof kText - 1)]);
  c->m_style = (c->m_value >= 'a' && c->m_value <= 'z') ? EQSTYLE_VARIABLE : EQSTYLE_MATH;
  c->SetFunctionIndex(-1);
  return c;
}

CEq* BuildTree() {
  CEq* root = NewNode(EQTYPE_BOX, EQBOX_FULL);
  CEq* last_row = nullptr;
  for (int r = 0; r < kRows; ++r) {
    CEq* t = NewNode(EQTYPE_TEMPLATE, EQTEMP_EQUATION);
    CEq* box = NewNode(EQTYPE_BOX, EQBOX_FULL);
    CEq* none = nullptr;
    Link(t, none, box);
    CEq* last = nullptr;
    for (int i = 0; i < kCharsPerRow; ++i) Link(box, last, NewChar(i));
    Link(root, last_row, t);
  }
  return root;
}

struct Document {
  Document() {
    eq_use_layout_driver();
    doc.m_view_rate = doc.m_drawn_view_rate = 100;
    doc.SetContent(BuildTree(), 1);
  }
  CEqn doc;
};

// One character typed into the middle of the middle row, marked and laid
// out incrementally; then taken out again (not timed).
void BM_IncrementalPassAfterTyping(benchmark::State& state) {
  Document d;
  CEqn& doc = d.doc;
  CEq* row = doc.m_root->m_child;
  for (int r = 0; r < kRows / 2; ++r) row = row->m_next;
  CEq* box = row->m_child;
  CEq* after = box->m_child;
  for (int i = 0; i < kCharsPerRow / 2; ++i) after = after->m_next;
  double total_us = 0;
  for (auto _ : state) {
    CEq* c = NewChar(3);
    c->m_parent = box;
    c->m_prev = after;
    c->m_next = after->m_next;
    after->m_next->m_prev = c;
    after->m_next = c;
    doc.eq_set_all_flag(c, 0x500, 1);
    doc.eq_reset_array(box);
    // The pass: the change marked, then laid out.
    const auto start = std::chrono::steady_clock::now();
    CEqnLayout(doc).set_recalc_flag(c);
    doc.eq_calc(doc.m_root);
    total_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

    state.PauseTiming();
    after->m_next = c->m_next;
    c->m_next->m_prev = after;
    delete c;
    doc.eq_reset_array(box);
    CEqnLayout(doc).set_recalc_flag(after);
    doc.eq_calc(doc.m_root);
    state.ResumeTiming();
  }
  state.counters["us_per_pass"] = total_us / double(state.iterations());
}

void BM_FullPassMicroseconds(benchmark::State& state) {
  Document d;
  double total_us = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    d.doc.eq_set_all_flag(d.doc.m_root, 0xA00, 0);
    d.doc.eq_calc_all(d.doc.m_root);
    total_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["us_per_pass"] = total_us / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_FullPassMicroseconds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IncrementalPassAfterTyping)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
