// The element dialogs as the document window and the palette run them: a
// person in front of each dialog, and what each answer leaves in the
// document's KVF text and its undo history.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window/CEqFrameWnd.h"
#include "app/window/WindowEquationQueries.h"
#include "dialogs/CEqDlgMatrix.h"
#include "dialogs/ElementFormatDialogs.h"
#include "editor/attributes/CAction_Alignment.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestTrees.h"
#include "view/CEqView.h"

namespace elementdialogs {
namespace {

using apptest::AppTest;
using Step = DialogDriver::Step;
using namespace eqtest;

Step click(PaneIDT id) {
  return [=](DialogDriver& d) { d.Click(id); };
}
Step choose(PaneIDT id, SInt16 item) {
  return [=](DialogDriver& d) { d.Choose(id, item); };
}
Step retype(PaneIDT id, std::string text) {
  return [=](DialogDriver& d) { d.Retype(id, text); };
}

// In the matrix picture of a 4 x 4 dialog (cells 55 wide, gaps 7, the grid
// at 4, 4): the middle of the gap after row 0 over column c.
Point row_gap_0(SInt16 column) { return Point{62, SInt16(4 + column * 62 + 27)}; }

class ElementDialogs : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    document = New();
    frame = document->GetFrameWnd();
    edit = document->GetEditor();
    // Room for every step a test counts.
    edit->m_ActionMgr.SetLimits(20);
    LCommander::SwitchTarget(document->GetEqView());
  }

  // The equation, laid out, with the caret at the start of the first box
  // inside the first child of the root.
  CEq* ShowInside(CEq* tmpl) {
    edit->SetContent(With(Box(), {tmpl}), 1);
    CEq* inside = nullptr;
    for (CEq* c = tmpl->m_child; c != nullptr && inside == nullptr; c = c->m_next)
      if (c->m_type == EQTYPE_BOX || c->m_type == EQTYPE_ROWBOX) inside = c;
    if (inside != nullptr && inside->m_type == EQTYPE_ROWBOX) inside = inside->m_child;
    edit->ed_place_caret(inside, nullptr);
    edit->ed_set_current_index();
    return tmpl;
  }
  // Runs a command with a person in front of the dialog it opens.
  void Command(CommandT command, const std::vector<Step>& steps) {
    FrontWindowPerson person(steps);
    EXPECT_TRUE(frame->ProcessCommand(command)) << command;
    EXPECT_TRUE(person.IsDone()) << command;
  }
  std::string Content() { return ContentOf(SavedText(*document)); }
  UInt32 Undos() const { return edit->m_ActionMgr.m_UndoCount; }

  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
  CEqEdit* edit = nullptr;
};

TEST_F(ElementDialogs, MatrixItemInsertsTheShapedMatrixOnOkAndNothingOnCancel) {
  const std::string empty = Content();
  const UInt32 undos = Undos();
  {
    FrontWindowPerson person({[](DialogDriver& d) { d.Drag(CEqDlgMatrix::kPicture, row_gap_0(2), row_gap_0(0)); },
                              click(msg_Cancel)});
    EXPECT_EQ(edit->ETemplate(13, 14), 0);
    EXPECT_TRUE(person.IsDone());
  }
  EXPECT_EQ(Content(), empty);
  EXPECT_EQ(Undos(), undos);
  {
    FrontWindowPerson person({[](DialogDriver& d) { d.Drag(CEqDlgMatrix::kPicture, row_gap_0(2), row_gap_0(0)); },
                              click(msg_OK)});
    EXPECT_EQ(edit->ETemplate(13, 14), 1);
    EXPECT_TRUE(person.IsDone());
  }
  EXPECT_EQ(Undos(), undos + 1);
  const std::string text = Content();
  EXPECT_NE(text.find("\\HL(23,0,0,2)"), std::string::npos) << text;
  EXPECT_EQ(text.find("\\VL("), std::string::npos) << text;
}

TEST_F(ElementDialogs, MatrixCommandReshapesTheMatrixAtTheCaret) {
  CEq* matrix = ShowInside(eq_make_matrix(2, 2, EQALIGN_H_CENTER, EQALIGN_V_BASELINE));
  ASSERT_NE(matrix, nullptr);
  const UInt32 undos = Undos();
  Command(10686, {click(msg_Cancel)});
  EXPECT_EQ(Undos(), undos);
  // The keys and the menus are the window's again.
  EXPECT_EQ(LCommander::GetTarget(), document->GetEqView());
  Command(10686, {[](DialogDriver& d) { d.ClickAt(CEqDlgMatrix::kColumnArrows, Point{4, 8}); }, click(1011),
                  click(msg_OK)});
  EXPECT_EQ(Undos(), undos + 1);
  CEq* now = edit->m_root->m_child;
  ASSERT_NE(now, nullptr);
  ASSERT_EQ(now->m_subtype, EQTEMP_MATRIX);
  EXPECT_EQ(now->GetMatrixInfo()->m_columns, 3);
  EXPECT_EQ(now->GetMatrixInfo()->m_halign, EQALIGN_H_LEFT);
}

