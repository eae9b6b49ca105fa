// Typing, Return and zoom: the typing runs of the command layer, what a key
// inserts, the new lines of Return and their undo, two-byte input.
#include "editor/typing/EqInsertionActions.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/typing/EqLeafBuilders.h"
#include "model/EqSymbolTable.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "platform/events/Events.h"
#include "platform/text/KeyScript.h"
#include "preferences/CEqPref.h"
#include "tests/editor/EditingTest.h"

namespace edtest {
namespace {

class Typing : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    ResetKeyboardScript();
    CAction_Char::ResetPendingLeadByte();
  }
  void TearDown() override {
    ResetKeyboardScript();
    CAction_Char::ResetPendingLeadByte();
    ReleaseAllKeys();
    EditingTest::TearDown();
  }
};

struct RunCase {
  const char* name;
  const char* start;  // the equation, caret at the end of its first line
  const char* keys;
  UInt32 undos;       // undo steps kept after the keys
  const char* after_undo;
};

const RunCase kRunCases[] = {
    {"typing is one step", "", "abc", 1, ""},
    {"a movement ends the run", "", "abLc", 2, "ab"},
    {"a movement that fails leaves it open", "", "abFc", 1, ""},
    {"three Returns are one step", "ab", "RRR", 1, "ab"},
    {"three Backspaces are one step", "abcd", "BBB", 1, "abcd"},
    {"three Deletes are one step", "abcd", "LLLLDDD", 1, "abcd"},
    {"a character after Return starts a new action", "", "aRb", 3, "{a|}"},
    {"a Return after characters starts a new action", "", "abR", 2, "ab"},
    {"Backspace after typing is its own step", "", "abcB", 2, "abc"},
};

TEST_F(Typing, RunsOfKeys) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    edit = std::make_unique<CEqEdit>();
    edit->eq_set_view_rate(100);
    Set(c.start, 0, int(std::string(c.start).size()) - 1);
    Keys(c.keys);
    EXPECT_EQ(Undos(), c.undos);
    Keys("U");
    EXPECT_EQ(Shown(), c.after_undo);
  }
}

TEST_F(Typing, BackspaceOverASelectionOpensNoRun) {
  Set("abc", 0, 2);
  Select(0, 1, 0, 2);  // "c"
  Keys("BB");          // the selection, then "b" as a new step
  EXPECT_EQ(Shown(), "a");
  EXPECT_EQ(Undos(), 2u);
  Keys("U");
  EXPECT_EQ(Shown(), "ab");
}

TEST_F(Typing, ACommandAfterTwoUndosEmptiesRedo) {
  Set("");
  Keys("aLbLcUU");
  EXPECT_EQ(Redos(), 2u);
  Keys("x");
  EXPECT_EQ(Redos(), 0u);
  EXPECT_EQ(edit->m_ActionMgr.Redo(), 0);
}

TEST_F(Typing, KeysMakeCharactersSymbolsAndSpaces) {
  Set("");
  Keys("a+b-c=1 ");
  EXPECT_EQ(Shown(), "a\\plusb\\minusc\\equal1_");
  EXPECT_EQ(Undos(), 1u);
  // Automatic styles: letter, operator symbol, digit.
  EXPECT_EQ(NodeAt(edit->m_root, 0)->m_style, EQSTYLE_VARIABLE);
  EXPECT_EQ(NodeAt(edit->m_root, 1)->m_style, EQSTYLE_OPERATOR);
  EXPECT_EQ(NodeAt(edit->m_root, 6)->m_style, EQSTYLE_NUMBER);
  Keys("U");
  EXPECT_EQ(Shown(), "");
}

TEST_F(Typing, ASpaceTakesTheKindOfTheHeldModifier) {
  struct Case {
    UInt8 key;  // 0: none
    UInt8 expected;
  } cases[] = {{0, CEqPref::sKindOfSpace}, {0x38, CEqPref::sKindOfSpace_Shift}, {0x3C, CEqPref::sKindOfSpace_Shift},
               {0x3B, CEqPref::sKindOfSpace_Ctrl}, {0x3E, CEqPref::sKindOfSpace_Ctrl}};
  for (const Case& c : cases) {
    Set("");
    if (c.key != 0) SetKeyDown(c.key, true);
    Keys(" ");
    ReleaseAllKeys();
    ASSERT_NE(edit->m_root->m_child, nullptr);
    EXPECT_EQ(edit->m_root->m_child->m_subtype, c.expected) << int(c.key);
  }
}

