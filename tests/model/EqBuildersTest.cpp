// The template builders: one table row per builder with the children it
// makes (kind, box kind, size class, symbol values), the template's
// alignment source and its refusals; the matrix; the small non-template
// nodes; and builders failing part-way leave nothing behind.
#include "model/EqBuilders.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "model/EqServices.h"
#include "model/EqTree.h"
#include "platform/memory/MacMemory.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/TreeInvariants.h"

namespace {

using eqtest::kCheckArrays;
using eqtest::Settings;
using eqtest::TreeLinksHold;

// Alignment settings, each a different number so the source shows.
constexpr SInt32 kFence = 11, kFenceVLine = 22, kRoot = 33, kLargeOp = 44;

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings() = EqModelSettings();
    Settings().fenceAlignDefault = kFence;
    Settings().fenceAlignDefaultVLine = kFenceVLine;
    Settings().rootAlignDefault = kRoot;
    Settings().largeOpAlignDefault = kLargeOp;
    Settings().minBoxHeight = 3;
    eq_model_services().read_settings = eqtest::ReadSettings;
    // A node's font name sets up a buffer once per process; do it before
    // any test counts blocks.
    eq_dispose_all(eq_create_node());
  }
  void TearDown() override {
    eq_model_services().read_settings = nullptr;
    eq_test_fail_node_allocation(0);
    MemTestFailAllocation(0);
  }
};

// The children of a template in a short notation: B<box kind>/<size>,
// V<kind>:<value>/<size> (with "(first,second)" parameter words when either is
// set), I<kind>:<count>/<size>, O<symbol>:<count>/<size>, A<position>:<kind>/<size>.
std::string Describe(const CEq* temp) {
  std::ostringstream out;
  for (const CEq* c = temp->m_child; c != nullptr; c = c->m_next) {
    if (c != temp->m_child) out << ' ';
    switch (c->m_type) {
      case EQTYPE_BOX:
        out << 'B' << c->m_subtype << '/' << c->m_size;
        break;
      case EQTYPE_VARIABLE:
        out << 'V' << c->m_subtype << ':' << c->m_value << '/' << c->m_size;
        if (c->GetParamLong(0) != 0 || c->GetParamLong(1) != 0)
          out << '(' << c->GetParamLong(0) << ',' << c->GetParamLong(1) << ')';
        break;
      case EQTYPE_INTEGRAL:
        out << 'I' << c->m_subtype << ':' << c->GetParamLong(1) << '/' << c->m_size;
        break;
      case EQTYPE_LARGEOP:
        out << 'O' << c->m_subtype << ':' << c->m_value << '/' << c->m_size;
        if (c->GetParamLong(0) != c->m_value) out << "(count " << c->GetParamLong(0) << ')';
        break;
      case EQTYPE_ACCENT:
        out << 'A' << c->m_subtype << ':' << c->GetParamLong(0) << '/' << c->m_size;
        break;
      default:
        out << "type" << c->m_type;
    }
  }
  return out.str();
}

struct BuilderCase {
  const char* name;
  std::function<CEq*()> make;
  EQTEMP kind;
  const char* children;
  SInt32 align;
};

