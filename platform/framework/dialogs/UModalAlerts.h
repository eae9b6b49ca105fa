// Alerts as framework dialogs: alert N is the dialog of layout 'PPob' N,
// whose panes' texts have ^0 to ^3 replaced by the ParamText texts and whose
// buttons broadcast their item numbers (msg_OK answers item 1, msg_Cancel
// item 2). Headless, alerts stay recorded and scripted (platform/alerts);
// the desktop backend installs these dialogs in their place.
#pragma once

#include "platform/alerts/Alerts.h"

class LCommander;

// Shows the alert's dialog and runs it until a button answers; its item.
DialogItemIndex RunAlertDialog(const ShownAlert& alert, LCommander* superCommander);
// Makes every alert run as its dialog (the alert service's presenter).
void InstallAlertDialogs();
