#include "exchange/TexDialectServices.h"

#include "MathMLConvert/core/MlError.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "exchange/DollarPieces.h"
#include "exchange/EmbeddedEquations.h"
#include "exchange/TextExports.h"
#include "texdialect/TexDialect.h"

void eq_use_tex_dialect() {
  eq_editor_services().write_tex_dialect = [](CEqEdit& edit, CEq* node, bool minimal, HString& out) {
    Handle text = ExportTex(&edit, node, minimal ? 1 : 0);
    return text != nullptr && out.attach(text);
  };
  eq_editor_services().read_dollar_piece = [](const std::string& piece, CEq*& tree, std::string& kvf,
                                              EqTextReply& failure) {
    DollarPieceReading reading = ReadDollarPiece(piece, ImportParamsForOpen());
    if (!reading.Read()) {
      failure.message = reading.message;
      failure.detail = reading.detail;
      failure.explained = MlExplained(reading.message, reading.detail);
      return false;
    }
    tree = reading.tree;
    kvf = std::move(reading.kvf);
    ShowReaderWarnings(reading.warnings, false);
    return true;
  };
}