const BuilderCase kBuilders[] = {
    {"left_right", [] { return eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN); }, EQTEMP_LEFT_RIGHT,
     "B0/0 V3:0/0 V4:0/0", kFence},
    {"left_right one side", [] { return eq_make_left_right(EQVARIABLE(0), EQVARIABLE_RPAREN); }, EQTEMP_LEFT_RIGHT,
     "B0/0 V0:0/0 V4:0/0", kFence},
    {"left_right lines", [] { return eq_make_left_right(EQVARIABLE_LINE, EQVARIABLE_LINE); }, EQTEMP_LEFT_RIGHT,
     "B0/0 V22:0/0 V22:0/0", kFenceVLine},
    {"left_right right line only", [] { return eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_LINE); },
     EQTEMP_LEFT_RIGHT, "B0/0 V3:0/0 V22:0/0", kFence},
    {"left", [] { return eq_make_left(EQVARIABLE_LBRACE); }, EQTEMP_LEFT, "B0/0 V7:0/0", kFence},
    {"left double line", [] { return eq_make_left(EQVARIABLE_VERTICAL_DOUBLE_LINE); }, EQTEMP_LEFT, "B0/0 V24:0/0",
     kFenceVLine},
    {"right", [] { return eq_make_right(EQVARIABLE_RBRACKET); }, EQTEMP_RIGHT, "B0/0 V6:0/0", kFence},
    {"right triple line", [] { return eq_make_right(EQVARIABLE_VERTICAL_TRIPLE_LINE); }, EQTEMP_RIGHT,
     "B0/0 V57:0/0", kFenceVLine},
    {"upper_horizontal", [] { return eq_make_upper_horizontal(EQVARIABLE_OVERBRACE, 471); },
     EQTEMP_UPPER_HORIZONTAL, "B0/0 B1/1 V15:471/0", 0},
    {"lower_horizontal", [] { return eq_make_lower_horizontal(EQVARIABLE_UNDERBRACE, 646); },
     EQTEMP_LOWER_HORIZONTAL, "B0/0 B1/1 V16:646/0", 0},
    {"mid", [] { return eq_make_mid(EQVARIABLE_SLASH); }, EQTEMP_MID, "B0/0 B0/0 V21:0/0", kFence},
    {"mid line", [] { return eq_make_mid(EQVARIABLE_LINE); }, EQTEMP_MID, "B0/0 B0/0 V22:0/0", kFenceVLine},
    {"vertical_fraction", [] { return eq_make_vertical_fraction(EQVARIABLE_LINE2); }, EQTEMP_VERTICAL_FRACTION,
     "B0/0 B0/0 V23:0/0", kRoot},
    {"script_vertical_fraction", eq_make_script_vertical_fraction, EQTEMP_SCRIPT_VERTICAL_FRACTION,
     "B1/1 B2/1 V23:0/0", kRoot},
    {"diagonal_fraction", eq_make_diagonal_fraction, EQTEMP_DIAGONAL_FRACTION, "B0/0 B0/0 V21:0/0", kRoot},
    {"script_diagonal_fraction", eq_make_script_diagonal_fraction, EQTEMP_SCRIPT_DIAGONAL_FRACTION,
     "B2/1 B1/1 V21:0/0", kRoot},
    {"slash_fraction", eq_make_slash_fraction, EQTEMP_SLASH_FRACTION, "B0/0 B0/0 V21:0/0", kRoot},
    {"sqrt", eq_make_sqrt, EQTEMP_SQRT, "B0/0 V0:0/0", kRoot},
    {"root_of", eq_make_root_of, EQTEMP_ROOT_OF, "B0/0 B1/1 V0:0/0", kRoot},
    {"division", eq_make_division, EQTEMP_DIVISION, "B0/0 V32:0/0", kRoot},
    {"division_quotient", eq_make_division_quotient, EQTEMP_DIVISION_QUOTIENT, "B0/0 B0/0 V32:0/0", kRoot},
    {"subscript_superscript", eq_make_subscript_superscript, EQTEMP_SUBSCRIPT_SUPERSCRIPT, "B1/1 B2/1", 0},
    {"subscript", eq_make_subscript, EQTEMP_SUBSCRIPT, "B1/1", 0},
    {"superscript", eq_make_superscript, EQTEMP_SUPERSCRIPT, "B2/1", 0},
    {"lsubscript_lsuperscript", eq_make_lsubscript_lsuperscript, EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, "B1/1 B2/1", 0},
    {"lsubscript", eq_make_lsubscript, EQTEMP_LSUBSCRIPT, "B1/1", 0},
    {"lsuperscript", eq_make_lsuperscript, EQTEMP_LSUPERSCRIPT, "B2/1", 0},
    {"under_over_script", eq_make_under_over_script, EQTEMP_UNDER_OVER_SCRIPT, "B0/0 B1/1 B2/1", 0},
    {"under_script", eq_make_under_script, EQTEMP_UNDER_SCRIPT, "B0/0 B1/1", 0},
    {"over_script", eq_make_over_script, EQTEMP_OVER_SCRIPT, "B0/0 B2/1", 0},
    {"op_sub_super", eq_make_op_sub_super, EQTEMP_OP_SUB_SUPER, "B4/3 B1/1 B2/1", 0},
    {"op_sub", eq_make_op_sub, EQTEMP_OP_SUB, "B4/3 B1/1", 0},
    {"op_super", eq_make_op_super, EQTEMP_OP_SUPER, "B4/3 B2/1", 0},
    {"op_under_over", eq_make_op_under_over, EQTEMP_OP_UNDER_OVER, "B4/3 B1/1 B2/1", 0},
    {"op_under", eq_make_op_under, EQTEMP_OP_UNDER, "B4/3 B1/1", 0},
    {"op_over", eq_make_op_over, EQTEMP_OP_OVER, "B4/3 B2/1", 0},
    {"int_box stretchy", [] { return eq_make_int_box(1, EQINTEGRAL_CONTOUR_CLOCKWISE, 1); }, EQTEMP_INT_BOX,
     "B0/0 V43:1/3", kLargeOp},
    {"int_box node", [] { return eq_make_int_box(0, EQINTEGRAL_CONTOUR, 2); }, EQTEMP_INT_BOX, "B0/0 I1:2/3",
     kLargeOp},
    {"int_sub_box", [] { return eq_make_int_sub_box(1, EQINTEGRAL_PLAIN, 2); }, EQTEMP_INT_SUB_BOX,
     "B0/0 B1/1 V1:2/3", kLargeOp},
    {"int_sub_super_box", [] { return eq_make_int_sub_super_box(0, EQINTEGRAL_PLAIN, 1); },
     EQTEMP_INT_SUB_SUPER_BOX, "B0/0 B1/1 B2/1 I0:1/3", kLargeOp},
    {"int_under_box", [] { return eq_make_int_under_box(1, EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE, 1); },
     EQTEMP_INT_UNDER_BOX, "B0/0 B1/1 V44:1/3", kLargeOp},
    {"int_under_over_box", [] { return eq_make_int_under_over_box(1, EQINTEGRAL_CONTOUR, 1); },
     EQTEMP_INT_UNDER_OVER_BOX, "B0/0 B1/1 B2/1 V2:1/3", kLargeOp},
    {"op_box", [] { return eq_make_op_box(609, 1); }, EQTEMP_OP_BOX, "B0/0 O609:1/3", kLargeOp},
    {"op_sub_box", [] { return eq_make_op_sub_box(515, 1); }, EQTEMP_OP_SUB_BOX, "B0/0 B1/1 O515:1/3", kLargeOp},
    {"op_sub_super_box", [] { return eq_make_op_sub_super_box(171, 2); }, EQTEMP_OP_SUB_SUPER_BOX,
     "B0/0 B1/1 B2/1 O171:2/3", kLargeOp},
    {"op_under_box", [] { return eq_make_op_under_box(96, 1); }, EQTEMP_OP_UNDER_BOX, "B0/0 B1/1 O96:1/3", kLargeOp},
    {"op_under_over_box", [] { return eq_make_op_under_over_box(98, 1); }, EQTEMP_OP_UNDER_OVER_BOX,
     "B0/0 B1/1 B2/1 O98:1/3", kLargeOp},
    {"longarrow_under_over_box", [] { return eq_make_longarrow_under_over_box(EQVARIABLE_RIGHTARROW); },
     EQTEMP_LONGARROW_UNDER_OVER, "B1/1 B2/1 V30:30/0", 0},
    {"longarrow_under_box", [] { return eq_make_longarrow_under_box(EQVARIABLE_LEFTARROW); },
     EQTEMP_LONGARROW_UNDER, "B1/1 V29:29/0", 0},
    {"longarrow_over_box", [] { return eq_make_longarrow_over_box(EQVARIABLE_LEFTRIGHTARROW); },
     EQTEMP_LONGARROW_OVER, "B2/1 V31:31/0", 0},
    {"underarrow", [] { return eq_make_underarrow(EQVARIABLE_LEFTARROW); }, EQTEMP_UNDERARROW, "B0/0 V29:29/0", 0},
    {"overarrow", [] { return eq_make_overarrow(EQVARIABLE_RIGHTARROW); }, EQTEMP_OVERARROW, "B0/0 V30:30/0", 0},
    {"under", [] { return eq_make_under(EQVARIABLE_UNDERPAREN, 655); }, EQTEMP_UNDER, "B0/0 V20:655/0", kRoot},
    {"over", [] { return eq_make_over(EQVARIABLE_OVERTILDE, 0); }, EQTEMP_OVER, "B0/0 V41:0/0", kRoot},
    {"temp_left_accent", [] { return eq_make_temp_left_accent(ACCENT_PRIME); }, EQTEMP_LEFT_ACCENT, "B0/0 A0:5/0",
     0},
    {"temp_upper_accent", [] { return eq_make_temp_upper_accent(ACCENT_HAT); }, EQTEMP_UPPER_ACCENT, "B0/0 A2:12/0",
     0},
    {"temp_right_accent", [] { return eq_make_temp_right_accent(ACCENT_DOT); }, EQTEMP_RIGHT_ACCENT, "B0/0 A1:8/0",
     0},
    {"buildrel", eq_make_buildrel, EQTEMP_BUILDREL, "B0/0 B0/0", 0},
    {"negate", [] { return eq_make_negate(EQVARIABLE_CROSS); }, EQTEMP_NEGATE, "B0/0 V37:0/0", 0},
    {"box", [] { return eq_make_box(BOX_STYLE_TOP_BOTTOM); }, EQTEMP_TEMP_BOX, "B0/0 V38:0/0(5,0)", 0},
    {"slot_full", eq_make_slot_full, EQTEMP_TEMP_SLOT_FULL, "B0/0", 0},
    {"slot_symbol", eq_make_slot_symbol, EQTEMP_TEMP_SLOT_SYMBOL, "B4/3", 0},
    {"rsqrt", eq_make_rsqrt, EQTEMP_RSQRT, "B0/0 V62:0/0", kRoot},
    {"rroot_of", eq_make_rroot_of, EQTEMP_RROOT_OF, "B0/0 B1/1 V62:0/0", kRoot},
    {"matrix", [] { return eq_make_matrix(2, 2, EQALIGN_H_LEFT, EQALIGN_V_TOP); }, EQTEMP_MATRIX,
     "type3 type3", 0},
};