// Each alignment dialog: OK applies, a preview then Cancel gives the text
// from before, Cancel alone adds no undo step.
TEST_F(ElementDialogs, AlignmentDialogsApplyPreviewAndCancel) {
  struct Case {
    const char* what;
    CommandT command;
    CEq* (*make)();
    PaneIDT chosen;
    SInt32 alignment;  // the template's alignment after OK
  };
  const Case cases[] = {
      {"fence", 10650, [] { return eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN); }, 1004, 4},
      {"root", 10663, eq_make_sqrt, 1001, 1},
      {"big operator", 10665, [] { return eq_make_op_under_over_box(98, 1); }, 1001, 1},
  };
  for (const Case& c : cases) {
    CEq* tmpl = ShowInside(c.make());
    const std::string before = Content();
    const SInt32 start = tmpl->GetTemplateAlign();
    UInt32 undos = Undos();
    Command(c.command, {click(c.chosen), click(msg_Cancel)});
    EXPECT_EQ(Content(), before) << c.what;
    EXPECT_EQ(Undos(), undos) << c.what;

    Command(c.command, {click(c.chosen), click(msg_ElementApply), click(msg_Cancel)});
    EXPECT_EQ(Content(), before) << c.what;
    EXPECT_EQ(tmpl->GetTemplateAlign(), start) << c.what;

    undos = Undos();
    Command(c.command, {click(c.chosen), click(msg_OK)});
    EXPECT_EQ(tmpl->GetTemplateAlign(), c.alignment) << c.what;
    EXPECT_EQ(Undos(), undos + 1) << c.what;
    EXPECT_NE(Content(), before) << c.what;
  }
}

// Set as default stores the default of the fence's kind into the preference
// file at once: a restart reads it back (quitting writes neither).
TEST_F(ElementDialogs, FenceDefaultsGoToTheirOwnResource) {
  struct Case {
    EQVARIABLE bar;
    PaneIDT chosen;
    ResType stored;
    ResType other;
    UInt8* value;
  };
  const Case cases[] = {
      {EQVARIABLE_LINE, 1001, FourCC("fncV"), FourCC("fnce"), &CEqPref::sFenceAlignDefaultVLine},
      {EQVARIABLE_LPAREN, 1004, FourCC("fnce"), FourCC("fncV"), &CEqPref::sFenceAlignDefault},
  };
  const SInt16 file = theApp->PreferenceFileRefNum();
  ASSERT_NE(file, -1);
  for (const Case& c : cases) {
    const SInt16 saved = CurResFile();
    UseResFile(file);
    const bool otherStoredBefore = Get1Resource(c.other, 5335) != nullptr;
    if (Handle old = Get1Resource(c.stored, 5335)) {
      RemoveResource(old);
      DisposeHandle(old);
    }
    UseResFile(saved);
    ShowInside(eq_make_left_right(c.bar, c.bar));
    Command(10650, {click(c.chosen), click(msg_ElementSetDefault), click(msg_Cancel)});
    const SInt32 chosen = c.chosen - CEqDlgFence::kFirstAlignment;
    EXPECT_EQ(*c.value, chosen);
    UseResFile(file);
    Handle stored = Get1Resource(c.stored, 5335);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(GetHandleSize(stored), 1);
    EXPECT_EQ(**stored, chosen);
    EXPECT_EQ(Get1Resource(c.other, 5335) != nullptr, otherStoredBefore);
    UseResFile(saved);
  }
  shell.reset();
  CEqPref::ResetStatics();
  CPref::ReloadDefault();
  shell = std::make_unique<CEqApp>();
  ASSERT_TRUE(shell->Prepare());
  EXPECT_EQ(CEqPref::sFenceAlignDefaultVLine, 1);
  EXPECT_EQ(CEqPref::sFenceAlignDefault, 4);
}

