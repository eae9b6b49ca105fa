/*
 * Holds the fixed tables that the LaTeX reader matches its text against, and the small scanning
 * functions that decide what stands at a position. Plain accessors hand out whole tables as spans,
 * while the "At" lookups narrow a table to the rows filed under the command word found in the
 * text. Those rows are candidates: LatexNameAt then settles whether a row's full name stands
 * there, and the first that does, in table order, wins. The row indexes are built on first use and
 * not changed afterwards, and what is returned points into static storage, so callers own nothing.
 */
#include "MathMLConvert/latex/LatexTables.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// "$$" has to stand before "$". With "$" first, the opening of "$$x$$" would be taken as an inline
// piece that the second dollar closes at once, leaving "x" outside the math.
constexpr LatexDelimiterRow kLatexDelimiters[] = {
    {"$$", "$$", kLatexDisplayDollars},
    {"\\[", "\\]", kLatexDisplay},
    {"\\begin{displaymath}", "\\end{displaymath}", kLatexDisplay},
    {"\\begin{equation}", "\\end{equation}", kLatexDisplay},
    {"$", "$", kLatexInline},
    {"\\(", "\\)", kLatexInline},
    {"\\begin{math}", "\\end{math}", kLatexInline},
    {"<math>", "</math>", kLatexMathTag},
};

