#include "exchange/DollarPieces.h"

#include <algorithm>
#include <set>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/core/MlUtf8.h"
#include "exchange/TextExports.h"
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

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Line ends are not counted: the writer breaks the lines of a multibox.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the piece bears a mark of LaTeX written by hand, which the
// program's writer never makes: a blank that follows anything but a command
// word (outside quoted font names), or a script without its braces. The
// writer puts a blank only where a command word would run into what
// follows ("\sin x", "\size12.0pt x", "\char130 "), writes the blanks of
// prose as "\char32 ", and braces every script.
bool LooksHandWritten(std::string_view piece) {
  bool afterWord = false;
  for (size_t at = 0; at < piece.size(); ++at) {
    const char c = piece[at];
    if (c == '\\' && at + 1 < piece.size() && IsAsciiLetter(piece[at + 1])) {
      size_t end = at + 1;
      while (end < piece.size() && IsAsciiLetter(piece[end])) ++end;
      const std::string_view word = piece.substr(at + 1, end - at - 1);
      // A size's or a character code's number, and its unit, end the word.
      if (word == "size" || word == "char")
        while (end < piece.size() && (piece[end] == '.' || (piece[end] >= '0' && piece[end] <= '9') ||
                                      (word == "size" && IsAsciiLetter(piece[end]))))
          ++end;
      afterWord = true;
      at = end - 1;
    } else if (c == '\\') {
      ++at;  // a control symbol ("\,", "\{", the control space "\ ")
      afterWord = false;
    } else if (c == '"') {
      at = std::min(piece.find('"', at + 1), piece.size());  // a font name
      afterWord = false;
    } else if (IsBlank(c)) {
      if (!afterWord) return true;
      afterWord = false;
    } else if (c == '^' || c == '_') {
      if (at + 1 >= piece.size() || piece[at + 1] != '{') return true;
    } else {
      afterWord = false;
    }
  }
  return false;
}

}  // namespace

DollarPieceReading ReadDollarPiece(const std::string& piece, const st_import_param& params,
                                   std::string_view written) {
  DollarPieceReading reading;
  TexReadResult dialect = tex_to_eq(piece, TexSymbolNames::kWhole);
  // What the dialect did not read whole: the words it kept as written (or
  // whose size it dropped), and text of UTF-8, which it misreads.
  const std::size_t dialectLosses = dialect.warnings.size() + (HoldsUtf8Beyond7Bits(piece) ? 1 : 0);
  const bool whole = dialect && dialectLosses == 0;
  if (whole && !LooksHandWritten(written.empty() ? piece : written)) {
    reading.tree = dialect.tree;
    return reading;
  }
  std::string kvf;
  const bool latex = ImportFromLatexDisplay(piece, kvf, params);
  const CMlReport& report = MlLastReport();
  // LaTeX from elsewhere that both read whole is the LaTeX reader's, as it
  // reads the same formula in any other delimiters. Where both keep the
  // same number of words as text, the dialect's reading stands as it always
  // has: the program writes words of its own ("\ABab") that neither reader
  // knows.
  const bool latexWins =
      whole ? report.warnings.Entries().empty() : WordsKeptAsText(report.warnings, kvf) < dialectLosses;
  if (latex && (!dialect || latexWins)) {
    TexParser::dispose_tree(dialect.tree);
    reading.kvf = std::move(kvf);
    reading.warnings = EngineWarningLines();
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
