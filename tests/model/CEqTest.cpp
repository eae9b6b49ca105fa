#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/CEq.h"

namespace {

// Links nodes of the given types as the children of parent, in order.
std::vector<std::unique_ptr<CEq>> MakeRow(CEq& parent, std::initializer_list<EQTYPE> types) {
  std::vector<std::unique_ptr<CEq>> row;
  for (EQTYPE type : types) {
    auto node = std::make_unique<CEq>();
    node->m_type = type;
    node->m_parent = &parent;
    if (!row.empty()) {
      row.back()->m_next = node.get();
      node->m_prev = row.back().get();
    } else {
      parent.m_child = node.get();
    }
    row.push_back(std::move(node));
  }
  return row;
}

TEST(CEq, NewNodeIsEmptyAndNew) {
  CEq n;
  EXPECT_EQ(n.m_type, EQTYPE_NONE);
  EXPECT_EQ(n.m_flags, kEqStateNew);
  EXPECT_EQ(n.m_baseline, 0);
  EXPECT_EQ(n.m_color, 0u);
  EXPECT_EQ(n.m_bounds, HRect());
  EXPECT_EQ(n.m_parent, nullptr);
  EXPECT_EQ(n.m_child, nullptr);
  EXPECT_EQ(n.m_accent_next, nullptr);
  EXPECT_EQ(n.m_char_info.m_code, 0);
  EXPECT_EQ(n.m_char_info.m_size, 0.0f);
  EXPECT_EQ(n.m_relayout_start, nullptr);
  EXPECT_EQ(n.m_phantom_box, nullptr);
  EXPECT_EQ(n.GetAccentInfo()->first, nullptr);
  EXPECT_EQ(n.FindMatrixInfo(), nullptr);
  for (const CEqArray* a : {static_cast<const CEqArray*>(&n.m_array), &n.Tabs(), &n.Aligns()}) {
    EXPECT_EQ(a->GetCount(), 0u);
    EXPECT_EQ(a->GetGrowStep(), 5u);
  }
  for (SInt32 i = 0; i < CEq::kParamSize / 4; ++i) ASSERT_EQ(n.GetParamLong(i), 0) << i;
}

TEST(CEq, WidthWalksSkipZeroWidthSiblings) {
  CEq parent;
  auto row = MakeRow(parent, {EQTYPE_CHAR, EQTYPE_TAB, EQTYPE_CHAR, EQTYPE_VPHANTOM, EQTYPE_ALIGN,
                              EQTYPE_MATHSTRUCT});
  EXPECT_EQ(row[0]->GetNextWithWidth(), row[1].get());  // a tab takes width
  EXPECT_EQ(row[2]->GetNextWithWidth(), nullptr);       // only zero-width nodes follow
  EXPECT_EQ(row[5]->GetPrevWithWidth(), row[2].get());
  EXPECT_EQ(row[0]->GetPrevWithWidth(), nullptr);

  auto hphantom = MakeRow(parent, {EQTYPE_CHAR, EQTYPE_MATHSTRUCT_ASCENT, EQTYPE_HPHANTOM});
  EXPECT_EQ(hphantom[0]->GetNextWithWidth(), hphantom[2].get());
}

TEST(CEq, ArraySortsByLeftEdgeAndKeepsEqualOnesInOrder) {
  CEq a, b, c, d;
  a.m_bounds.left = 30;
  b.m_bounds.left = 10;
  c.m_bounds.left = 20;
  d.m_bounds.left = 10;
  CEqArray array;
  CEq* const nodes[] = {&a, &b, &c, &d};
  ASSERT_TRUE(array.Append(nodes, 4));
  EXPECT_EQ(array.Compare(&nodes[1], &nodes[3]), 0);
  EXPECT_EQ(array.Compare(&nodes[0], &nodes[1]), 1);
  EXPECT_EQ(array.Compare(&nodes[1], &nodes[0]), -1);
  ASSERT_TRUE(array.Sort());
  CEq* order[4];
  for (SInt32 i = 0; i < 4; ++i) array.Get(i, &order[i]);
  EXPECT_EQ(order[0], &b);
  EXPECT_EQ(order[1], &d);
  EXPECT_EQ(order[2], &c);
  EXPECT_EQ(order[3], &a);
}

TEST(CEq, DestroyingANodeLeavesItsChildrenAlive) {
  auto parent = std::make_unique<CEq>();
  auto row = MakeRow(*parent, {EQTYPE_CHAR, EQTYPE_CHAR});
  CEq* const first = row[0].get();
  parent->m_array.Append(&first, 1);
  parent.reset();
  row[0]->m_value = 7;  // still ours to use and free (the sanitizers watch)
  EXPECT_EQ(row[0]->m_next, row[1].get());
}

TEST(CEq, CenterOfAMeasuredCharacterIsTheMiddleOfItsFontLine) {
  CEq run;
  run.m_type = EQTYPE_CHAR;
  run.m_baseline = 20;
  run.m_char_info.m_ascent = 15;
  run.m_char_info.m_descent = 4;
  run.m_bounds = {0, 5, 10, 30};
  run.m_frame = {0, -3, 10, 9};
  EXPECT_EQ(run.eq_get_center(), 11);  // code 0: the frame rule
  run.m_char_info.m_code = 'x';
  EXPECT_EQ(run.eq_get_center(), 20 - 15 + 9);
  run.m_char_info.m_ascent = -3;
  run.m_char_info.m_descent = 0;
  EXPECT_EQ(run.eq_get_center(), 20 + 3 - 1);  // halves towards zero

  CEq box;
  box.m_type = EQTYPE_BOX;
  box.m_char_info.m_code = 'x';
  box.m_bounds.top = 4;
  box.m_frame = {0, 10, 0, 2};
  EXPECT_EQ(box.eq_get_center(), 4 + 4);
}

TEST(CEq, ParamAreaViews) {
  CEq n;
  n.SetParamLong(0, -5);
  EXPECT_EQ(n.GetParamLong(0), -5);
  n.SetParamShort(3, 0x1234);
  EXPECT_EQ(n.GetParamShort(3), 0x1234);
  n.SetParamByte(531, 9);
  EXPECT_EQ(n.GetParamByte(531), 9);

  // Beyond the area: reads 0, writes nothing.
  n.SetParamLong(133, 1);
  n.SetParamShort(266, 1);
  n.SetParamByte(532, 1);
  n.SetParamLong(-1, 1);
  EXPECT_EQ(n.GetParamLong(133), 0);
  EXPECT_EQ(n.GetParamShort(266), 0);
  EXPECT_EQ(n.GetParamByte(532), 0);
  EXPECT_EQ(n.GetParamLong(-1), 0);

  n.ClearParam();
  EXPECT_EQ(n.GetParamByte(531), 0);
  n.SetAlign(EQALIGN_H_RIGHT, EQALIGN_V_TOP);
  EXPECT_EQ(n.GetParamLong(31), EQALIGN_H_RIGHT);
  EXPECT_EQ(n.GetParamLong(32), EQALIGN_V_TOP);
  for (SInt32 i = 0; i < 31; ++i) EXPECT_EQ(n.GetParamLong(i), 0);

  n.SetTemplateOption(3);
  n.SetTemplateAlign(2);
  EXPECT_EQ(n.GetParamShort(0), 3);
  EXPECT_EQ(n.GetParamLong(1), 2);

  n.SetFunctionIndex(-1);
  EXPECT_EQ(n.GetParamLong(6), -1);
}

TEST(CEq, BoxLineSpacingsKeepUnitAndValue) {
  CEq box;
  EXPECT_EQ(box.GetLineSpacing(1), HUnit(0, 0.0f));
  box.SetLineSpacing(1, HUnit(HUnit::kPoint, 2.5f));
  box.SetLineSpacing(2, HUnit(HUnit::kPercent, -10.0f));
  EXPECT_EQ(box.GetLineSpacing(1), HUnit(HUnit::kPoint, 2.5f));
  EXPECT_EQ(box.GetLineSpacing(2), HUnit(HUnit::kPercent, -10.0f));
  EXPECT_EQ(box.GetParamLong(0), 0);  // the re-layout start has a field of its own
  box.SetLineSpacing(3, HUnit(HUnit::kPoint, 1.0f));
  EXPECT_EQ(box.GetLineSpacing(3), HUnit());
}

TEST(CEq, CopyingTheParamAreaTakesNoNodes) {
  CEq source, copy;
  source.m_type = copy.m_type = EQTYPE_TEMPLATE;
  source.m_subtype = copy.m_subtype = EQTEMP_MATRIX;
  source.SetParamLong(5, 77);
  CEqMatrixRecord* m = source.GetMatrixInfo();
  m->m_rows = 3;
  m->m_columns = 2;
  m->m_equal_widths = 1;
  auto* rule = new CEq;
  rule->m_type = EQTYPE_VARIABLE;
  rule->m_subtype = EQVARIABLE_LINE2;
  rule->m_parent = &source;
  ASSERT_TRUE(m->SetHRule(1, 0, 1, rule));

  copy.SetParamByte(400, 5);  // copied over: what the source does not hold reads 0
  copy.CopyParamFrom(source);
  EXPECT_EQ(copy.GetParamLong(5), 77);
  EXPECT_EQ(copy.GetParamByte(400), 0);
  source.SetAlign(EQALIGN_H_RIGHT, EQALIGN_V_TOP);
  copy.CopyParamFrom(source);
  EXPECT_EQ(copy.GetAlignH(), EQALIGN_H_RIGHT);
  EXPECT_EQ(copy.GetAlignV(), EQALIGN_V_TOP);
  ASSERT_NE(copy.FindMatrixInfo(), nullptr);
  EXPECT_EQ(copy.FindMatrixInfo()->m_rows, 3);
  EXPECT_EQ(copy.FindMatrixInfo()->m_equal_widths, 1);
  EXPECT_EQ(copy.FindMatrixInfo()->HRule(1)->last, 1);
  EXPECT_EQ(copy.FindMatrixInfo()->HRule(1)->rule(), nullptr);
  EXPECT_EQ(source.FindMatrixInfo()->HRule(1)->rule(), rule);
}

TEST(CEq, AccentInfoHoldsTheFiveListsAndTheChain) {
  CEq run, upper, lower;
  run.GetAccentInfo()->position[EQACCENT_UPPER] = &upper;
  run.GetAccentInfo()->position[EQACCENT_LOWER] = &lower;
  run.GetAccentInfo()->first = &upper;
  upper.m_accent_next = &lower;
  run.SetFunctionIndex(-1);
  EXPECT_EQ(run.GetAccentInfo()->position[2], &upper);
  EXPECT_EQ(run.GetAccentInfo()->first->m_accent_next, &lower);
  EXPECT_EQ(run.GetFunctionIndex(), -1);
}

}  // namespace