TEST_F(Typing, LetterAndDigitStylesFollowTheSizeClass) {
  const SInt16 saved = CEqPref::sAutoApplyStyle;
  CEqPref::sAutoApplyStyle = 0x9F;
  struct Case {
    EQSIZE size;
    UInt8 key;
    EQSTYLE style;
  } cases[] = {{EQSIZE(0), 'x', EQSTYLE_VARIABLE}, {EQSIZE(1), 'x', EQSTYLE_VARIABLE}, {EQSIZE(3), 'x', EQSTYLE_MATH},
               {EQSIZE(0), '5', EQSTYLE_NUMBER},   {EQSIZE(0), '<', EQSTYLE_OPERATOR}};
  for (const Case& c : cases) {
    Set("");
    edit->m_Style.size = c.size;
    edit->m_Style.flags = EQFLAG_STYLE;  // never taken by a typed character
    edit->m_Status &= UInt8(~CEqEdit::kStatusStyleStale);
    ASSERT_EQ(edit->EChar(c.key), 1);
    CEq* typed = edit->m_root->m_child;
    EXPECT_EQ(typed->m_style, c.style) << c.key << " at " << c.size;
    EXPECT_EQ(typed->m_flags & EQFLAG_STYLE, 0u);
  }
  CEqPref::sAutoApplyStyle = saved;
}

// Each character of the equation with its style, in order: "s1 i1 n1".
std::string Styles(const CEq* node) {
  std::string out;
  for (; node != nullptr; node = node->m_next) {
    if (node->m_type == EQTYPE_CHAR)
      out += (out.empty() ? "" : " ") + std::string(1, char(node->m_value)) + std::to_string(node->m_style);
    const std::string inner = Styles(node->m_child);
    if (!inner.empty()) out += (out.empty() ? "" : " ") + inner;
  }
  return out;
}

// The automatic style restyles the neighbours of what is typed; Undo puts
// their styles back, and Redo brings the restyled ones again.
TEST_F(Typing, UndoAndRedoRestoreTheStylesBesideTheTyping) {
  struct Case {
    const char* name;
    const char* start;
    int caret;  // the node the caret follows; -1 the line's start
    char key;   // typed, or R for Return
    const char* typed;
  } cases[] = {
      {"a word grows into a function name", "in", -1, 's', "s1 i1 n1"},
      {"an upright letter joins a word", "A", -1, 'a', "a2 A2"},
      {"Return splits a function name", "sin", 0, 'R', "s2 i2 n2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.start, 0, c.caret);
    // Upright as a document may store them, which the rules would change.
    for (CEq* n = Line(*edit, 0)->m_child; n != nullptr; n = n->m_next) n->m_style = EQSTYLE_MATH;
    const std::string before = Styles(edit->m_root);
    if (c.key == 'R')
      edit->EReturn();
    else
      edit->EChar(UInt8(c.key));
    Settle();
    EXPECT_EQ(Styles(edit->m_root), c.typed);
    Keys("U");
    EXPECT_EQ(Styles(edit->m_root), before);
    Keys("Y");
    EXPECT_EQ(Styles(edit->m_root), c.typed);
  }
}

// What the screen shows after typing is what the saved file shows when it
// is opened again: the writer cuts runs where the style changes (after a
// function name), and a capital after one stays the variable it was typed
// as, with capitals that begin a word upright.
TEST_F(Typing, TypedStylesComeBackFromTheSavedText) {
  const SInt16 saved = CEqPref::sAutoApplyStyle;
  CEqPref::sAutoApplyStyle = 0x9F;  // functions, letters, digits; capital words upright
  for (const char* typed : {"detA", "sinAb", "xAb", "Ab", "det2A", "lnX"}) {
    SCOPED_TRACE(typed);
    Set("");
    Keys(typed);
    const std::string shown = Styles(edit->m_root);
    HString kvf;
    ASSERT_NE(eq_save_all(*edit, kvf), 0);
    CEqEdit reopened;
    CEq* tree = eq_load(reopened, std::string(kvf.view()).c_str(), EQSIZE_FULL);
    ASSERT_NE(tree, nullptr);
    reopened.SetContent(tree, 1);
    EXPECT_EQ(Styles(reopened.m_root), shown);
  }
  CEqPref::sAutoApplyStyle = saved;
}

TEST_F(Typing, ACharacterReplacesTheSelection) {
  Set("abcd");
  Select(0, 0, 0, 2);  // "bc"
  Keys("x");
  EXPECT_EQ(Shown(), "axd");
  Keys("U");
  EXPECT_EQ(Shown(), "abcd");
  EXPECT_EQ(edit->m_Selection.active, 1);  // the selection is back
  Keys("Y");
  EXPECT_EQ(Shown(), "axd");
}

TEST_F(Typing, AFailedUndoOfTheInsertionChangesNothing) {
  Set("abcd");
  Select(0, 0, 0, 2);
  Keys("x");
  // The typed node is taken away behind the action's back: its removal
  // fails, and the replaced selection stays with the action.
  CEq* x = NodeAt(edit->m_root, 1);
  edit->m_Caret.node = nullptr;
  auto* typed = static_cast<CAction_Char*>(edit->m_ActionMgr.GetLastUndoAction());
  typed->m_Last = typed->m_Prev;  // an empty run: nothing to remove
  const std::string before = Text();
  EXPECT_EQ(edit->m_ActionMgr.Undo(), 0);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Undos(), 1u);
  EXPECT_NE(typed->m_Removals.m_SelectionRemoval, nullptr);
  typed->m_Last = x;
  Keys("U");
  EXPECT_EQ(Shown(), "abcd");
}

