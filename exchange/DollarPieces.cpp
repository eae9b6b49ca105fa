#include "exchange/DollarPieces.h"

#include <algorithm>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "texdialect/TexImport.h"

namespace {

// Whether every warning of the LaTeX reader's is one the dialect gave too:
// a command both keep out leaves the LaTeX reading no worse, and the dialect
// keeps its words in the equation as text.
bool LeavesOutNoMore(const CMlWarning& latex, const std::vector<std::string>& dialect) {
  const auto& entries = latex.Entries();
  return std::all_of(entries.begin(), entries.end(), [&](const CMlWarning::Entry& e) {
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
  if (latex && (!dialect || LeavesOutNoMore(report.warnings, dialect.warnings))) {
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
