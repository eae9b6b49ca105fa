// The template builders and the palette entries that do more than call one
// builder: where the caret goes, what Option makes bold, the pairs the table
// refuses, insertions over a selection as one undo step, prepared content,
// accents and their removal.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/EqEditorServices.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/palette/EqPaletteActions.h"
#include "editor/palette/EqPaletteTable.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "preferences/CEqPref.h"
#include "model/EqServices.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/TestDocuments.h"

namespace edtest {
namespace {

class PaletteEntries : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    saved_cursor_move_ = eqtest::Settings().cursorMove;
    eq_model_services().read_settings = [](EqModelSettings& s) { s = eqtest::Settings(); };
    saved_keep_ = CEqPref::sKeepSelection;
    ResetAlerts();
  }
  void TearDown() override {
    eqtest::Settings().cursorMove = saved_cursor_move_;
    eq_model_services().read_settings = nullptr;
    CEqPref::sKeepSelection = saved_keep_;
    SetKeyDown(kVK_Option, false);
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    EditingTest::TearDown();
  }
  UInt8 Insert(int row, int item) {
    const UInt8 done = row < kSymbolPaletteFirstRow ? edit->ETemplate(short(row), short(item))
                                                    : edit->ESymbol(short(row), short(item));
    Settle();
    return done;
  }
  // The nodes of a box in order.
  static std::vector<CEq*> Nodes(const CEq* box) {
    std::vector<CEq*> out;
    for (CEq* n = box->m_child; n != nullptr; n = n->m_next) out.push_back(n);
    return out;
  }
  static CEq* Slot(CEq* t, int i) {
    CEq* s = t->m_child;
    while (s != nullptr && i-- > 0) s = s->m_next;
    return s;
  }
  CEq* Inserted() const {
    const auto* a = dynamic_cast<const CPaletteInsertion*>(edit->m_ActionMgr.GetLastUndoAction());
    return a != nullptr ? a->m_Node : nullptr;
  }

 private:
  UInt8 saved_cursor_move_ = 1;
  UInt8 saved_keep_ = 0;
};

// ---- Builders ----

// The four templates whose upper box takes the caret when the preference
// asks for it, and one that always enters its first slot.
TEST_F(PaletteEntries, TheEntrySlotFollowsTheCursorPreference) {
  struct Case {
    int row, item;
    bool upper;
  };
  const Case cases[] = {{1, 0, true}, {1, 1, true}, {12, 6, true}, {9, 11, true}, {1, 2, false}};
  for (const Case& c : cases) {
    for (const UInt8 move : {0, 1}) {
      SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.item) + " cursor move " + std::to_string(move));
      eqtest::Settings().cursorMove = move;  // the model's settings, as the preferences give them
      Set("ab", 0, 1);
      ASSERT_EQ(Insert(c.row, c.item), 1);
      CEq* t = Inserted();
      EXPECT_EQ(edit->m_Caret.box, Slot(t, c.upper && move == 1 ? 1 : 0));
      EXPECT_EQ(edit->m_Caret.node, nullptr);
      EXPECT_EQ(edit->m_Selection.active, 0);
    }
  }
}

TEST_F(PaletteEntries, OptionMakesExactlyTheFencesAndSignsBold) {
  struct Case {
    int row, item;
    std::vector<int> bold;
  };
  const Case cases[] = {
      {0, 0, {1, 2}},  {0, 8, {1}},  {0, 9, {1}},  {0, 20, {2}}, {10, 6, {2}}, {10, 7, {2}}, {1, 0, {2}},
      {1, 1, {2}},     {1, 2, {2}},  {1, 3, {2}},  {1, 4, {2}},  {5, 0, {1}},  {5, 1, {2}},  {5, 4, {1}},
      {5, 5, {2}},     {5, 6, {1}},  {5, 7, {2}},  {2, 2, {}},   {9, 2, {}},   {9, 3, {}},   {9, 7, {}},
      {9, 6, {0}},     {9, 5, {0}},  {9, 4, {0}},  {9, 10, {0}}, {9, 9, {0}},  {9, 8, {0}},  {6, 0, {1}},
      {6, 1, {2}},     {6, 2, {2}},  {6, 3, {3}},  {6, 4, {3}},  {7, 0, {1}},  {7, 1, {2}},  {7, 2, {3}},
      {7, 3, {2}},     {7, 4, {3}},  {12, 6, {}},  {12, 3, {}},  {12, 0, {}},  {11, 0, {}},  {11, 5, {}},
      {10, 0, {}},     {10, 1, {}},  {9, 11, {}},  {4, 7, {}},   {14, 0, {}},  {13, 0, {}},
  };
  SetKeyDown(kVK_Option, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.item));
    Set("x", 0, 0);
    ASSERT_EQ(Insert(c.row, c.item), 1);
    int i = 0;
    for (CEq* slot = Inserted()->m_child; slot != nullptr; slot = slot->m_next, ++i) {
      const bool bold = std::find(c.bold.begin(), c.bold.end(), i) != c.bold.end();
      EXPECT_EQ(slot->m_char_info.m_face == 1 && (slot->m_flags & EQFLAG_FACE) != 0, bold) << "slot " << i;
    }
  }
  // Without Option nothing is bold.
  SetKeyDown(kVK_Option, false);
  Set("x", 0, 0);
  ASSERT_EQ(Insert(0, 0), 1);
  for (CEq* slot = Inserted()->m_child; slot != nullptr; slot = slot->m_next)
    EXPECT_EQ(slot->m_flags & EQFLAG_FACE, 0u);
}

