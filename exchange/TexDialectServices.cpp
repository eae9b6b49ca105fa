/*
 * Installs the editor's TeX writer, which reports failure when the export gives no handle or the
 * string refuses it.
 */
#include "exchange/TexDialectServices.h"

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "texdialect/TexDialect.h"

void eq_use_tex_dialect() {
  eq_editor_services().write_tex_dialect = [](CEqEdit& edit, CEq* node, bool minimal, HString& out) {
    Handle text = ExportTex(&edit, node, minimal ? 1 : 0);
    return text != nullptr && out.attach(text);
  };
}