TEST_F(Typing, ReturnSplitsTheLineAndUndoJoinsIt) {
  Set("abc", 0, 0);
  Keys("R");
  EXPECT_EQ(Shown(), "{a|bc}");
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  Keys("U");
  EXPECT_EQ(Shown(), "abc");
  EXPECT_EQ(edit->m_root->m_type, EQTYPE_BOX);
  EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, 0));
  Keys("Y");
  EXPECT_EQ(Shown(), "{a|bc}");
  Keys("RRUU");
  EXPECT_EQ(Shown(), "abc");
}

// A caret moved by the editor alone (a click through ed_do_click, without
// the view ending the run) must not let the next Return grow the run: the
// run's undo takes every line but the last for an empty one.
TEST_F(Typing, AReturnAwayFromTheRunsLastLineStartsANewStep) {
  const struct {
    const char* name;
    int line, k;  // where the caret goes after the first Return
    const char* after;
  } cases[] = {
      {"into the new line, after its first node", 1, 0, "{|a|b}"},
      {"into the emptied line above", 0, -1, "{||ab}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    edit = std::make_unique<CEqEdit>();
    edit->eq_set_view_rate(100);
    Set("ab", 0, -1);
    Keys("R");
    ASSERT_EQ(edit->m_ActionMgr.m_Merging, 1);
    Caret(c.line, c.k);
    Keys("R");
    EXPECT_EQ(Shown(), c.after);
    EXPECT_EQ(Undos(), 2u);
    Keys("U");
    EXPECT_EQ(Shown(), "{|ab}");
    Keys("U");
    EXPECT_EQ(Shown(), "ab");
    EXPECT_EQ(edit->m_root->m_type, EQTYPE_BOX);
    Keys("YY");
    EXPECT_EQ(Shown(), c.after);
  }
}

TEST_F(Typing, ReturnInAOneLineMultiboxKeepsIt) {
  Set("{abc}", 0, 0);
  CEq* lines = edit->m_root;
  lines->SetAlign(EQALIGN_H_LEFT, EQALIGN_V_BASELINE);
  Keys("R");
  EXPECT_EQ(Shown(), "{a|bc}");
  Keys("U");
  EXPECT_EQ(Shown(), "{abc}");
  EXPECT_EQ(edit->m_root, lines);
  EXPECT_EQ(lines->GetAlignH(), EQALIGN_H_LEFT);
}

TEST_F(Typing, ReturnInsideATemplateWrapsItsSlot) {
  Set("aR(bc)");
  edit->m_Caret.box = NodeAt(edit->m_root, 1)->m_child;
  edit->m_Caret.node = edit->m_Caret.box->m_child;
  Keys("R");
  EXPECT_EQ(Shown(), "aR({b|c})");
  Keys("U");
  EXPECT_EQ(Shown(), "aR(bc)");
  Keys("Y");
  EXPECT_EQ(Shown(), "aR({b|c})");
}

TEST_F(Typing, ViewRateFrom50To400) {
  Set("ab");
  const struct {
    short rate;
    UInt8 result;
    short after;
  } cases[] = {{49, 0, 100}, {50, 1, 50}, {400, 1, 400}, {401, 0, 400}};
  for (const auto& c : cases) {
    EXPECT_EQ(edit->EView(c.rate), c.result) << c.rate;
    EXPECT_EQ(edit->m_view_rate, c.after) << c.rate;
  }
  EXPECT_EQ(Undos(), 0u);
}

TEST_F(Typing, TwoByteCharacterFromTwoKeys) {
  Set("a", 0, 0);
  SetKeyboardScript(smJapanese);
  EXPECT_EQ(edit->EChar(0x82), 0);
  EXPECT_EQ(Shown(), "a");
  EXPECT_EQ(CAction_Char::PendingLeadByte(), 0x82);
  EXPECT_EQ(edit->EChar(0xA0), 1);
  EXPECT_EQ(Shown(), "a<82A0>");
  EXPECT_EQ(CAction_Char::PendingLeadByte(), 0);
  EXPECT_EQ(NodeAt(edit->m_root, 1)->m_style, EQSTYLE_TEXT);
  // Its KVF text reads back as the same character.
  CEqEdit reread;
  ASSERT_TRUE(eqtest::LoadEquation(reread, Text(), true));
  EXPECT_EQ(ShowTree(reread.m_root), "a<82A0>");
  Keys("U");
  EXPECT_EQ(Shown(), "a");
}

TEST_F(Typing, TopBitBytesAreCharactersInARomanScript) {
  Set("");
  EXPECT_EQ(edit->EChar(0x82), 1);
  EXPECT_EQ(CAction_Char::PendingLeadByte(), 0);
  EXPECT_EQ(edit->m_root->m_child->m_subtype, EQCHAR_ONEBYTE);
}

TEST_F(Typing, BuildersWithoutABoxMakeAndRemoveNothing) {
  Set("ab", 0, 1);
  edit->m_Caret.box = nullptr;
  edit->m_Caret.node = nullptr;
  do_info_t info;
  EXPECT_FALSE(ed_make_temp_english(*edit, &info, 'x'));
  EXPECT_FALSE(ed_make_temp_symbol(*edit, &info, kSymbolPlus));
  EXPECT_FALSE(ed_make_temp_twobyte(*edit, &info, 0x82, 0xA0));
  EXPECT_FALSE(ed_make_temp_space(*edit, &info, 0));
  EXPECT_FALSE(ed_make_temp_align(*edit, &info));
  EXPECT_FALSE(ed_make_temp_mathstruct(*edit, &info, MATH_STRUCT_MATH));
  EXPECT_EQ(edit->EChar('x'), 0);
  EXPECT_EQ(info.node, nullptr);
  EXPECT_EQ(Shown(), "ab");
}

TEST_F(Typing, LeafBuildersRecordWhatTheyMade) {
  Set("ab", 0, 0);
  do_info_t info;
  EXPECT_FALSE(ed_make_temp_mathstruct(*edit, &info, MATH_STRUCT(6)));
  EXPECT_FALSE(ed_make_temp_mathstruct(*edit, &info, MATH_STRUCT(-1)));
  ASSERT_TRUE(ed_make_temp_align(*edit, &info));
  EXPECT_EQ(info.kind, do_info_t::kLeaf);
  EXPECT_EQ(info.node->m_type, EQTYPE_ALIGN);
  EXPECT_EQ(edit->m_Caret.node, info.node);
  EXPECT_EQ(edit->m_root->Aligns().GetCount(), 1u);
  // Over a selection: the record takes its removal.
  Select(0, -1, 0, 0);
  ASSERT_TRUE(ed_make_temp_symbol(*edit, &info, kSymbolEqual));
  EXPECT_EQ(info.kind, do_info_t::kLeaf);
  ASSERT_NE(info.removal, nullptr);
  EXPECT_EQ(info.removal->m_Kind, CAction_BlockDelete::kRun);
  // An accent goes on a character run only.
  CEq* b = edit->m_Caret.node->m_next->m_next;
  EXPECT_FALSE(ed_make_upper_accent(*edit, &info, edit->m_Caret.node->m_next, ACCENT(0)));
  ASSERT_TRUE(ed_make_upper_accent(*edit, &info, b, ACCENT(0)));
  EXPECT_EQ(info.kind, do_info_t::kAccent);
  EXPECT_EQ(info.target, b);
  edit->eq_calc_all(edit->m_root);
  EXPECT_EQ(Shown(), "\\equal?b^");
}

}  // namespace
}  // namespace edtest

