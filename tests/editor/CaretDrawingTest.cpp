// The editor shows and hides its caret and selection only through the
// drawing interface of the model, and draws nothing without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "model/CEqDraw.h"

namespace {

// A drawing interface that records the calls the editor makes.
class RecordingDraw : public CEqDraw {
 public:
  std::vector<std::string> calls;

  void eq_draw_block() override { calls.push_back("block"); }
  void eq_draw_caret(HRect&, HRect&, long offset) override { calls.push_back("caret " + std::to_string(offset)); }
  void InvertRgn(RgnHandle) override { calls.push_back("invert"); }

  void eq_offset_scroll(long, long) override {}
  void eq_draw_equation(unsigned char) override {}
  void __eq_draw_all(CEq*, HRect, const HRect&) override {}
};

class CaretDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.m_draw = &draw;
    edit.m_Caret.offset = 7;
  }
  void TearDown() override { edit.m_draw = nullptr; }

  CEqEdit edit;
  RecordingDraw draw;
};

TEST_F(CaretDrawing, TheCaretIsInvertedOnceToShowAndOnceToHide) {
  edit.ed_show_caret();
  edit.ed_show_caret();  // already drawn: not inverted away again
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"caret 7"}));
  EXPECT_EQ(edit.m_OnScreen.caretOn, 1);
  EXPECT_EQ(edit.m_OnScreen.caretDrawn, 1);
  edit.ed_hide_caret();
  edit.ed_hide_caret();
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"caret 7", "caret 7"}));
  EXPECT_EQ(edit.m_OnScreen.caretOn, 0);
  EXPECT_EQ(edit.m_OnScreen.caretDrawn, 0);
}

TEST_F(CaretDrawing, ASelectionIsHighlightedOnceAndAnOldHighlightGoesWithTheNextCaret) {
  edit.m_Selection.active = 1;
  edit.ed_show_caret();
  edit.ed_show_caret();
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"block"}));
  edit.ed_hide_caret();  // the highlight stays until the view redraws
  EXPECT_EQ(edit.m_OnScreen.blockDrawn, 0);
  EXPECT_EQ(draw.calls.size(), 1u);

  // The view recorded what it highlighted; the caret that follows the
  // selection takes it away first.
  const Rect shown{0, 0, 10, 10};
  RectRgn(edit.m_OnScreen.blockRgn, &shown);
  edit.m_Selection.active = 0;
  edit.ed_show_caret();
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"block", "invert", "caret 7"}));
  EXPECT_TRUE(EmptyRgn(edit.m_OnScreen.blockRgn));
}

TEST_F(CaretDrawing, AWorkingCopyDrawsNothing) {
  edit.m_draw = nullptr;
  edit.ed_show_caret();
  edit.m_Selection.active = 1;
  edit.ed_show_caret();
  EXPECT_TRUE(draw.calls.empty());
  EXPECT_EQ(edit.m_OnScreen.caretOn, 0);
  EXPECT_EQ(edit.m_OnScreen.blockDrawn, 0);
}

}  // namespace
