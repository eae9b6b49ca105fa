// The actions that change a template's form in place and the document's
// tables: each is done, undone and redone with the KVF text of the document
// byte for byte the same in each state; the forms' undo gives back what a
// sign or frame held even where the other form cannot carry it.
#include <algorithm>
#include <functional>
#include <string>

#include "editor/CAction_Tables.h"
#include "editor/CAction_TemplateForms.h"
#include "editor/EqEditorServices.h"
#include "platform/base/LException.h"
#include "tests/editor/EditorTest.h"

namespace edtest {
namespace {

// The first node of the tree (depth first) that pred takes; null when none.
CEq* find_node(CEq* node, const std::function<bool(const CEq&)>& pred) {
  for (; node != nullptr; node = node->m_next) {
    if (pred(*node)) return node;
    if (CEq* found = find_node(node->m_child, pred)) return found;
  }
  return nullptr;
}

std::function<bool(const CEq&)> letter(char c) {
  return [c](const CEq& n) { return n.m_type == EQTYPE_CHAR && n.m_value == c; };
}
std::function<bool(const CEq&)> of_type(EQTYPE t) {
  return [t](const CEq& n) { return n.m_type == t; };
}

class TemplateForms : public EditorTest {
 public:
  // The case tables prepare through these.
  using EditorTest::edit;
  CEq* Find(const std::function<bool(const CEq&)>& pred) { return find_node(edit->m_root, pred); }

 protected:
  // A fixture, its content replaced when content is given, with the caret
  // after the first character c.
  void Load(const std::string& file, const std::string& content, char c) {
    std::string text = eqtest::ReadEquationFixture({file, ""});
    if (!content.empty()) text = text.substr(0, text.find("\\CONTENT")) + "\\CONTENT{" + content + "}";
    ASSERT_TRUE(eqtest::LoadEquation(*edit, text, true)) << file;
    edit->eq_register_all_nudge(edit->m_root);
    CEq* node = find_node(edit->m_root, letter(c));
    ASSERT_NE(node, nullptr) << c << Text();
    edit->ed_place_caret(node->m_parent, node);
    Settle();
  }
};

constexpr const char* kDoubleIntegral = "equation-double-integral.kvf";
constexpr const char* kFrame = "frame-00-all-four-sides.kvf";

struct FormCase {
  const char* name;
  const char* file;
  const char* content;  // null: the fixture's own
  char caret;
  std::function<void(TemplateForms&)> prepare;
  std::function<UInt8(CEqEdit&)> run;
};

// ---- Do, Undo, Redo over every action ----

TEST_F(TemplateForms, EachActionIsUndoneAndRedoneByteForByte) {
  static HUnit sizes[kSizeTableCount];
  static STYLE_TABLE styles[kStyleTableCount];
  static char gaps[kGapTableSize];
  const FormCase cases[] = {
      {"limits above and below", kDoubleIntegral, nullptr, 'A', nullptr, [](CEqEdit& e) { return e.ELimit_Position(); }},
      {"a fixed double integral turns stretchy", kDoubleIntegral, nullptr, 'A', nullptr,
       [](CEqEdit& e) { return e.EChange_Variable_Integral(); }},
      {"a stretchy sign of value 40000", kDoubleIntegral, nullptr, 'A',
       [](TemplateForms& t) {
         CEq* sign = t.Find(of_type(EQTYPE_INTEGRAL));
         sign->m_type = EQTYPE_VARIABLE;
         sign->m_subtype = EQVARIABLE_OINTEGRAL;
         sign->m_value = 40000;
       },
       [](CEqEdit& e) { return e.EChange_Variable_Integral(); }},
      {"a fixed sign of a kind the stretchy form lacks", kDoubleIntegral, nullptr, 'A',
       [](TemplateForms& t) { t.Find(of_type(EQTYPE_INTEGRAL))->m_subtype = 7; },
       [](CEqEdit& e) { return e.EChange_Variable_Integral(); }},
      {"a frame's style and sides", kFrame, nullptr, 'a', nullptr,
       [](CEqEdit& e) { return e.EChange_Frame_Type(BOX_STYLE(7), BOX_LINE_STYLE(5)); }},
      {"the size table", kDoubleIntegral, nullptr, 'A',
       [](TemplateForms& t) {
         std::copy_n(t.edit->m_size, kSizeTableCount, sizes);
         sizes[0] = HUnit(HUnit::kPoint, 20);
       },
       [](CEqEdit& e) { return e.EDefine_Size(sizes); }},
      {"a style set of styles alone still replaces the gaps", kDoubleIntegral, nullptr, 'A',
       [](TemplateForms& t) {
         std::copy_n(t.edit->m_style, kStyleTableCount, styles);
         styles[0].face = 1;
         for (char& g : gaps) g = 2;
       },
       [](CEqEdit& e) { return e.EDefine_StyleSet(nullptr, nullptr, styles, gaps); }},
  };
  for (const FormCase& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.file, k.content != nullptr ? k.content : "", k.caret);
    if (k.prepare) k.prepare(*this);
    const std::string before = Text();
    ASSERT_EQ(k.run(*edit), 1);
    const std::string after = Text();
    EXPECT_NE(after, before);
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(after, Text()), "");
    }
  }
}

// ---- Limits ----

