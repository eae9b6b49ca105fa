#include "exchange/TexDialectServices.h"

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexImport.h"

void eq_use_tex_dialect() {
  eq_editor_services().write_tex_dialect = [](CEqEdit& edit, CEq* node, bool minimal, HString& out) {
    Handle text = ExportTex(&edit, node, minimal ? 1 : 0);
    return text != nullptr && out.attach(text);
  };
  // Paste reads the dialect only as the "$$" pieces the LaTeX reader hands
  // over: LaTeX, whose names mean what they say whole.
  eq_editor_services().read_tex_dialect = [](const HString& text, HString& message) -> CEq* {
    TexReadResult read = tex_to_eq(text.view(), TexSymbolNames::kWhole);
    if (!read) message = HString(tex_read_message(read.errors).c_str());
    return read.tree;
  };
}