// The two numbers are the bracketed options and then the arguments: "\sqrt[3]{x}" fits 1 and 1.
// Order matters among names that share a command word and differ by a sign after it. "\limits^"
// stands before "\limits" and "\hspace*" before "\hspace", because the bare word also matches when
// a non-letter follows it. A new name of kind kLatexFontFace also needs a row in kFontFaces of
// LatexStyles.cpp, without which its argument keeps the surrounding font.
constexpr LatexCommandRow kLatexCommands[] = {
    {"\\frac", 0, 2, kLatexFraction},
    {"\\fbox", 0, 1, kLatexFrameBox},
    {"\\boxed", 0, 1, kLatexFrameBox},
    {"\\sqrt", 1, 1, kLatexRoot},
    {"\\cbrt", 0, 1, kLatexCubeRoot},
    {"\\qdrt", 0, 1, kLatexFourthRoot},
    {"\\overline", 0, 1, kLatexUnderOver},
    {"\\underline", 0, 1, kLatexUnderOver},
    {"\\overbrace", 0, 1, kLatexUnderOver},
    {"\\underbrace", 0, 1, kLatexUnderOver},
    {"\\overbracket", 0, 1, kLatexUnderOver},
    {"\\underbracket", 0, 1, kLatexUnderOver},
    {"\\overparen", 0, 1, kLatexUnderOver},
    {"\\underparen", 0, 1, kLatexUnderOver},
    {"\\underbar", 0, 1, kLatexUnderOver},
    {"\\widetilde", 0, 1, kLatexUnderOver},
    {"\\widehat", 0, 1, kLatexUnderOver},
    {"\\overrightarrow", 0, 1, kLatexUnderOverArrow},
    {"\\overleftarrow", 0, 1, kLatexUnderOverArrow},
    {"\\bar", 0, 1, kLatexAccent},
    {"\\vec", 0, 1, kLatexAccent},
    {"\\tilde", 0, 1, kLatexAccent},
    {"\\dot", 0, 1, kLatexAccent},
    {"\\ddot", 0, 1, kLatexAccent},
    {"\\dddot", 0, 1, kLatexAccent},
    {"\\check", 0, 1, kLatexAccent},
    {"\\hat", 0, 1, kLatexAccent},
    {"\\breve", 0, 1, kLatexAccent},
    {"\\acute", 0, 1, kLatexAccent},
    {"\\grave", 0, 1, kLatexAccent},
    {"\\mathring", 0, 1, kLatexAccent},
    {"\\limits^", 0, 1, kLatexSuperscript},
    {"\\nolimits^", 0, 1, kLatexSuperscript},
    {"\\limits_", 0, 1, kLatexSubscript},
    {"\\nolimits_", 0, 1, kLatexSubscript},
    {"^", 0, 1, kLatexSuperscript},
    {"_", 0, 1, kLatexSubscript},
    {"\\atop", 0, 0, kLatexInfixFraction},
    {"\\above", 0, 0, kLatexInfixFraction},  // its rule's thickness begins the text after it
    {"\\choose", 0, 0, kLatexInfixFraction},
    {"\\brace", 0, 0, kLatexInfixFraction},
    {"\\brack", 0, 0, kLatexInfixFraction},
    {"\\oalign", 0, 1, kLatexOalign},
    {"\\stackrel", 0, 2, kLatexStackrel},
    {"\\arccos", 0, 0, kLatexFunctionName},
    {"\\arcsin", 0, 0, kLatexFunctionName},
    {"\\arctan", 0, 0, kLatexFunctionName},
    {"\\arg", 0, 0, kLatexFunctionName},
    {"\\cosh", 0, 0, kLatexFunctionName},
    {"\\cos", 0, 0, kLatexFunctionName},
    {"\\coth", 0, 0, kLatexFunctionName},
    {"\\cot", 0, 0, kLatexFunctionName},
    {"\\csc", 0, 0, kLatexFunctionName},
    {"\\deg", 0, 0, kLatexFunctionName},
    {"\\det", 0, 0, kLatexFunctionName},
    {"\\dim", 0, 0, kLatexFunctionName},
    {"\\exp", 0, 0, kLatexFunctionName},
    {"\\gcd", 0, 0, kLatexFunctionName},
    {"\\hom", 0, 0, kLatexFunctionName},
    {"\\inf", 0, 0, kLatexFunctionName},
    {"\\ker", 0, 0, kLatexFunctionName},
    {"\\lg", 0, 0, kLatexFunctionName},
    {"\\liminf", 0, 0, kLatexFunctionName},
    {"\\limsup", 0, 0, kLatexFunctionName},
    {"\\lim", 0, 0, kLatexFunctionName},
    {"\\ln", 0, 0, kLatexFunctionName},
    {"\\log", 0, 0, kLatexFunctionName},
    {"\\max", 0, 0, kLatexFunctionName},
    {"\\min", 0, 0, kLatexFunctionName},
    {"\\Pr", 0, 0, kLatexFunctionName},
    {"\\sec", 0, 0, kLatexFunctionName},
    {"\\sinh", 0, 0, kLatexFunctionName},
    {"\\sin", 0, 0, kLatexFunctionName},
    {"\\sup", 0, 0, kLatexFunctionName},
    {"\\tanh", 0, 0, kLatexFunctionName},
    {"\\tan", 0, 0, kLatexFunctionName},
    {"\\operatorname*", 0, 1, kLatexOperatorName},
    {"\\operatorname", 0, 1, kLatexOperatorName},
    {"\\bmod", 0, 0, kLatexMod},
    {"\\pmod", 0, 1, kLatexMod},
    {"\\mod", 0, 1, kLatexMod},
    {"\\pod", 0, 1, kLatexMod},
    {"\\!", 0, 0, kLatexNegativeSpace},
    {"\\ ", 0, 0, kLatexSpace},
    {"\\,", 0, 0, kLatexSpace},
    {"\\:", 0, 0, kLatexSpace},
    {"\\>", 0, 0, kLatexSpace},
    {"\\;", 0, 0, kLatexSpace},
    {"~", 0, 0, kLatexSpace},
    {"\\thinspace", 0, 0, kLatexSpace},
    {"\\medspace", 0, 0, kLatexSpace},
    {"\\thickspace", 0, 0, kLatexSpace},
    {"\\quad", 0, 0, kLatexSpace},
    {"\\qquad", 0, 0, kLatexSpace},
    {"\\hfill", 0, 0, kLatexSpace},
    {"\\negthinspace", 0, 0, kLatexSpace},
    {"\\negmedspace", 0, 0, kLatexSpace},
    {"\\negthickspace", 0, 0, kLatexSpace},
    {"\\hspace*", 0, 1, kLatexHSpace},
    {"\\hspace", 0, 1, kLatexHSpace},
    {"\\mspace", 0, 1, kLatexHSpace},
    {"\\boldsymbol", 0, 1, kLatexFontFace},
    {"\\bm", 0, 1, kLatexFontFace},
    {"\\pmb", 0, 1, kLatexFontFace},
    {"\\bold", 0, 1, kLatexFontFace},
    {"\\mbox", 0, 1, kLatexMBox},
    {"\\mathbf", 0, 1, kLatexFontFace},
    {"\\mathit", 0, 1, kLatexFontFace},
    {"\\mathrm", 0, 1, kLatexFontFace},
    {"\\mathtt", 0, 1, kLatexFontFace},
    {"\\mathsf", 0, 1, kLatexFontFace},
    {"\\mathcal", 0, 1, kLatexFontFace},
    {"\\mathbb", 0, 1, kLatexFontFace},
    {"\\mathfrak", 0, 1, kLatexFontFace},
    {"\\mathscr", 0, 1, kLatexFontFace},
    {"\\textbf", 0, 1, kLatexFontFace},
    {"\\textit", 0, 1, kLatexFontFace},
    {"\\textrm", 0, 1, kLatexFontFace},
    {"\\emph", 0, 1, kLatexFontFace},
    {"\\texttt", 0, 1, kLatexFontFace},
    {"\\textsf", 0, 1, kLatexFontFace},
    {"\\colorbox", 1, 2, kLatexColorBox},
    {"\\fcolorbox", 1, 3, kLatexFColorBox},
    {"\\textcolor", 1, 2, kLatexColor},
    {"\\color", 1, 2, kLatexColor},
    {"\\phantom", 0, 1, kLatexPhantom},
    {"\\hphantom", 0, 1, kLatexPhantom},
    {"\\vphantom", 0, 1, kLatexPhantom},
    {"\\mathop", 0, 0, kLatexMathClass},
    {"\\mathord", 0, 0, kLatexMathClass},
    {"\\mathbin", 0, 0, kLatexMathClass},
    {"\\mathrel", 0, 0, kLatexMathClass},
    {"\\mathopen", 0, 0, kLatexMathClass},
    {"\\mathclose", 0, 0, kLatexMathClass},
    {"\\mathpunct", 0, 0, kLatexMathClass},
    {"\\crcr", 0, 0, kLatexCrcr},
    {"\\ooalign", 0, 1, kLatexOoalign},
    {"\\hbox", 0, 1, kLatexHBox},
    {"\\rlap", 0, 2, kLatexRlap},
    {"\\llap", 0, 1, kLatexOverlap},
    {"\\clap", 0, 1, kLatexOverlap},
    {"\\mathrlap", 0, 1, kLatexOverlap},
    {"\\mathllap", 0, 1, kLatexOverlap},
    {"\\mathclap", 0, 1, kLatexOverlap},
    {"\\cancel", 0, 1, kLatexCancel},
    {"\\bcancel", 0, 1, kLatexCancel},
    {"\\xcancel", 0, 1, kLatexCancel},
    {"\\makebox", 2, 1, kLatexMakeBox},
    {"\\smash", 1, 1, kLatexSmash},
    {"\\rule", 1, 2, kLatexRule},
    {"\\label", 0, 1, kLatexLabel},
    {"\\notag", 0, 0, kLatexLabel},
    {"\\nonumber", 0, 0, kLatexLabel},
    // Where a line may break or not: nothing to see.
    {"\\allowbreak", 0, 0, kLatexLabel},
    {"\\nobreak", 0, 0, kLatexLabel},
    // A limits switch with no script after it changes nothing
    // ("\mathop{\rm rank}\nolimits x", as plain TeX defines "\log").
    {"\\limits", 0, 0, kLatexLabel},
    {"\\nolimits", 0, 0, kLatexLabel},
    {"\\tag*", 0, 1, kLatexTag},
    {"\\tag", 0, 1, kLatexTag},
    {"\\substack", 0, 1, kLatexSubstack},
    {"\\displaystyle", 0, 0, kLatexMathStyle},
    {"\\textstyle", 0, 0, kLatexMathStyle},
    {"\\scriptstyle", 0, 0, kLatexMathStyle},
    {"\\scriptscriptstyle", 0, 0, kLatexMathStyle},
    // The size and face switches, which GetAttribute takes at the start of
    // a content, set the rest of it anywhere else.
    {"\\tiny", 0, 0, kLatexMathStyle},
    {"\\scriptsize", 0, 0, kLatexMathStyle},
    {"\\footnotesize", 0, 0, kLatexMathStyle},
    {"\\small", 0, 0, kLatexMathStyle},
    {"\\normalsize", 0, 0, kLatexMathStyle},
    {"\\large", 0, 0, kLatexMathStyle},
    {"\\Large", 0, 0, kLatexMathStyle},
    {"\\LARGE", 0, 0, kLatexMathStyle},
    {"\\huge", 0, 0, kLatexMathStyle},
    {"\\Huge", 0, 0, kLatexMathStyle},
    {"\\boldmath", 0, 0, kLatexMathStyle},
    {"\\bf", 0, 0, kLatexMathStyle},
    {"\\it", 0, 0, kLatexMathStyle},
    {"\\rm", 0, 0, kLatexMathStyle},
    {"\\sf", 0, 0, kLatexMathStyle},
    {"\\tt", 0, 0, kLatexMathStyle},
    {"\\sl", 0, 0, kLatexMathStyle},
    {"\\em", 0, 0, kLatexMathStyle},
    {"\\mathchoice", 0, 4, kLatexMathChoice},
    {"\\overleftrightarrow", 0, 1, kLatexUnderOverArrow},
    {"\\overrightharpoon", 0, 1, kLatexUnderOverArrow},
    {"\\overleftharpoon", 0, 1, kLatexUnderOverArrow},
    {"\\underrightarrow", 0, 1, kLatexUnderOverArrow},
    {"\\underleftarrow", 0, 1, kLatexUnderOverArrow},
    {"\\underleftrightarrow", 0, 1, kLatexUnderOverArrow},
    {"\\text", 0, 1, kLatexText},
    {"\\cfrac", 0, 2, kLatexFraction},
    {"\\dfrac", 0, 2, kLatexFraction},
    {"\\tfrac", 0, 2, kLatexFraction},
    {"\\xlongleftarrow", 1, 1, kLatexLongArrow},
    {"\\xlongrightarrow", 1, 1, kLatexLongArrow},
    {"\\xlongleftrightarrow", 1, 1, kLatexLongArrow},
    {"\\xleftarrow", 1, 1, kLatexLongArrow},
    {"\\xrightarrow", 1, 1, kLatexLongArrow},
    {"\\xleftrightarrow", 1, 1, kLatexLongArrow},
    {"\\xrightleftharpoons", 1, 1, kLatexLongArrow},
    {"\\xleftharpoonup", 1, 1, kLatexLongArrow},
    {"\\xleftharpoondown", 1, 1, kLatexLongArrow},
    {"\\xrightharpoonup", 1, 1, kLatexLongArrow},
    {"\\xrightharpoondown", 1, 1, kLatexLongArrow},
    {"\\overset", 0, 2, kLatexUnderOverSet},
    {"\\underset", 0, 2, kLatexUnderOverSet},
    {"\\binom", 0, 2, kLatexBinomial},
    {"\\dbinom", 0, 2, kLatexBinomial},
    {"\\tbinom", 0, 2, kLatexBinomial},
    {"\\genfrac", 0, 6, kLatexGeneralFraction},
    {"\\mathaccent\"707D", 0, 1, kLatexAccent},
    {"\\sideset", 0, 2, kLatexSideset},
    {"\\over", 0, 0, kLatexInfixFraction},
};
// Stops the build when a row is added or dropped without the number being changed along with it,
// so a row lost in an edit does not go unnoticed.
static_assert(std::size(kLatexCommands) == 213);