TEST_F(PaletteEntries, SlotsTakeTheirSizesAtTheCurrentSize) {
  Set("x", 0, 0);
  ASSERT_EQ(Insert(6, 4), 1);  // integral with both limits: integrand, lower, upper, sign
  CEq* t = Inserted();
  EXPECT_EQ(t->m_size, EQSIZE_FULL);
  EXPECT_EQ(Slot(t, 0)->m_size, EQSIZE_FULL);
  EXPECT_EQ(Slot(t, 1)->m_size, CEqn::eq_size_script(EQSIZE_FULL));
  EXPECT_EQ(Slot(t, 2)->m_size, CEqn::eq_size_script(EQSIZE_FULL));
  EXPECT_EQ(Slot(t, 3)->m_size, CEqn::eq_size_symbol(EQSIZE_FULL));
  Set("x", 0, 0);
  ASSERT_EQ(Insert(9, 7), 1);  // the symbol-sized slot is symbol-sized itself
  EXPECT_EQ(Inserted()->m_size, CEqn::eq_size_symbol(EQSIZE_FULL));
  EXPECT_EQ(Slot(Inserted(), 0)->m_size, CEqn::eq_size_symbol(EQSIZE_FULL));
}

TEST_F(PaletteEntries, WithoutABoxNothingIsMadeOrRemoved) {
  Set("ab", 0, 1);
  const std::string before = Text();
  edit->m_Caret.box = nullptr;
  edit->m_Caret.node = nullptr;
  for (const auto& [row, item] : {std::pair{5, 0}, {13, 2}, {15, 35}, {2, 6}}) {
    do_info_t info;
    EXPECT_FALSE(palette_entry(row, item)(edit.get(), &info)) << row << "/" << item;
    EXPECT_EQ(info.node, nullptr);
  }
  EXPECT_EQ(Text(), before);
}

// ---- Refused pairs ----

TEST_F(PaletteEntries, PairsOutsideTheTableAreRefusedWithABeep) {
  Set("x", 0, 0);
  const std::string before = Text();
  struct Pair {
    int row, item;
  };
  for (const Pair p : {Pair{17, 40}, {36, 0}, {-1, 0}, {17, 2}, {0, -1}, {35, 28}}) {
    SCOPED_TRACE(std::to_string(p.row) + "/" + std::to_string(p.item));
    ResetAlerts();
    EXPECT_EQ(edit->ETemplate(short(p.row), short(p.item)), 0);
    EXPECT_EQ(edit->ESymbol(short(p.row), short(p.item)), 0);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Undos(), 0u);
  }
}

TEST_F(PaletteEntries, AUserItemIsCheckedLikeAnyPair) {
  Set("x", 0, 0);
  const std::string before = Text();
  ASSERT_TRUE(CEqEdit::m_EqButtonHotKey.Append(HOTKEY{}, nullptr, {17, 40}));  // from a shortcut file
  ASSERT_TRUE(CEqEdit::m_EqButtonHotKey.Append(HOTKEY{}, nullptr, {0x10005, 0}));  // row 5 in 16 bits
  EXPECT_EQ(edit->EUser(0), 0);
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Undos(), 0u);
  EXPECT_EQ(edit->EUser(2), 0);  // past the list
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(edit->EUser(1), 1);  // a square root, undone as any insertion
  EXPECT_EQ(Shown(), "xR()");
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(Shown(), "xR()");
}