TEST_F(BuilderTest, EveryBuilderMakesItsChildren) {
  for (const BuilderCase& c : kBuilders) {
    SCOPED_TRACE(c.name);
    CEq* t = c.make();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_type, EQTYPE_TEMPLATE);
    EXPECT_EQ(t->m_subtype, c.kind);
    EXPECT_EQ(t->m_size, EQSIZE_FULL);
    EXPECT_EQ(t->m_parent, nullptr);
    EXPECT_EQ(t->m_next, nullptr);
    EXPECT_EQ(t->GetTemplateAlign(), c.align);
    EXPECT_EQ(t->GetTemplateOption(), 0);
    EXPECT_EQ(Describe(t), c.children);
    // The child array names the children in list order, all the way down.
    EXPECT_TRUE(TreeLinksHold(t, kCheckArrays));
    // Slots are new, empty boxes.
    for (const CEq* s = t->m_child; s != nullptr; s = s->m_next) {
      if (s->m_type != EQTYPE_BOX) continue;
      EXPECT_EQ(s->m_child, nullptr);
      EXPECT_EQ(s->m_flags & (EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT), UInt32(EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT));
    }
    eq_dispose_all(t);
  }
}

TEST_F(BuilderTest, BuildersCoverAllButSixKinds) {
  std::set<SInt32> kinds;
  for (const BuilderCase& c : kBuilders) kinds.insert(c.kind);
  for (SInt32 kind = 0; kind < kTemplateKindCount; ++kind) {
    const bool none = kind == 51 || kind == 53 || kind == 54 || kind == 55 || kind == 60 || kind == 63;
    EXPECT_EQ(kinds.count(kind) == 0, none) << "kind " << kind;
  }
}

