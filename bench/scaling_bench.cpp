// How the costs grow with the equation: five shapes (rows of characters, a
// mix of every template kind, a row of 10 x 10 matrices, fractions nested
// inside each other and other templates nested inside each other),
// each at about 1,000, 10,000 and 100,000 nodes, through KVF writing, KVF
// reading, a full layout pass and every text form of the engine. Each prints
// nanoseconds per node, of wall and of the process's processor time (a deep
// document converts on a thread of its own): a cost that grows with size or
// depth shows as a count that does not stay flat from 1k to 100k.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "MathMLConvert/core/MlError.h"
#include "layout/EqLayout.h"
#include "model/CEqn.h"
#include "model/EqBuilders.h"
#include "model/EqKinds.h"
#include "model/EqTree.h"
#include "model/kvf/KvfWriter.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutEdits.h"
#include "tests/support/MixedEquation.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"

namespace {

// ---- The shapes, each built to at least `nodes` nodes ----

CEq* Rows(CEqn&, long nodes) {
  CEq* root = eq_create_node(EQBOX_FULL);
  for (long made = 1; made < nodes; made += 100) {
    CEq* row = eq_create_node(EQTEMP_EQUATION, false);
    CEq* box = eq_create_node(EQBOX_FULL);
    eq_set_leaf(row, box);
    for (int i = 0; i < 98; ++i) eqtest::Append(box, eq_create_node_char(EQCHAR_ONEBYTE, UInt16("x+2y=(a-b)c"[i % 11])));
    eqtest::Append(root, row);
  }
  return root;
}

CEq* Mixed(CEqn& doc, long nodes) { return eqtest::MakeMixedEquation(doc, nodes); }

// Each cell two letters. Each matrix counted by itself: counting the whole
// row after each one made the making of the largest size take seconds.
CEq* Matrices(CEqn&, long nodes) {
  CEq* root = eq_create_node(EQBOX_FULL);
  for (long made = eqtest::CountNodes(root); made < nodes;) {
    CEq* matrix = eq_make_matrix(10, 10, EQALIGN_H_CENTER, EQALIGN_V_BASELINE);
    for (CEq* node : eqtest::Nodes(matrix))
      if (node->m_type == EQTYPE_BOX && node->m_child == nullptr) eqtest::Text(node, "ab");
    made += eqtest::CountNodes(matrix);
    eqtest::Append(root, matrix);
  }
  return root;
}

// The nested shapes go as deep as the model reads (two levels a template)
// with the same mix of nodes at every size: each level a run of letters and
// the template the next level goes in. Past the deepest level the size is
// made up by templates of the same kind beside the nested one, each holding
// a level's letters, so that from 1k to 100k only size and depth change.
constexpr long kDeepestLevels = 1400;
constexpr long kNodesALevel = 20;

long NestedLevels(long nodes) { return std::min(nodes / kNodesALevel, kDeepestLevels); }

// How many of `count` templates beside the nested ones go on `level` of
// `levels`: spread as evenly as whole numbers go.
long BesideOnLevel(long count, long levels, long level) {
  return count * (level + 1) / levels - count * level / levels;
}

void AppendLetters(CEq* box, long letters) {
  for (long i = 0; i < letters; ++i) eqtest::Append(box, eq_create_node_char(EQCHAR_ONEBYTE, UInt16('a' + i % 8)));
}

// Each level `letters` letters and one template made by `make` whose first
// slot `first` names; the template of each level holds the next.
template <class MakeTemplate>
CEq* NestedShape(long nodes, long letters, MakeTemplate make) {
  const long levels = std::max<long>(NestedLevels(nodes), 1);
  const long beside = std::max<long>(0, nodes - levels * kNodesALevel) / kNodesALevel;
  CEq* root = eq_create_node(EQBOX_FULL);
  CEq* box = root;
  for (long level = 0; level < levels; ++level) {
    for (long extra = BesideOnLevel(beside, levels, level); extra > 0; --extra) {
      auto [side, first] = make(level);
      AppendLetters(first, letters);
      eqtest::Append(box, side);
    }
    AppendLetters(box, letters);
    auto [nested, first] = make(level);
    eqtest::Append(box, nested);
    box = first;
  }
  eqtest::Text(box, "x");
  return root;
}

struct MadeTemplate {
  CEq* node;
  CEq* first;  // the slot that holds the next level
};

// Fractions, each in the numerator of the one before.
CEq* Nested(CEqn&, long nodes) {
  return NestedShape(nodes, kNodesALevel - 4, [](long) {
    CEq* fraction = eq_make_vertical_fraction(EQVARIABLE(23));
    eqtest::Text(fraction->m_child->m_next, "2");
    return MadeTemplate{fraction, fraction->m_child};
  });
}

// The first slot of a template (a matrix's first cell): where the next
// level goes.
CEq* FirstSlot(CEq* t) {
  for (CEq* node : eqtest::Nodes(t))
    if (node != t && node->m_type == EQTYPE_BOX) return node;
  return nullptr;
}

// Templates other than fractions, each in the first slot of the one before,
// with a "2" in every other slot. The kinds are those whose first slot every
// text form writes whole: a kind a form cannot show drops its content
// there, and the rest of the depth with it.
constexpr EQTEMP kNestedKinds[] = {EQTEMP_LEFT_RIGHT, EQTEMP_SQRT,   EQTEMP_SUBSCRIPT, EQTEMP_UPPER_ACCENT,
                                   EQTEMP_MATRIX,     EQTEMP_TEMP_BOX, EQTEMP_NEGATE,  EQTEMP_WIDE,
                                   EQTEMP_TEMP_SLOT_FULL};

CEq* NestedTemplates(CEqn& doc, long nodes) {
  return NestedShape(nodes, kNodesALevel - 6, [&doc](long level) {
    CEq* t = eqtest::MakeTemplateOfKind(kNestedKinds[level % std::size(kNestedKinds)]);
    doc.set_default(EQSIZE_FULL, t);
    CEq* first = FirstSlot(t);
    for (CEq* slot : eqtest::Nodes(t))
      if (slot->m_type == EQTYPE_BOX && slot != first) eqtest::Text(slot, "2");
    return MadeTemplate{t, first};
  });
}

struct Shape {
  const char* name;
  CEq* (*build)(CEqn& doc, long nodes);
};
constexpr Shape kShapes[] = {{"rows", Rows},
                             {"mixed", Mixed},
                             {"matrices", Matrices},
                             {"nested", Nested},
                             {"nested_templates", NestedTemplates}};
constexpr long kSizes[] = {1'000, 10'000, 100'000};

// One equation of a shape and size, laid out, and its KVF text.
struct Made {
  CEqn doc;
  std::string kvf;
  long nodes = 0;
};

Made& Equation(const Shape& shape, long size) {
  // Set when first needed: the factory tables are other files' statics.
  [[maybe_unused]] static const bool kState = [] {
    eqtest::UseFactoryDocumentState();
    eq_use_layout_driver();
    return true;
  }();
  static std::map<std::pair<const Shape*, long>, Made> made;
  Made& m = made[{&shape, size}];
  if (m.nodes == 0) {
    CEqn built;
    built.SetContent(shape.build(built, size), 1);
    m.kvf = eqtest::SaveEquation(built);
    // The model's steps run on the tree a reading of that text makes, as on
    // a document the program opened: its nodes lie in the order a pass
    // visits them, where the builders above make a template's slots before
    // what goes in them. A pass over a tree larger than the cache waits on
    // each node the processor could not fetch ahead.
    m.doc.m_view_rate = m.doc.m_drawn_view_rate = 100;
    if (!eqtest::LoadEquation(m.doc, m.kvf)) std::abort();
    m.nodes = eqtest::CountNodes(m.doc.m_root);
  }
  return m;
}

enum class Step { kWriteKvf, kReadKvf, kLayout, kExport };

// The process's processor time, the kernel's share (page faults) included:
// on a shared machine wall time says more of the neighbours.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Scaling(benchmark::State& state, const Shape& shape, long size, Step step,
             const exporttest::Format& format) {
  Made& m = Equation(shape, size);
  double seconds = 0, cpu_seconds = 0, forget_seconds = 0;
  std::size_t written = 0;
  for (auto _ : state) {
    CEqn read;
    // The writer's own product, as the program saves it: a copy into a
    // std::string would add a pass over the text (and at the largest size
    // its fresh pages) that no save makes.
    HString saved;
    std::string out;
    // Layout is timed as a document's opening lays it out: the whole pass
    // alone. The walk that makes the tree forget its last layout, so that
    // every iteration is such a pass, is timed apart.
    if (step == Step::kLayout) {
      const auto forget_start = std::chrono::steady_clock::now();
      m.doc.eq_set_all_flag(m.doc.m_root, 0xA00, 0);
      forget_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - forget_start).count();
    }
    const double cpu_start = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    switch (step) {
      case Step::kWriteKvf: eq_save_all(m.doc, saved); break;
      case Step::kReadKvf: eqtest::LoadEquation(read, m.kvf); break;
      case Step::kLayout: m.doc.eq_calc_all(m.doc.m_root); break;
      case Step::kExport:
        if (!format.convert(m.kvf, out)) state.SkipWithError(("the engine refused the text: " + MlLastReport().error.GetErrorMessage() + " " + MlLastReport().error.m_strDetail).c_str());
        break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_seconds += ProcessSeconds() - cpu_start;
    benchmark::DoNotOptimize(out);
    benchmark::DoNotOptimize(saved);
    written = step == Step::kWriteKvf ? std::size_t(saved.length()) : out.size();
  }
  state.counters["nodes"] = double(m.nodes);
  state.counters["bytes_out"] = double(written);
  state.counters["ns_per_node"] = seconds * 1e9 / double(state.iterations()) / double(m.nodes);
  if (step == Step::kLayout)
    state.counters["forget_ns_per_node"] = forget_seconds * 1e9 / double(state.iterations()) / double(m.nodes);
  state.counters["cpu_ns_per_node"] = cpu_seconds * 1e9 / double(state.iterations()) / double(m.nodes);
}

const bool kRegistered = [] {
  const auto add = [](const std::string& step, const Shape& shape, Step what, const exporttest::Format& format) {
    for (const long size : kSizes)
      benchmark::RegisterBenchmark(
          ("BM_Scaling/" + step + "/" + shape.name + "/" + std::to_string(size)).c_str(), Scaling, shape, size, what,
          format)
          ->Unit(benchmark::kMillisecond)
          // A deep document converts on a thread of its own: the calling
          // thread's processor time, by which the library would choose the
          // number of iterations, leaves that work out (a thousand
          // iterations of 30 ms instead of a dozen).
          ->UseRealTime();
  };
  const struct {
    const char* name;
    Step step;
  } model_steps[] = {{"kvf_write", Step::kWriteKvf}, {"kvf_read", Step::kReadKvf}, {"layout", Step::kLayout}};
  for (const auto& step : model_steps)
    for (const Shape& shape : kShapes) add(step.name, shape, step.step, exporttest::kFormats[0]);
  for (const exporttest::Format& format : exporttest::kFormats)
    for (const Shape& shape : kShapes) add(format.name, shape, Step::kExport, format);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