// "\hbox to" is one name with a single blank in it. The command "\hbox" of kLatexCommands matches
// the same text, since the blank after it is no letter, so a caller that searches both tables has
// to try this one first to see the longer form.
constexpr LatexLengthRow kLengths[] = {
    {"\\kern", kLatexKern},   {"\\hskip", kLatexKern},      {"\\mkern", kLatexKern},
    {"\\mskip", kLatexKern},  {"\\hbox to", kLatexHBoxTo},  {"\\raisebox", kLatexRaiseBox},
    {"\\raise", kLatexRaise}, {"\\lower", kLatexLower},     {"\\fboxsep", kLatexFBoxSep},
};

// The closing text belongs to its own row: "\begin{align*}" ends at "\end{align*}" and not at
// "\end{align}". The brace is part of the name, so "\begin{align}" and "\begin{align*}" cannot be
// mistaken for one another in either order. The closing "\over" of "\buildrel" is also a command
// of its own in kLatexCommands, an infix fraction, so the enclosure has to be recognised before
// its inside is read for commands.
constexpr LatexEnclosureRow kEnclosures[] = {
    {"\\left", "\\right", kLatexFence},
    {"\\begin{array}", "\\end{array}", kLatexArray},
    {"\\begin{verbatim*}", "\\end{verbatim*}", kLatexVerbatim},
    {"\\begin{verbatim}", "\\end{verbatim}", kLatexVerbatim},
    {"\\verb*|", "|", kLatexVerbatim},
    {"\\verb|", "|", kLatexVerbatim},
    {"\\buildrel", "\\over", kLatexBuildrel},
    {"\\begin{gathered}", "\\end{gathered}", kLatexGathered},
    {"\\begin{gather}", "\\end{gather}", kLatexGathered},
    {"\\begin{gather*}", "\\end{gather*}", kLatexGathered},
    {"\\begin{multline}", "\\end{multline}", kLatexGathered},
    {"\\begin{multline*}", "\\end{multline*}", kLatexGathered},
    {"\\begin{aligned}", "\\end{aligned}", kLatexAlign},
    {"\\begin{alignedat}", "\\end{alignedat}", kLatexAlign},
    {"\\begin{align}", "\\end{align}", kLatexAlign},
    {"\\begin{align*}", "\\end{align*}", kLatexAlign},
    {"\\begin{alignat}", "\\end{alignat}", kLatexAlign},
    {"\\begin{alignat*}", "\\end{alignat*}", kLatexAlign},
    {"\\begin{split}", "\\end{split}", kLatexAlign},
    {"\\begin{cases}", "\\end{cases}", kLatexMatrix},
    {"\\begin{dcases}", "\\end{dcases}", kLatexMatrix},
    {"\\begin{rcases}", "\\end{rcases}", kLatexMatrix},
    {"\\begin{smallmatrix}", "\\end{smallmatrix}", kLatexMatrix},
    {"\\begin{pmatrix}", "\\end{pmatrix}", kLatexMatrix},
    {"\\begin{bmatrix}", "\\end{bmatrix}", kLatexMatrix},
    {"\\begin{Bmatrix}", "\\end{Bmatrix}", kLatexMatrix},
    {"\\begin{vmatrix}", "\\end{vmatrix}", kLatexMatrix},
    {"\\begin{Vmatrix}", "\\end{Vmatrix}", kLatexMatrix},
    {"\\begin{matrix}", "\\end{matrix}", kLatexMatrix},
    {"\\begin{subarray}", "\\end{subarray}", kLatexSubarray},
};

