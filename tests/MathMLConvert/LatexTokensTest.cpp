// The LaTeX tokeniser: what a content text is cut into, and the command
// tables it matches in row order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "MathMLConvert/latex/MlLatex.h"
#include "tests/MathMLConvert/LatexImport.h"

namespace {

using latextest::MacParams;

// The elements as "kind:name[options](arguments)", blank-separated.
std::string Describe(const std::vector<st_latexconvertcommand>& elements) {
  std::string out;
  for (const st_latexconvertcommand& e : elements) {
    if (!out.empty()) out += ' ';
    out += std::to_string(e.kind) + ":" + std::string(e.name);
    auto list = [&out](const std::vector<std::string_view>& items, char open, char close) {
      if (items.empty()) return;
      out += open;
      for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + std::string(items[i]);
      out += close;
    };
    list(e.options, '[', ']');
    list(e.arguments, '(', ')');
  }
  return out;
}

struct Cut {
  bool ok;
  std::string elements;
  std::string warnings;
  int code;
  std::string detail;
};

Cut CutText(const std::string& text) {
  CMlLatex reader(MacParams(), "");
  std::vector<st_latexconvertcommand> elements;
  Cut cut;
  cut.ok = reader.CutPiece(text, elements);
  cut.elements = Describe(elements);
  cut.warnings = reader.Report().warnings.OutputToString();
  cut.code = reader.Report().error.m_iCode;
  cut.detail = reader.Report().error.m_strDetail;
  return cut;
}

constexpr char kIgnored[] = "The Command was ignored : ";

}  // namespace

