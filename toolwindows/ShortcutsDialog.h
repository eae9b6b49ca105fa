// The Shortcuts dialog (layout 1807): the user toolbar's items and the
// macros on two panels switched by tabs, each a shortcut list in which a key
// combination typed on a row becomes its shortcut. Shortcuts change as they
// are typed; Cancel puts both lists back as they were.
#pragma once

#include "platform/framework/core/FrameworkTypes.h"

inline constexpr ResIDT kShortcutsLayout = 1807;

// Runs the dialog until OK or Cancel; true for OK.
bool RunShortcutsDialog();