TEST_F(BuilderTest, RefusedArgumentsMakeNothing) {
  const struct {
    const char* name;
    std::function<CEq*()> make;
  } refused[] = {
      {"left_right(0, 0)", [] { return eq_make_left_right(EQVARIABLE(0), EQVARIABLE(0)); }},
      {"left(0)", [] { return eq_make_left(EQVARIABLE(0)); }},
      {"right(0)", [] { return eq_make_right(EQVARIABLE(0)); }},
      {"op_box(0, 1)", [] { return eq_make_op_box(0, 1); }},
      {"op_sub_box(0, 1)", [] { return eq_make_op_sub_box(0, 1); }},
      {"op_sub_super_box(0, 1)", [] { return eq_make_op_sub_super_box(0, 1); }},
      {"op_under_box(0, 1)", [] { return eq_make_op_under_box(0, 1); }},
      {"op_under_over_box(0, 1)", [] { return eq_make_op_under_over_box(0, 1); }},
      {"int_box(1, 7, 1)", [] { return eq_make_int_box(1, EQINTEGRAL(7), 1); }},
      {"int_box(1, -1, 1)", [] { return eq_make_int_box(1, EQINTEGRAL(-1), 1); }},
      {"int_sub_box(1, 4, 1)", [] { return eq_make_int_sub_box(1, EQINTEGRAL(4), 1); }},
      {"int_sub_super_box(1, 4, 1)", [] { return eq_make_int_sub_super_box(1, EQINTEGRAL(4), 1); }},
      {"int_under_box(1, 4, 1)", [] { return eq_make_int_under_box(1, EQINTEGRAL(4), 1); }},
      {"int_under_over_box(1, 4, 1)", [] { return eq_make_int_under_over_box(1, EQINTEGRAL(4), 1); }},
  };
  const long blocks = MemLiveBlockCount();
  for (const auto& r : refused) EXPECT_EQ(r.make(), nullptr) << r.name;
  EXPECT_EQ(MemLiveBlockCount(), blocks);

  // An integral node takes any kind; only the stretchy sign has four shapes.
  CEq* t = eq_make_int_box(0, EQINTEGRAL(7), 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Describe(t), "B0/0 I7:1/3");
  eq_dispose_all(t);
}