TEST_F(PaletteEntries, UserListsOfUnequalLengthsAreReported) {
  Set("x", 0, 0);
  ASSERT_TRUE(CEqEdit::m_EqButtonHotKey.Append(HOTKEY{}, nullptr, {5, 0}));
  const HOTKEY extra{};
  CEqEdit::m_EqButtonHotKey.m_keys.Append(&extra, 1);
  EXPECT_EQ(edit->EUser(0), 0);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, kNoteAlertID);
  EXPECT_EQ(Undos(), 0u);
}

// ---- Over a selection: one undo step that brings back the very nodes ----

TEST_F(PaletteEntries, InsertionsOverASelectionAreOneStepThatBringsTheNodesBack) {
  struct Case {
    int row, item;
    const char* shown;
  };
  const Case cases[] = {{15, 35, "a_-_d"}, {22, 32, "a\\subset^d"}, {5, 0, "aR()d"}, {1, 0, "aT6(,)d"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.item));
    Set("abcd", 0, 3);
    const std::string before = Text();
    const std::vector<CEq*> nodes = Nodes(edit->m_root);
    Select(0, 0, 0, 2);  // "bc"
    ASSERT_EQ(Insert(c.row, c.item), 1);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Undos(), 1u);
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Nodes(edit->m_root), nodes);
    EXPECT_EQ(edit->m_Selection.active, 1);
    EXPECT_EQ(edit->m_Selection.end.node, nodes[2]);
    ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(PaletteEntries, ANegatedSetSymbolIsOneStep) {
  Set("A", 0, 0);
  ASSERT_EQ(Insert(22, 34), 1);  // \subset with a backslash stroke
  CEq* symbol = Inserted();
  ASSERT_NE(symbol->GetAccentInfo()->position[EQACCENT_THROUGH], nullptr);
  EXPECT_EQ(symbol->GetAccentInfo()->position[EQACCENT_THROUGH]->GetParamLong(0), ACCENT_BACKSLASH);
  EXPECT_EQ(Undos(), 1u);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, 0));
  EXPECT_EQ(edit->m_ActionMgr.Undo(), 0);  // nothing left to undo
}

// ---- Accents ----

TEST_F(PaletteEntries, AnAccentGoesOnTheCharacterBeforeTheCaret) {
  Set("xy", 0, 0);
  ASSERT_EQ(Insert(3, 13), 1);  // hat
  CEq* x = NodeAt(edit->m_root, 0);
  CEq* hat = x->GetAccentInfo()->position[EQACCENT_UPPER];
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(Inserted(), hat);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(x->GetAccentInfo()->first, nullptr);
  EXPECT_EQ(edit->m_Caret.node, x);
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(x->GetAccentInfo()->position[EQACCENT_UPPER], hat);
}

TEST_F(PaletteEntries, AccentRefusals) {
  struct Case {
    const char* text;
    int k;  // caret after node k
    int select_from, select_to;  // a selection when select_from != select_to
    int row, item;
    int beeps;
    SInt16 alert;  // 0 none
  };
  const Case cases[] = {
      {"x_", 1, 0, 0, 3, 13, 1, 0},               // a space: beep
      {"x_", 1, 0, 0, 3, 2, 0, 0},                // the circled dot: silent
      {"x_", 1, 0, 0, 3, 10, 0, 0},               // the double dot: silent
      {"xy", -1, 0, 0, 3, 13, 0, kNoteAlertID},   // nothing before the caret
      {"xy", 1, -1, 1, 3, 13, 0, kNoteAlertID},   // two characters selected
      {"xy", 1, -1, 1, 4, 2, 1, 0},               // negation: a beep instead
      {"x_", 1, 0, 0, 4, 2, 1, 0},                // negation of a space
      {"xy", -1, 0, 0, 3, 0, 0, kNoteAlertID},    // removal with nothing before the caret
      {"x_", 1, 0, 0, 3, 0, 1, 0},                // removal after a space
      {"xy", 1, 0, 0, 3, 0, 0, 0},                // removal, no accents: silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.row) + "/" + std::to_string(c.item));
    Set(c.text, 0, c.k);
    if (c.select_from != c.select_to) {
      Select(0, c.select_from, 0, c.select_to);
      edit->m_Caret.node = NodeAt(edit->m_root, c.select_to);
    }
    const std::string before = Text();
    ResetAlerts();
    EXPECT_EQ(Insert(c.row, c.item), 0);
    EXPECT_EQ(BeepCount(), c.beeps);
    EXPECT_EQ(AlertsShown().size(), c.alert != 0 ? 1u : 0u);
    if (c.alert != 0 && !AlertsShown().empty()) { EXPECT_EQ(AlertsShown()[0].alertID, c.alert); }
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Undos(), 0u);
  }
}