// Without the template a dialog acts on, its command ends at once, the
// script dialog's too.
TEST_F(ElementDialogs, CommandsWithoutTheirTemplateEndQuietly) {
  edit->SetContent(With(Box(), {Char('x')}), 1);
  const std::string before = Content();
  for (CommandT command : {10650, 10656, 10661, 10663, 10665, 10686}) {
    EXPECT_TRUE(frame->ProcessCommand(command)) << command;
    EXPECT_EQ(Content(), before) << command;
    EXPECT_EQ(Undos(), 0u) << command;
  }
  // The box height dialog offers its choices and changes nothing.
  Command(10421, {click(1002), click(msg_OK)});
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(Undos(), 0u);
}

// The spaces around a line and the document's least line gap change in one
// step, which Undo takes back whole.
TEST_F(ElementDialogs, LineSpacingAndTheLeastGapAreOneStep) {
  edit->SetContent(With(Box(), {Char('x')}), 1);
  const std::string before = Content();
  const HUnit gap = edit->spacing(Sp::kMinLineGap);
  auto gapIsAsBefore = [&] {
    return edit->spacing(Sp::kMinLineGap).unit() == gap.unit() && edit->spacing(Sp::kMinLineGap).value() == gap.value();
  };
  Command(10639, {retype(1000, "6"), retype(1004, "30"), click(msg_Cancel)});
  EXPECT_EQ(Content(), before);
  EXPECT_TRUE(gapIsAsBefore());
  EXPECT_EQ(Undos(), 0u);

  Command(10639, {retype(1000, "6"), retype(1004, "30"), click(15001), click(msg_Cancel)});
  EXPECT_EQ(Content(), before);
  EXPECT_TRUE(gapIsAsBefore());

  const UInt32 undos = Undos();
  Command(10639, {retype(1000, "6"), retype(1004, "30"), click(msg_OK)});
  EXPECT_EQ(Undos(), undos + 1);
  EXPECT_EQ(edit->m_root->GetLineSpacing(1).value(), 6);
  EXPECT_EQ(edit->spacing(Sp::kMinLineGap).value(), 30);
  EXPECT_NE(Content(), before);
  ASSERT_TRUE(frame->ProcessCommand(10212));
  EXPECT_EQ(Content(), before);
  EXPECT_TRUE(gapIsAsBefore());
}

// The fence's height mode and the document's height step change in one
// undoable step; a preview cancelled and a plain Cancel leave both.
TEST_F(ElementDialogs, FenceHeightAndItsStepAreOneStep) {
  CEq* fence = ShowInside(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN));
  const std::string before = Content();
  const HUnit step = edit->spacing(Sp::kFenceHeightStep);
  auto stepAsBefore = [&] { return edit->spacing(Sp::kFenceHeightStep) == step; };
  Command(10656, {choose(1001, 8), click(msg_Cancel)});
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(Undos(), 0u);

  Command(10656, {choose(1001, 8), click(1006), retype(1002, "3"), click(msg_ElementApply), click(msg_Cancel)});
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(fence->GetTemplateOption(), 0);
  EXPECT_TRUE(stepAsBefore());

  const UInt32 undos = Undos();
  Command(10656, {choose(1001, 8), click(1006), retype(1002, "3"), click(msg_OK)});
  EXPECT_EQ(fence->GetTemplateOption(), 3);
  EXPECT_EQ(edit->spacing(Sp::kFenceHeightStep).value(), 3);
  EXPECT_EQ(Undos(), undos + 1);
  ASSERT_TRUE(frame->ProcessCommand(10212));
  EXPECT_EQ(fence->GetTemplateOption(), 0);
  EXPECT_TRUE(stepAsBefore());
}

// The editor's fence dialogs ask for a mode only: Apply is off, the document
// keeps its step, and nothing is applied.
TEST_F(ElementDialogs, TheFenceDialogsHeightButtonReturnsTheChosenMode) {
  CEq* fence = ShowInside(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN));
  const auto run = eq_editor_services().run_fence_height_dialog;
  ASSERT_NE(run, nullptr);
  const HUnit step = edit->spacing(Sp::kFenceHeightStep);
  const EqFenceHeightDialog sideFences{1107, SInt32(Sp::kFenceHeightStep)};
  SInt16 height = 2;
  {
    FrontWindowPerson person({[](DialogDriver& d) {
                                EXPECT_FALSE(d.IsEnabled(msg_ElementApply));
                                EXPECT_EQ(d.Value(1001), 9);  // mode 2
                                d.Choose(1001, 6);
                              },
                              click(1006), retype(1002, "9"), click(msg_OK)});
    EXPECT_TRUE(run(*edit, fence, sideFences, height));
  }
  EXPECT_EQ(height, 5);
  EXPECT_TRUE(edit->spacing(Sp::kFenceHeightStep) == step);
  EXPECT_EQ(fence->GetTemplateOption(), 0);
  EXPECT_EQ(Undos(), 0u);
  {
    FrontWindowPerson person({choose(1001, 1), click(msg_Cancel)});
    EXPECT_FALSE(run(*edit, fence, sideFences, height));
  }
  EXPECT_EQ(height, 5);
}