// The operator around the integral changes: an integral without limits is
// no limit template; twice gives back the kind with the same slots.
TEST_F(TemplateForms, LimitsSkipAnIntegralWithoutLimitsAndComeBack) {
  Load("template-25-large-operator-with-subscript.kvf",
       "\\B[,,,,,,,,,1,]{\\T(25){\\B[,,,,,,,,,1,]{\\S(86)}"
       "\\B[,,,,,,,,,1,]{\\T(30,0){\\B[,,,,,,,,,1,]{\\C(f)}\\I(0,1)}}}}",
       'f');
  CEq* op = Find([](const CEq& n) { return n.m_type == EQTYPE_TEMPLATE && n.m_subtype == EQTEMP_OP_SUB; });
  ASSERT_NE(op, nullptr) << Text();
  CEq* const slots = op->m_child;
  EXPECT_EQ(ed_limit_position_item(*edit), 28);
  ASSERT_EQ(edit->ELimit_Position(), 1);
  EXPECT_EQ(op->m_subtype, EQTEMP_OP_UNDER);
  EXPECT_EQ(ed_limit_position_item(*edit), 27);
  ASSERT_EQ(edit->ELimit_Position(), 1);
  EXPECT_EQ(op->m_subtype, EQTEMP_OP_SUB);
  EXPECT_EQ(op->m_child, slots);
}

// Undo puts the caret back where the action found it and drops a selection.
TEST_F(TemplateForms, UndoPutsTheCaretBackAndDropsTheSelection) {
  Load(kDoubleIntegral, "", 'A');
  CEq* const box = edit->m_CurBox;
  CEq* const node = edit->m_CurNode;
  ASSERT_EQ(edit->ELimit_Position(), 1);
  edit->ed_select_all();
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(edit->m_CurBox, box);
  EXPECT_EQ(edit->m_CurNode, node);
  EXPECT_EQ(edit->m_Block, 0);
  EXPECT_EQ(edit->m_BlockStartBox, nullptr);
}

// ---- Integral signs ----

TEST_F(TemplateForms, TheSignTakesTheOtherFormWithItsCount) {
  Load(kDoubleIntegral, "", 'A');
  CEq* sign = Find(of_type(EQTYPE_INTEGRAL));
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->GetSignCount(), 2);
  EXPECT_EQ(ed_variable_integral_item(*edit), 25);
  ASSERT_EQ(edit->EChange_Variable_Integral(), 1);
  EXPECT_EQ(sign->m_type, EQTYPE_VARIABLE);
  EXPECT_EQ(sign->m_subtype, EQVARIABLE_INTEGRAL);
  EXPECT_EQ(sign->m_value, 2);
  EXPECT_EQ(ed_variable_integral_item(*edit), 26);
  // The contour kinds pair up.
  sign->m_subtype = EQVARIABLE_OINTEGRAL;
  sign->m_value = 5;
  ASSERT_EQ(edit->EChange_Variable_Integral(), 1);
  EXPECT_EQ(sign->m_type, EQTYPE_INTEGRAL);
  EXPECT_EQ(sign->m_subtype, EQINTEGRAL_CONTOUR);
  EXPECT_EQ(sign->GetParamLong(1), 5);
  // Only 16 bits go over; undo gives back the whole value.
  sign->m_type = EQTYPE_VARIABLE;
  sign->m_value = 40000;
  ASSERT_EQ(edit->EChange_Variable_Integral(), 1);
  EXPECT_EQ(sign->GetParamLong(1), SInt16(40000));
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(sign->m_type, EQTYPE_VARIABLE);
  EXPECT_EQ(sign->m_value, 40000);
}

TEST_F(TemplateForms, NothingToChangeIsNotRecorded) {
  Load(kFrame, "", 'a');
  EXPECT_EQ(ed_limit_position_item(*edit), 0);
  EXPECT_EQ(ed_variable_integral_item(*edit), 0);
  EXPECT_EQ(edit->ELimit_Position(), 0);
  EXPECT_EQ(edit->EChange_Variable_Integral(), 0);
  Load(kDoubleIntegral, "", 'A');
  EXPECT_EQ(edit->EChange_Frame_Type(BOX_STYLE(1), BOX_LINE_STYLE(0)), 0);
  edit->ed_select_all();
  EXPECT_EQ(ed_limit_position_item(*edit), 0);
  EXPECT_EQ(Undos(), 0u);
}

// ---- Tables ----

TEST_F(TemplateForms, TableChangesAndTheirRefusals) {
  Load(kDoubleIntegral, "", 'A');
  const std::string before = Text();
  // No size table: recorded, nothing changes.
  ASSERT_EQ(edit->EDefine_Size(nullptr), 1);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Undos(), 1u);
  // Spacing needs both tables.
  HUnit spacing[kSpacingTableCount];
  std::copy_n(edit->m_spacing, kSpacingTableCount, spacing);
  char gaps[kGapTableSize] = {};
  EXPECT_EQ(edit->EDefine_Spacing(spacing, nullptr), 0);
  EXPECT_EQ(Undos(), 1u);
  // Undo shows the previous line spacing on the toolbar.
  static HUnit shown;
  eq_editor_services().show_line_spacing = [](const HUnit& u) { shown = u; };
  const HUnit previous = edit->m_spacing[55];
  spacing[55] = HUnit(previous.unit(), previous.value() + 50);
  ASSERT_EQ(edit->EDefine_Spacing(spacing, gaps), 1);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(shown, previous);
  EXPECT_EQ(Text(), before);
  // A style change redone out of turn.
  CAction_Define_Style style(edit.get());
  STYLE_TABLE styles[kStyleTableCount];
  std::copy_n(edit->m_style, kStyleTableCount, styles);
  ASSERT_EQ(style.Do(styles), 1);
  EXPECT_THROW(style.ReDo(), InternalAssertError);
}

}  // namespace
}  // namespace edtest
