#include "exchange/DollarPieces.h"

#include <set>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/core/MlUtf8.h"
#include "texdialect/TexImport.h"

namespace {

// How many commands the LaTeX reader kept in its equation as written: those
// it says it ignored whose words its KVF text holds ("\C(\\foo)"). A command
// it ignores but reads the content of ("\smash") is not among them.
std::size_t WordsKeptAsText(const CMlWarning& warnings, const std::string& kvf) {
  std::set<std::string> kept;
  for (const CMlWarning::Entry& e : warnings.Entries()) {
    if (e.message != kMlCommandIgnored || e.detail.size() < 2 || e.detail[0] != '\\') continue;
    if (kvf.find("\\" + e.detail) != std::string::npos) kept.insert(e.detail);
  }
  return kept.size();
}

// Whether the piece holds characters of UTF-8 beyond ASCII, which the
// dialect reads as the bytes of its two-byte text.
bool HoldsUtf8Beyond7Bits(std::string_view piece) {
  bool beyond = false;
  for (std::size_t at = 0; at < piece.size();) {
    uint32_t code = 0;
    if (!MlDecodeUtf8(piece, at, code)) return false;
    beyond = beyond || code >= 0x80;
  }
  return beyond;
}

std::vector<std::string> WarningLines(const CMlWarning& warnings) {
  std::vector<std::string> lines;
  for (const CMlWarning::Entry& e : warnings.Entries()) lines.push_back(e.message + " : " + e.detail);
  return lines;
}

}  // namespace

DollarPieceReading ReadDollarPiece(const std::string& piece, const st_import_param& params) {
  DollarPieceReading reading;
  TexReadResult dialect = tex_to_eq(piece, TexSymbolNames::kWhole);
  // What the dialect did not read whole: the words it kept as written (or
  // whose size it dropped), and text of UTF-8, which it misreads.
  const std::size_t dialectLosses = dialect.warnings.size() + (HoldsUtf8Beyond7Bits(piece) ? 1 : 0);
  if (dialect && dialectLosses == 0) {
    reading.tree = dialect.tree;
    return reading;
  }
  std::string kvf;
  const bool latex = ImportFromLatexDisplay(piece, kvf, params);
  const CMlReport& report = MlLastReport();
  // Where both keep the same number of words as text, the dialect's reading
  // stands as it always has: the program writes words of its own ("\ABab")
  // that neither reader knows.
  if (latex && (!dialect || WordsKeptAsText(report.warnings, kvf) < dialectLosses)) {
    TexParser::dispose_tree(dialect.tree);
    reading.kvf = std::move(kvf);
    reading.warnings = WarningLines(report.warnings);
    return reading;
  }
  if (dialect) {
    reading.tree = dialect.tree;
    reading.warnings = std::move(dialect.warnings);
    return reading;
  }
  reading.message = report.error.GetErrorMessage();
  reading.detail = report.error.Reason();
  return reading;
}