TEST_F(BuilderTest, MatrixHasColumnsOfCells) {
  CEq* m = eq_make_matrix(3, 2, EQALIGN_H_CENTER, EQALIGN_V_BOTTOM);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(TreeLinksHold(m, kCheckArrays));
  const CEqMatrixRecord* record = m->FindMatrixInfo();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_rows, 2);
  EXPECT_EQ(record->m_columns, 3);
  EXPECT_EQ(record->m_halign, EQALIGN_H_CENTER);
  EXPECT_EQ(record->m_valign, EQALIGN_V_BOTTOM);
  EXPECT_EQ(record->m_equal_widths, 0);
  EXPECT_EQ(record->m_second_switch, 0);
  for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
    EXPECT_EQ(record->HRule(i)->rule(), nullptr);
    EXPECT_EQ(record->VRule(i)->rule(), nullptr);
  }
  EXPECT_EQ(m->GetTemplateAlign(), 0);
  int columns = 0;
  for (const CEq* col = m->m_child; col != nullptr; col = col->m_next, ++columns) {
    EXPECT_EQ(col->m_type, EQTYPE_ROWBOX);
    EXPECT_EQ(col->GetAlignH(), EQALIGN_H_CENTER);
    EXPECT_EQ(col->GetAlignV(), EQALIGN_V_BOTTOM);
    EXPECT_EQ(col->m_size, EQSIZE_FULL);
    EXPECT_EQ(Describe(col), "B0/0 B0/0");
  }
  EXPECT_EQ(columns, 3);
  eq_dispose_all(m);

  // Counts below 1 still make one column and one cell; the record keeps them.
  const struct {
    int columns, rows;
    int made_columns, made_rows;
  } cases[] = {{0, 0, 1, 1}, {1, 4, 1, 4}, {-2, 1, 1, 1}, {32, 32, 32, 32}};
  for (const auto& c : cases) {
    CEq* t = eq_make_matrix(c.columns, c.rows, EQALIGN_H_LEFT, EQALIGN_V_BASELINE);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(TreeLinksHold(t, kCheckArrays));
    EXPECT_EQ(t->FindMatrixInfo()->m_columns, c.columns);
    EXPECT_EQ(t->FindMatrixInfo()->m_rows, c.rows);
    EXPECT_EQ(t->m_array.GetCount(), UInt32(c.made_columns));
    for (const CEq* col = t->m_child; col != nullptr; col = col->m_next)
      EXPECT_EQ(col->m_array.GetCount(), UInt32(c.made_rows));
    eq_dispose_all(t);
  }
}

