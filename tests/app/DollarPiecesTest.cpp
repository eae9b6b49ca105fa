// A "$$" piece read as DollarPieces.h reads it: the TeX dialect's tree of
// the program's own texts, exactly as the dialect reads them; the LaTeX
// reader's equation of LaTeX written by hand, and of LaTeX the dialect
// refuses or keeps as words; the LaTeX reader's reason when neither reads it.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "exchange/DollarPieces.h"
#include "exchange/EmbeddedEquations.h"
#include "exchange/LatexEquations.h"
#include "model/CEqn.h"
#include "model/kvf/KvfWriter.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexImport.h"
#include "texdialect/TexReader.h"

namespace {

using namespace eqtest;

class DollarPieces : public InFixtureKvfEnvironment<DocumentTest> {};

enum class By { kDialect, kLatex, kNone };

By ReaderOf(const DollarPieceReading& reading) {
  return reading.tree != nullptr ? By::kDialect : reading.kvf.empty() ? By::kNone : By::kLatex;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(DollarPieces, EachPieceGoesToTheReaderThatReadsItWhole) {
  const struct {
    const char* piece;
    By by;
    const char* found;  // in the LaTeX reader's KVF text, or the reason
    const char* warnings;
  } cases[] = {
      // The dialect's own words, and LaTeX it reads whole that bears no mark
      // of a hand that the program's writer never makes.
      {"$${{a}\\over{b}}$$", By::kDialect, "", ""},
      {"$$x^{2}+\\sin y$$", By::kDialect, "", ""},
      {"$$\\text{a\\char32 b}$$", By::kDialect, "", ""},
      // LaTeX written by hand, which both read whole: a blank between
      // symbols or in prose, a script without braces.
      {"$$\\text{a b}$$", By::kLatex, "(a b)", ""},
      {"$$a \\over b$$", By::kLatex, "\\T[,,,,,,,,0,](6)", ""},
      {"$$E=mc^2$$", By::kLatex, "\\T[,,,,,,,,0,](17)", ""},
      // Refused by the dialect.
      {"$$\\frac12$$", By::kLatex, "\\T[,,,,,,,,0,](6)", ""},
      {"$$\\operatorname{Tr} A$$", By::kLatex, "(Tr)", ""},
      {"$$\\scriptstyle a$$", By::kLatex, "8.4", ""},
      {"$$\\text{for $a<b$}$$", By::kLatex, "( )\\C(a)", ""},
      // Environment and command words kept as text by the dialect.
      {"$$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}$$", By::kLatex, "(47,2,2,0,1)", ""},
      {"$$\\begin{align*}a&=b\\\\c&=d\\end{align*}$$", By::kLatex, "\\M(3,0)", ""},
      {"$$x\\in\\mathbb{R}$$", By::kLatex, "33", ""},
      {"$$\\xrightarrow{f}$$", By::kLatex, "(42)", ""},
      {"$$\\big( x \\big)$$", By::kLatex, "14.4", ""},
      // Fewer words kept as text by the LaTeX reader, though it says more.
      {"$$\\boxed{F} + \\color{orchid}{x}$$", By::kLatex, "](57){\\B", "The Command was ignored : orchid\n"},
      // Text of UTF-8, which the dialect takes for its two-byte text.
      {"$$\xCE\xB1 + x$$", By::kLatex, "](57)\\S(378)", ""},
      // The dialect's own name for LaTeX's word.
      {"$$a\\bmod b$$", By::kDialect, "", ""},
      // What both leave out, or the LaTeX reader more: the dialect's reading.
      {"$$\\foo x$$", By::kDialect, "", "The Command was ignored : \\foo\n"},
      {"$$\\foo \\eqalign{a}$$", By::kDialect, "", "The Command was ignored : \\foo\n"},
      // An equation number is kept.
      {"$$x = 1 \\tag{1}$$", By::kLatex, "\\SP(14)\\C(\\()", ""},
      // Neither reads it: the LaTeX reader's reason.
      {"$$x \\left( y$$", By::kNone, "Illegal Latex format", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    DollarPieceReading reading = ReadDollarPiece(c.piece, ImportParamsForOpen());
    EXPECT_EQ(ReaderOf(reading), c.by);
    if (c.by == By::kLatex) EXPECT_NE(reading.kvf.find(c.found), std::string::npos) << reading.kvf;
    if (c.by == By::kNone) EXPECT_EQ(reading.message, c.found);
    EXPECT_EQ(Joined(reading.warnings), c.warnings);
    TexParser::dispose_tree(reading.tree);
  }
}

// The KVF text of a tree as a document of doc's tables holds it.
std::string KvfOf(CEqn& doc, CEq* root) {
  CKvfWriter writer(doc);
  std::string content = "\\CONTENT\r{\r", whole;
  writer.eq_save_box(content, root);
  writer.eq_save_information(whole);
  writer.eq_save_setting(whole, EQCOLOR_SAVE_ALL);
  return whole + content + "\r}\r";
}

// Where the one reading's tree first differs from the dialect's: in kind,
// value or size class, or in the style of a character the dialect styled; a
// letter it left to the automatic style carries the variable style, or is
// left a function name. Empty when they agree.
std::string Difference(const CEq* read, const CEq* dialect, const std::string& path = "root") {
  if (read == nullptr || dialect == nullptr) return read == dialect ? "" : path + ": one side missing";
  if (read->m_type != dialect->m_type || read->m_subtype != dialect->m_subtype ||
      (read->m_type == EQTYPE_CHAR && read->m_value != dialect->m_value) || read->m_size != dialect->m_size)
    return path + ": another node";
  if (read->m_type == EQTYPE_CHAR && read->m_subtype == EQCHAR_ONEBYTE) {
    const bool styled = dialect->m_flags & EQFLAG_STYLE;
    if (styled ? read->m_style != dialect->m_style
               : (read->m_flags & EQFLAG_STYLE) && read->m_style != EQSTYLE_VARIABLE && read->m_style != dialect->m_style)
      return path + ": style " + std::to_string(read->m_style) + " for " + std::to_string(dialect->m_style);
  }
  if (std::string d = Difference(read->m_phantom_box, dialect->m_phantom_box, path + ".phantom"); !d.empty()) return d;
  const CEq* a = read->m_child;
  const CEq* b = dialect->m_child;
  for (int i = 0; a != nullptr || b != nullptr; ++i, a = a ? a->m_next : nullptr, b = b ? b->m_next : nullptr)
    if (std::string d = Difference(a, b, path + "." + std::to_string(i)); !d.empty()) return d;
  return {};
}

// The program's own TeX of every equation fixture, in both forms, is read
// by the dialect, with what it says: as it was before the LaTeX reader had
// a say. Through the one reading of every route, its tree is the dialect's,
// its letters in the style the dialect gave or LaTeX's.
TEST_F(DollarPieces, TheProgramsOwnTeXOfEveryFixtureIsTheDialects) {
  for (const EquationFixture& fixture : ReadEquationIndex()) {
    CEqn doc;
    ASSERT_TRUE(LoadEquation(doc, ReadEquationFixture(fixture))) << fixture.file;
    for (const UInt8 minimum : {0, 1}) {
      Handle text = ExportTex(&doc, doc.m_root, minimum);
      ASSERT_NE(text, nullptr) << fixture.file;
      const std::string piece(*text, size_t(GetHandleSize(text)) - 1);
      DisposeHandle(text);
      DollarPieceReading reading = ReadDollarPiece(piece, ImportParamsForOpen());
      EXPECT_EQ(ReaderOf(reading), By::kDialect) << fixture.file << " form " << int(minimum) << ": " << reading.message;
      TexReadResult dialect = tex_to_eq(piece, TexSymbolNames::kWhole);
      EXPECT_EQ(reading.warnings, dialect.warnings) << fixture.file << " form " << int(minimum);
      // The dialect's tree of the piece the LaTeX reader hands over (its line
      // ends dropped) as a document holds it, and the one reading's.
      std::string kvf, handed;
      bool more = false;
      ASSERT_TRUE(ImportFromLatex(piece, kvf, ImportParamsForOpen(), more, handed) && more) << fixture.file;
      TexReadResult handedRead = tex_to_eq(handed, TexSymbolNames::kWhole);
      ASSERT_TRUE(handedRead) << fixture.file;
      CEqn before, read;
      ASSERT_TRUE(LoadEquation(before, KvfOf(before, handedRead.tree))) << fixture.file;
      TexParser::dispose_tree(handedRead.tree);
      const LatexEquation equation = ReadLatexEquation(piece);
      EXPECT_EQ(equation.reader, LatexEquation::Reader::kDialect) << fixture.file;
      ASSERT_TRUE(LoadEquation(read, equation.kvf)) << fixture.file;
      EXPECT_EQ(Difference(read.m_root, before.m_root), "") << fixture.file << " form " << int(minimum);
      TexParser::dispose_tree(dialect.tree);
      TexParser::dispose_tree(reading.tree);
    }
  }
}

}  // namespace
