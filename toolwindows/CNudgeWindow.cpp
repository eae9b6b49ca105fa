/*
 * Connects the window to its buttons when it is created, and stores its bounds in the preferences
 * after a drag. FinishCreateSelf throws kNilPointerError for a pane that is absent or of the wrong
 * class, so a faulty layout fails at creation.
 */
#include "toolwindows/CNudgeWindow.h"

#include "platform/base/LException.h"
#include "platform/framework/controls/LControl.h"
#include "platform/framework/controls/LEditText.h"
#include "preferences/CEqPref.h"
#include "toolwindows/ToolWindowStates.h"

CNudgeWindow::CNudgeWindow(LStream* stream) : LWindow(stream) {}

void CNudgeWindow::FinishCreateSelf() {
  const auto require = [this](PaneIDT id) {
    auto* control = dynamic_cast<LControl*>(FindPaneByID(id));
    if (control == nullptr) LException::Throw(kNilPointerError);
    return control;
  };
  require(kPushButton)->AddListener(this);
  for (PaneIDT id = kFirstIcon; id <= kLastIcon; ++id) require(id)->AddListener(this);
  // The fields are only checked; the window does not listen to them.
  for (PaneIDT id = kFirstField; id <= kLastField; ++id)
    if (dynamic_cast<LEditText*>(FindPaneByID(id)) == nullptr) LException::Throw(kNilPointerError);
}

void CNudgeWindow::WindowDragged() { GetGlobalBounds(CEqPref::sNudgeWindowLocation.bounds); }

void CNudgeWindow::ClickInGoAway(const EventRecord& event) { HideByCloseBox(*this, event, kNudgeWindowShown); }
