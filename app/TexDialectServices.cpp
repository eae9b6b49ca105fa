/*
 * Gives the editor a TeX writer that hands the exported text's handle to the caller's string, and
 * returns false when there is no text or the string does not take it.
 */
#include "app/TexDialectServices.h"

#include "editor/CEqEdit.h"
#include "editor/EqEditorServices.h"
#include "texdialect/TexDialect.h"

void eq_use_tex_dialect() {
  eq_editor_services().write_tex_dialect = [](CEqEdit& edit, CEq* node, bool minimal, HString& out) {
    Handle text = ExportTex(&edit, node, minimal ? 1 : 0);
    return text != nullptr && out.attach(text);
  };
}
