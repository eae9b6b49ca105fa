// The eight attribute families over the selection: what each setter
// changes, what the getters and the attributes at the caret report, and
// undo and redo of every command.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "editor/attributes/CAction_Attributes.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "platform/fonts/Fonts.h"
#include "preferences/CEqPref.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTrees.h"

namespace edtest {
namespace {

class Attributes : public EditingTest {
 public:
  using EditingTest::edit;

 protected:
  void SetUp() override {
    EditingTest::SetUp();
    saved_check_ = CEqPref::sCheckMissingFonts;
    ResetAlerts();
  }
  void TearDown() override {
    CEqPref::sCheckMissingFonts = saved_check_;
    EditingTest::TearDown();
  }

 public:
  CEq* At(int k) { return NodeAt(edit->m_root, k); }
  UInt32 colour = 0;  // the colour the colour family sets
  // The attributes the caret shows for the selection.
  UInt32 Uniform() {
    edit->m_Status |= CEqEdit::kStatusStyleStale;
    edit->ed_set_current_style();
    return edit->m_Style.uniformMask;
  }

 private:
  UInt8 saved_check_ = 0;
};

// One family: its command over the whole selection, whether the getter
// then reports the value, a per-node setter that makes the first node
// differ, and the bit of the attributes at the caret.
struct Family {
  const char* name;
  std::function<UInt8(Attributes&)> command;
  std::function<bool(Attributes&)> reports;
  std::function<void(Attributes&)> differ;
  UInt32 uniform;
};

HString Times() { return HString("Times"); }

const Family kFamilies[] = {
    {"font name",
     [](Attributes& t) {
       HString name = Times();
       return t.edit->EFont_Name(name);
     },
     [](Attributes& t) {
       HString out;
       return t.edit->ed_block_get_style_font_name(out) && eqtest::Str(out) == "Times";
     },
     [](Attributes& t) {
       HString other("Courier");
       t.edit->ed_set_style_font_name(t.At(0), other);
     },
     EqCurrentStyle::kUniformFontName},
    {"face", [](Attributes& t) { return t.edit->EFont_Face(1, 1, true); },
     [](Attributes& t) {
       short out = -1;
       return t.edit->ed_block_get_style_font_face(out) && out == 1;
     },
     [](Attributes& t) { t.edit->ed_set_style_font_face(t.At(0), 2, 1); }, EqCurrentStyle::kUniformFace},
    {"point size", [](Attributes& t) { return t.edit->EFont_Size(18, false); },
     [](Attributes& t) {
       float out = 0;
       return t.edit->ed_block_get_style_font_size(out) && out == 18;
     },
     [](Attributes& t) { t.edit->ed_set_style_font_size(t.At(0), 20, false); }, EqCurrentStyle::kUniformFontSize},
    {"style", [](Attributes& t) { return t.edit->EEq_Style(EQSTYLE(35)); },
     [](Attributes& t) {
       EQSTYLE out{};
       return t.edit->ed_block_get_style(out) && out == EQSTYLE(35);
     },
     [](Attributes& t) { t.edit->ed_set_style(t.At(0), EQSTYLE(2)); }, EqCurrentStyle::kUniformStyle},
    {"size class", [](Attributes& t) { return t.edit->EEq_Size(EQSIZE(1)); },
     [](Attributes& t) {
       EQSIZE out{};
       return t.edit->ed_block_get_size(out) && out == EQSIZE(1);
     },
     [](Attributes& t) { t.edit->ed_set_size(t.At(0), EQSIZE(2)); }, EqCurrentStyle::kUniformSize},
    {"colour",
     [](Attributes& t) { return t.edit->EEq_Color(t.colour); },
     [](Attributes& t) {
       unsigned out = 0;
       return t.edit->ed_block_get_color(out) && out == t.colour;
     },
     [](Attributes& t) { t.edit->ed_set_color(t.At(0), 0); }, EqCurrentStyle::kUniformColor},
    {"default style",
     [](Attributes& t) {
       t.edit->ed_set_size(t.edit->m_root, EQSIZE(2));
       t.edit->eq_calc_all(t.edit->m_root);
       return t.edit->EDefault_Style();
     },
     [](Attributes& t) {
       EQSIZE out{};
       return t.edit->ed_block_get_size(out) && out == EQSIZE_FULL;
     },
     [](Attributes& t) { t.edit->ed_set_size(t.At(0), EQSIZE(2)); }, EqCurrentStyle::kUniformSize},
};

TEST_F(Attributes, EachFamilySetsReportsAndUndoes) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    Set("abc");
    edit->ed_select_all();
    colour = NewColour();
    const std::string before = Text();
    ASSERT_EQ(f.command(*this), 1);
    EXPECT_TRUE(f.reports(*this));
    EXPECT_NE(Uniform() & f.uniform, 0u);
    const std::string after = Text();
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    if (std::string(f.name) != "default style") {
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      EXPECT_FALSE(f.reports(*this));
    }
    ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
    EXPECT_EQ(eqtest::FirstDifference(after, Text()), "");
    EXPECT_TRUE(f.reports(*this));
    // The first node made different: mixed, and the caret says so.
    f.differ(*this);
    EXPECT_FALSE(f.reports(*this));
    EXPECT_EQ(Uniform() & f.uniform, 0u);
  }
}

