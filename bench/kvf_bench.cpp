// Writes and reads the KVF content of an equation of 10,000 nodes (runs of
// letters with colours and fonts, superscripts, fractions, fences and
// symbols) and prints bytes and nodes per second in each direction, for the
// model's reader and writer and for the engine's reader, with the share of
// the goal reached (of_goal: 1 = 100 MB/s read, 150 MB/s written). Both
// readers also read every equation fixture whole, small documents whose
// settings are most of their bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MathMLConvert/kvf/KvfReader.h"
#include "model/CEqn.h"
#include "model/EqBuilders.h"
#include "model/EqServices.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"

namespace {

constexpr long kNodes = 10'000;
constexpr double kReadGoal = 100e6;   // bytes a second
constexpr double kWriteGoal = 150e6;

// Bytes a second over the benchmark's time as a share of goal.
benchmark::Counter OfGoal(double bytes, double goal) {
  return benchmark::Counter(bytes / goal, benchmark::Counter::kIsRate);
}

void Fill(CEq* box, const char* text, UInt32 color = 0) {
  for (const char* p = text; *p != 0; ++p) {
    CEq* c = eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned char>(*p));
    c->m_color = color;
    if (color != 0) c->m_flags |= EQFLAG_COLOR;
    if (box->m_child == nullptr)
      eq_set_leaf(box, c);
    else
      eq_set_append(box->m_child, c);
  }
}

void Add(CEq* box, CEq* node) {
  if (box->m_child == nullptr)
    eq_set_leaf(box, node);
  else
    eq_set_append(box->m_child, node);
}

CEqn& Document() {
  static CEqn* doc = [] {
    eqtest::UseFactoryDocumentState();
    auto* d = new CEqn;
    CEq* root = eq_create_node(EQBOX_FULL);
    for (int i = 0; eqtest::CountNodes(root) < kNodes; ++i) {
      Fill(root, "ax", UInt32(i % 3 == 0 ? 2 : 0));
      CEq* sup = eq_make_superscript();
      Fill(sup->m_child, "2");
      Add(root, sup);
      Add(root, eq_create_node_char(EQCHAR_SYMBOL, kSymbolPlus));
      CEq* frac = eq_make_vertical_fraction(EQVARIABLE(23));
      Fill(frac->m_child, "num");
      Fill(frac->m_child->m_next, "den");
      Add(root, frac);
      CEq* c = eq_create_node_char(EQCHAR_ONEBYTE, 'y');
      eq_make_upper_accent(c, ACCENT_HAT);
      Add(root, c);
      Add(root, eq_create_node_space(char(5), 0u));
    }
    d->SetContent(root, 0);
    return d;
  }();
  return *doc;
}

std::string Content(CEqn& doc) {
  CKvfWriter w(doc);
  HString out;
  w.eq_save_content(out);
  return std::string(out.view());
}

void BM_KvfWrite(benchmark::State& state) {
  CEqn& doc = Document();
  const long nodes = eqtest::CountNodes(doc.m_root);
  size_t bytes = 0;
  for (auto _ : state) {
    CKvfWriter w(doc);
    HString out;
    w.eq_save_content(out);
    bytes += size_t(out.length());
    benchmark::DoNotOptimize(out.length());
  }
  state.SetBytesProcessed(int64_t(bytes));
  state.counters["of_goal"] = OfGoal(double(bytes), kWriteGoal);
  state.counters["nodes/s"] = benchmark::Counter(double(nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_KvfWrite)->Unit(benchmark::kMillisecond);

void BM_KvfRead(benchmark::State& state) {
  CEqn& doc = Document();
  const std::string text = Content(doc);
  const long nodes = eqtest::CountNodes(doc.m_root);
  for (auto _ : state) {
    CEq* root = eq_load(doc, text.c_str(), EQSIZE_FULL);
    if (root == nullptr) state.SkipWithError("the text did not read");
    state.PauseTiming();
    eq_dispose_all(root);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
  state.counters["of_goal"] = OfGoal(double(text.size()) * double(state.iterations()), kReadGoal);
  state.counters["nodes/s"] = benchmark::Counter(double(nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KvfRead)->Unit(benchmark::kMillisecond);

// The engine's reader of the whole text (settings and content) into its own
// tree, as every export from KVF begins.
void BM_EngineKvfRead(benchmark::State& state) {
  CEqn& doc = Document();
  HString saved;
  eq_save_all(doc, saved);
  const std::string text(saved.view());
  const long nodes = eqtest::CountNodes(doc.m_root);
  for (auto _ : state) {
    CMlContext context;
    CMlKvfReader reader(kKvfMathMLPolicy, context, false);
    if (!reader.ReadKvf(text)) state.SkipWithError("the engine did not read the text");
  }
  state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
  state.counters["of_goal"] = OfGoal(double(text.size()) * double(state.iterations()), kReadGoal);
  state.counters["nodes/s"] = benchmark::Counter(double(nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineKvfRead)->Unit(benchmark::kMillisecond);

// Every equation fixture's whole text, NUL-terminated for the model's reader.
const std::vector<std::string>& FixtureTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex())
      all.push_back(eqtest::ReadEquationFixture(fixture));
    return all;
  }();
  return texts;
}

int64_t TotalBytes(const std::vector<std::string>& texts) {
  int64_t bytes = 0;
  for (const std::string& text : texts) bytes += int64_t(text.size());
  return bytes;
}

// The model's reader of the whole text (information, settings, content), as
// opening a document reads it.
void BM_KvfReadFixtures(benchmark::State& state) {
  CEqn& doc = Document();
  const std::vector<std::string>& texts = FixtureTexts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      CKvfReader reader(doc);
      CEq* root = reader.eq_load(text.c_str(), EQSIZE_FULL);
      if (root == nullptr) state.SkipWithError("a fixture did not read");
      eq_dispose_all(root);
    }
  }
  state.SetBytesProcessed(TotalBytes(texts) * state.iterations());
  state.counters["of_goal"] = OfGoal(double(TotalBytes(texts)) * double(state.iterations()), kReadGoal);
}
BENCHMARK(BM_KvfReadFixtures)->Unit(benchmark::kMillisecond);

void BM_EngineKvfReadFixtures(benchmark::State& state) {
  const std::vector<std::string>& texts = FixtureTexts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      CMlContext context;
      CMlKvfReader reader(kKvfMathMLPolicy, context, false);
      if (!reader.ReadKvf(text)) state.SkipWithError("the engine did not read a fixture");
    }
  }
  state.SetBytesProcessed(TotalBytes(texts) * state.iterations());
  state.counters["of_goal"] = OfGoal(double(TotalBytes(texts)) * double(state.iterations()), kReadGoal);
}
BENCHMARK(BM_EngineKvfReadFixtures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
