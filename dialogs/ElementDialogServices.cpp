#include "dialogs/ElementDialogServices.h"

#include "dialogs/CEqDlgMatrix.h"
#include "dialogs/ElementFormatDialogs.h"
#include "dialogs/FenceHeightDialogs.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/dialogs/StDialogHandler.h"

namespace {

// The fence dialogs' height button: the mode chosen, starting from height,
// with the document's step shown; the step is not written back and there is
// nothing to apply to yet.
bool run_fence_height_dialog(CEqEdit& edit, CEq*, const EqFenceHeightDialog& which, SInt16& height) {
  if (which.step_entry < 0 || which.step_entry >= kSpacingTableCount) return false;
  StKeepTarget keys;
  StDialogHandler handler(which.layout, nullptr);
  auto* dialog = dynamic_cast<CEqAdjustFenceHeight*>(handler.GetDialog());
  if (dialog == nullptr) return false;
  const float full = edit.eq_get_size_full();
  dialog->SetReferenceSize(full);
  dialog->Set_Values(height, &edit.m_spacing[which.step_entry], full);
  RequirePane<LStdButton>(*dialog, msg_ElementApply)->Disable();
  dialog->Show();
  dialog->ShowAdjustedValue();
  if (!AnsweredOK(handler)) return false;
  height = dialog->Get_Value();
  return true;
}

}  // namespace

void eq_use_element_dialogs() {
  EqEditorServices& editor = eq_editor_services();
  editor.run_matrix_dialog = [](CEqEdit&, SInt32 rows, SInt32 columns) { return RunMatrixDialog(rows, columns); };
  editor.run_fence_height_dialog = run_fence_height_dialog;
}