// A character may have no font name of its own (it takes its style's
// font). Undo and Redo exchange the names with the saved copy, an empty
// one included: a name set where there was none goes again on Undo, and
// one a style change emptied stays empty on Redo.
TEST_F(Attributes, FontNamesComeBackEmptyWhereTheyWere) {
  struct Case {
    const char* name;
    const char* own;  // the first character's name before the change
    std::function<UInt8(CEqEdit&)> change;
    const char* after;
  };
  const Case cases[] = {
      {"a name set", "",
       [](CEqEdit& e) {
         HString name = Times();
         return e.EFont_Name(name);
       },
       "Times"},
      {"a name a style change empties", "Courier", [](CEqEdit& e) { return e.EEq_Style(EQSTYLE(2)); }, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Set("ab");
    if (*k.own != '\0')
      At(0)->m_char_info.m_name = k.own;
    else
      At(0)->m_char_info.m_name.empty();  // no name, as read or typed
    edit->ed_select_all();
    ASSERT_EQ(k.change(*edit), 1);
    EXPECT_EQ(eqtest::Str(At(0)->m_char_info.m_name), k.after);
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      EXPECT_EQ(eqtest::Str(At(0)->m_char_info.m_name), k.own);
      ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
      EXPECT_EQ(eqtest::Str(At(0)->m_char_info.m_name), k.after);
    }
  }
}

// The automatic style of a letter hangs on its neighbours, and the text
// does not write it: a deletion leaves the letters of a shortened function
// name as they were, and a change of the selection restyles its whole box.
// Undo and Redo give every character the style, and the function name, it
// had on that side of the change; so the text is the same byte for byte,
// the run \C(sinx) not cut where the styles would differ.
TEST_F(Attributes, UndoGivesBackTheAutomaticStylesBesideTheSelection) {
  const auto styles = [this] {
    std::vector<std::pair<int, SInt32>> out;
    for (CEq* n = edit->m_root->m_child; n != nullptr; n = n->m_next) out.emplace_back(n->m_style, n->GetFunctionIndex());
    return out;
  };
  Set("sinhx", 0, 3);
  edit->EBackDelete();
  edit->m_ActionMgr.Clear();
  const UInt32 colour = NewColour();  // in the document's table before the text is taken
  const auto deleted = styles();
  const std::string deletedText = Text();
  ASSERT_NE(deletedText.find("\\C(sinx)"), std::string::npos);
  Select(0, 2, 0, 3);
  ASSERT_EQ(edit->EEq_Color(colour), 1);
  const auto changed = styles();
  const std::string changedText = Text();
  ASSERT_NE(changed, deleted);  // the change restyled what the deletion left
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(styles(), deleted);
    EXPECT_EQ(eqtest::FirstDifference(deletedText, Text()), "");
    ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
    EXPECT_EQ(styles(), changed);
    EXPECT_EQ(eqtest::FirstDifference(changedText, Text()), "");
  }
}

