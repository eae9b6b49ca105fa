// The actions that change alignments and element formats, a template's form
// in place and the document's tables: each is done, undone and redone with
// the KVF text of the document byte for byte the same in each state; the
// forms' undo gives back what a sign or frame held even where the other
// form cannot carry it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "editor/attributes/CAction_Alignment.h"
#include "editor/attributes/CAction_Tables.h"
#include "editor/attributes/EqAlignment.h"
#include "editor/templates/CAction_TemplateForms.h"
#include "editor/core/EqEditorServices.h"
#include "model/EqTree.h"
#include "model/StyleSetSettings.h"
#include "platform/base/LException.h"
#include "tests/editor/EditorTest.h"

namespace edtest {
namespace formatactions {

// The first node of the tree (depth first) that pred takes; null when none.
CEq* find_node(CEq* node, const std::function<bool(const CEq&)>& pred) {
  // Preorder walk: a node is tested before its children, and its children before its next sibling,
  // so of two nested matches the outer one wins. The later siblings of the starting node are
  // searched too, and only m_next and m_child are followed, so a node hung on another pointer is
  // not found.
  for (; node != nullptr; node = node->m_next) {
    if (pred(*node)) return node;
    if (CEq* found = find_node(node->m_child, pred)) return found;
  }
  return nullptr;
}

// The character is captured by value, because the returned predicate outlives this call.
std::function<bool(const CEq&)> letter(char c) {
  return [c](const CEq& n) { return n.m_type == EQTYPE_CHAR && n.m_value == c; };
}
std::function<bool(const CEq&)> of_type(EQTYPE t) {
  return [t](const CEq& n) { return n.m_type == t; };
}
// The type is tested along with the subtype because subtype numbers are reused between node types:
// a sign or a stretchy variable keeps its own kind in the same field.
std::function<bool(const CEq&)> of_kind(EQTEMP k) {
  return [k](const CEq& n) { return n.m_type == EQTYPE_TEMPLATE && n.m_subtype == k; };
}
// Gives the outermost, leftmost template of the kind, or null. The case table hands the result
// straight to the actions, so its content has to contain such a template.
CEq* template_of(CEqEdit& e, EQTEMP k) { return find_node(e.m_root, of_kind(k)); }

// Content written short: "B{" is a plain box.
std::string boxes(const std::string& text) {
  // Copies the text and expands the short boxes on the way: "B{\C(p)}" becomes
  // "\B[,,,,,,,,,1,]{\C(p)}". Content already written with full "\B[" headers has no "B{" in it
  // and passes through unchanged.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "B{" right after a backslash is copied as it stands. The test for i == 0 has to come
    // before the look at text[i - 1], and compare clips its length at the end of the text, so a
    // last lone character is no problem.
    if (text.compare(i, 2, "B{") == 0 && (i == 0 || text[i - 1] != '\\')) {
      out += "\\B[,,,,,,,,,1,]{";
      // Steps over the brace, which the full header has already written; the loop's own step
      // passes the B.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Tests start from Load, which fills the one document and sets the caret. The public part exists
// because the case table's lambdas receive the fixture as a plain argument and would not reach
// protected members through it in FormCase's functions.
class FormatActions : public EditorTest {
 public:
  // The case tables prepare through these.
  using EditorTest::edit;
  // Null when nothing matches; the prepare steps dereference the result unchecked, so they must be
  // paired with a fixture that holds the node.
  CEq* Find(const std::function<bool(const CEq&)>& pred) { return find_node(edit->m_root, pred); }

 protected:
  // A fixture, its content replaced when content is given, with the caret
  // after the first character c.
  void Load(const std::string& file, const std::string& content, char c) {
    std::string text = eqtest::ReadEquationFixture({file, ""});
    // What stands before "\CONTENT" in the fixture, such as its tables, is kept, and the rest of
    // the text is dropped and written anew. Were the marker absent, find would give npos, substr
    // would keep the whole text and the new content would follow it.
    if (!content.empty()) text = text.substr(0, text.find("\\CONTENT")) + "\\CONTENT{" + boxes(content) + "}";
    // A failed ASSERT here leaves Load but not the test that called it, which then runs on with
    // whatever the document holds.
    ASSERT_TRUE(eqtest::LoadEquation(*edit, text, true)) << file;
    edit->eq_register_all_nudge(edit->m_root);
    // The first match in preorder is taken, so a letter that occurs twice in the content puts the
    // caret at its earlier place.
    CEq* node = find_node(edit->m_root, letter(c));
    ASSERT_NE(node, nullptr) << c << Text();
    // A caret is a pair: the box it stands in and the node just before it. A null node means the
    // start of the box.
    edit->ed_place_caret(node->m_parent, node);
    Settle();
  }
};

constexpr const char* kDoubleIntegral = "equation-double-integral.kvf";
constexpr const char* kFrame = "frame-00-all-four-sides.kvf";
constexpr const char* kDerivation = "equation-aligned-derivation.kvf";
constexpr const char* kPiecewise = "equation-piecewise-function.kvf";
// Two multiboxes side by side with the alignments (0,0) and (2,0): they differ horizontally and
// agree vertically, which the selection tests rely on.
constexpr const char* kTwoMultiboxes = "B{\\T(51){\\M(0,0){B{\\C(p)}B{\\C(q)}}}\\T(51){\\M(2,0){B{\\C(r)}B{\\C(s)}}}}";

// One row of the undo table. The test loads file and content, runs prepare if there is one, notes
// the text, then calls run, which must return 1.
struct FormCase {
  const char* name;
  const char* file;
  const char* content;  // null: the fixture's own
  char caret;
  std::function<void(FormatActions&)> prepare;
  std::function<UInt8(CEqEdit&)> run;
};

// ---- Do, Undo, Redo over every action ----

TEST_F(FormatActions, EachActionIsUndoneAndRedoneByteForByte) {
  // These are static so that the captureless lambdas below can use them. They are filled in the
  // prepare steps and not here, because the document they are copied from is loaded later, inside
  // the loop.
  static HUnit sizes[kSizeTableCount];
  static STYLE_TABLE styles[kStyleTableCount];
  static char gaps[kGapTableSize];
  static StyleSetSettings set;
  static const HUnit spaced[2] = {HUnit(HUnit::kPoint, 3), HUnit(HUnit::kPercent, 40)};
  static const EqSpacingEntry heightStep{Sp::kFenceHeightStep, HUnit(HUnit::kPoint, 2)};
  static const EqSpacingEntry lineGap{Sp::kMinLineGap, HUnit(HUnit::kPercent, 55)};
  // A row's new values must differ from what its document holds, since the loop also demands that
  // the text changes.
  const FormCase cases[] = {
      {"a multibox's line alignment", kDerivation, nullptr, 'b', nullptr,
       [](CEqEdit& e) { return e.EAlignment(3, EQALIGN_H(1), EQALIGN_V(2)); }},
      {"a matrix's line alignment", kPiecewise, nullptr, 'i', nullptr,
       [](CEqEdit& e) { return e.EAlignment(1, EQALIGN_H(2), EQALIGN_V(0)); }},
      {"aligned multiboxes in a selection", kDerivation, kTwoMultiboxes, 'p',
       [](FormatActions& t) { t.edit->ed_select_all(); },
       [](CEqEdit& e) { return e.EAlignment(1, EQALIGN_H(1), EQALIGN_V(0)); }},
      {"a fence's alignment", kDerivation, nullptr, 'a', nullptr, [](CEqEdit& e) { return e.EFence_Alignment(5); }},
      {"a root's alignment", kDerivation, "B{\\T(11,0){B{\\C(x)}\\V(0)}}", 'x', nullptr,
       [](CEqEdit& e) { return e.ERoot_Alignment(EQALIGN_TEMPLATE(2)); }},
      {"a big operator's alignment", kDoubleIntegral, nullptr, 'A', nullptr,
       [](CEqEdit& e) { return e.ELargeOP_Alignment(EQALIGN_LARGEOP(1)); }},
      {"a script box's alignment and shift", kDerivation, "B{\\C(x)\\T(15){B{\\C(i)}B{\\C(k)}}}", 'i', nullptr,
       [](CEqEdit& e) { return e.EScriptBox_Alignment(template_of(e, EQTEMP_SUBSCRIPT_SUPERSCRIPT), 3, 40); }},
      {"a fence's height", kDerivation, nullptr, 'a', nullptr,
       [](CEqEdit& e) { return e.EFence_Height(template_of(e, EQTEMP_LEFT_RIGHT), 50); }},
      {"a fence's height with the document's height step", kDerivation, nullptr, 'a', nullptr,
       [](CEqEdit& e) { return e.EFence_Height(template_of(e, EQTEMP_LEFT_RIGHT), 3, &heightStep); }},
      {"a line's spacing with the document's least line gap", kDerivation, nullptr, 'a', nullptr,
       [](CEqEdit& e) { return e.ELineSpacing(&spaced[0], &spaced[1], &lineGap); }},
      {"a box's underline", kDerivation, nullptr, 'a', nullptr,
       [](CEqEdit& e) { return e.EBoxUnderline(e.m_root, BOX_UNDERLINE_8); }},
      {"a line's spacing", kDerivation, nullptr, 'a', nullptr,
       [](CEqEdit& e) { return e.ELineSpacing(&spaced[0], &spaced[1]); }},
      {"limits above and below", kDoubleIntegral, nullptr, 'A', nullptr, [](CEqEdit& e) { return e.ELimit_Position(); }},
      {"a fixed double integral turns stretchy", kDoubleIntegral, nullptr, 'A', nullptr,
       [](CEqEdit& e) { return e.EChange_Variable_Integral(); }},
      {"a stretchy sign of value 40000", kDoubleIntegral, nullptr, 'A',
       [](FormatActions& t) {
         CEq* sign = t.Find(of_type(EQTYPE_INTEGRAL));
         sign->m_type = EQTYPE_VARIABLE;
         sign->m_subtype = EQVARIABLE_OINTEGRAL;
         // 40000 is above 32767, the largest signed 16-bit number, so the fixed form cannot carry
         // it. Undo therefore has to restore a saved value; converting the sign back would lose
         // it.
         sign->m_value = 40000;
       },
       [](CEqEdit& e) { return e.EChange_Variable_Integral(); }},
      {"a fixed sign of a kind the stretchy form lacks", kDoubleIntegral, nullptr, 'A',
       [](FormatActions& t) { t.Find(of_type(EQTYPE_INTEGRAL))->m_subtype = 7; },
       [](CEqEdit& e) { return e.EChange_Variable_Integral(); }},
      {"a frame's style and sides", kFrame, nullptr, 'a', nullptr,
       [](CEqEdit& e) { return e.EChange_Frame_Type(BOX_STYLE(7), BOX_LINE_STYLE(5)); }},
      {"the size table", kDoubleIntegral, nullptr, 'A',
       [](FormatActions& t) {
         // Starting from the document's own table keeps the change down to entry 0.
         std::copy_n(t.edit->m_size, kSizeTableCount, sizes);
         sizes[0] = HUnit(HUnit::kPoint, 20);
       },
       [](CEqEdit& e) { return e.EDefine_Size(sizes); }},
      {"a style set of styles alone still replaces the gaps", kDoubleIntegral, nullptr, 'A',
       [](FormatActions& t) {
         std::copy_n(t.edit->m_style, kStyleTableCount, styles);
         styles[0].face = 1;
         // The gaps get one value throughout, so that the text shows whether the action stored
         // them although the sizes and the spacing table are null.
         for (char& g : gaps) g = 2;
       },
       [](CEqEdit& e) { return e.EDefine_StyleSet(nullptr, nullptr, styles, gaps); }},
      {"a whole style set: tables, fonts, symbols, both switches and arrows", kDoubleIntegral, nullptr, 'A',
       [](FormatActions& t) {
         // Taken from the loaded document, so that the assignments below are the differences
         // between the two states, one for each sort of setting.
         set = StyleSetSettings::OfDocument(*t.edit);
         set.sizes[0] = HUnit(HUnit::kPoint, 20);
         // The name is a Pascal string: the length byte 5 and five letters, six bytes in all, with
         // no closing zero. The hex escape ends at the T because T is no hex digit; a name
         // beginning with A to F would be drawn into the escape and need a split literal.
         std::memcpy(set.fonts[3], "\x05Times", 6);
         set.sumIndex = 4;
         // One minus the old value turns 0 into 1 and 1 into 0, so the switch changes whichever
         // way the fixture has it.
         set.vectorAccent = 1 - set.vectorAccent;
         set.noUprightVariable = 1 - *set.noUprightVariable;
         set.rightArrow.pieces[2].x += 7;
       },
       [](CEqEdit& e) { return e.EDefine_StyleSet(set); }},
  };
  for (const FormCase& k : cases) {
    SCOPED_TRACE(k.name);
    // The document is loaded afresh for each row, so one row's changes do not reach the next.
    Load(k.file, k.content != nullptr ? k.content : "", k.caret);
    if (k.prepare) k.prepare(*this);
    // Taken after prepare: the nodes altered by hand belong to the state that undo must bring
    // back.
    const std::string before = Text();
    // A failure here ends the whole test, leaving the later rows unrun, while the text comparisons
    // below go on after a mismatch.
    ASSERT_EQ(k.run(*edit), 1);
    const std::string after = Text();
    // Without this check an action that did nothing would pass, as its undo and redo would match
    // trivially.
    EXPECT_NE(after, before);
    // The second round undoes what a redo did, not what the first run did, and so catches a redo
    // that fails to save the old state again.
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(after, Text()), "");
    }
  }
}

// ---- Alignment ----

// The caret in a line of a multibox in a matrix cell: the multibox changes,
// the matrix does not.
TEST_F(FormatActions, NormalAlignmentTakesTheNearestMultiboxOrMatrix) {
  // A matrix of one row and two columns. The first cell holds a multibox with the lines p and q,
  // the second holds r; the caret goes after q, inside both the multibox and the matrix.
  Load(kDerivation, "B{\\T(47,1,2,0,0){\\R(0,0){B{\\T(51){\\M(0,0){B{\\C(p)}B{\\C(q)}}}}}\\R(0,0){B{\\C(r)}}}}",
       'q');
  CEq* multibox = Find(of_type(EQTYPE_MULTIBOX));
  CEq* matrix = template_of(*edit, EQTEMP_MATRIX);
  ASSERT_NE(multibox, nullptr);
  ASSERT_NE(matrix, nullptr);
  // The first argument says which directions are meant. With 1 the horizontal value 2 is used and
  // the vertical value 1 is passed but must be ignored, so GetAlignV stays 0 below.
  ASSERT_EQ(edit->EAlignment(1, EQALIGN_H(2), EQALIGN_V(1)), 1);
  EXPECT_EQ(multibox->GetAlignH(), 2);
  EXPECT_EQ(multibox->GetAlignV(), 0);  // not asked for
  EXPECT_EQ(matrix->FindMatrixInfo()->m_halign, 0);
  EQALIGN_H h{};
  // The reading function has to choose the same multibox as the action did; the matrix around it
  // would answer 0.
  EXPECT_TRUE(ed_get_normal_align_h(*edit, h));
  EXPECT_EQ(h, 2);
  // In the other cell the matrix takes it, every column too.
  edit->ed_place_caret(matrix->m_child->m_next->m_child, nullptr);
  // The caret is now at the start of the second column's cell, where no multibox lies between it
  // and the matrix.
  ASSERT_EQ(edit->EAlignment(1, EQALIGN_H(1), EQALIGN_V(0)), 1);
  EXPECT_EQ(matrix->FindMatrixInfo()->m_halign, 1);
  // The children of a matrix are its columns, which store an alignment of their own beside the one
  // in the matrix info; the action has to keep the two in step.
  for (CEq* column = matrix->m_child; column != nullptr; column = column->m_next) EXPECT_EQ(column->GetAlignH(), 1);
  EXPECT_EQ(multibox->GetAlignH(), 2);
  // Outside both nothing is recorded.
  Load(kDerivation, "B{\\T(6){B{\\C(b)}B{\\C(a)}\\V(23)}}", 'b');
  EXPECT_EQ(edit->EAlignment(1, EQALIGN_H(1), EQALIGN_V(0)), 0);
  // Zero in spite of the two alignments recorded earlier in this test, so loading a document also
  // starts the undo count again.
  EXPECT_EQ(Undos(), 0u);
}

// The attributes at the caret hold the alignment of the lines around it;
// those of a selection, the alignment its multiboxes and matrices share.
TEST_F(FormatActions, CurrentAttributesHoldTheAlignmentAtTheCaretOrOfTheSelection) {
  constexpr SInt32 kMixed = -1;
  struct Case {
    const char* what;
    const char* content;
    char caret;
    bool selectAll;
    SInt32 h, v;  // kMixed: not uniform
  };
  // In \M the horizontal value comes first: \M(5,0) is expected as h 5 and v 0. The two matrix
  // rows share one content and differ in the caret, so the answers 5,0 and 2,1 come from its
  // place.
  const Case cases[] = {
      {"a plain line", "B{\\C(x)}", 'x', false, kMixed, kMixed},
      {"a line of a multibox", "B{\\T(51){\\M(2,1){B{\\C(p)}B{\\C(q)}}}}", 'q', false, 2, 1},
      {"a multibox in a matrix cell", "B{\\T(47,1,2,1,2){\\R(1,2){B{\\T(51){\\M(5,0){B{\\C(p)}B{\\C(q)}}}}}"
                                      "\\R(1,2){B{\\C(r)}}}}",
       'q', false, 5, 0},
      {"the matrix's other cell", "B{\\T(47,1,2,1,2){\\R(1,2){B{\\T(51){\\M(5,0){B{\\C(p)}B{\\C(q)}}}}}"
                                  "\\R(1,2){B{\\C(r)}}}}",
       'r', false, 2, 1},  // T(47, rows, columns, vertical, horizontal)
      {"two multiboxes that differ across", kTwoMultiboxes, 'p', true, kMixed, 0},
      {"a selection without any", "B{\\C(x)\\C(y)}", 'x', true, kMixed, kMixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(kDerivation, c.content, c.caret);
    if (c.selectAll) edit->ed_select_all();
    // The stale bit is set by hand, so the result does not depend on whether loading or selecting
    // has already asked for the attributes to be worked out again.
    edit->m_Status |= CEqEdit::kStatusStyleStale;
    edit->ed_set_current_style();
    const EqCurrentStyle& style = edit->m_Style;
    // The mask and the value are checked separately because 0 is a real alignment. For the two
    // multiboxes, h is 0 and 2, so its bit is clear and it holds the no-alignment value; v is 0 in
    // both, so its bit is set and it holds 0.
    EXPECT_EQ((style.uniformMask & EqCurrentStyle::kUniformAlignH) != 0, c.h != kMixed);
    EXPECT_EQ((style.uniformMask & EqCurrentStyle::kUniformAlignV) != 0, c.v != kMixed);
    EXPECT_EQ(style.alignH, c.h != kMixed ? EQALIGN_H(c.h) : EqCurrentStyle::kNoAlignH);
    EXPECT_EQ(style.alignV, c.v != kMixed ? EQALIGN_V(c.v) : EqCurrentStyle::kNoAlignV);
  }
}

TEST_F(FormatActions, BlockAlignmentReadsAndSetsEveryMultibox) {
  Load(kDerivation, kTwoMultiboxes, 'p');
  edit->ed_select_all();
  // Starts at 9, which is neither expected answer, so the checks show that the function wrote it.
  unsigned char found = 9;
  EQALIGN_H h{};
  // The two answers are independent: found tells whether the selection has a multibox at all, the
  // return value whether they agree. Here there are two, with 0 and 2, hence false with found 1.
  EXPECT_FALSE(ed_get_block_align_h(*edit, found, h));
  EXPECT_EQ(found, 1);
  ASSERT_EQ(edit->EAlignment(1, EQALIGN_H(1), EQALIGN_V(0)), 1);
  EXPECT_TRUE(ed_get_block_align_h(*edit, found, h));
  EXPECT_EQ(h, 1);
  // After undo they must differ again, so the old value has to be kept per multibox and not once
  // for the selection.
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_FALSE(ed_get_block_align_h(*edit, found, h));
  // A selection without any: nothing found, nothing recorded.
  Load(kDerivation, "B{\\C(x)\\C(y)}", 'x');
  edit->ed_select_all();
  EXPECT_FALSE(ed_get_block_align_h(*edit, found, h));
  EXPECT_EQ(found, 0);
  EXPECT_EQ(edit->EAlignment(1, EQALIGN_H(1), EQALIGN_V(0)), 0);
}

// A fraction inside the fence is passed over; undo finds the fence again
// from the caret put back.
TEST_F(FormatActions, FenceAlignmentPassesOtherTemplates) {
  // The fence \T(0,1) starts with alignment 1, and the caret is in a slot of the fraction inside
  // it.
  Load(kDerivation, "B{\\T(0,1){B{\\T(6){B{\\C(n)}B{\\C(d)}\\V(23)}}\\V(3)\\V(4)}}", 'n');
  CEq* fence = template_of(*edit, EQTEMP_LEFT_RIGHT);
  CEq* fraction = template_of(*edit, EQTEMP_VERTICAL_FRACTION);
  ASSERT_EQ(edit->EFence_Alignment(2), 1);
  EXPECT_EQ(fence->GetTemplateAlign(), 2);
  EXPECT_EQ(fraction->GetTemplateAlign(), 0);
  // Moves the caret to the start of the root box, outside the fence; an undo that searched from
  // here would meet no fence.
  edit->ed_place_caret(edit->m_root, nullptr);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(fence->GetTemplateAlign(), 1);
}

// The height goes to the option word and the alignment to the alignment
// word, and both come back from the text.
TEST_F(FormatActions, FenceHeightAndAlignmentReadBackFromText) {
  Load(kDerivation, "B{\\T(0,1){B{\\C(n)}\\V(3)\\V(4)}}", 'n');
  CEq* fence = template_of(*edit, EQTEMP_LEFT_RIGHT);
  ASSERT_EQ(edit->EFence_Alignment(4), 1);
  ASSERT_EQ(edit->EFence_Height(fence, -50), 1);
  EXPECT_EQ(fence->GetTemplateOption(), -50);
  EXPECT_EQ(fence->GetTemplateAlign(), 4);
  const std::string text = Text();
  // The loaded text had two numbers, \T(0,1). The third is the option word, written now that it
  // holds -50; the second is the alignment, changed from 1 to 4.
  EXPECT_NE(text.find("\\T(0,4,-50)"), std::string::npos);
  // A second document is used, so the values can come from the text alone and not from nodes left
  // in the first.
  CEqEdit again;
  ASSERT_TRUE(eqtest::LoadEquation(again, text, false));
  CEq* read = template_of(again, EQTEMP_LEFT_RIGHT);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetTemplateOption(), -50);
  EXPECT_EQ(read->GetTemplateAlign(), 4);
}

TEST_F(FormatActions, UnderlineAndLineSpacingRecordOnlyChanges) {
  Load(kDerivation, "", 'a');
  CEq* box = edit->m_root;
  ASSERT_EQ(edit->EBoxUnderline(box, BOX_UNDERLINE_4), 1);
  EXPECT_EQ(edit->EBoxUnderline(box, BOX_UNDERLINE_4), 0);
  ASSERT_EQ(edit->EBoxUnderline(box, BOX_UNDERLINE_8), 1);
  // Both bits are masked to show that the new underline replaced the old one; testing for the new
  // bit alone would miss a box that carries both.
  EXPECT_EQ(box->m_flags & (EQFLAG_UNDERLINE4 | EQFLAG_UNDERLINE8), UInt32(EQFLAG_UNDERLINE8));
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(box->m_flags & (EQFLAG_UNDERLINE4 | EQFLAG_UNDERLINE8), UInt32(EQFLAG_UNDERLINE4));
  // Noted after the undo above. The three refused calls that follow must leave this count as it
  // is.
  const UInt32 undos = Undos();
  // The present values are handed back as the new ones, so there is nothing to change. 1 reads the
  // space before the line, 2 the space after it.
  const HUnit before = edit->m_Caret.box->GetLineSpacing(1);
  const HUnit after = edit->m_Caret.box->GetLineSpacing(2);
  EXPECT_EQ(edit->ELineSpacing(&before, &after), 0);
  // A null pointer leaves that side as it is and does not count as a change.
  EXPECT_EQ(edit->ELineSpacing(nullptr, &after), 0);
  const EqSpacingEntry sameGap{Sp::kMinLineGap, edit->spacing(Sp::kMinLineGap)};
  EXPECT_EQ(edit->ELineSpacing(&before, &after, &sameGap), 0);
  EXPECT_EQ(Undos(), undos);
  // Only the least line gap changes: still a step, which takes it back.
  const EqSpacingEntry wider{Sp::kMinLineGap, HUnit(HUnit::kPoint, 9)};
  ASSERT_EQ(edit->ELineSpacing(&before, &after, &wider), 1);
  EXPECT_EQ(edit->spacing(Sp::kMinLineGap).value(), 9);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  // The unit is compared as well as the number, since the same number in points and in percent is
  // a different gap.
  EXPECT_TRUE(edit->spacing(Sp::kMinLineGap).unit() == sameGap.value.unit() &&
              edit->spacing(Sp::kMinLineGap).value() == sameGap.value.value());
}

// Accents and matrix lines are nudged nodes of their own; the line below the
// last row belongs to the matrix too.
TEST_F(FormatActions, NudgeRegistrationReachesAccentsAndMatrixLines) {
  Load(kDerivation, "B{\\C(a)\\T(47,1,1,0,0){\\R(0,0){B{\\C(m)}}}}", 'a');
  CEq* accent = eq_make_upper_accent(edit->m_Caret.node, ACCENT_DOT);
  ASSERT_NE(accent, nullptr);
  // The two nudges are non-zero in different components, {3, 0} here and {0, 5} on the matrix
  // line, so a test of one component alone would miss one of the nodes.
  accent->m_nudge = {3, 0};
  CEq* matrix = template_of(*edit, EQTEMP_MATRIX);
  CEq* rule = eq_create_node(EQVARIABLE(23), SInt16(0));
  rule->m_parent = matrix;
  rule->m_nudge = {0, 5};
  matrix->GetMatrixInfo()->SetHRule(0, 0, 0, rule);
  // The last argument 1 enters the nudged nodes in the list and 0, below, takes them out. Both
  // directions must reach the same nodes, or the list would go on naming nodes that were to be
  // dropped from it.
  ed_adjust_register_nudge(*edit, edit->m_root, 1);
  EXPECT_TRUE(edit->m_nudge_list.Contains(accent));
  EXPECT_TRUE(edit->m_nudge_list.Contains(rule));
  ed_adjust_register_nudge(*edit, edit->m_root, 0);
  EXPECT_FALSE(edit->m_nudge_list.Contains(accent));
  EXPECT_FALSE(edit->m_nudge_list.Contains(rule));
}

// ---- Limits ----

// The operator around the integral changes: an integral without limits is
// no limit template; twice gives back the kind with the same slots.
TEST_F(FormatActions, LimitsSkipAnIntegralWithoutLimitsAndComeBack) {
  Load("template-25-large-operator-with-subscript.kvf",
       "\\B[,,,,,,,,,1,]{\\T(25){\\B[,,,,,,,,,1,]{\\S(86)}"
       "\\B[,,,,,,,,,1,]{\\T(30,0){\\B[,,,,,,,,,1,]{\\C(f)}\\I(0,1)}}}}",
       'f');
  CEq* op = Find([](const CEq& n) { return n.m_type == EQTYPE_TEMPLATE && n.m_subtype == EQTEMP_OP_SUB; });
  ASSERT_NE(op, nullptr) << Text();
  // Kept to show that the change of form relabels the template and does not rebuild it: after two
  // changes the first slot is still the same node.
  CEq* const slots = op->m_child;
  // The item belongs to the template the action would change, here the outer operator: 28 while it
  // is EQTEMP_OP_SUB and 27 once it is EQTEMP_OP_UNDER.
  EXPECT_EQ(ed_limit_position_item(*edit), 28);
  ASSERT_EQ(edit->ELimit_Position(), 1);
  EXPECT_EQ(op->m_subtype, EQTEMP_OP_UNDER);
  EXPECT_EQ(ed_limit_position_item(*edit), 27);
  ASSERT_EQ(edit->ELimit_Position(), 1);
  EXPECT_EQ(op->m_subtype, EQTEMP_OP_SUB);
  EXPECT_EQ(op->m_child, slots);
}

// Undo puts the caret back where the action found it and drops a selection.
TEST_F(FormatActions, UndoPutsTheCaretBackAndDropsTheSelection) {
  Load(kDoubleIntegral, "", 'A');
  // The pointers are compared after the undo, so the action and its undo must leave these nodes in
  // the tree and not put copies in their place.
  CEq* const box = edit->m_Caret.box;
  CEq* const node = edit->m_Caret.node;
  ASSERT_EQ(edit->ELimit_Position(), 1);
  // Made after the action, so the undo meets a selection it knows nothing about. It must clear the
  // end points as well as the active flag.
  edit->ed_select_all();
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(edit->m_Caret.box, box);
  EXPECT_EQ(edit->m_Caret.node, node);
  EXPECT_EQ(edit->m_Selection.active, 0);
  EXPECT_EQ(edit->m_Selection.start.box, nullptr);
}

// ---- Integral signs ----

TEST_F(FormatActions, TheSignTakesTheOtherFormWithItsCount) {
  Load(kDoubleIntegral, "", 'A');
  CEq* sign = Find(of_type(EQTYPE_INTEGRAL));
  ASSERT_NE(sign, nullptr);
  // The fixed form holds its count of 2 in a parameter word and the stretchy form holds it in
  // m_value; the action moves it from one to the other.
  EXPECT_EQ(sign->GetSignCount(), 2);
  EXPECT_EQ(ed_variable_integral_item(*edit), 25);
  ASSERT_EQ(edit->EChange_Variable_Integral(), 1);
  EXPECT_EQ(sign->m_type, EQTYPE_VARIABLE);
  EXPECT_EQ(sign->m_subtype, EQVARIABLE_INTEGRAL);
  EXPECT_EQ(sign->m_value, 2);
  EXPECT_EQ(ed_variable_integral_item(*edit), 26);
  // The contour kinds pair up.
  sign->m_subtype = EQVARIABLE_OINTEGRAL;
  // The fields are set directly, without an undo step, to give the next change a stretchy contour
  // sign with the count 5, which must arrive in parameter word 1.
  sign->m_value = 5;
  ASSERT_EQ(edit->EChange_Variable_Integral(), 1);
  EXPECT_EQ(sign->m_type, EQTYPE_INTEGRAL);
  EXPECT_EQ(sign->m_subtype, EQINTEGRAL_CONTOUR);
  EXPECT_EQ(sign->GetParamLong(1), 5);
  // Only 16 bits go over; undo gives back the whole value.
  sign->m_type = EQTYPE_VARIABLE;
  sign->m_value = 40000;
  ASSERT_EQ(edit->EChange_Variable_Integral(), 1);
  // 40000 cut to 16 signed bits is 40000 - 65536 = -25536, which is what the fixed sign holds
  // until the undo.
  EXPECT_EQ(sign->GetParamLong(1), SInt16(40000));
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(sign->m_type, EQTYPE_VARIABLE);
  EXPECT_EQ(sign->m_value, 40000);
}

TEST_F(FormatActions, NothingToChangeIsNotRecorded) {
  Load(kFrame, "", 'a');
  // The item functions answer 0 exactly where the actions refuse, so a menu built on them offers
  // nothing that would fail.
  EXPECT_EQ(ed_limit_position_item(*edit), 0);
  EXPECT_EQ(ed_variable_integral_item(*edit), 0);
  EXPECT_EQ(edit->ELimit_Position(), 0);
  EXPECT_EQ(edit->EChange_Variable_Integral(), 0);
  Load(kDoubleIntegral, "", 'A');
  // This document has no frame around the caret, so the style passed in does not matter.
  EXPECT_EQ(edit->EChange_Frame_Type(BOX_STYLE(1), BOX_LINE_STYLE(0)), 0);
  edit->ed_select_all();
  // ELimit_Position succeeds from this caret place in an earlier test; it is the selection that
  // makes the item 0 here.
  EXPECT_EQ(ed_limit_position_item(*edit), 0);
  EXPECT_EQ(Undos(), 0u);
}

// ---- Tables ----

TEST_F(FormatActions, TableChangesAndTheirRefusals) {
  Load(kDoubleIntegral, "", 'A');
  const std::string before = Text();
  // No size table: recorded, nothing changes.
  ASSERT_EQ(edit->EDefine_Size(nullptr), 1);
  // The null table still counts as a step, unlike the spacing call below, which returns 0 and
  // leaves the count at 1.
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
  // The hook is captureless and writes to a static, so it can still be called after this test body
  // has ended.
  eq_editor_services().show_line_spacing = [](const HUnit& u) { shown = u; };
  const HUnit previous = edit->m_spacing[55];
  // The unit is kept and the value raised by 50, so the new entry differs from the old one
  // whatever the fixture holds.
  spacing[55] = HUnit(previous.unit(), previous.value() + 50);
  ASSERT_EQ(edit->EDefine_Spacing(spacing, gaps), 1);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  // The hook keeps the last value it was given. Had only the change itself reported, this would be
  // the raised value and not the previous one.
  EXPECT_EQ(shown, previous);
  EXPECT_EQ(Text(), before);
  // A style change redone out of turn.
  CAction_Define_Style style(edit.get());
  STYLE_TABLE styles[kStyleTableCount];
  std::copy_n(edit->m_style, kStyleTableCount, styles);
  // Run directly on a local action and not through the action manager, which makes it possible to
  // call ReDo with no undo before it.
  ASSERT_EQ(style.Do(styles), 1);
  // Redo is valid after an undo only; straight after Do the action must throw and not swap its
  // saved table in.
  EXPECT_THROW(style.ReDo(), InternalAssertError);
}

}  // namespace
}  // namespace edtest
