// The equation fixtures as the KVF reader and writer see them: each document
// loads and writes back to the same bytes, the index lists exactly the
// documents of the folder, and together they hold every construct the set
// promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "model/kvf/KvfReader.h"
#include "platform/alerts/Alerts.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace {

using namespace eqtest;

class EquationFixtures : public InFixtureKvfEnvironment<DocumentTest> {};

TEST_F(EquationFixtures, EveryFixtureWritesBackToItsOwnBytes) {
  const std::vector<EquationFixture> index = ReadEquationIndex();
  ASSERT_FALSE(index.empty());
  for (const EquationFixture& fixture : index) {
    SCOPED_TRACE(fixture.file);
    const std::string text = ReadEquationFixture(fixture);
    CEqn doc;
    ASSERT_TRUE(LoadEquation(doc, text));
    EXPECT_TRUE(AlertsShown().empty());
    EXPECT_EQ(FirstDifference(text, SaveEquation(doc)), "");
  }
}

TEST_F(EquationFixtures, IndexListsEveryDocumentOfTheFolderOnce) {
  std::set<std::string> listed;
  for (const EquationFixture& fixture : ReadEquationIndex()) {
    EXPECT_TRUE(listed.insert(fixture.file).second) << fixture.file << " listed twice";
    EXPECT_TRUE(std::filesystem::is_regular_file(EquationFixtureFolder() / fixture.file)) << fixture.file;
  }
  for (const auto& entry : std::filesystem::directory_iterator(EquationFixtureFolder())) {
    const std::string name = entry.path().filename().string();
    if (name == "INDEX") continue;
    EXPECT_TRUE(listed.count(name)) << name << " is not in the index";
  }
}

// What the set holds, gathered from the loaded trees.
struct Coverage {
  std::set<SInt32> templates_filled;  // kinds with something in every slot box
  std::set<SInt32> stretchy;
  std::set<SInt32> accents;
  std::set<SInt32> frames;
  std::set<SInt32> styles;  // set by hand
  std::set<SInt32> sizes;   // set by hand
  size_t longest_row = 0;
  int deepest = 0;

  void Gather(const CEq* first, int depth) {
    deepest = std::max(deepest, depth);
    size_t row = 0;
    for (const CEq* n = first; n != nullptr; n = n->m_next, ++row) Node(n, depth);
    longest_row = std::max(longest_row, row);
  }

  void Node(const CEq* n, int depth) {
    if (n->m_flags & EQFLAG_STYLE) styles.insert(n->m_style);
    if (n->m_flags & EQFLAG_SIZE) sizes.insert(n->m_size);
    if (n->m_type == EQTYPE_TEMPLATE && EverySlotFilled(n)) templates_filled.insert(n->m_subtype);
    if (n->m_type == EQTYPE_VARIABLE) stretchy.insert(n->m_subtype);
    if (n->m_type == EQTYPE_VARIABLE && n->m_subtype == EQVARIABLE_BOX) frames.insert(n->GetParamLong(0));
    if (n->m_type == EQTYPE_CHAR)
      for (const CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next)
        accents.insert(a->GetParamLong(0));
    if (n->m_type == EQTYPE_TEMPLATE && n->m_subtype == EQTEMP_MATRIX) Rules(n);
    Gather(n->m_child, depth + 1);
  }

  void Rules(const CEq* matrix) {
    const CEqMatrixRecord* record = matrix->FindMatrixInfo();
    for (SInt32 i = 0; record != nullptr && i < CEqMatrixRecord::kMaxRules; ++i)
      for (const CEq* rule : {record->HRule(i)->rule(), record->VRule(i)->rule()})
        if (rule != nullptr) stretchy.insert(rule->m_subtype);
  }

  static bool EverySlotFilled(const CEq* t) {
    if (t->m_subtype == EQTEMP_MATRIX) return true;
    for (const CEq* c = t->m_child; c != nullptr; c = c->m_next)
      if ((c->m_type == EQTYPE_BOX || c->m_type == EQTYPE_MULTIBOX) && c->m_child == nullptr) return false;
    return true;
  }
};

std::set<SInt32> Range(SInt32 first, SInt32 last) {
  std::set<SInt32> out;
  for (SInt32 i = first; i <= last; ++i) out.insert(i);
  return out;
}

bool Includes(const std::set<SInt32>& have, const std::set<SInt32>& want) {
  return std::includes(have.begin(), have.end(), want.begin(), want.end());
}

TEST_F(EquationFixtures, SetHoldsEveryConstructItPromises) {
  Coverage seen;
  size_t realistic = 0;
  for (const EquationFixture& fixture : ReadEquationIndex()) {
    CEqn doc;
    ASSERT_TRUE(LoadEquation(doc, ReadEquationFixture(fixture))) << fixture.file;
    seen.Gather(doc.m_root, 0);
    realistic += fixture.file.rfind("equation-", 0) == 0;
  }
  EXPECT_TRUE(Includes(seen.templates_filled, Range(0, kTemplateKindCount - 1)));
  // Kind 95 has no reader and 96 and 97 no writer.
  EXPECT_TRUE(Includes(seen.stretchy, Range(0, 94)));
  EXPECT_TRUE(Includes(seen.accents, Range(0, kAccentKindCount - 1)));
  std::set<SInt32> frames = Range(0, 15);
  frames.insert({BOX_STYLE_OPEN_BOTTOM, BOX_STYLE_OPEN_TOP});
  EXPECT_TRUE(Includes(seen.frames, frames));
  std::set<SInt32> styles = Range(0, 37);
  EXPECT_TRUE(Includes(seen.styles, styles));
  EXPECT_TRUE(Includes(seen.sizes, Range(0, kSizeClassCount - 1)));
  EXPECT_GE(seen.longest_row, 2000u);
  EXPECT_GE(seen.deepest, 60);  // thirty templates, each with its slot box
  EXPECT_GE(realistic, 20u);
}

TEST(EquationFixtureIndex, RefusesNamesThatLeaveTheFolder) {
  struct Case {
    const char* text;
    bool good;
  };
  const Case cases[] = {
      {"a.kvf\tcovers a\n\nb.kvf\tcovers b", true},
      {"a.kvf\n", false},    // no description
      {"a.kvf\t\n", false},  // an empty one
      {"../a.kvf\tup\n", false},
      {"sub/a.kvf\tdown\n", false},
      {".kvf\tno name\n", false},
      {".hidden.kvf\thidden\n", false},
      {"a.txt\tanother kind\n", false},
      {"a\x01.kvf\tcontrol\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<EquationFixture> entries;
    std::string error;
    EXPECT_EQ(ParseEquationIndex(c.text, entries, error), c.good);
    EXPECT_EQ(entries.size(), c.good ? 2u : 0u);
    EXPECT_EQ(error.empty(), c.good);
  }
}

}  // namespace