// A template among the selected nodes: no common font, face, size or
// style; the setters still reach the characters inside it.
TEST_F(Attributes, ATemplateMakesTheCharacterAttributesMixed) {
  Set("xR(a)y");
  edit->ed_select_all();
  EXPECT_EQ(Uniform() & (EqCurrentStyle::kUniformFontName | EqCurrentStyle::kUniformFace | EqCurrentStyle::kUniformFontSize |
                         EqCurrentStyle::kUniformStyle),
            0u);
  EXPECT_NE(Uniform() & (EqCurrentStyle::kUniformSize | EqCurrentStyle::kUniformColor), 0u);
  HString name = Times();
  ASSERT_EQ(edit->EFont_Name(name), 1);
  CEq* a = At(1)->m_child;
  while (a != nullptr && a->m_type != EQTYPE_BOX) a = a->m_next;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(eqtest::Str(a->m_child->m_char_info.m_name), "Times");
  EXPECT_NE(a->m_child->m_flags & EQFLAG_FONT, 0u);
  HString out;
  EXPECT_FALSE(edit->ed_block_get_style_font_name(out));
}

// Sizes of two leaves that differ: false, and the first one's size.
TEST_F(Attributes, MixedPointSizesGiveTheFirst) {
  Set("ab");
  edit->ed_set_style_font_size(At(0), 12, false);
  edit->ed_set_style_font_size(At(1), 14, false);
  edit->ed_select_all();
  float out = 0;
  EXPECT_FALSE(edit->ed_block_get_style_font_size(out));
  EXPECT_EQ(out, 12.0f);
}

// Relative steps from each node's size; a step below nothing keeps it,
// now as the node's own.
TEST_F(Attributes, RelativePointSizeSteps) {
  Set("ab");
  edit->ed_select_all();
  const float full = edit->eq_get_font_size(At(0));
  ASSERT_EQ(edit->EFont_Size(2, true), 1);
  EXPECT_EQ(edit->eq_get_font_size(At(1)), full + 2);
  ASSERT_EQ(edit->EFont_Size(-100, true), 1);
  EXPECT_EQ(edit->eq_get_font_size(At(1)), full + 2);
  EXPECT_NE(At(1)->m_flags & EQFLAG_FONT_SIZE, 0u);
  // A size class brings the table's size back.
  ASSERT_EQ(edit->EEq_Size(EQSIZE_FULL), 1);
  EXPECT_EQ(At(1)->m_flags & EQFLAG_FONT_SIZE, 0u);
  EXPECT_EQ(edit->eq_get_font_size(At(1)), full);
  // Size 0 changes nothing, and is still a step of the history.
  const std::string before = Text();
  EXPECT_EQ(edit->EFont_Size(0, false), 1);
  EXPECT_EQ(Text(), before);
}

// The letter styles take only the characters their fonts hold.
TEST_F(Attributes, LetterStylesTakeOnlyTheirCharacters) {
  struct Case {
    SInt32 style;
    bool a, B, one;
  };
  for (const Case c : {Case{34, false, true, false}, Case{33, true, true, false}, Case{35, true, true, true}}) {
    SCOPED_TRACE(c.style);
    Set("aB1");
    edit->ed_select_all();
    const EQSTYLE before[] = {At(0)->m_style, At(1)->m_style, At(2)->m_style};
    ASSERT_EQ(edit->EEq_Style(EQSTYLE(c.style)), 1);
    const bool takes[] = {c.a, c.B, c.one};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(At(k)->m_style, takes[k] ? EQSTYLE(c.style) : before[k]) << k;
  }
}

