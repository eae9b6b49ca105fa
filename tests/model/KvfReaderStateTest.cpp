// Each load keeps what it reads to itself: a load that runs while another is
// reading, and loads on two threads, each read their own text whole and hand
// their own tables to their caller.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/EqTree.h"
#include "tests/support/KvfTestSupport.h"

using namespace eqtest;
using kvftest::Env;

namespace {

// Texts that differ in everything a load keeps while it reads: the version,
// the font list, the tables, the nesting, a template with a syntax error.
const std::string kOuter =
    "\\INFORMATION{\\CREATOR(outer)\\TITLE(Outer)\\VERSION(7, 3, 0)}"
    "\\SETTING{\\sz(0,1,11.5)\\FONT(0,Courier)\\SUM(5)\\NOUCVAR(1)}"
    "\\CONTENT{\\B{\\C(a)\\B{\\B{\\C(b)}}\\C[,,,,,0,,,,](c)}}";
const std::string kInner =
    "\\INFORMATION{\\CREATOR(inner)\\TITLE(Inner)\\VERSION(3, 0, 0)}"
    "\\SETTING{\\sz(0,1,20)\\FONT(0,Symbol)\\FONT(1,Geneva)\\SUM(7)}"
    "\\CONTENT{\\B{\\C[,,,,,1,,,,](x)\\T(47,1,1,0,3){\\VL(22,40,0,0)\\R(0,3){\\B{}}}\\C(y)}}";

// What a load gave: the tree (one line per node, with the font a run names)
// and the tables the reader handed over.
struct Loaded {
  std::string tree;
  SInt32 version = 0;
  SInt16 sum = 0;
  float size0 = 0;
  std::string title;
  SInt32 import_error = 0;
  bool operator==(const Loaded&) const = default;
};

void Describe(const CEq* first, std::string& out) {
  for (const CEq* n = first; n != nullptr; n = n->m_next) {
    out += std::to_string(n->m_type) + "." + std::to_string(n->m_value);
    if (n->m_flags & EQFLAG_FONT) out += " " + Str(n->m_char_info.m_name);
    out += "(";
    Describe(n->m_child, out);
    out += ")";
  }
}

Loaded Finish(const CKvfReader& reader, CEq* root) {
  Loaded l;
  Describe(root, l.tree);
  eq_dispose_all(root);
  const KvfLoadTables& t = reader.tables();
  l.version = t.version();
  l.sum = t.sumidx;
  l.size0 = t.size_tbl[0].value();
  l.title = Str(t.docName);
  l.import_error = reader.import_error();
  return l;
}

Loaded LoadAlone(CEqn& doc, const std::string& text) {
  CKvfReader reader(doc);
  CEq* root = reader.eq_load(text.c_str(), EQSIZE_FULL);
  return Finish(reader, root);
}

// The inner load runs from inside the outer one: the settings service is
// asked for the automatic styles when the outer load reads its first run.
struct InnerLoad {
  const CKvfReader* outer = nullptr;
  CEqn* doc = nullptr;
  Loaded result;
  bool done = false;
};
InnerLoad& Inner() {
  static InnerLoad inner;
  return inner;
}

void SettingsThatLoadInside(EqModelSettings& out) {
  out = Settings();
  InnerLoad& in = Inner();
  if (in.done || in.outer == nullptr || in.outer->tables().version() == 0) return;
  in.done = true;
  in.result = LoadAlone(*in.doc, kInner);
}

class KvfReaderState : public kvftest::KvfTest {};

TEST_F(KvfReaderState, ALoadInsideAnotherLeavesItWhole) {
  Env().settings.alertDifferentFormat = 0;
  CEqn outer_doc, inner_doc;
  const Loaded outer_alone = LoadAlone(outer_doc, kOuter);
  const Loaded inner_alone = LoadAlone(inner_doc, kInner);
  EXPECT_EQ(outer_alone.version, 730);
  EXPECT_EQ(inner_alone.version, 300);
  EXPECT_EQ(inner_alone.import_error, CKvfReader::kImportSyntaxError);
  ASSERT_NE(outer_alone.tree.find("Courier"), std::string::npos) << outer_alone.tree;

  CKvfReader outer(outer_doc);
  Inner() = InnerLoad();
  Inner().outer = &outer;
  Inner().doc = &inner_doc;
  eq_model_services().read_settings = SettingsThatLoadInside;
  const Loaded outer_around = Finish(outer, outer.eq_load(kOuter.c_str(), EQSIZE_FULL));
  eq_model_services().read_settings = ReadSettings;
  ASSERT_TRUE(Inner().done);
  EXPECT_EQ(Inner().result, inner_alone);
  EXPECT_EQ(outer_around, outer_alone);
}

TEST_F(KvfReaderState, LoadsOnTwoThreadsReadTheirOwnTexts) {
  Env().settings.alertDifferentFormat = 0;
  std::string deep = "\\B{\\C(z)}";
  for (int i = 0; i < 60; ++i) deep = "\\B{\\T(51){" + deep + "}}";
  const std::string texts[2] = {kOuter, kInner.substr(0, kInner.find("\\CONTENT")) + "\\CONTENT{" + deep + "}"};
  CEqn docs[2];
  Loaded expected[2];
  for (int i = 0; i < 2; ++i) expected[i] = LoadAlone(docs[i], texts[i]);
  ASSERT_NE(expected[0], expected[1]);

  int wrong[2] = {0, 0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      for (int round = 0; round < 50; ++round)
        if (!(LoadAlone(docs[i], texts[i]) == expected[i])) ++wrong[i];
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1], 0);
}

}  // namespace