// The l, r and m forms share the scale of the plain word: a sign 10 units high becomes 18 after
// "\Big", "\Bigl", "\Bigr" or "\Bigm". Case tells "\big" (1.2) from "\Big" (1.8).
constexpr LatexSizedDelimiterRow kSizedDelimiters[] = {
    {"\\bigl", 1.2},  {"\\bigr", 1.2},  {"\\bigm", 1.2},  {"\\big", 1.2},  {"\\Bigl", 1.8},  {"\\Bigr", 1.8},
    {"\\Bigm", 1.8},  {"\\Big", 1.8},   {"\\biggl", 2.4}, {"\\biggr", 2.4}, {"\\biggm", 2.4}, {"\\bigg", 2.4},
    {"\\Biggl", 3.0}, {"\\Biggr", 3.0}, {"\\Biggm", 3.0}, {"\\Bigg", 3.0},
};

// The arrows of logic stand between thick spaces, as amsmath sets them.
constexpr LatexDefinitionRow kDefinitions[] = {
    {"\\implies", "\\;\\Longrightarrow\\;", ""},
    {"\\impliedby", "\\;\\Longleftarrow\\;", ""},
    {"\\iff", "\\;\\Longleftrightarrow\\;", ""},
    {"\\coloneqq", ":=", ""},
    {"\\eqqcolon", "=:", ""},
    {"\\idotsint", "\\int\\cdots", "\\int"},
    // An invisible strut as tall and deep as a parenthesis.
    {"\\mathstrut", "\\vphantom{(}", ""},
};