// Italic on a large operator, whose face is bold or plain, leaves its bold
// alone; Plain clears both.
TEST_F(Attributes, ItalicOverABoldSumKeepsItBold) {
  Set("a");
  CEq* sum = eqtest::Node(EQTYPE_LARGEOP, kSymbolSum);
  eq_set_insert_next(At(0), sum);
  edit->eq_reset_array(edit->m_root);
  edit->ed_set_style_font_face(sum, 1, 1);
  ASSERT_EQ(edit->eq_get_font_face(sum), 1);
  edit->ed_select_all();
  ASSERT_EQ(edit->EFont_Face(2, 1, false), 1);
  EXPECT_EQ(edit->eq_get_font_face(sum), 1);
  EXPECT_NE(edit->eq_get_font_face(At(0)) & 2, 0);
  ASSERT_EQ(edit->EFont_Face(0, 1, false), 1);
  EXPECT_EQ(edit->eq_get_font_face(sum), 0);
  EXPECT_EQ(edit->eq_get_font_face(At(0)), 0);
  // Bold alone on the operator.
  ASSERT_EQ(edit->EFont_Face(1 | 2, 1, false), 1);
  EXPECT_EQ(edit->eq_get_font_face(sum), 1);
}

// Across lines the colour reaches the upper line itself, not the lower.
TEST_F(Attributes, ColourAcrossLines) {
  Set("{ab|cd}");
  Select(0, 0, 1, 0);
  const UInt32 id = NewColour();
  ASSERT_EQ(edit->EEq_Color(id), 1);
  EXPECT_EQ(Line(*edit, 0)->m_color, id);
  EXPECT_EQ(Line(*edit, 1)->m_color, 0u);
  EXPECT_EQ(NodeAt(Line(*edit, 0), 0)->m_color, 0u);
  EXPECT_EQ(NodeAt(Line(*edit, 0), 1)->m_color, id);
  EXPECT_EQ(NodeAt(Line(*edit, 1), 0)->m_color, id);
  EXPECT_EQ(NodeAt(Line(*edit, 1), 1)->m_color, 0u);
}

// Select all and colour: the root box carries the colour too.
TEST_F(Attributes, TheRootTakesTheColourOfAll) {
  Set("ab");
  edit->ed_select_all();
  const UInt32 id = NewColour();
  ASSERT_EQ(edit->EEq_Color(id), 1);
  EXPECT_EQ(edit->m_root->m_color, id);
  EXPECT_NE(edit->m_root->m_flags & EQFLAG_COLOR, 0u);
}

// Without a selection: the style commands tell the user, the colour and
// the font name say nothing; no step is kept.
TEST_F(Attributes, NothingSelected) {
  Set("ab", 0, 0);
  HString name = Times();
  EXPECT_EQ(edit->EFont_Name(name), 0);
  EXPECT_EQ(edit->EEq_Color(NewColour()), 0);
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(edit->EEq_Style(EQSTYLE(2)), 0);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, 129);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kCaution);
  EXPECT_EQ(Undos(), 0u);
}

// A part selected alone (an accent) is coloured alone; undo finds it again
// through the caret node it puts back, wherever the caret went meanwhile.
TEST_F(Attributes, APartIsUndoneWithTheCaretNodePutBack) {
  Set("xa^");
  CEq* accent = At(1)->GetAccentInfo()->first;
  edit->m_Selection.active = 1;
  edit->m_Caret.node = accent;
  const std::string before = Text();
  const UInt32 id = NewColour();
  const std::string withColour = Text();
  ASSERT_EQ(edit->EEq_Color(id), 1);
  EXPECT_EQ(accent->m_color, id);
  EXPECT_EQ(At(1)->m_color, 0u);
  Caret(0, 0);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(edit->m_Caret.node, accent);
  EXPECT_EQ(accent->m_color, 0u);
  EXPECT_EQ(eqtest::FirstDifference(withColour, Text()), "");
  (void)before;
}

