/*
 * Runs the caret movement commands and Select All. Each movement pairs a stepping function with
 * the side of the selection it collapses to, and one shared routine decides which of the two
 * applies. The editor's command methods go through a common helper that hands a fresh action type
 * to the command layer and has it call Do. The actions work on the editor's caret, selection and
 * status fields, and Tab also tracks its own done or undone state.
 */
#include "editor/caret/EqMovementActions.h"

#include "editor/caret/EqCaretMovement.h"
#include "editor/core/EqCommandLayer.h"
#include "platform/base/LException.h"

namespace {

using Collapse = CAction_Movement::Collapse;
using Kind = CAction_Movement::Kind;

// With the skip bit (Shift held) Left and Right pass whole nodes.
void move_left(CEqEdit& e) {
  if ((e.m_Status & CEqEdit::kStatusSkip) != 0)
    ed_skip_left(e);
  else
    ed_left(e);
}
void move_right(CEqEdit& e) {
  if ((e.m_Status & CEqEdit::kStatusSkip) != 0)
    ed_skip_right(e);
  else
    ed_right(e);
}

// Up and Down aim for the reference x, which they leave as it is.
constexpr Kind kLeft{move_left, Collapse::kToStart, 0};
// The second field is the side an active selection collapses to: backward movements take its
// start, forward ones its end.
constexpr Kind kRight{move_right, Collapse::kToEnd, 0};
// refX is read when the movement runs, so the step uses the value the caret has at that moment.
constexpr Kind kUp{[](CEqEdit& e) { ed_up(e, e.m_Caret.refX); }, Collapse::kToStart, 0};
constexpr Kind kDown{[](CEqEdit& e) { ed_down(e, e.m_Caret.refX); }, Collapse::kToEnd, 0};
constexpr Kind kHome{[](CEqEdit& e) { ed_home(e); }, Collapse::kToStart, 0};
constexpr Kind kEnd{[](CEqEdit& e) { ed_end(e); }, Collapse::kToEnd, 0};
constexpr Kind kTop{[](CEqEdit& e) { ed_top(e); }, Collapse::kToStart, 0};
constexpr Kind kBottom{[](CEqEdit& e) { ed_bottom(e); }, Collapse::kToEnd, 1};
constexpr Kind kTab{[](CEqEdit& e) { ed_tab(e); }, Collapse::kToEnd, 1};
constexpr Kind kBackTab{[](CEqEdit& e) { ed_back_tab(e); }, Collapse::kToStart, 1};

}  // namespace

CAction_Left::CAction_Left(CEqEdit* edit) : CAction_Movement(edit, ACTION_LEFT, kLeft) {}
CAction_Right::CAction_Right(CEqEdit* edit) : CAction_Movement(edit, ACTION_RIGHT, kRight) {}
CAction_Up::CAction_Up(CEqEdit* edit) : CAction_Movement(edit, ACTION_UP, kUp) {}
CAction_Down::CAction_Down(CEqEdit* edit) : CAction_Movement(edit, ACTION_DOWN, kDown) {}
CAction_Home::CAction_Home(CEqEdit* edit) : CAction_Movement(edit, ACTION_HOME, kHome) {}
CAction_End::CAction_End(CEqEdit* edit) : CAction_Movement(edit, ACTION_END, kEnd) {}
CAction_Top::CAction_Top(CEqEdit* edit) : CAction_Movement(edit, ACTION_TOP, kTop) {}
CAction_Bottom::CAction_Bottom(CEqEdit* edit) : CAction_Movement(edit, ACTION_BOTTOM, kBottom) {}
CAction_BackTab::CAction_BackTab(CEqEdit* edit) : CAction_Movement(edit, ACTION_BACK_TAB, kBackTab) {}
CAction_Tab::CAction_Tab(CEqEdit* edit) : CAction_Movement(edit, ACTION_TAB, kTab) {}

UInt8 CAction_Movement::Do() {
  CEqEdit& e = *m_Edit;
  // Bottom and Shift-Tab run only as new actions.
  if ((m_Type == ACTION_BOTTOM || m_Type == ACTION_BACK_TAB) && m_State != kNew)
    throw InternalAssertError("a movement run twice");
  // While a selection is being extended the caret must really move, even though the selection is
  // active. Otherwise an active selection uses up the key: with active 1 and extending 0, Right
  // puts the caret at the selection's end and takes no further step.
  if (e.m_Selection.extending == 1 || e.m_Selection.active != 1) {
    m_Kind.move(e);
  } else {
    if (m_Kind.collapse == Collapse::kToStart)
      ed_goto_block_begin(e);
    else
      ed_goto_block_end(e);
    // The collapse functions leave this flag to their caller; left at 1, the next key would
    // collapse again instead of moving.
    e.m_Selection.active = 0;
  }
  e.m_Status |= CEqEdit::kStatusStyleStale;
  return 1;
}

UInt8 CAction_Tab::Do() {
  // If the movement throws, the state below is not reached and stays as it was.
  const UInt8 done = CAction_Movement::Do();
  m_State = kDone;
  return done;
}
// Undo and redo only switch the state; neither moves the caret nor touches the selection.
UInt8 CAction_Tab::UnDo() {
  m_State = kUndone;
  return 1;
}
UInt8 CAction_Tab::ReDo() {
  m_State = kDone;
  return 1;
}

// Does not go through the shared movement routine, so neither the extending flag nor an existing
// selection changes its course.
UInt8 CAction_Select_All::Do() {
  CEqEdit& e = *m_Edit;
  e.ed_select_all();
  e.eq_set_all_flag(e.m_root, EQFLAG_DRAWN, 0);
  e.eq_calc_all(e.m_root);
  e.m_Status |= CEqEdit::kStatusStyleStale;
  return 1;
}

// ---- The command methods ----

namespace {

template <class Action>
UInt8 move(CEqEdit& e) {
  // The lambda takes the concrete action type, so Tab and Select All run their own Do.
  return edcmd::one_shot<Action>(e, [](Action& a) { return a.Do(); });
}

}  // namespace

UInt8 CEqEdit::ELeft() { return move<CAction_Left>(*this); }
UInt8 CEqEdit::ERight() { return move<CAction_Right>(*this); }
UInt8 CEqEdit::EUp() { return move<CAction_Up>(*this); }
UInt8 CEqEdit::EDown() { return move<CAction_Down>(*this); }
UInt8 CEqEdit::EHome() { return move<CAction_Home>(*this); }
UInt8 CEqEdit::EEnd() { return move<CAction_End>(*this); }
UInt8 CEqEdit::ETop() { return move<CAction_Top>(*this); }
UInt8 CEqEdit::EBottom() { return move<CAction_Bottom>(*this); }
UInt8 CEqEdit::ETab() { return move<CAction_Tab>(*this); }
UInt8 CEqEdit::EBackTab() { return move<CAction_BackTab>(*this); }
UInt8 CEqEdit::ESelect_All() { return move<CAction_Select_All>(*this); }
