// The LaTeX reader over any bytes: no crash, hang or leak. A text it
// converts opens in the model, and the document converts back to LaTeX;
// LaTeX the program wrote, read and written again, comes back the same
// (the first writing may differ from the input: a command the reader skips
// is not written back). The formulas of tests/fixtures/latex-corpus.tsv,
// one a file between dollars, make a good second corpus folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "model/CEqn.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"

namespace {

// LaTeX to the document's LaTeX, as the program pastes and copies it: the
// import opened as a document, saved, and written as bare LaTeX; a "$$"
// piece the reader hands back read as display math, as Paste reads it when
// the TeX dialect does not. False when the reader refuses the text.
bool ThroughDocument(const std::string& latex, std::string& out) {
  std::string kvf, rest;
  bool more = false;
  if (!ImportFromLatex(latex, kvf, latextest::MacParams(), more, rest, "ja")) return false;
  if (more && !ImportFromLatexDisplay(rest, kvf, latextest::MacParams(), "ja")) return false;
  CEqn doc;
  // Whatever converts opens: the reader's budget is within the model's.
  if (!eqtest::LoadEquation(doc, kvf)) std::abort();
  st_export_param_ltx params{};
  params.nMode = 4;
  params.ulPackages = 0xFFFFFFFF;
  std::strncpy(params.szLineEnd, "\n", sizeof params.szLineEnd - 1);
  if (!ExportToLatex(eqtest::SaveEquation(doc), out, params, "", "", "")) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=262144", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (eqtest::UseFactoryDocumentState(), kvf_set_environment(&eqtest::FixtureKvfEnvironment()), true);
  (void)installed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string first, second, third;
  if (!ThroughDocument(text, first)) return 0;
  if (!ThroughDocument("$" + first + "$", second)) return 0;
  if (!ThroughDocument("$" + second + "$", third) || third != second) std::abort();
  return 0;
}