TEST(LatexTokens, CutsTextsIntoElements) {
  const struct {
    const char* text;
    const char* elements;
    std::string warnings = "";
  } cases[] = {
      // Longer names stand first in the table; a name ending in a letter
      // is found only before a non-letter.
      {"\\sinh x", "14:\\sinh 24:x"},
      {"\\sin h", "14:\\sin 24:h"},
      {"\\liminf\\limsup\\lim", "14:\\liminf 14:\\limsup 14:\\lim"},
      {"\\hspace*{1em}\\hspace{2em}", "18:\\hspace*({1em}) 18:\\hspace({2em})"},
      {"\\boldsymbol{x}\\bold{y}", "28:\\boldsymbol({x}) 28:\\bold({y})"},
      {"\\mathopen x", "31:\\mathopen 24:x"},
      {"\\overline{x}", "7:\\overline({x})"},
      {"\\overline{x}\\over", "54:\\over(\\overline{x},)"},
      {"\\overset{a}b", "52:\\overset({a},b)"},
      {"\\frac12", "2:\\frac(1,2)"},
      {"\\sqrt2 \\sqrt 2 \\sqrt[3]{x}", "4:\\sqrt(2) 4:\\sqrt(2) 4:\\sqrt[3]({x})"},
      {"x^2", "24:x 11:^(2)"},
      // A command of the tables wins over a symbol of its name.
      {"\\bar{x}\\alpha", "9:\\bar({x}) 23:\\alpha"},
      // Escapes and command words.
      {"\\{\\}\\_\\&", "24:{ 24:} 24:_ 24:&"},
      {"\\+", "23:\\ 24:+"},
      // A line break takes its "*" and extra space with it; a third
      // backslash begins a command word.
      {"\\\\", "68:\\\\"},
      {"\\\\{a}", "68:\\\\ 1:a"},
      {"a\\\\*[2pt]b\\\\\\c", "24:a 68:\\\\ 24:b 68:\\\\ 23:\\c"},
      {"\\foo1", "23:\\foo 24:1"},
      {"50\\%", "24:5 24:0 24:%"},
      {"a%b", "24:a 34:%b"},
      {"\xC3\xA9\xE6\x97\xA5", "24:\xC3\xA9 24:\xE6\x97\xA5"},
      // Lengths, with blanks before the number and inside braces.
      {"\\kern3pt", "33:\\kern[3,pt]"},
      {"\\kern{3pt}x", "33:\\kern[3,pt] 24:x"},
      {"\\kern-1.5em", "33:\\kern[-1.5,em]"},
      {"\\kern 3pt x", "33:\\kern[3,pt] 24:x"},
      {"\\kern{ 3 pt }", "33:\\kern[3,pt]"},
      {"\\hskip 2", "33:\\hskip[2,]"},
      {"\\hbox to3pt{x}", "37:\\hbox to[3,pt] 1:x"},
      {"\\hbox{x}", "36:\\hbox({x})"},
      // Enclosures.
      {"\\left( x \\right)", "19:\\left[(,)]( x )"},
      {"\\left( a \\leftarrow b \\right)\\rightarrow", "19:\\left[(,)]( a \\leftarrow b ) 23:\\rightarrow"},
      {"\\left\\{ x \\right.", "19:\\left[\\{,.]( x )"},
      {"\\bigl[ \\left( x \\right) \\bigr]", "65:\\bigl[[] 19:\\left[(,)]( x ) 65:\\bigr[]]"},
      {"\\Big\\langle \\bigm| \\big", "65:\\Big[\\langle] 65:\\bigm[|] 23:\\big"},
      {"\\verb|abc", "21:\\verb|(abc)"},
      {"\\verb|a b| c", "21:\\verb|(a b) 24:c"},
      {"\\begin{matrix}", "50:\\begin{matrix}()"},
      {"\\begin{array}{cc} a & b \\end{array}", "20:\\begin{array}(cc, a & b )"},
      {"\\begin{array}[t]{c}a\\end{array}", "20:\\begin{array}[t](c,a)"},
      {"\\buildrel a \\over b", "22:\\buildrel[b]( a )"},
      // Pieces inside pieces, rows and infix fractions.
      {"a$b$c", "24:a 27:b 24:c"},
      {"{a}\\cr{b}\\cr", "55:(a,b)"},
      {"a \\cr b", "24:a 23:\\cr 24:b"},
      {"a+b \\over c", "54:\\over(a+b , c)"},
      // What begins no element is skipped with a warning; blanks at the
      // end are nothing.
      {"x & y", "24:x 24:y", std::string(kIgnored) + "&\n"},
      {"x#}", "24:x", std::string(kIgnored) + "#\n" + kIgnored + "}\n"},
      {"x_", "24:x", std::string(kIgnored) + "_\n"},
      {"\\frac{a}", "1:a", std::string(kIgnored) + "\\frac\n"},
      {"a$b", "24:a 24:b", std::string(kIgnored) + "$\n"},
      {"x   ", "24:x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Cut cut = CutText(c.text);
    EXPECT_TRUE(cut.ok) << cut.detail;
    EXPECT_EQ(cut.elements, c.elements);
    EXPECT_EQ(cut.warnings, c.warnings);
    EXPECT_EQ(cut.detail, "");
  }
}

TEST(LatexTokens, MalformedPartsFailWithTheirRoutine) {
  const struct {
    const char* text;
    const char* detail;
  } cases[] = {
      {"\\left( x", "CMlLatex::GetInsideEnclose"},
      {"\\kern x", "CMlLatex::GetSizeParameter"},
      {"\\kern", "CMlLatex::GetSizeParameter"},
      {"\\raise{-}", "CMlLatex::GetSizeParameter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Cut cut = CutText(c.text);
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.code, 8);
    EXPECT_EQ(cut.detail, c.detail);
  }
}

// Every name of the three tables, followed by what it takes, is cut as its
// own row: no earlier row shadows it.
TEST(LatexTokens, EveryTableNameIsFoundWithItsCounts) {
  EXPECT_EQ(LatexDelimiters().size(), 8u);
  EXPECT_EQ(LatexCommands().size(), 213u);
  EXPECT_EQ(LatexLengths().size(), 9u);
  EXPECT_EQ(LatexEnclosures().size(), 30u);
  EXPECT_EQ(LatexSizedDelimiters().size(), 16u);
  EXPECT_EQ(LatexUnits().size(), 8u);

  for (const LatexCommandRow& row : LatexCommands()) {
    SCOPED_TRACE(std::string(row.name));
    std::string text(row.name);
    for (int i = 0; i < row.options; ++i) text += "[o]";
    for (int i = 0; i < row.arguments; ++i) text += "{a}";
    CMlLatex reader(MacParams(), "");
    std::vector<st_latexconvertcommand> elements;
    ASSERT_TRUE(reader.CutPiece(text, elements));
    ASSERT_FALSE(elements.empty());
    const st_latexconvertcommand& e = elements[0];
    EXPECT_EQ(e.kind, row.kind);
    EXPECT_EQ(e.name, row.name);
    if (row.kind == kLatexInfixFraction) continue;  // its arguments are the texts around it
    EXPECT_EQ(elements.size(), 1u);
    EXPECT_EQ(static_cast<int>(e.options.size()), row.options);
    EXPECT_EQ(static_cast<int>(e.arguments.size()), row.arguments);
  }
  for (const LatexLengthRow& row : LatexLengths()) {
    SCOPED_TRACE(std::string(row.name));
    CMlLatex reader(MacParams(), "");
    std::vector<st_latexconvertcommand> elements;
    ASSERT_TRUE(reader.CutPiece(std::string(row.name) + "{2pt}", elements));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].kind, row.kind);
    EXPECT_EQ(elements[0].name, row.name);
  }
  for (const LatexEnclosureRow& row : LatexEnclosures()) {
    SCOPED_TRACE(std::string(row.opening));
    const bool fence = row.kind == kLatexFence;
    const std::string text = std::string(row.opening) + (fence ? "(" : "") + "{c}x" + std::string(row.closing) +
                             (fence ? ")" : "") + (row.kind == kLatexBuildrel ? " y" : "");
    CMlLatex reader(MacParams(), "");
    std::vector<st_latexconvertcommand> elements;
    ASSERT_TRUE(reader.CutPiece(text, elements));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].kind, row.kind);
    EXPECT_EQ(elements[0].name, row.opening);
    EXPECT_EQ(elements[0].closing, row.closing);
  }
  for (const LatexSizedDelimiterRow& row : LatexSizedDelimiters()) {
    SCOPED_TRACE(std::string(row.name));
    CMlLatex reader(MacParams(), "");
    std::vector<st_latexconvertcommand> elements;
    ASSERT_TRUE(reader.CutPiece(std::string(row.name) + "\\{", elements));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].kind, kLatexSizedSign);
    EXPECT_EQ(elements[0].name, row.name);
    EXPECT_EQ(elements[0].options, std::vector<std::string_view>{"\\{"});
  }
}

