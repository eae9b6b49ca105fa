#include "platform/framework/dialogs/UModalAlerts.h"

#include <cctype>
#include <string>

#include "platform/framework/controls/LButtons.h"
#include "platform/framework/core/LApplication.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/framework/dialogs/StDialogHandler.h"

namespace {

// The text with ^0 to ^3 replaced; other carets stay.
std::string FillIn(const std::string& text, const std::string (&params)[4]) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
      out += params[text[++i] - '0'];
    } else {
      out += text[i];
    }
  }
  return out.substr(0, 255);
}

void FillInPanes(LView& view, const ShownAlert& alert) {
  for (LPane* pane : view.GetSubPanes()) {
    Str255 text = {0};
    pane->GetDescriptor(text);
    const std::string before(reinterpret_cast<const char*>(text + 1), text[0]);
    if (const std::string after = FillIn(before, alert.params); after != before) {
      text[0] = UInt8(after.size());
      std::copy(after.begin(), after.end(), text + 1);
      pane->SetDescriptor(text);
    }
    if (auto* inner = dynamic_cast<LView*>(pane)) FillInPanes(*inner, alert);
  }
}

// A button that Return and Escape do not answer (Don't Save beside Save and
// Cancel) answers Command or Option with its first letter.
void KeyTheOtherButtons(LDialogBox& dialog) {
  for (LPane* pane : dialog.GetSubPanes()) {
    auto* button = dynamic_cast<LStdButton*>(pane);
    const PaneIDT id = pane->GetPaneID();
    if (!button || id == dialog.GetDefaultButton() || id == dialog.GetCancelButton()) continue;
    Str255 title = {0};
    button->GetDescriptor(title);
    if (title[0] > 0 && std::isalpha(title[1])) dialog.SetButtonKey(title[1], id);
  }
}

}  // namespace

DialogItemIndex RunAlertDialog(const ShownAlert& alert, LCommander* superCommander) {
  StDialogHandler handler(alert.alertID, superCommander);
  FillInPanes(*handler.GetDialog(), alert);
  KeyTheOtherButtons(*handler.GetDialog());
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == msg_OK) return kAlertStdAlertOKButton;
    if (message == msg_Cancel) return kAlertStdAlertCancelButton;
    if (message > 0 && message < 256) return DialogItemIndex(message);
  }
}

void InstallAlertDialogs() {
  // An alert can come before the application registers its classes (a
  // preference file that cannot be opened is told while the application is
  // being made): the dialogs' own classes are there from the start.
  RegisterFrameworkClasses();
  SetAlertPresenter([](const ShownAlert& alert) { return RunAlertDialog(alert, LApplication::GetApplication()); });
}