// The script box dialog: its factory shift is 20 at a subscript-only
// template and 0 elsewhere; OK applies; Set as default writes the defaults
// of the size's set into the preference file at once.
TEST_F(ElementDialogs, ScriptBoxFactoryShiftOkAndDefaults) {
  const struct {
    const char* what;
    CEq* (*make)();
    const char* factory;
    SInt16* shifts;
  } cases[] = {
      {"subscript", eq_make_subscript, "20", CEqPref::sScriptBoxBaseShiftDefaultValueSub},
      {"superscript", eq_make_superscript, "0", CEqPref::sScriptBoxBaseShiftDefaultValueSuper},
  };
  for (const auto& c : cases) {
    CEq* tmpl = ShowInside(c.make());
    const std::string before = Content();
    std::string shown;
    SInt32 set = -1;
    Command(10661, {retype(1010, "7"), click(msg_ElementFactory), [&](DialogDriver& d) {
                      shown = d.Text(1010);
                      set = d.Value(1100) - 1;
                      d.Click(msg_Cancel);
                    }});
    EXPECT_EQ(shown, c.factory) << c.what;
    EXPECT_EQ(Content(), before) << c.what;
    EXPECT_EQ(Undos(), 0u) << c.what;
    ASSERT_TRUE(set >= 0 && set < 3) << c.what;

    Command(10661, {click(1003), retype(1010, "-35"), click(msg_OK)});
    EXPECT_EQ(ed_script_alignment(*tmpl), 3) << c.what;
    EXPECT_EQ(tmpl->GetTemplateOption(), -35) << c.what;
    EXPECT_EQ(Undos(), 1u) << c.what;

    Command(10661, {click(1004), retype(1010, "12"), click(msg_ElementSetDefault), click(msg_Cancel)});
    EXPECT_EQ(CEqPref::sScriptBoxAlignDefault[set], 4) << c.what;
    EXPECT_EQ(c.shifts[set], 12) << c.what;
    const SInt16 saved = CurResFile();
    UseResFile(theApp->PreferenceFileRefNum());
    Handle stored = Get1Resource(FourCC("sbal"), 5335);
    ASSERT_NE(stored, nullptr) << c.what;
    EXPECT_EQ((*stored)[set], 4) << c.what;
    UseResFile(saved);
  }
}

TEST_F(ElementDialogs, FontSizeTakesAnyUnitButPerCent) {
  edit->SetContent(With(Box(), {Char('x'), Char('y')}), 1);
  edit->ed_select_all();
  const long beeps = BeepCount();
  std::string inInches;
  Command(10520, {[](DialogDriver& d) { d.Choose(1001, HUnit::kPoint); },
                  [](DialogDriver& d) { d.Retype(1000, "18"); },
                  [](DialogDriver& d) { d.Choose(1001, HUnit::kPercent); },
                  [&](DialogDriver& d) {
                    EXPECT_EQ(d.Value(1001), HUnit::kPoint);
                    EXPECT_EQ(d.Text(1000), "18");
                    d.Choose(1001, HUnit::kInch);
                  },
                  [&](DialogDriver& d) {
                    inInches = d.Text(1000);
                    d.Click(msg_OK);
                  }});
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(inInches, "0.25");
  float size = 0;
  EXPECT_TRUE(edit->ed_block_get_style_font_size(size));
  EXPECT_FLOAT_EQ(size, 18);
}

TEST_F(ElementDialogs, SizeUnitOnOkOrAsThePreferredUnit) {
  edit->m_SizeUnit = HUnit::kPoint;
  Command(10530, {[](DialogDriver& d) { d.Choose(1001, HUnit::kMillimetre); }, click(msg_Cancel)});
  EXPECT_EQ(edit->m_SizeUnit, HUnit::kPoint);
  Command(10530, {[](DialogDriver& d) { d.Choose(1001, HUnit::kMillimetre); }, click(15001),
                  [](DialogDriver& d) { d.Choose(1001, HUnit::kInch); }, click(msg_OK)});
  EXPECT_EQ(edit->m_SizeUnit, HUnit::kInch);
  EXPECT_EQ(CEqPref::sPreferredFontSizeUnit, HUnit::kMillimetre);
}

}  // namespace
}  // namespace elementdialogs