// The background colour of one box, with undo; a colour read without its
// flag comes back without it.
TEST_F(Attributes, BackgroundColourOfABoxAndOfTheDocument) {
  Set("ab");
  CEq* box = edit->m_root;
  const UInt32 first = NewColour();
  const UInt32 second = NewColour();
  box->m_back_color = first;  // as a document may hold it, without the flag
  const std::string before = Text();
  ASSERT_EQ(edit->EEq_BackColor(second, box), 1);
  EXPECT_EQ(box->m_back_color, second);
  EXPECT_NE(box->m_flags & EQFLAG_BACK_COLOR, 0u);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(box->m_back_color, first);
  EXPECT_EQ(box->m_flags & EQFLAG_BACK_COLOR, 0u);
  EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(box->m_back_color, second);
  // 0 takes the flag away.
  ASSERT_EQ(edit->EEq_BackColor(0, box), 1);
  EXPECT_EQ(box->m_flags & EQFLAG_BACK_COLOR, 0u);
  // The document's.
  ASSERT_EQ(edit->EEq_BackColor(second, nullptr), 1);
  EXPECT_EQ(edit->m_back_color, second);
  EXPECT_EQ(edit->m_offscreen_valid, 0);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(edit->m_back_color, 0u);
}

// The caret at a box's start when the colour was set, and after a node of
// another box when it is undone and redone: it comes back whole.
TEST_F(Attributes, BackgroundColourPutsTheWholeCaretBack) {
  Set("aR(bc)d", 0, -1);
  CEq* root = edit->m_root;
  ASSERT_EQ(edit->EEq_BackColor(NewColour(), root), 1);
  CEq* inner = NodeAt(root, 1)->m_child;  // the radical's box
  ASSERT_NE(inner->m_child, nullptr);
  for (auto step : {&CActionMgr::Undo, &CActionMgr::Redo}) {
    edit->m_Caret.box = inner;
    edit->m_Caret.node = inner->m_child;
    Settle();
    ASSERT_EQ((edit->m_ActionMgr.*step)(), 1);
    EXPECT_EQ(edit->m_Caret.box, root);
    EXPECT_EQ(edit->m_Caret.node, nullptr);
  }
}

// A part selected alone when the colour was set, and nothing selected
// when it is undone and redone: the part comes back selected, never as a
// caret node outside the caret's box.
TEST_F(Attributes, BackgroundColourPutsAPartSelectedAloneBack) {
  Set("xa^");
  CEq* accent = At(1)->GetAccentInfo()->first;
  edit->m_Selection.active = 1;
  edit->m_Caret.node = accent;
  ASSERT_EQ(edit->EEq_BackColor(NewColour(), nullptr), 1);
  for (auto step : {&CActionMgr::Undo, &CActionMgr::Redo}) {
    Caret(0, 0);
    ASSERT_EQ((edit->m_ActionMgr.*step)(), 1);
    EXPECT_EQ(edit->m_Caret.node, accent);
    EXPECT_TRUE(edit->ed_is_single_part_selected());
  }
}

// The style of a font that is not installed: the user is told, the style
// is set all the same.
TEST_F(Attributes, AMissingStyleFontIsReported) {
  const std::string empty = dztest::TestOutputPath("attributes-no-fonts/none");
  FMSetFontFolder(std::filesystem::path(empty).parent_path().c_str());
  CEqPref::sCheckMissingFonts = 1;
  Set("ab");
  edit->ed_select_all();
  const UInt8 done = edit->EEq_Style(EQSTYLE(33));
  FMSetFontFolder(nullptr);
  ASSERT_EQ(done, 1);
  EXPECT_EQ(At(0)->m_style, EQSTYLE(33));
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kCaution);
  EXPECT_EQ(AlertsShown()[0].params[0], "Not installed: KVa Fermat. Characters set in these fonts will not look right.");
  // Installed, nothing is said.
  ResetAlerts();
  Set("ab");
  edit->ed_select_all();
  ASSERT_EQ(edit->EEq_Style(EQSTYLE(33)), 1);
  EXPECT_TRUE(AlertsShown().empty());
}

}  // namespace
}  // namespace edtest
