#include "exchange/LatexEquations.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/latex/LatexPieces.h"
#include "exchange/DollarPieces.h"
#include "exchange/EmbeddedEquations.h"
#include "exchange/TextExports.h"
#include "model/ColorTable.h"
#include "model/CEqn.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "texdialect/TexImport.h"

namespace {

// The text as the readers take it: without the byte order mark a text file
// of UTF-8 may begin with, and with a blank for each NUL, as Paste reads
// text (the model holds no NUL as text: a document with one cannot be read).
std::string ReadableText(std::string_view text) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  std::string out(text);
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

// ---- Letters ----

bool IsAsciiLetter(SInt32 code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }

// A letter the reader gave no style of its own: the automatic style would
// choose one for it.
bool Unstyled(const CEq* n) {
  return n != nullptr && n->m_type == EQTYPE_CHAR && n->m_subtype == EQCHAR_ONEBYTE && IsAsciiLetter(n->m_value) &&
         (n->m_flags & (EQFLAG_STYLE | EQFLAG_FONT)) == 0;
}

// The length of the function name ("sin", "log") the automatic style finds
// from n on among the unstyled letters after it; 0 for none. A word ends
// after a letter with accents, as the automatic style reads it.
long FunctionNameAt(const CEq* n) {
  std::string word;
  for (const CEq* m = n; Unstyled(m) && word.size() < size_t(CEqn::m_Max_FuncLen); m = m->m_next) {
    word += char(m->m_value);
    if (m->GetAccentInfo()->first != nullptr) break;
  }
  long index = 0, length = 0;
  return CEqn::eq_is_function_str(word, index, length) ? length : 0;
}

// The letters of one row in LaTeX's styles. A function name stays the
// automatic style's, which sets it upright, as LaTeX sets "\sin" (and the
// dialect writes it back as "\sin"); any other letter a reader gave no
// style is a variable, set in italic, unless the reader gave it the
// function style (the dialect's "\xyz").
void StyleRow(CEq* first) {
  for (CEq* n = first; n != nullptr;) {
    if (!Unstyled(n)) {
      n = n->m_next;
      continue;
    }
    if (long name = FunctionNameAt(n); name > 0) {
      while (name-- > 0) n = n->m_next;
      continue;
    }
    if (n->m_style != EQSTYLE_FUNCTION) n->m_style = EQSTYLE_VARIABLE;
    n->m_flags |= EQFLAG_STYLE;
    n = n->m_next;
  }
}

// The tree as LaTeX sets it: every row's letters in LaTeX's styles, and no
// node with a colour of its own that is the normal text colour (the LaTeX
// reader names it with every style it gives), which a paste would add to
// the document's colours as a colour of its own. Without recursion: a deep
// tree needs no deep stack.
void SetAsLatexSetsIt(CEq* root) {
  std::vector<CEq*> boxes{root};
  while (!boxes.empty()) {
    CEq* box = boxes.back();
    boxes.pop_back();
    StyleRow(box->m_child);
    for (CEq* n = box->m_child; n != nullptr; n = n->m_next) {
      if (n->m_color == 0) n->m_flags &= ~EQFLAG_COLOR;
      if (n->m_child != nullptr) boxes.push_back(n);
      if (n->m_phantom_box != nullptr) boxes.push_back(n->m_phantom_box);
    }
  }
}

// ---- KVF text ----

// The tree (disposed of here) as the whole KVF text of doc: information,
// settings with every colour, and the tree as content, written first so
// that the settings name the fonts it uses.
std::string KvfOfTree(CEqn& doc, CEq* root) {
  SetAsLatexSetsIt(root);
  CKvfWriter writer(doc);
  std::string content = "\\CONTENT\r{\r";
  writer.eq_save_box(content, root);
  content += "\r}\r";
  eq_dispose_all(root);
  std::string whole;
  writer.eq_save_information(whole);
  writer.eq_save_setting(whole, EQCOLOR_SAVE_ALL);
  return whole + content;
}

LatexEquation Read(LatexEquation::Reader reader, std::string kvf, std::vector<std::string> warnings) {
  LatexEquation equation;
  equation.reader = reader;
  equation.kvf = std::move(kvf);
  equation.warnings = std::move(warnings);
  return equation;
}

// The dialect's tree in a document of the default tables, as it was read.
LatexEquation FromDialect(CEq* tree, std::vector<std::string> warnings) {
  CEqn doc(CEqn::Layout::kNone);
  return Read(LatexEquation::Reader::kDialect, KvfOfTree(doc, tree), std::move(warnings));
}

// The LaTeX reader's text read into a document of its own tables (its
// colours under their own numbers) and written again with its letters
// styled. What the model cannot hold of it is said here, as loading it
// would say it; a text the model cannot read stays as it is, for the route
// to refuse as it refuses any text it cannot read.
LatexEquation FromLatexReader(std::string kvf, std::vector<std::string> warnings) {
  CEqn doc(CEqn::Layout::kNone);
  doc.m_colors = std::make_unique<CColorTable>();
  CKvfReader reader(doc, KvfBudget(), KvfReadOptions{.version_alerts = false, .caution_alerts = true});
  CEq* root = reader.eq_load(kvf.c_str(), EQSIZE_FULL);
  if (root != nullptr) {
    eq_load_style_copy(doc, reader.tables());
    kvf = KvfOfTree(doc, root);
  }
  return Read(LatexEquation::Reader::kLatex, std::move(kvf), std::move(warnings));
}

LatexEquation Refused(std::string message, std::string detail, int code, bool piece) {
  LatexEquation equation;
  equation.message = std::move(message);
  equation.detail = std::move(detail);
  equation.code = code;
  equation.pieceRefused = piece;
  return equation;
}

// The engine's code for a text without math.
constexpr int kNoMathCode = 10;

// ---- Math ----

st_import_param ParamsFor(int ordinal) {
  st_import_param params = ImportParamsForOpen();
  params.nMathIndex = static_cast<int16_t>(ordinal);
  return params;
}

// The text as math pieces: a text without delimiters is one formula, a
// display as the program shows every equation (the LaTeX reader would
// read it inline, a sum's limits beside it).
std::string AsPieces(std::string_view text) {
  LatexPiece piece;
  if (CMlLatexPieceFinder(text).Next(piece) != LatexFound::kNone) return std::string(text);
  return "\\[" + std::string(text) + "\\]";
}

// The ordinal-th piece of the text as it stands, when it is a "$$" piece;
// empty otherwise.
std::string WrittenDollarPiece(std::string_view text, int ordinal) {
  CMlLatexPieceFinder finder(text);
  LatexPiece piece;
  for (int k = 0; k < ordinal; ++k)
    if (finder.Next(piece) != LatexFound::kPiece) return {};
  if (piece.kind != kLatexDisplayDollars) return {};
  return "$$" + std::string(text.substr(piece.begin, piece.end - piece.begin)) + "$$";
}

// The ordinal-th piece of math text: the LaTeX reader's, a "$$" piece as
// DollarPieces.h reads it, or, for the first piece of a text the LaTeX
// reader refuses, the dialect's reading of the whole text (unless that
// would begin inside a group of the text, at a fragment: "\text{if $b$}").
LatexEquation ReadMath(const std::string& text, int ordinal, bool wholeTextMayBeDialect) {
  const std::string pieces = AsPieces(text);
  std::string kvf, rest;
  bool more = false;
  if (!ImportFromLatex(pieces, kvf, ParamsFor(ordinal), more, rest)) {
    const CMlError& error = MlLastReport().error;
    LatexEquation refused = Refused(error.GetErrorMessage(), error.Reason(), error.m_iCode, false);
    if (wholeTextMayBeDialect && ordinal == 1 && !FirstLatexPieceIsInAGroup(text)) {
      TexReadResult dialect = tex_to_eq(text, TexSymbolNames::kWhole);
      if (dialect) return FromDialect(dialect.tree, std::move(dialect.warnings));
    }
    return refused;
  }
  if (!more) return FromLatexReader(std::move(kvf), EngineWarningLines());
  DollarPieceReading piece = ReadDollarPiece(rest, ParamsFor(1), WrittenDollarPiece(pieces, ordinal));
  if (piece.tree != nullptr) return FromDialect(piece.tree, std::move(piece.warnings));
  if (!piece.kvf.empty()) return FromLatexReader(std::move(piece.kvf), std::move(piece.warnings));
  return Refused(std::move(piece.message), std::move(piece.detail), MlLastReport().error.m_iCode, true);
}

// ---- Documents ----

std::string_view BodyOf(std::string_view text) {
  constexpr std::string_view kBegin = "\\begin{document}", kEnd = "\\end{document}";
  const size_t begin = text.find(kBegin);
  if (begin == std::string_view::npos) return text;
  text.remove_prefix(begin + kBegin.size());
  return text.substr(0, text.find(kEnd));
}

// The display environments that the LaTeX reader reads inside math but
// finds no piece by: each becomes a "\[...\]" display, keeping its words
// where the reader reads them (the lines of "align"); "equation*" is the
// display alone.
struct DisplayEnvironment {
  std::string_view name;
  bool keepsItsWords;
};
constexpr DisplayEnvironment kDisplayEnvironments[] = {
    {"equation*", false}, {"align", true},     {"align*", true},   {"alignat", true}, {"alignat*", true},
    {"gather", true},     {"gather*", true},   {"multline", true}, {"multline*", true},
};

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The text without its comments: from a "%" that is not escaped to the end
// of its line, the line end kept.
std::string WithoutComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && !IsLatexEscaped(text, at)) {
      at = std::min(text.find_first_of("\r\n", at), text.size());
      if (at == text.size()) break;
    }
    out += text[at];
  }
  return out;
}