// "mu", the math unit (an eighteenth of an em), is \mkern's and \mskip's.
constexpr std::string_view kUnits[] = {"em", "ex", "pt", "in", "mm", "cm", "pc", "mu"};

}  // namespace

// These accessors return views of the constant arrays above without copying, so the spans and the
// rows in them stay valid for the whole run.
std::span<const LatexDelimiterRow> LatexDelimiters() { return kLatexDelimiters; }
std::span<const LatexCommandRow> LatexCommands() { return kLatexCommands; }
std::span<const LatexLengthRow> LatexLengths() { return kLengths; }
std::span<const LatexEnclosureRow> LatexEnclosures() { return kEnclosures; }
std::span<const LatexSizedDelimiterRow> LatexSizedDelimiters() { return kSizedDelimiters; }
std::span<const std::string_view> LatexUnits() { return kUnits; }

// The whole name must be equal, unlike the prefix test of LatexNameAt, so the caller passes a
// command word already cut out of the text. "\iff" gives its arrow between thick spaces with an
// empty operatorSign; "\idotsint" gives "\int\cdots" with "\int" as its sign.
const LatexDefinitionRow* FindLatexDefinition(std::string_view name) {
  // A plain walk is enough for seven rows. The loop variable must stay a reference, since the
  // address returned is that of the table's row and not of a local copy.
  for (const LatexDefinitionRow& row : kDefinitions)
    if (row.name == name) return &row;
  return nullptr;
}

