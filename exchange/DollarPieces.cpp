#include "exchange/DollarPieces.h"

#include <algorithm>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "texdialect/TexImport.h"

namespace {

// Whether the LaTeX reader left out less than the dialect: every warning of
// its own is one the dialect gave too, and the dialect gave more. Where both
// left out the same, the dialect's reading stands as it always has: the
// program writes words of its own ("\ABab") that neither reader knows.
bool LeavesOutLess(const CMlWarning& latex, const std::vector<std::string>& dialect) {
  const auto& entries = latex.Entries();
  return entries.size() < dialect.size() && std::all_of(entries.begin(), entries.end(), [&](const CMlWarning::Entry& e) {
           return std::find(dialect.begin(), dialect.end(), e.message + " : " + e.detail) != dialect.end();
         });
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
  if (dialect && dialect.warnings.empty()) {
    reading.tree = dialect.tree;
    return reading;
  }
  std::string kvf;
  const bool latex = ImportFromLatexDisplay(piece, kvf, params);
  const CMlReport& report = MlLastReport();
  if (latex && (!dialect || LeavesOutLess(report.warnings, dialect.warnings))) {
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
  reading.detail = report.error.m_strDetail;
  return reading;
}