// A few rows as the table has them, first and last of each.
TEST(LatexTokens, TablesKeepTheirRowOrder) {
  const auto commands = LatexCommands();
  EXPECT_EQ(commands.front().name, "\\frac");
  EXPECT_EQ(commands[3].name, "\\sqrt");
  EXPECT_EQ(commands[3].options, 1);
  EXPECT_EQ(commands.back().name, "\\over");
  EXPECT_EQ(commands.back().kind, kLatexInfixFraction);
  auto row = [&commands](std::string_view name) {
    for (std::size_t i = 0; i < commands.size(); ++i)
      if (commands[i].name == name) return i;
    return commands.size();
  };
  EXPECT_LT(row("\\sinh"), row("\\sin"));
  EXPECT_LT(row("\\liminf"), row("\\lim"));
  EXPECT_LT(row("\\hspace*"), row("\\hspace"));
  EXPECT_LT(row("\\boldsymbol"), row("\\bold"));
  EXPECT_LT(row("\\colorbox"), row("\\color"));
  EXPECT_LT(row("\\operatorname*"), row("\\operatorname"));
  EXPECT_LT(row("\\tag*"), row("\\tag"));
  EXPECT_EQ(row("\\color"), 124u);
  EXPECT_EQ(LatexLengths()[4].name, "\\hbox to");
  EXPECT_EQ(LatexEnclosures()[5].opening, "\\verb|");
  EXPECT_EQ(LatexDelimiters()[6].opening, "\\begin{math}");
  EXPECT_EQ(LatexUnits().back(), "mu");
}

// The closing of an enclosure as a plain scan finds it: openings and
// closings of the pair counted from the position to the end of the text.
std::size_t ScannedClosing(std::string_view text, const LatexEnclosureRow& row, std::size_t position) {
  int depth = 0;
  for (std::size_t i = position; i + row.closing.size() <= text.size(); ++i) {
    if (LatexNameAt(text, i, row.closing)) {
      if (depth-- == 0) return i;
    } else if (LatexNameAt(text, i, row.opening)) {
      ++depth;
    }
  }
  return std::string_view::npos;
}

// The closings a scan notes for the enclosures nested in it are those their
// own scans would find, in whichever part of the piece they are looked up:
// random texts of the pairs' openings, closings and look-alikes, scanned
// from random places of random parts (most just after an opening), in
// random order.
TEST(LatexTokens, NotedClosingsAreThoseAPlainScanFinds) {
  const std::vector<std::string> pieces = {
      "\\left(", "\\right)", "\\left.", "\\left ", "\\right", "\\rightarrow", "\\leftarrow", "\\left\\{",
      "\\begin{matrix}", "\\end{matrix}", "\\begin{array}{c}", "\\end{array}", "\\buildrel", "\\over",
      "\\overline", "\\verb|", "|", "x", " ", "\\\\", "&", "{", "}"};
  std::vector<const LatexEnclosureRow*> rows;
  for (const LatexEnclosureRow& row : LatexEnclosures())
    if (std::any_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return p.starts_with(row.opening); }))
      rows.push_back(&row);
  std::mt19937 random(20240611);
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (std::size_t k = below(60) + 1; k > 0; --k) text += pieces[below(pieces.size())];
    CMlLatex reader(MacParams(), "");
    std::vector<st_latexconvertcommand> elements;
    reader.CutPiece(text, elements);
    const std::string_view piece = reader.Piece();
    for (int look = 0; look < 40; ++look) {
      const std::size_t from = below(piece.size()), to = from + below(piece.size() - from) + 1;
      const std::string_view part = piece.substr(from, to - from);
      const LatexEnclosureRow& row = *rows[below(rows.size())];
      std::size_t position = below(part.size());
      if (const std::size_t opening = part.find(row.opening, position); opening != std::string_view::npos && look % 4)
        position = opening + row.opening.size();
      ASSERT_EQ(reader.FindEnclosureClosing(part, row, position), ScannedClosing(part, row, position))
          << "text " << text << ", part " << part << ", from " << position << ", " << row.opening;
    }
  }
}