// The result is a view into the given text and lives no longer than that text does.
std::string_view LatexCommandWordAt(std::string_view text, std::size_t position) {
  // The bound is tested before the character is read, so a position at or past the end gives an
  // empty word.
  if (position >= text.size() || text[position] != '\\') return {};
  // Scanning starts after the backslash, so a backslash followed by a non-letter, or ending the
  // text, still gives a word of one character. "\hspace*{1em}" gives "\hspace": the star is no
  // letter and is left to the name test.
  std::size_t end = position + 1;
  while (end < text.size() && MlIsAsciiLetter(text[end])) ++end;
  return text.substr(position, end - position);
}

namespace {

// A table's rows by the command word their names begin with, in table
// order. A name stands at a position (LatexNameAt) only where the text
// begins with the name's word: a name that ends with its word must be
// followed by no letter, and one that goes on goes on with a character that
// is none. Made once for the process.
template <class Row>
class RowsByWord {
 public:
  // The member pointer names the field to index by, which lets one template serve tables keyed by
  // name and the enclosures, keyed by opening. The rows are kept by address, so the table must
  // outlive this object; a temporary array would leave dangling pointers.
  RowsByWord(std::span<const Row> rows, std::string_view Row::*name) {
    // Appending keeps table order inside a bucket, on which the precedence of "\tag*" over "\tag"
    // rests. Names without a backslash ("^", "_", "~") have an empty word and share the bucket of
    // the empty key, while "\!", "\," and their like share that of the lone backslash.
    for (const Row& row : rows) m_Rows[LatexCommandWordAt(row.*name, 0)].push_back(&row);
  }
  // The span views a vector inside the map. It stays valid because nothing is added to the map
  // once the constructor is done.
  std::span<const Row* const> At(std::string_view text, std::size_t position) const {
    // Uses find and not the subscript operator, which would insert an empty bucket for each
    // unknown word and could not be called on a const object. Keys compare by their characters, so
    // a word cut from the caller's text finds the one cut from the table.
    const auto found = m_Rows.find(LatexCommandWordAt(text, position));
    // An unknown word gives an empty span, so callers can loop over the result without a separate
    // test.
    return found == m_Rows.end() ? std::span<const Row* const>() : std::span<const Row* const>(found->second);
  }

 private:
  std::unordered_map<std::string_view, std::vector<const Row*>> m_Rows;  // the words are the table's own
};

}  // namespace