TEST_F(PaletteEntries, ABackwardSelectionOfOneCharacterIsNegated) {
  Set("xy", 0, 1);
  // From after y back to after x: y selected from right to left.
  edit->ed_select(edit->m_root, NodeAt(edit->m_root, 1), edit->m_root, NodeAt(edit->m_root, 0));
  edit->m_Caret.node = NodeAt(edit->m_root, 0);
  Settle();
  ASSERT_EQ(Insert(4, 2), 1);
  CEq* y = NodeAt(edit->m_root, 1);
  ASSERT_NE(y->GetAccentInfo()->position[EQACCENT_THROUGH], nullptr);
  EXPECT_EQ(y->GetAccentInfo()->position[EQACCENT_THROUGH]->GetParamLong(0), ACCENT_NOT);
  EXPECT_EQ(NodeAt(edit->m_root, 0)->GetAccentInfo()->first, nullptr);
}

TEST_F(PaletteEntries, AccentRemovalIsOneStepThatBringsEveryAccentBack) {
  Set("xy", 0, 0);
  ASSERT_EQ(Insert(3, 13), 1);
  ASSERT_EQ(Insert(3, 6), 1);  // prime, on the right
  CEq* x = NodeAt(edit->m_root, 0);
  const CEqAccentInfo accents = *x->GetAccentInfo();
  const std::string accented = Text();
  ASSERT_EQ(Insert(3, 0), 1);
  EXPECT_EQ(x->GetAccentInfo()->first, nullptr);
  EXPECT_EQ(Undos(), 3u);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(x->GetAccentInfo()->first, accents.first);
  EXPECT_EQ(x->GetAccentInfo()->position[EQACCENT_RIGHT], accents.position[EQACCENT_RIGHT]);
  EXPECT_EQ(Text(), accented);
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(x->GetAccentInfo()->first, nullptr);
}

TEST_F(PaletteEntries, AccentRemovalAfterAnAccentTemplateIsOneBackspace) {
  Set("yA(ab)", 0, 1);
  edit->EBackDelete();
  const std::string backspaced = Text();
  Set("yA(ab)", 0, 1);
  ASSERT_EQ(Insert(3, 0), 0);
  EXPECT_EQ(Text(), backspaced);
  EXPECT_EQ(Undos(), 1u);  // the Backspace's own step, and no empty one
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Shown(), "yA(ab)");
}

// An accent over a template takes what stands before the caret (a
// template with the scripts after it) into an accent template, by copies;
// the nodes themselves go with one block delete, and the caret stands after
// the new template.
TEST_F(PaletteEntries, AnAccentOverATemplateTakesItWithItsScripts) {
  struct Case {
    const char* start;
    int k;
    int item;
    const char* after;
  };
  for (const Case c : {Case{"yR(a)", 1, 13, "yA(R(a))"}, {"xR(a)", 1, 6, "xT50(R(a))"}}) {
    SCOPED_TRACE(c.after);
    Set(c.start, 0, c.k);
    ASSERT_EQ(Insert(3, c.item), 1);
    EXPECT_EQ(Shown(), c.after);
    EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, 1));
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(Shown(), c.start);
    ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
    EXPECT_EQ(Shown(), c.after);
  }
  // A superscript goes with the node it stands on.
  Set("zR(a)", 0, 1);
  ASSERT_EQ(Insert(2, 6), 1);
  const std::string scripted = Shown();
  ASSERT_EQ(Insert(3, 13), 1);
  EXPECT_EQ(Shown(), "zA(" + scripted.substr(1) + ")");
}