// The math of a document: its body without comments, the display
// environments made pieces.
std::string MathOfDocument(std::string_view text) {
  std::string body = WithoutComments(BodyOf(text));
  for (const DisplayEnvironment& e : kDisplayEnvironments) {
    const std::string begin = "\\begin{" + std::string(e.name) + "}", end = "\\end{" + std::string(e.name) + "}";
    ReplaceAll(body, begin, e.keepsItsWords ? "\\[" + begin : "\\[");
    ReplaceAll(body, end, e.keepsItsWords ? end + "\\]" : "\\]");
  }
  return body;
}

// Each piece again between the delimiters of its kind.
std::string Delimited(std::string_view math, LatexPieceKind kind) {
  switch (kind) {
    case kLatexDisplayDollars: return "$$" + std::string(math) + "$$";
    case kLatexDisplay: return "\\[" + std::string(math) + "\\]";
    default: return "$" + std::string(math) + "$";
  }
}

// The equations of a document: its displays, or its inline pieces when it
// has no display, in order.
std::vector<std::string> DocumentEquations(std::string_view text) {
  const std::string math = MathOfDocument(text);
  std::vector<std::string> displays, inline_pieces;
  CMlLatexPieceFinder finder(math);
  for (LatexPiece piece; finder.Next(piece) == LatexFound::kPiece;) {
    const std::string_view inside = std::string_view(math).substr(piece.begin, piece.end - piece.begin);
    const bool display = piece.kind == kLatexDisplayDollars || piece.kind == kLatexDisplay;
    (display ? displays : inline_pieces).push_back(Delimited(inside, piece.kind));
  }
  return displays.empty() ? inline_pieces : displays;
}

}  // namespace

std::string LatexEquation::Refusal() const { return MlExplained(message, detail); }

bool IsLatexDocument(std::string_view text) {
  return text.find("\\documentclass") != std::string_view::npos ||
         text.find("\\begin{document}") != std::string_view::npos;
}

LatexEquation ReadLatexEquation(std::string_view given, int ordinal) {
  const std::string text = ReadableText(given);
  if (!IsLatexDocument(text)) return ReadMath(text, ordinal, true);
  const std::vector<std::string> equations = DocumentEquations(text);
  if (ordinal < 1 || size_t(ordinal) > equations.size())
    return Refused(std::string(kNoMathInDocument), {}, kNoMathCode, false);
  return ReadMath(equations[size_t(ordinal) - 1], 1, false);
}

int CountLatexEquations(std::string_view given) {
  const std::string text = ReadableText(given);
  if (IsLatexDocument(text)) return int(DocumentEquations(text).size());
  unsigned short count = 0;
  return GetNumOfMathInLatex(std::string(text), ParamsFor(1), count, true) ? count : 0;
}