// "\hspace{1em}" yields the rows "\hspace*" and "\hspace", and LatexNameAt turns the first down
// for want of the star. "\sinh" does not yield "\sin", whose word is another. "^2" yields the rows
// "^", "_" and "~".
std::span<const LatexCommandRow* const> LatexCommandsAt(std::string_view text, std::size_t position) {
  // A local static is built by the first call, once even when threads meet here, and later calls
  // only read it.
  static const RowsByWord<LatexCommandRow> rows(kLatexCommands, &LatexCommandRow::name);
  return rows.At(text, position);
}

// "\hbox{a}" yields the row "\hbox to", which LatexNameAt then refuses because a brace stands
// where the blank should be.
std::span<const LatexLengthRow* const> LatexLengthsAt(std::string_view text, std::size_t position) {
  static const RowsByWord<LatexLengthRow> rows(kLengths, &LatexLengthRow::name);
  return rows.At(text, position);
}

// The index gains least here: 26 of the 30 openings share the word "\begin", so text such as
// "\begin{pmatrix}" yields that whole group to be compared name by name.
std::span<const LatexEnclosureRow* const> LatexEnclosuresAt(std::string_view text, std::size_t position) {
  // Indexed by the opening, so closing texts such as "\right" are not found through this lookup.
  static const RowsByWord<LatexEnclosureRow> rows(kEnclosures, &LatexEnclosureRow::opening);
  return rows.At(text, position);
}

// The words of this table all differ, so at most one row comes back.
std::span<const LatexSizedDelimiterRow* const> LatexSizedDelimitersAt(std::string_view text, std::size_t position) {
  static const RowsByWord<LatexSizedDelimiterRow> rows(kSizedDelimiters, &LatexSizedDelimiterRow::name);
  return rows.At(text, position);
}

// The position is that of the first character after the two backslashes. For "\\*[2pt]x" it is 2:
// the star moves it to 3, the bracket closes at 7, and 8 is returned, where "x" begins.
std::size_t LatexAfterRowEnd(std::string_view text, std::size_t position) {
  // The star is taken before the bracket is looked for, as LaTeX writes them in that order.
  if (position < text.size() && text[position] == '*') ++position;
  if (position >= text.size() || text[position] != '[') return position;
  // The search takes the first closing bracket and does not count nested ones.
  const std::size_t close = text.find(']', position);
  // A bracket that is never closed is left as part of the row, though a star before it is still
  // dropped.
  return close == std::string_view::npos ? position : close + 1;
}

// The name must not be empty, since its last character is read. Comparison is exact, with case and
// blanks counting.
bool LatexNameAt(std::string_view text, std::size_t position, std::string_view name) {
  // The test of the position comes first because substr throws for a start beyond the end. A start
  // right at the end is allowed and simply fails to match.
  if (position > text.size() || text.substr(position, name.size()) != name) return false;
  const std::size_t after = position + name.size();
  // The letter rule applies to names that end in a letter, so "^" matches in "^a" and
  // "\begin{array}" matches before "c". With "\left", the "(" of "\left(" passes, the "a" of
  // "\leftarrow" fails, and the end of the text passes.
  return !MlIsAsciiLetter(name.back()) || after >= text.size() || !MlIsAsciiLetter(text[after]);
}

// The position must lie inside the text, as its byte is read without a test. The result is at
// least 1, so a caller that steps by it moves forward even through malformed bytes.
std::size_t LatexCharacterLength(std::string_view text, std::size_t position) {
  // Where char is signed, a lead byte such as 0xC3 would be negative and compare as less than
  // 0xC2, making each multi-byte character look like single bytes; hence the cast.
  const auto lead = static_cast<unsigned char>(text[position]);
  // The lead byte gives the length: 0xC3 means 2 and 0xE2 means 3. Below 0xC2 lie ASCII,
  // continuation bytes and two leads that could start only overlong forms; from 0xF5 on, the code
  // points would pass Unicode's end. Both ranges count as 1.
  const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
  // A character cut off by the end of the text counts as one byte, which also keeps the loop below
  // from reading past the end.
  if (length == 1 || position + length > text.size()) return 1;
  // Bytes after the lead must have the form 10xxxxxx. In 0xE2 0x86 0x92 both do, giving 3; in 0xE2
  // 0x41 the letter would otherwise be swallowed with the broken lead.
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[position + k]) & 0xC0) != 0x80) return 1;
  return length;
}
