// How the command methods (E...) of the editor run their actions. Every
// edit enters through one of four families; the history rules and the
// typing run (the manager's m_Merging with the kind of its newest action)
// live here and nowhere else:
//
//   kept      made, run, registered on success (the redo history goes);
//             ends the typing run whether it succeeds or not.
//   typing    as kept, but extends the newest action of its kind while the
//             run is open, and may open a run when it registers.
//   one-shot  a temporary run once (movement, selection, zoom); ends the
//             typing run only when it succeeds.
//   copy      a temporary run once; the typing run is left alone.
//
// An action that cannot be made (memory) clears the whole history. A
// registered or extended action gets its finishing step (CAction::Finished)
// after it succeeded, and keeps the automatic styles each Do changed, which
// the history puts back (CAutoStyles). The families do not draw: callers follow the calling
// protocol around them.
//
//   UInt8 CEqEdit::ETemplate(short row, short item) {
//     return edcmd::kept<CAction_Template>(*this, [&](auto& a) { return a.Do(row, item); });
//   }
#pragma once

#include <memory>
#include <new>

#include "editor/core/CEqEdit.h"
#include "platform/base/LException.h"

namespace edcmd {

// The action for edit, or null when it cannot be made.
template <class Action>
std::unique_ptr<Action> make_action(CEqEdit& edit) {
  try {
    return std::unique_ptr<Action>(new Action(&edit));
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const MemoryFullError&) {
    return nullptr;
  }
}

// Runs one step of action's Do (run()), noting the automatic styles it
// changes when it succeeds: those the rules restyle in the caret's row for a
// key typed without a selection (which leaves the caret after the node it
// made), in the whole tree for any other step.
template <class Run>
UInt8 noting_styles(CEqEdit& edit, CAction& action, Run&& run) {
  CAutoStyles& styles = action.m_AutoStyles;
  if (action.m_Type == ACTION_CHAR && edit.m_Selection.active == 0) {
    const CAutoStyles::KeyWatch watch(styles, edit, edit.m_Caret.box);
    const UInt8 done = run();
    if (done != 0)
      styles.AfterKey(edit.m_Caret.node);
    else
      styles.Cancel();
    return done;
  }
  styles.Before(edit.m_root);
  const UInt8 done = run();
  if (done != 0)
    styles.After();
  else
    styles.Cancel();
  return done;
}

// Runs a new action and keeps it when it succeeds. opens_run(action) says
// whether the registered action leaves a typing run open.
template <class Action, class Run, class OpensRun>
UInt8 run_and_register(CEqEdit& edit, Run&& run, OpensRun&& opens_run) {
  CActionMgr& history = edit.m_ActionMgr;
  std::unique_ptr<Action> action = make_action<Action>(edit);
  if (action == nullptr) {
    history.Clear();
    return 0;
  }
  UInt8 done = 0;
  try {
    done = noting_styles(edit, *action, [&] { return run(*action); });
  } catch (...) {
    history.m_Merging = 0;
    throw;
  }
  history.m_Merging = 0;
  if (done == 0) return 0;
  action->m_State = CAction::kDone;
  action->Finished();
  const bool opens = opens_run(*action);
  history.ResetRedoBuffer();
  history.RegisterUndoAction(action.release());
  history.m_Merging = opens ? 1 : 0;
  return done;
}

// A kept command: run(action) is the action's Do with the command's
// arguments.
template <class Action, class Run>
UInt8 kept(CEqEdit& edit, Run&& run) {
  return run_and_register<Action>(edit, run, [](const Action&) { return false; });
}

// A typing command of the action kind type. While the run is open and the
// newest action is of that kind and can_extend(it) holds, run(it) extends
// it (its result is not reported: 0) instead of making a new one. A new
// action opens a run when opens_run(action) says so.
template <class Action, class CanExtend, class Run, class OpensRun>
UInt8 typing(CEqEdit& edit, ACTION_TYPE type, CanExtend&& can_extend, Run&& run, OpensRun&& opens_run) {
  CActionMgr& history = edit.m_ActionMgr;
  CAction* newest = history.GetLastUndoAction();
  Action* open = newest != nullptr && newest->m_Type == type ? dynamic_cast<Action*>(newest) : nullptr;
  if (history.m_Merging == 1 && open != nullptr && can_extend(*open)) {
    if (noting_styles(edit, *open, [&] { return run(*open); }) != 0) open->Finished();
    return 0;
  }
  return run_and_register<Action>(edit, run, opens_run);
}

// A one-shot command: run once on a temporary.
template <class Action, class Run>
UInt8 one_shot(CEqEdit& edit, Run&& run) {
  Action action(&edit);
  const UInt8 done = run(action);
  if (done != 0) edit.m_ActionMgr.m_Merging = 0;
  return done;
}

// A copy command: run once on a temporary; the typing run goes on.
template <class Action, class Run>
UInt8 copy(CEqEdit& edit, Run&& run) {
  Action action(&edit);
  return run(action);
}

// The warning before a style change to one of the styles whose fonts come
// with the program (33, 34, 35) when that font is not installed and the
// missing-fonts check is on: string 43 of the message list, naming the
// font. The change goes ahead all the same.
void warn_if_style_font_missing(SInt32 style);
// The same warning whatever the preference says.
void warn_style_font_missing(SInt32 style);

}  // namespace edcmd
