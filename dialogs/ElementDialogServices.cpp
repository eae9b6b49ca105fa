#include "dialogs/ElementDialogServices.h"

#include "dialogs/CEqDlgMatrix.h"
#include "editor/core/EqEditorServices.h"

void eq_use_element_dialogs() {
  EqEditorServices& editor = eq_editor_services();
  editor.run_matrix_dialog = [](CEqEdit&, SInt32 rows, SInt32 columns) { return RunMatrixDialog(rows, columns); };
}
