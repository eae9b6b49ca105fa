// The element dialogs the document window runs on the template at the
// caret: box height (10421), font size (10520), size unit (10530), line
// spacing (10639), fence height (10656), script box (10661), fence
// alignment (10650, 10651), root and big-operator alignment (10663, 10665)
// and the matrix dialog (10686). Each
// shows the template's values, previews on Apply, applies on OK as an
// undoable editor change, puts back the values from before after a preview
// that was cancelled, and stores the defaults the dialog sets.
#pragma once

#include "platform/framework/core/FrameworkTypes.h"

class CEqEdit;
class CEqFrameWnd;

namespace wnddialogs {

// Runs the command's dialog; whether the equation changed (false for a
// command that has no dialog here).
bool run_element_dialog(CEqFrameWnd& window, CEqEdit& edit, CommandT command);

}  // namespace wnddialogs