TEST_F(BuilderTest, SmallNodes) {
  const struct {
    const char* name;
    std::function<CEq*()> make;
    EQTYPE type;
    SInt32 value;
  } cases[] = {
      {"align", eq_make_align, EQTYPE_ALIGN, 0},
      {"mathstruct", eq_make_mathstruct, EQTYPE_MATHSTRUCT, 0},
      {"mathstruct_ascent", eq_make_mathstruct_ascent, EQTYPE_MATHSTRUCT_ASCENT, 0},
      {"mathstruct_descent", eq_make_mathstruct_descent, EQTYPE_MATHSTRUCT_DESCENT, 0},
      {"mathstruct_horizontal", [] { return eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM_RIGHT); },
       EQTYPE_MATHSTRUCT_H, MATH_STRUCT_H_EM_RIGHT},
      {"space", [] { return eq_make_space(char(7)); }, EQTYPE_SPACE, 0},
  };
  for (const auto& c : cases) {
    CEq* n = c.make();
    ASSERT_NE(n, nullptr) << c.name;
    EXPECT_EQ(n->m_type, c.type) << c.name;
    EXPECT_EQ(n->m_value, c.value) << c.name;
    EXPECT_EQ(n->m_size, EQSIZE_FULL) << c.name;
    if (c.type == EQTYPE_SPACE) {
      EXPECT_EQ(n->m_subtype, 7);
    }
    eq_dispose_all(n);
  }
}

// Failing the n-th node or block allocation of every builder, for every n
// until it succeeds: no node, and nothing left allocated (no block here;
// LeakSanitizer sees the nodes).
TEST_F(BuilderTest, FailingPartWayLeavesNothing) {
  void (*const failers[])(long) = {eq_test_fail_node_allocation, MemTestFailAllocation};
  for (const BuilderCase& c : kBuilders) {
    SCOPED_TRACE(c.name);
    for (auto fail : failers) {
      for (long nth = 1;; ++nth) {
        const long blocks = MemLiveBlockCount();
        fail(nth);
        CEq* t = c.make();
        fail(0);
        if (t != nullptr) {
          eq_dispose_all(t);
          break;
        }
        EXPECT_EQ(MemLiveBlockCount(), blocks);
        ASSERT_LT(nth, 100);
      }
    }
  }
}

}  // namespace
