/*
 * Finds the front document's equation view, which the two caret functions use only when it is not
 * null, so without one they do nothing.
 */
#include "toolwindows/FrontDocument.h"

#include "platform/framework/core/UDesktop.h"
#include "platform/framework/core/LWindow.h"
#include "view/CEqView.h"

CEqView* FrontEquationView() {
  LWindow* front = UDesktop::FetchTopRegular();
  auto* view = front ? dynamic_cast<CEqView*>(front->FindPaneByID(CEqView::class_ID)) : nullptr;
  // Callers can therefore use GetEditor() without a test.
  return view != nullptr && view->GetEditor() != nullptr ? view : nullptr;
}

void HideFrontDocumentCaret() {
  if (CEqView* view = FrontEquationView()) view->GetEditor()->ed_hide_caret();
}

void GiveKeysToFrontDocument() {
  if (CEqView* view = FrontEquationView()) {
    LCommander::SwitchTarget(view);
    view->GetEditor()->ed_show_caret();
  }
}
