// The TeX dialect reader over any bytes: no crash, hang or leak, and no
// silent outcome: a text either gives a tree, which writes as KVF and as
// the dialect again, or an error message with an offset inside the text.
// The writer's text of every equation fixture (fuzz/corpus/tex_dialect)
// seeds it; a test replays that corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/EqTree.h"
#include "model/kvf/KvfWriter.h"
#include "platform/alerts/Alerts.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexImport.h"
#include "texdialect/TexReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (eqtest::UseFactoryDocumentState(), true);
  (void)installed;
  CEqn doc;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The entry every caller uses: the root indices rewritten, then the parse.
  TexReadResult read = tex_to_eq(text);
  const TexReadErrors& errors = read.errors;
  CEq* root = read.tree;
  if (root == nullptr) {
    // A refused text says why, at a place inside it.
    if (errors.count == 0 || errors.first.empty() || errors.first_offset > size) std::abort();
  } else {
    if (errors.syntax_errors != 0) std::abort();
    HString kvf;
    CKvfWriter writer(doc);
    writer.eq_save_box(kvf, root);
    if (Handle tex = ExportTex(&doc, root, 0)) DisposeHandle(tex);
    else std::abort();
    TexParser::dispose_tree(root);
  }
  ResetAlerts();
  return 0;
}