// With the keep-selection preference the selected nodes go into the new
// template's entry slot, selected; without it they are deleted.
TEST_F(PaletteEntries, AKeptSelectionMovesIntoTheEntrySlot) {
  for (const UInt8 keep : {UInt8(1), UInt8(0)}) {
    SCOPED_TRACE(int(keep));
    CEqPref::sKeepSelection = keep;
    Set("xab", 0, 0);
    Select(0, 0, 0, 2);
    ASSERT_EQ(Insert(5, 0), 1);
    EXPECT_EQ(Shown(), keep != 0 ? "xR(ab)" : "xR()");
    EXPECT_EQ(edit->m_Selection.active, keep);
    EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(Shown(), "xab");
  }
  // Lines of a multibox become the lines of the slot.
  CEqPref::sKeepSelection = 1;
  Set("{ab|cd}", 0, 0);
  Select(0, 0, 1, 0);
  ASSERT_EQ(Insert(5, 0), 1);
  EXPECT_EQ(Shown(), "aR({b|c})d");
}

// ---- Prepared content ----

TEST_F(PaletteEntries, ScriptsWithPreparedContentLeaveTheCaretAfterThem) {
  struct Case {
    int item;
    const char* shown;
  };
  for (const Case c : {Case{6, "aT17(2)"}, {7, "aT17(3)"}, {8, "aT17(\\minus1)"}}) {
    Set("a", 0, 0);
    ASSERT_EQ(Insert(2, c.item), 1);
    EXPECT_EQ(Shown(), c.shown);
    CEq* t = Inserted();
    EXPECT_EQ(edit->m_Caret.box, edit->m_root);
    EXPECT_EQ(edit->m_Caret.node, t);
    CEq* first = t->m_child->m_child;
    EXPECT_EQ(first->m_size, CEqn::eq_size_script(EQSIZE_FULL));
    EXPECT_EQ(first->m_style, c.item == 8 ? EQSTYLE_OPERATOR : EQSTYLE_NUMBER);
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(Shown(), "a");
  }
}

TEST_F(PaletteEntries, RootsWithAnIndex) {
  Set("a", 0, 0);
  ASSERT_EQ(Insert(5, 2), 1);
  CEq* index = Slot(Inserted(), 1);
  ASSERT_NE(index->m_child, nullptr);
  EXPECT_EQ(index->m_child->m_value, '3');
  EXPECT_EQ(index->m_child->m_size, CEqn::eq_size_script(EQSIZE_FULL));
  EXPECT_EQ(index->m_child->m_style, EQSTYLE_NUMBER);
  EXPECT_EQ(edit->m_Caret.box, Slot(Inserted(), 0));  // the caret in the radicand
  Set("a", 0, 0);
  ASSERT_EQ(Insert(5, 3), 1);
  index = Slot(Inserted(), 1);
  ASSERT_NE(index->m_child, nullptr);
  EXPECT_EQ(index->m_child->m_value, '4');
  EXPECT_EQ(index->m_child->m_size, index->m_size);
}

TEST_F(PaletteEntries, TheDottedMatrix) {
  Set("a", 0, 0);
  ASSERT_EQ(Insert(13, 11), 1);
  CEq* m = Inserted();
  // Columns hold their cells top to bottom: the symbol in each of the nine cells.
  const int expected[3][3] = {{-1, 694, -1}, {148, 203, 148}, {-1, 694, -1}};
  int c = 0;
  for (CEq* column = m->m_child; column != nullptr; column = column->m_next, ++c) {
    int r = 0;
    for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next, ++r) {
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      if (expected[c][r] < 0) {
        EXPECT_EQ(cell->m_child, nullptr);
      } else {
        ASSERT_NE(cell->m_child, nullptr);
        EXPECT_EQ(cell->m_child->m_value, expected[c][r]);
        EXPECT_EQ(cell->m_child->m_next, nullptr);
      }
    }
    EXPECT_EQ(r, 3);
  }
  EXPECT_EQ(c, 3);
  EXPECT_EQ(edit->m_Caret.box, m->m_child->m_child);  // the first cell
}

TEST_F(PaletteEntries, ThePreferencesItemOpensTheSpacingTab) {
  Set("a", 0, 0);
  const std::string before = Text();
  EXPECT_EQ(Insert(15, 41), 0);  // unavailable: nothing happens
  static SInt32 opened = -1;
  opened = -1;
  eq_editor_services().open_preferences = [](SInt32 tab) { opened = tab; };
  EXPECT_EQ(Insert(15, 41), 0);
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(CEqPref::sPrefWinTab, 4);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Undos(), 0u);
}

}  // namespace
}  // namespace edtest
