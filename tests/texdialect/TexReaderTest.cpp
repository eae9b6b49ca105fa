// The TeX dialect reader: the generated grammar's shape, the lexer's tokens,
// macros, the trees of groups, rows, leaves and accents, the error record,
// and the bounds that hostile text meets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "model/kvf/KvfWriter.h"
#include "tests/support/EqnTestSupport.h"
#include "platform/base/LException.h"
#include "tests/support/ProgramRun.h"
#include "texdialect/TexBuilders.h"
#include "texdialect/TexImport.h"
#include "texdialect/TexReader.h"

namespace {

using namespace eqtest;

std::string Repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The counts a Bison report gives: rules (0 included), states, nonterminals
// ($accept included) and whether it names a conflict.
struct GrammarCounts {
  int rules = 0, states = 0, nonterminals = 0;
  bool conflicts = false;
  std::vector<std::string> rule_text;  // by number
};

// A report line "  N lhs: rhs" or "  N    | rhs" of the grammar section; a
// nonterminal line "    name (N)" of its section.
GrammarCounts ReadReport(const std::string& report) {
  GrammarCounts counts;
  std::istringstream lines(report);
  std::string line, lhs, section;
  while (std::getline(lines, line)) {
    if (line == "Grammar" || line.starts_with("Terminals") || line.starts_with("Nonterminals") ||
        line.starts_with("State ")) {
      section = line.substr(0, 5);
      if (section == "State") ++counts.states;
      continue;
    }
    if (line.find("conflict") != std::string::npos) counts.conflicts = true;
    std::istringstream words(line);
    if (section == "Gramm") {
      int number = -1;
      std::string first;
      if (!(words >> number >> first)) continue;
      std::string rest;
      std::getline(words, rest);
      rest.erase(0, rest.find_first_not_of(' '));
      if (first == "|") {
        counts.rule_text.push_back(lhs + ": " + rest);
      } else if (first.ends_with(":")) {
        lhs = first.substr(0, first.size() - 1);
        counts.rule_text.push_back(lhs + ": " + rest);
      }
    } else if (section == "Nonte" && line.starts_with("    ") && line[4] != ' ' && line.ends_with(")")) {
      ++counts.nonterminals;
    }
  }
  counts.rules = int(counts.rule_text.size());
  return counts;
}

TEST(TexGrammar, TheBuiltParserHasTheRulesInTheirNumbersAndNoConflict) {
  const auto report = ReadFile(std::filesystem::path(DZ_TEST_OUTPUT_DIR) / "../../generated/texdialect/TexGrammar.output");
  ASSERT_FALSE(report.empty());
  const GrammarCounts counts = ReadReport(report);
  // The 303 rules of the dialect and the fifteen added after them (three
  // accents, four integrals, a phantom, two stretchy accents, four labelled
  // brackets and the delimiters of plain TeX).
  EXPECT_EQ(counts.rules, 318);
  EXPECT_EQ(counts.states, 514);
  EXPECT_EQ(counts.nonterminals, 36);  // 35 and $accept
  EXPECT_FALSE(counts.conflicts);
  ASSERT_EQ(counts.rule_text.size(), 318u);
  EXPECT_EQ(counts.rule_text[38], "row: row item");
  EXPECT_EQ(counts.rule_text[193], "infix_operator: T_over");
  EXPECT_EQ(counts.rule_text[272], "structure: T_sqrt argument");
  EXPECT_EQ(counts.rule_text[280], "structure: T_frac argument argument");
  EXPECT_EQ(counts.rule_text[303], "postfix_accent: T_spdegree");
}

TEST(TexGrammar, WithoutTheAddedRulesTheGrammarHas303RulesAnd484States) {
  const std::string bison = dztest::InstalledProgram("bison");
  ASSERT_FALSE(bison.empty()) << "bison is installed by scripts/install-deps";
  std::string grammar = ReadFile(std::filesystem::path(DZ_SOURCE_DIR) / "texdialect/TexGrammar.y");
  const size_t added = grammar.find("/* Rules added after the first 303");
  ASSERT_NE(added, std::string::npos);
  grammar.erase(added, grammar.find("%%", added) - added);
  const std::filesystem::path dir = std::filesystem::path(DZ_TEST_OUTPUT_DIR) / "grammar-303";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "g.y", std::ios::binary) << grammar;
  ASSERT_TRUE(dztest::RunQuietly({bison, "-Wno-other", "-v", "--report-file=" + (dir / "g.output").string(), "-o",
                                   (dir / "g.cpp").string(), (dir / "g.y").string()}));
  const GrammarCounts counts = ReadReport(ReadFile(dir / "g.output"));
  EXPECT_EQ(counts.rules, 303);
  EXPECT_EQ(counts.states, 484);
  EXPECT_EQ(counts.nonterminals, 36);
  EXPECT_FALSE(counts.conflicts);
}

class TexReader : public DocumentTest {
 protected:
  // The document comes after the class state is reset: it prepares the
  // function names the lexer asks for.
  void SetUp() override {
    DocumentTest::SetUp();
    m_owned = std::make_unique<CEqn>();
  }
  void TearDown() override {
    TexParser::test_fail_rule(0);
    m_owned.reset();
    DocumentTest::TearDown();
  }

  // The tokens of text, each as "token" or "token:value", up to the end.
  std::string Tokens(const std::string& text) {
    TexParser parser(doc(), text);
    std::string out;
    for (int i = 0; i < 10000; ++i) {
      TexValue value;
      const int token = parser.C1_yylex(value);
      // The environments the grammar's actions keep (a \\def needs one).
      if (token == kTexTextStart || token == kTexMathOpen) parser.parser_action_28();
      if (token == kTexGroupOpen) parser.parser_action_30();
      if (token == kTexGroupClose || token == kTexMathClose) parser.pop_env();
      if (!out.empty()) out += ' ';
      out += std::to_string(token);
      switch (value.kind) {
        case TexValue::Kind::Number: out += ":" + std::to_string(value.number); break;
        case TexValue::Kind::Real: out += ":" + std::to_string(value.real).substr(0, 4); break;
        case TexValue::Kind::Text: out += ":" + std::string(value.text); break;
        default: break;
      }
      parser.discard(value);
      if (token < 0) break;
    }
    return out;
  }

  struct Read {
    int result = 0;
    std::string kvf;  // the tree's KVF text; empty without a tree
    TexReadErrors errors;
    bool tree = false;
    long linksWalked = 0;
  };
  // The KVF writer is left out for texts of a huge tree (its text grows
  // by small steps).
  Read Parse(const std::string& text, bool writeKvf = true) {
    TexParser parser(doc(), text);
    Read read;
    read.result = parser.parse();
    read.errors = parser.errors();
    read.linksWalked = parser.links_walked();
    if (CEq* root = parser.take_result()) {
      read.tree = true;
      HString out;
      if (writeKvf) {
        CKvfWriter writer(doc());
        writer.eq_save_box(out, root);
        read.kvf = std::string(out.view());
      }
      TexParser::dispose_tree(root);
    }
    return read;
  }
  // A tree in short: B[...] box, M[...] multibox, c:x character, s:N
  // symbol, f:x function letter, o:x other-command letter, T<k>[...]
  // template, a<pos>/<kind> accent, v<k> stretchy, _<k> space, & mark.
  std::string Shape(const std::string& text, TexSymbolNames names = TexSymbolNames::kAbbreviated) {
    TexParser parser(doc(), text, names);
    parser.parse();
    CEq* root = parser.take_result();
    std::string out = root ? ShapeOf(root) : "null";
    TexParser::dispose_tree(root);
    return out;
  }
  static std::string ShapeOf(const CEq* n) {
    std::string s;
    switch (n->m_type) {
      case EQTYPE_BOX: s = "B"; break;
      case EQTYPE_MULTIBOX: s = "M"; break;
      case EQTYPE_ROWBOX: s = "R"; break;
      case EQTYPE_TEMPLATE: s = "T" + std::to_string(n->m_subtype); break;
      case EQTYPE_CHAR:
        if (n->m_subtype == EQCHAR_SYMBOL) s = "s:" + std::to_string(n->m_value);
        else if ((n->m_style & 0xFF) == EQSTYLE_FUNCTION) s = std::string(n->m_style == 0xFF01 ? "o:" : "f:") + char(n->m_value);
        else s = "c:" + (n->m_subtype == EQCHAR_TWOBYTE ? std::to_string(n->m_value) : std::string(1, char(n->m_value)));
        for (const CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next)
          s += "^a" + std::to_string(a->m_subtype) + "/" + std::to_string(a->GetParamLong(0));
        break;
      case EQTYPE_ACCENT: s = "a" + std::to_string(n->m_subtype) + "/" + std::to_string(n->GetParamLong(0)); break;
      case EQTYPE_VARIABLE: s = "v" + std::to_string(n->m_subtype); break;
      case EQTYPE_SPACE: s = "_" + std::to_string(n->m_subtype); break;
      case EQTYPE_ALIGN: s = "&"; break;
      default: s = "t" + std::to_string(n->m_type); break;
    }
    if (n->m_child != nullptr) {
      s += "[";
      for (const CEq* c = n->m_child; c != nullptr; c = c->m_next) s += (c == n->m_child ? "" : " ") + ShapeOf(c);
      s += "]";
    }
    return s;
  }

  std::unique_ptr<CEqn> m_owned;
  CEqn& doc() { return *m_owned; }
};

// ---- Lexer ----

TEST_F(TexReader, LexerTokensAndValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"$$x$$", "321 317 479:120 318 322 -1"},
      {"ab $$x$$ c\\d{ }e $$y$$", "321 317 479:120 318 483:c\\d{}e 317 479:121 318 322 -1"},
      {"$$x^23$$", "321 317 479:120 304 479:50 479:51 318 322 -1"},
      {"${^2}$", "321 317 319 302 479:50 320 318 322 -1"},
      {"$abc+d=e$", "321 317 483:abc+d=e 318 322 -1"},
      {"$a b$", "321 317 483:ab 318 322 -1"},
      {"$\\left($", "321 317 257 418 318 322 -1"},
      {"$\\left\\lparen \\lparen$", "321 317 257 418 481:359 318 322 -1"},
      {"$\\left\\| \\|$", "321 317 257 428 312 318 322 -1"},
      {"$\\left\\Vert$", "321 317 257 428 318 322 -1"},
      {"$\\sum\\,x$", "321 317 363 479:120 318 322 -1"},
      {"$\\sum x\\,y$", "321 317 363 479:120 391 479:121 318 322 -1"},
      {"$\\int\\int$", "321 317 364:2 318 322 -1"},
      {"$\\int\\,\\int$", "321 317 364:2 318 322 -1"},
      {"$\\iint$", "321 317 365 318 322 -1"},
      {"$x'''$", "321 317 479:120 415:7 318 322 -1"},
      {"$x' '$", "321 317 479:120 415:6 318 322 -1"},
      {"$x'%c\n'$", "321 317 479:120 415:6 318 322 -1"},
      {"$\\size=12.5pt$", "321 317 347:12.5 318 322 -1"},
      {"$\\size -3mm$", "321 317 347:-3.0 318 322 -1"},
      {"$\\size .5$", "321 317 347:0.50 318 322 -1"},
      {"$\\above 2pt$", "321 317 294 293:2 318 322 -1"},
      {"$\\textstyle\\displaystyle\\struct x$", "321 317 479:120 318 322 -1"},
      {"$\\sinh\\sine$", "321 317 279:51 280:sine 318 322 -1"},
      {"$\\foo$", "321 317 280:foo 318 322 -1"},
      // The writer's placeholder keeps its underscore; an escaped underscore
      // after a known command is the character.
      {"$\\unsupported\\_template{x}$", "321 317 280:unsupported_template 319 479:120 320 318 322 -1"},
      {"$\\foo\\_$", "321 317 280:foo 479:95 318 322 -1"},
      {"$\\alpha\\_x$", "321 317 481:63 479:95 479:120 318 322 -1"},
      {"$a\\\\$b", "321 317 479:97 318 479:98 322 -1"},
      {"$\\char233 \\char300$", "321 317 479:233 280:char 483:300 318 322 -1"},
      {"$\\sphat\\spdegree\\H$", "321 317 408 487 484 318 322 -1"},
      {"no formula", "-1"},
      {"$\\", "321 317 -1"},
      {"$\\alpha", "321 317 -1"},
      {"$\\size x$", "321 317 -1"},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(Tokens(text), tokens) << text;
}

TEST_F(TexReader, FunctionAndSymbolNames) {
  long sin = 0, length = 0;
  ASSERT_TRUE(CEqn::eq_is_function_str("sin", sin, length));
  EXPECT_EQ(Tokens("$\\sin$"), "321 317 279:" + std::to_string(sin) + " 318 322 -1");
  // \sing is no function but the start of a symbol's name.
  EXPECT_EQ(Tokens("$\\sing$").substr(0, 12), "321 317 481:");
}

// LaTeX handed over by the LaTeX reader means its names whole, or as the
// synonyms LaTeX defines them as; the dialect's own texts may abbreviate.
TEST_F(TexReader, LatexHandedOverMeansItsNamesWhole) {
  auto row = [&](const char* name) { return "s:" + std::to_string(yy_is_symbol_exactly(&doc(), name)); };
  const struct {
    const char* text;
    std::string whole, abbreviated;
  } cases[] = {
      {"$$\\le$$", "B[" + row("\\leq") + "]", "B[" + row("\\leadsto") + "]"},
      {"$$\\leq$$", "B[" + row("\\leq") + "]", "B[" + row("\\leq") + "]"},
      {"$$\\dots$$", "B[" + row("\\ldots") + "]", "B[o:d o:o o:t o:s]"},
      {"$$\\al$$", "B[o:\\ o:a o:l]", "B[" + row("\\aleph") + "]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shape(c.text, TexSymbolNames::kWhole), c.whole) << c.text;
    EXPECT_EQ(Shape(c.text), c.abbreviated) << c.text;
  }
}

// LaTeX's font commands and \\pmod handed over mean what LaTeX means; a
// command the dialect lacks stays as written, beside its argument.
TEST_F(TexReader, LatexHandedOverKeepsItsCommandsApartFromTheirArguments) {
  // The face of each character of the top row (1 bold, 2 italic), or "sN"
  // for the style N of the document's table whose font the face gave it.
  auto faces = [&](const char* text) {
    TexParser parser(doc(), text, TexSymbolNames::kWhole);
    parser.parse();
    CEq* root = parser.take_result();
    std::string out;
    for (const CEq* n = root != nullptr ? root->m_child : nullptr; n != nullptr; n = n->m_next)
      if (n->m_type == EQTYPE_CHAR)
        out += (n->m_flags & kTexMarkStyle) && n->m_style < kStyleTableCount ? "s" + std::to_string(n->m_style)
                                                                             : std::to_string(n->m_char_info.m_face);
    TexParser::dispose_tree(root);
    return out;
  };
  const struct {
    const char* text;
    const char* shape;
    const char* faces;
  } cases[] = {
      {"$$\\mathbf{x}y$$", "B[c:x c:y]", "s50"},
      {"$$\\mathrm{d}x$$", "B[f:d c:x]", "s10"},
      {"$$a\\pmod{n}$$", "B[c:a c:( f:m f:o f:d c:n c:)]", "0000000"},
      {"$$\\boldsymbol{\\mathit{v}}_1$$", "B[c:v T16[B[c:1]]]", "3"},
      // No such command in the dialect: its name as written, then its argument.
      {"$$\\mathscr{C}$$", "B[o:\\ o:m o:a o:t o:h o:s o:c o:r c:C]", "000000000"},
      {"$$\\mathbf{x$$", "null", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shape(c.text, TexSymbolNames::kWhole), c.shape) << c.text;
    EXPECT_EQ(faces(c.text), c.faces) << c.text;
  }
  EXPECT_EQ(tex_rewrite_latex_arguments("$\\mathbf{a{b}}\\pmod{\\mathrm{n}}$"), "${\\bf    a{b}}(\\mod {\\rm    n})$");
  EXPECT_EQ(tex_rewrite_latex_arguments("$a\\bmod b \\bmodx$"), "$a\\mod  b \\bmodx$");
}

// A command of LaTeX handed over that the dialect lacks is named, once, in
// the warnings that come with the tree; the dialect's own import, whose
// unknown commands are words, and a refused text warn of nothing.
TEST_F(TexReader, LatexHandedOverNamesTheCommandsTheDialectLacks) {
  using Warnings = std::vector<std::string>;
  const struct {
    const char* text;
    TexSymbolNames names;
    Warnings warnings;
  } cases[] = {
      {"$$\\mathscr{C}+\\foo x+\\mathscr{D}$$", TexSymbolNames::kWhole,
       {"The Command was ignored : \\mathscr", "The Command was ignored : \\foo"}},
      {"$$\\le \\mathbf{x} \\def\\g{y}\\g$$", TexSymbolNames::kWhole, {}},
      {"$$\\foo x$$", TexSymbolNames::kAbbreviated, {}},
      {"$$\\foo{x$$", TexSymbolNames::kWhole, {}},
      // A sizing word's delimiter is read in the dialect's own size.
      {"$$\\big( x \\Bigl[ y \\Bigr] \\big)$$", TexSymbolNames::kWhole,
       {"The Command was ignored : \\big", "The Command was ignored : \\Bigl", "The Command was ignored : \\Bigr"}},
      {"$$\\big( x$$", TexSymbolNames::kAbbreviated, {}},
  };
  for (const auto& c : cases) {
    TexReadResult read = tex_to_eq(c.text, c.names);
    EXPECT_EQ(read.warnings, c.warnings) << c.text;
    TexParser::dispose_tree(read.tree);
  }
}

TEST_F(TexReader, MacrosAndFontDefinitions) {
  const std::pair<const char*, const char*> cases[] = {
      {"$\\def\\x{ab}\\x$", "321 317 483:ab 318 322 -1"},
      {"$\\def\\x{ab}\\x(q)$", "321 317 483:ab 318 322 -1"},
      {"$\\def\\f{#0+#1}\\f(a,b)$", "321 317 483:a+b 318 322 -1"},
      {"$\\def\\f{#0+#1}\\f(a)$", "321 317 483:a+ 318 322 -1"},
      {"$\\def\\g{[#0]}\\g({a,b})$", "321 317 479:91 319 483:a] 318 322 -1"},
      {"$\\def\\h{#9}\\h(1,2,3,4,5,6,7,8,9,10,11)$", "321 317 483:10,11 318 322 -1"},
      {"$\\def\\frac{F}\\frac$", "321 317 479:70 318 322 -1"},
      {"${\\def\\y{1}}\\y$", "321 317 319 320 280:y 318 322 -1"},
      {"${\\gdef\\z{2}}\\z$", "321 317 319 320 479:50 318 322 -1"},
      {"$\\def\\a#1#2{x}\\a$", "321 317 479:120 318 322 -1"},
      {"$\\font\\tm=\"Times\"\\tm$", "321 317 346:Times 318 322 -1"},
      {"$\\font\\tm=\"Times\"\\font\\tm=\"Courier\"\\tm$", "321 317 346:Courier 318 322 -1"},
      {"$\\font\\tm=\"\"\\tm$", "321 317 -1"},
      {"$\\font\\al=\"X\"\\al$", "321 317 481:"},
      {"$\\def{x}$", "321 317 -1"},
  };
  for (const auto& [text, tokens] : cases) {
    const std::string got = Tokens(text);
    EXPECT_EQ(got.substr(0, std::strlen(tokens)), tokens) << text;
  }
}

// ---- Trees ----

TEST_F(TexReader, GroupsRowsAndLeaves) {
  long sin = 0, length = 0;
  ASSERT_TRUE(CEqn::eq_is_function_str("sin", sin, length));
  (void)sin;
  const std::pair<const char*, const char*> cases[] = {
      {"$$ $$", "B"},
      {"$$x$$", "B[c:x]"},
      {"$$a{bc}d$$", "B[c:a c:b c:c c:d]"},
      {"$${}$$", "B"},
      {"$${a\\cr b}$$", "B[M[B[c:a] B[c:b]]]"},
      {"$${\\cr a}$$", "B[M[B B[c:a]]]"},
      {"$${a\\cr\\cr b}$$", "B[M[B[c:a] B B[c:b]]]"},
      {"$${a\\cr}$$", "B[c:a]"},
      {"$$x{a\\cr b}y$$", "B[c:x T51[M[B[c:a] B[c:b]]] c:y]"},
      // Lines of the formula itself make the root a multibox; a braced
      // group of lines alone stands in the root box, as the writer writes it.
      {"$$a\\cr b$$", "M[B[c:a] B[c:b]]"},
      {"$${{a\\cr b}\\cr c}$$", "B[M[B[c:a] B[c:b] B[c:c]]]"},
      {"$$x=y-z+1$$", "B[c:x s:233 c:y s:373 c:z s:502 c:1]"},
      {"$$\\foo$$", "B[o:f o:o o:o]"},
      {"$$\\qquad\\,$$", "B[_6 _6 _7]"},
      {"$$\\hat{x}\\hat y$$", "B[c:x^a2/12 c:y^a2/12]"},
      {"$$\\hat{xy}$$", "B[T49[B[c:x c:y] a2/12]]"},
      {"$$\\bprime{xy}$$", "B[T48[B[c:x c:y] a0/16]]"},
      // \not strikes a group out; another mark through a group is dropped.
      {"$$\\not{xy}\\not=\\not{z}\\not{\\hat w}$$", "B[T56[B[c:x c:y] v21] s:233^a4/0 T56[B[c:z] v21] c:w^a2/12^a4/0]"},
      {"$$\\midbar{xy}$$", "B[c:x c:y]"},
      {"$$x''$$", "B[c:x^a1/6]"},
      {"$${xy}'$$", "B[T50[B[c:x c:y] a1/5]]"},
      {"$$x\\spdegree \\H{y}$$", "B[c:x^a1/21 c:y^a2/19]"},
      {"$$\\big( \\bigm|$$", "B[c:( c:|]"},
      // Blanks in text are spaces, a run of them one; those that end a
      // control word, and the writer's "\\char32 ", are not.
      {"$$\\text{ a  b }x y$$", "B[c:  c:a c:  c:b c:  c:x c:y]"},
      {"$$\\text{a\\char32 b \\alpha c}$$", "B[c:a c:  c:b c:  s:63 c:c]"},
      {"$$\\text{a {b c}} d$$", "B[c:a c:  c:b c:  c:c c:d]"},
      {"$$a&b\\hfill$$", "B[c:a & c:b t17]"},
      {"$$\\longrightarrow$$", "B[s:351]"},
      {"$$\\char233 $$", "B[c:\xE9]"},
      {"$$\xA4\xA2\xA4\xA4$$", "B[c:42146 c:42148]"},
  };
  for (const auto& [text, shape] : cases) EXPECT_EQ(Shape(text), shape) << text;
}

// A face switch on a character of the math style's font family gives the
// style in that family with that face: the one the math style gives the
// character where it is such a style, else the first of the table.
TEST_F(TexReader, FaceSwitchesGiveTheStyleOfThatFace) {
  const struct {
    const char* text;
    std::vector<SInt32> styles;
  } cases[] = {
      {"$${\\it a1}$$", {EQSTYLE_VARIABLE, EQSTYLE_VARIABLE}},
      {"$${\\rm a1}$$", {EQSTYLE_FUNCTION, EQSTYLE_NUMBER}},
      {"$${\\bf a}$$", {EQSTYLE_VECTOR}},
      {"$${\\bf{\\rm a}}$$", {EQSTYLE_FUNCTION}},
  };
  for (const auto& c : cases) {
    TexParser parser(doc(), c.text);
    ASSERT_EQ(parser.parse(), 0) << c.text;
    CEq* root = parser.take_result();
    std::vector<SInt32> styles;
    for (const CEq* n = root->m_child; n != nullptr; n = n->m_next) styles.push_back(n->m_style);
    EXPECT_EQ(styles, c.styles) << c.text;
    TexParser::dispose_tree(root);
  }
}

TEST_F(TexReader, SizesStylesAndFonts) {
  {
    // A face no style of the math style's family has stays the character's
    // own; bold is the vector style's.
    TexParser parser(doc(), "$${\\bf\\it x}{\\bf v}y \\size 14.5 z$$");
    ASSERT_EQ(parser.parse(), 0);
    CEq* root = parser.take_result();
    ASSERT_NE(root, nullptr);
    CEq* x = root->m_child;
    EXPECT_EQ(x->m_char_info.m_face, 3);
    EXPECT_TRUE(x->m_flags & kTexMarkFace);
    CEq* v = x->m_next;
    EXPECT_EQ(v->m_style, EQSTYLE_VECTOR);
    EXPECT_TRUE(v->m_flags & kTexMarkStyle);
    EXPECT_FALSE(v->m_flags & kTexMarkFace);
    EXPECT_EQ(v->m_next->m_char_info.m_face, 0);
    // The size keeps its fraction, as the writer wrote it.
    EXPECT_FLOAT_EQ(v->m_next->m_next->m_char_info.m_size, 14.5f);
    TexParser::dispose_tree(root);
  }
  {
    TexParser parser(doc(), "$$\\scriptstyle{ab}\\text{c}$$");
    ASSERT_EQ(parser.parse(), 0);
    CEq* root = parser.take_result();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_child->m_size, EQSIZE_SUBSCRIPT);
    EXPECT_TRUE(root->m_child->m_flags & kTexMarkSize);
    EXPECT_EQ(root->m_child->m_next->m_next->m_style, EQSTYLE_TEXT);
    TexParser::dispose_tree(root);
  }
}

TEST_F(TexReader, EquivalentTextsGiveTheSameKvf) {
  const std::pair<const char*, const char*> cases[] = {
      {"$$a{b}c$$", "$$abc$$"},
      {"$$\\def\\x{ab}\\x c$$", "$$abc$$"},
      {"$${a\\cr}$$", "$$a$$"},
      {"$$a%comment\n b$$", "$$ab$$"},
      {"$$\\eqright{a}$$", "$$a$$"},
  };
  for (const auto& [text, same] : cases) {
    const Read a = Parse(text), b = Parse(same);
    EXPECT_FALSE(a.kvf.empty()) << text;
    EXPECT_EQ(a.kvf, b.kvf) << text;
  }
}

// ---- Builders ----

TEST_F(TexReader, BindingGivesInfixAndBigOperatorsTheirOperands) {
  TexParser parser(doc(), "");
  auto chars = [&](const char* text) {
    CEq* first = nullptr;
    for (const char* c = text; *c; ++c) {
      CEq* n = *c == '&' ? eq_make_align() : eq_create_node_char(EQCHAR_ONEBYTE, UInt8(*c));
      if (first) eq_set_append(first, n); else first = n;
    }
    return first;
  };
  auto slotted = [&](EQTEMP kind, UInt32 marks) {
    CEq* t = eq_create_node_template(kind);
    eq_set_leaf(t, eq_create_node_box(EQBOX_FULL));
    eq_set_append(t->m_child, eq_create_node_box(EQBOX_FULL));
    t->m_flags |= marks;
    return t;
  };
  // a \over b \over c: the first fraction is the second's upper part.
  CEq* chain = chars("a");
  eq_set_append(chain, slotted(EQTEMP_DIAGONAL_FRACTION, kTexMarkTakesBefore | kTexMarkTakesAfter));
  eq_set_append(chain, chars("b"));
  eq_set_append(chain, slotted(EQTEMP_DIAGONAL_FRACTION, kTexMarkTakesBefore | kTexMarkTakesAfter));
  eq_set_append(chain, chars("c"));
  CEq* bound = yy_binding(chain);
  EXPECT_EQ(ShapeOf(bound), "T8[B[T8[B[c:a] B[c:b]]] B[c:c]]");
  EXPECT_EQ(bound->m_next, nullptr);
  TexParser::dispose_list(bound);
  // \sum x + y & z, with a braced operand after a second sum: each takes up
  // to the mark; braces used for grouping leave no box.
  CEq* sum = slotted(EQTEMP_OP_BOX, kTexMarkOperand);
  CEq* row = sum;
  eq_set_append(row, chars("x+y&z"));
  CEq* second = slotted(EQTEMP_OP_BOX, kTexMarkOperand);
  eq_set_append(row, second);
  CEq* braced = eq_create_node_box(EQBOX_FULL);
  eq_set_leaf(braced, chars("w"));
  eq_set_append(row, braced);
  eq_set_append(row, chars("v"));
  bound = yy_binding(row);
  EXPECT_EQ(ShapeOf(bound) + " " + ShapeOf(bound->m_next) + " " + ShapeOf(bound->m_next->m_next) + " " +
                ShapeOf(bound->m_next->m_next->m_next) + " " + ShapeOf(bound->m_next->m_next->m_next->m_next),
            "T35[B[c:x c:+ c:y] B] & c:z T35[B[c:w] B] c:v");
  TexParser::dispose_list(bound);
  // Boxes at a chain's level give way to their contents: a, {b {c}}, d.
  CEq* outer = eq_create_node_box(EQBOX_FULL);
  CEq* inner = eq_create_node_box(EQBOX_FULL);
  eq_set_leaf(inner, chars("c"));
  eq_set_leaf(outer, chars("b"));
  eq_set_append(outer->m_child, inner);
  CEq* flat = chars("a");
  eq_set_append(flat, outer);
  eq_set_append(flat, chars("d"));
  flat = yy_eliminate_box(flat);
  EXPECT_EQ(ShapeOf(flat) + ShapeOf(flat->m_next) + ShapeOf(flat->m_next->m_next) + ShapeOf(tex_last(flat)), "c:ac:bc:cc:d");
  TexParser::dispose_list(flat);
}

TEST_F(TexReader, MatrixFromRowsOfUnequalLength) {
  TexParser parser(doc(), "");
  CEq* multibox = eq_create_node_align_box(EQALIGN_H(0), EQALIGN_V(0));
  const char* rows[] = {"a&b&c", "d", "e&f"};
  CEq* last = nullptr;
  for (const char* r : rows) {
    CEq* box = eq_create_node_box(EQBOX_FULL);
    CEq* first = nullptr;
    for (const char* c = r; *c; ++c) {
      CEq* n = *c == '&' ? eq_make_align() : eq_create_node_char(EQCHAR_ONEBYTE, UInt8(*c));
      if (first) eq_set_append(first, n); else first = n;
    }
    eq_set_leaf(box, first);
    if (last) eq_set_append(last, box); else eq_set_leaf(multibox, box);
    last = box;
  }
  CEq* matrix = yy_make_matrix(parser, multibox);
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(ShapeOf(matrix), "T47[R[B[c:a] B[c:d] B[c:e]] R[B[c:b] B B[c:f]] R[B[c:c] B B]]");
  TexParser::dispose_tree(matrix);
  // A box without marks is no matrix, and stays as it was.
  CEq* box = eq_create_node_box(EQBOX_FULL);
  eq_set_leaf(box, eq_create_node_char(EQCHAR_ONEBYTE, 'x'));
  EXPECT_EQ(yy_make_matrix(parser, box), nullptr);
  EXPECT_EQ(ShapeOf(box), "B[c:x]");
  TexParser::dispose_tree(box);
}

TEST_F(TexReader, TemplateDefaultsGiveSlotsTheirSizes) {
  TexParser parser(doc(), "");
  CEq* sup = eq_make_superscript();
  CEq* op = eq_make_op_box(1, 1);
  yy_set_math_type(sup);
  yy_set_math_type(op);
  yy_set_box_style(parser, sup, EQSIZE_FULL);
  yy_set_box_style(parser, op, EQSIZE_FULL);
  EXPECT_EQ(sup->m_child->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(op->m_child->m_size, EQSIZE_FULL);
  EXPECT_EQ(op->m_child->m_next->m_size, EQSIZE_SYMBOL);
  // A size given inside stays.
  CEq* box = eq_create_node_box(EQBOX_FULL);
  CEq* x = eq_create_node_char(EQCHAR_ONEBYTE, 'x');
  eq_set_leaf(box, x);
  yy_set_box_style(parser, x, EQSIZE_SUBSUBSCRIPT);
  yy_set_box_style(parser, box, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(x->m_size, EQSIZE_SUBSUBSCRIPT);
  for (CEq* n : {sup, op, box}) TexParser::dispose_tree(n);
}

// ---- Errors ----

TEST_F(TexReader, SyntaxErrorsCloseTogetherGiveOneMessageAndAGroupCloseRearms) {
  // Two errors one token apart: one message.
  Read read = Parse("$$x^^^y$$");
  EXPECT_EQ(read.errors.syntax_errors, 1);
  EXPECT_EQ(read.errors.first, "TeX Syntax error!");
  EXPECT_TRUE(read.kvf.empty());
  // An error in each group: the group's close ends recovery, so two.
  read = Parse("$${^^}{^^}$$");
  EXPECT_EQ(read.errors.syntax_errors, 2);
  EXPECT_EQ(read.errors.count, 2);
  EXPECT_TRUE(read.kvf.empty());
  // An accent takes no accent as its base; the offset is the token's.
  read = Parse("$$ \\hat\\hat x $$");
  EXPECT_EQ(read.errors.syntax_errors, 1);
  EXPECT_EQ(read.errors.first_offset, 7u);
}

TEST_F(TexReader, AFailingActionNamesItsRuleAndLeavesNothing) {
  TexParser::test_fail_rule(280);
  Read read = Parse("$$a\\frac{b}{c}d$$");
  EXPECT_EQ(read.errors.first, "Parsing err at 280.");
  EXPECT_LT(read.result, 0);
  EXPECT_TRUE(read.kvf.empty());
  // Every rule of a row: what was made before is freed (the sanitizer
  // would report it).
  for (const int rule : {2, 10, 30, 33, 34, 38, 67, 71, 182, 183}) {
    TexParser::test_fail_rule(rule);
    read = Parse("$${a\\cr b}{\\cr e}{\\hat{xy}}''\\foo abc {c}\\cr\\cr d$$");
    EXPECT_EQ(read.errors.first, "Parsing err at " + std::to_string(rule) + ".") << rule;
    EXPECT_TRUE(read.kvf.empty()) << rule;
  }
}

TEST_F(TexReader, AFailingStructureActionLeavesNothing) {
  // Each rule fails once, in a text that has made other structures before
  // it; the sanitizer reports what is left behind.
  const char* text =
      "$$\\sum_{i}^{n} x_a^b {\\lim_{n} y} a\\over b \\frac{a}{\\sqrt x} \\left(\\binom{n}{k}\\right) "
      "\\pmatrix{a&b\\cr c&d} \\vphantom{q} \\longrightarrow^a_b \\overbrace{x}^a \\root 3\\of y$$";
  EXPECT_EQ(Parse(text).result, 0);
  for (const int rule : {86, 203, 228, 229, 193, 280, 272, 269, 276, 301, 299, 256, 265, 273}) {
    TexParser::test_fail_rule(rule);
    const Read read = Parse(text);
    EXPECT_EQ(read.errors.first, "Parsing err at " + std::to_string(rule) + ".") << rule;
    EXPECT_TRUE(read.kvf.empty()) << rule;
  }
  for (long nth = 1; nth < 200; ++nth) {
    eq_test_fail_node_allocation(nth);
    const Read read = Parse(text);
    eq_test_fail_node_allocation(0);
    if (read.result == 0) break;
    EXPECT_TRUE(read.kvf.empty());
  }
}

TEST_F(TexReader, AnExceptionFromAnActionLeavesTheParseWithNothingMade) {
  for (const int rule : {4, 30, 38, 67, 2}) {
    TexParser::test_fail_rule(rule, true);
    TexParser parser(doc(), "$$\\def\\x{y}\\font\\f=\"F\"{a\\cr b}{\\f\\hat{xy}}''\\foo abc\\cr\\cr d$$");
    EXPECT_THROW(parser.parse(), MemoryFullError) << rule;
    EXPECT_EQ(parser.result(), nullptr);
  }
}

TEST_F(TexReader, RunningOutOfNodesInAnActionLeavesNothing) {
  for (long nth = 1; nth < 30; ++nth) {
    eq_test_fail_node_allocation(nth);
    const Read read = Parse("$${a\\cr b}{\\hat{xy}}''\\foo abc\\cr\\cr d$$");
    eq_test_fail_node_allocation(0);
    if (read.result == 0) break;
    EXPECT_TRUE(read.kvf.empty());
    EXPECT_EQ(read.errors.first.substr(0, 15), "Parsing err at ");
  }
}

TEST_F(TexReader, HostileTextsEndWithAnErrorAtTheirOffset) {
  const std::string braces(10u << 20, '{');
  struct Case {
    std::string text;
    std::string message;
    size_t offset;
  };
  const Case cases[] = {
      {"$$" + braces, "TeX group nesting limit", 2 + size_t(kTexMaxGroupDepth)},
      {braces, "TeX Syntax error!", 0},
      {"$$\\def\\a{\\a\\a}\\a$$", "TeX macro expansion limit", 0},
      {"$$\\" + std::string(3000, 'a') + "$$", "TeX command name limit", 2},
      {"$$x\xE9", "TeX text ends inside a two-byte character", 3},
      {std::string(kTexMaxTextBytes + 1, ' '), "TeX text size limit", kTexMaxTextBytes},
      {"$$\\int" + std::string(40000, '\\') + "$$", "", 0},
      {"$$" + std::string(30000, '\'') + "$$", "", 0},
      {"$$" + Repeat("\\mathstyle", 30000) + "{x}$$", "TeX parser internal stack overflow.", 0},
      {"$$" + std::string(300000, 'a') + "$$", "TeX node limit", 0},
      {"$$\\def\\b{\\b x}\\b$$", "TeX macro expansion limit", 0},
      // Refused at the operator that nests one level too deep (its "\\over"),
      // not after the whole chain's fractions are made.
      {"$$" + Repeat("a\\over ", 100000) + "a$$", "TeX nesting limit", 2 + 7 * size_t(kTexMaxTreeDepth) + 1},
  };
  for (const Case& c : cases) {
    const Read read = Parse(c.text);
    EXPECT_TRUE(read.kvf.empty()) << c.message;
    EXPECT_GT(read.errors.count, 0) << c.message;
    if (!c.message.empty()) {
      EXPECT_EQ(read.errors.first, c.message);
      if (c.offset != 0) {
        EXPECT_EQ(read.errors.first_offset, c.offset) << c.message;
      }
    }
  }
}

// Eight times the rows walk eight times the sibling links (a walk along the
// row per item would walk sixty-four times as many); the reader benchmark
// times them.
TEST_F(TexReader, LongRowsAndManyRowsAreBuiltInLinearWork) {
  const std::vector<std::function<std::string(size_t)>> texts = {
      [](size_t n) { return "$$" + Repeat("a&", n) + "$$"; },
      [](size_t n) { return "$${" + Repeat("a\\cr ", n / 2) + "}$$"; },
      [](size_t n) { return "$${" + Repeat("\\cr", n) + "a}$$"; },
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    long walked[2] = {};
    for (const size_t n : {5000u, 40000u}) {
      const Read read = Parse(texts[i](n), false);
      EXPECT_EQ(read.errors.count, 0) << read.errors.first;
      EXPECT_TRUE(read.tree);
      walked[n == 40000u] = read.linksWalked;
    }
    EXPECT_GT(walked[0], 0) << i;
    EXPECT_LE(walked[1], 9 * walked[0]) << i;
  }
}

TEST_F(TexReader, AnAlignmentMarkEndsAChainOfInfixOperators) {
  EXPECT_EQ(Parse("$$" + Repeat("a\\over a&", size_t(kTexMaxTreeDepth) + 100) + "$$", false).result, 0);
}

TEST_F(TexReader, DeepTextsWithinTheBoundsRead) {
  // Groups nested as deep as KVF objects may be still read.
  const long depth = kTexMaxGroupDepth / 2;
  const Read read = Parse("$$" + std::string(size_t(depth), '{') + "x" + std::string(size_t(depth), '}') + "$$");
  EXPECT_EQ(read.result, 0);
  EXPECT_FALSE(read.kvf.empty());
  EXPECT_EQ(read.errors.count, 0);
}

}  // namespace

TEST_F(TexReader, OperatorsScriptsAndOverUnderConstructs) {
  const std::pair<const char*, const char*> cases[] = {
      // Function names with limits hold their base; others are followed by
      // the script.
      {"$$\\lim_{n} x$$", "B[T22[B[f:l f:i f:m] B[c:n]] c:x]"},
      {"$$\\sin_{n} x$$", "B[f:s f:i f:n T16[B[c:n]] c:x]"},
      {"$${}_a^b X$$", "B[T18[B[c:a] B[c:b]] c:X]"},
      {"$${}^a X$$", "B[T20[B[c:a]] c:X]"},
      {"$$x_a^b$$", "B[c:x T15[B[c:a] B[c:b]]]"},
      {"$$x^b_a$$", "B[c:x T15[B[c:a] B[c:b]]]"},
      {"$${_a^b}$$", "B[T15[B[c:a] B[c:b]]]"},
      {"$${a\\cr b}_1$$", "B[T51[M[B[c:a] B[c:b]]] T16[B[c:1]]]"},
      // Big operators: body (bound from the row), limits, the operator.
      {"$$\\sum x$$", "B[T35[B[c:x] t8]]"},
      {"$$\\sum_{i}^{n} x$$", "B[T37[B[c:x] B[c:i] B[c:n] t8]]"},
      {"$$\\prod\\nolimits_a^b x$$", "B[T37[B[c:x] B[c:a] B[c:b] t8]]"},
      {"$$\\int_0 x$$", "B[T31[B[c:x] B[c:0] t10]]"},
      {"$$\\int\\limits_0^1 f$$", "B[T34[B[c:f] B[c:0] B[c:1] t10]]"},
      {"$$\\oint x$$", "B[T30[B[c:x] t10]]"},
      {"$$\\xiiiint x\\xoiiiiint y$$", "B[T30[B[c:x T30[B[c:y] v2]] v1]]"},
      {"$$\\int^1$$", "null"},
      // Named operators, divisions, \mathop, long arrows, braces, wide accents.
      {"$$\\operatorname{foo}_a^b$$", "B[c:f c:o c:o T15[B[c:a] B[c:b]]]"},
      {"$$\\operatornamewithlimits{foo}_a$$", "B[T22[B[c:f c:o c:o] B[c:a]]]"},
      {"$$\\division{x}^q \\rdivision{y}_r$$", "B[T14[B[c:x] B[c:q] v32] T55[B[c:y] B[c:r] v35]]"},
      {"$$\\mathop{x}\\limits_a^b$$", "B[T27[B[c:x] B[c:a] B[c:b]]]"},
      {"$$\\mathop x^b$$", "B[T26[B[c:x] B[c:b]]]"},
      // A rule of no thickness is the transparent bar; another is the line.
      {"$${a\\above0pt b}{c\\above 2pt d}$$", "B[T6[B[c:b] B[c:a] v59] T6[B[c:d] B[c:c] v23]]"},
      // An operator alone is the template's symbol; one with a body stays the operator template.
      {"$$\\mathop{\\bigoplus}_i^n V$$", "B[T24[B[s:101] B[c:i] B[c:n]] c:V]"},
      {"$$\\mathop{\\sum x}\\limits_i$$", "B[T28[B[T35[B[c:x] t8]] B[c:i]]]"},
      {"$$\\longrightarrow^a_b$$", "B[T40[B[c:b] B[c:a] v30]]"},
      {"$$\\longleftarrow\\limits_b$$", "B[T41[B[c:b] v29]]"},
      {"$$\\overbrace{x}^a \\underbrace{y}$$", "B[T3[B[c:x] B[c:a] v15] T45[B[c:y] v16]]"},
      // A script after a bracket or parenthesis is its label, as after a brace.
      {"$$\\overbracket{x}^a \\underparen{y}_b \\overparen{z}_c$$",
       "B[T3[B[c:x] B[c:a] v17] T4[B[c:y] B[c:b] v20] T46[B[c:z] v19] T16[B[c:c]]]"},
      {"$$\\widehat{xy}$$", "B[T53[B[c:x c:y] t9]]"},
      {"$$\\overtilde{x}\\overhat{y}$$", "B[T46[B[c:x] v41] T46[B[c:y] v42]]"},
      {"$$\\mathbin{+}$$", "B[s:502]"},
  };
  for (const auto& [text, shape] : cases) EXPECT_EQ(Shape(text), shape) << text;
  // \mathbin sets the class on what it holds.
  TexParser parser(doc(), "$$\\mathbin{+}$$");
  ASSERT_EQ(parser.parse(), 0);
  CEq* root = parser.take_result();
  EXPECT_EQ(root->m_child->m_part, 3);
  TexParser::dispose_tree(root);
}

TEST_F(TexReader, InfixOperatorsFractionsRootsFencesAndMatrices) {
  const std::pair<const char*, const char*> cases[] = {
      {"$$a \\over b$$", "B[T6[B[c:b] B[c:a] v23]]"},
      {"$$x+a\\over b+y$$", "B[T6[B[c:b s:502 c:y] B[c:x s:502 c:a] v23]]"},
      {"$$a \\over b \\over c$$", "B[T6[B[c:c] B[T6[B[c:b] B[c:a] v23]] v23]]"},
      {"$$a\\slash b\\diag c$$", "B[T8[B[T10[B[c:a] B[c:b] v21]] B[c:c] v21]]"},
      {"$$a\\mid b$$", "B[T5[B[c:a] B[c:b] v22]]"},
      {"$$a\\bparallel b$$", "B[T5[B[c:a] B[c:b] v24]]"},
      {"$$a\\atop b$$", "B[T51[M[B[c:a] B[c:b]]]]"},
      {"$$a\\choose b$$", "B[T0[M[B[c:a] B[c:b]] v7 v8]]"},
      {"$$\\frac{a}{b}$$", "B[T6[B[c:b] B[c:a] v23]]"},
      {"$$\\tfrac{a}{b}$$", "B[T7[B[c:b] B[c:a] v23]]"},
      {"$$\\frac12$$", "null"},
      {"$$\\binom{n}{k}$$", "B[T0[B[T52[B[c:k] B[c:n]]] v3 v4]]"},
      {"$$\\buildrel a \\over b$$", "B[T52[B[c:b] B[c:a]]]"},
      {"$$\\sqrt x$$", "B[T11[B[c:x] v0]]"},
      {"$$\\root 3 \\of x$$", "B[T12[B[c:x] B[c:3] v0]]"},
      // The index row is not bound: a group in it stays (found by the fuzzer,
      // which saw the 3 left behind).
      {"$$\\root3{}\\of{x}$$", "B[T12[B[c:x] B[c:3 B] v0]]"},
      {"$$\\left( x \\right)$$", "B[T0[B[c:x] v3 v4]]"},
      // A fence holds a row, as LaTeX's do.
      {"$$\\left( x^2 + 1 \\right)$$", "B[T0[B[c:x T17[B[c:2]] s:502 c:1] v3 v4]]"},
      {"$$\\left( {x} \\right)$$", "B[T0[B[c:x] v3 v4]]"},
      {"$$\\left. x \\right)$$", "B[T2[B[c:x] v4]]"},
      {"$$\\left( x \\right.$$", "B[T1[B[c:x] v3]]"},
      {"$$\\left. x \\right.$$", "null"},
      // Plain TeX's slashes and vertical arrows.
      {"$$\\left/ x \\right\\backslash \\bigl\\uparrow y \\bigr\\updownarrow \\left\\downarrow z\\right.$$",
       "B[T0[B[c:x] v21 v36] T0[B[c:y] v26 v28] T1[B[c:z] v27]]"},
      {"$$\\cases{a\\cr b}$$", "B[T1[M[B[c:a] B[c:b]] v7]]"},
      {"$$\\overline{x}\\underparen{y}\\overleftarrow{z}$$", "B[T46[B[c:x] v23] T45[B[c:y] v20] T44[B[c:z] v29]]"},
      {"$$\\vphantom{x}y\\hphantom{z}$$", "B[t12 c:y t13]"},
      {"$$\\pmatrix{a&b\\cr c&d}$$", "B[T0[B[T47[R[B[c:a] B[c:c]] R[B[c:b] B[c:d]]]] v3 v4]]"},
      // The writer's matrices, one cell and two by two.
      {"$$\\matrix{\n{a}\\cr\n}$$", "B[T47[R[B[c:a]]]]"},
      {"$$\\matrix\\eqleft\\eqtop{\n{a&b}\\cr\n{c&d}\\cr\n}$$", "B[T47[R[B[c:a] B[c:c]] R[B[c:b] B[c:d]]]]"},
  };
  for (const auto& [text, shape] : cases) EXPECT_EQ(Shape(text), shape) << text;
}

TEST_F(TexReader, ModesOfBarsFencesAndRootsAndTheMatrixAlignment) {
  struct Case {
    const char* text;
    SInt32 mode;
  };
  // \mid and \parallel are the writer's words for mode 0.
  const Case cases[] = {
      {"$$a\\mid b$$", 0},        {"$$a\\parallel b$$", 0}, {"$$a\\bmid b$$", 1},  {"$$a\\bparallel b$$", 1},
      {"$$a\\cmid b$$", 2},       {"$$a\\cparallel b$$", 2}, {"$$\\sqrt x$$", 0},  {"$$\\csqrt x$$", 1},
      {"$$\\root 3\\of x$$", 0},  {"$$\\croot 3\\of x$$", 1}, {"$$\\left(x\\right)$$", 3},
      {"$$\\bleft(x\\bright)$$", 1}, {"$$\\cleft(x\\cright)$$", 2}, {"$$\\bleft(x\\right)$$", 3},
      // Vertical lines take the editor's mode, by the first delimiter.
      {"$$\\left|x\\right|$$", 0},  {"$$\\left\\|x\\right)$$", 0}, {"$$\\left.x\\right|$$", 0},
      {"$$\\left(x\\right|$$", 3},  {"$$\\bleft|x\\bright|$$", 1},
  };
  for (const Case& c : cases) {
    TexParser parser(doc(), c.text);
    ASSERT_EQ(parser.parse(), 0) << c.text;
    CEq* root = parser.take_result();
    ASSERT_NE(root->m_child, nullptr) << c.text;
    EXPECT_EQ(root->m_child->GetTemplateAlign(), c.mode) << c.text;
    TexParser::dispose_tree(root);
  }
  TexParser parser(doc(), "$$\\matrix\\eqleft\\eqtop{\n{a&b}\\cr\n{c&d}\\cr\n}$$");
  ASSERT_EQ(parser.parse(), 0);
  CEq* root = parser.take_result();
  const CEqMatrixRecord* record = root->m_child->FindMatrixInfo();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_halign, EQALIGN_H_LEFT);
  EXPECT_EQ(record->m_valign, EQALIGN_V_TOP);
  EXPECT_EQ(record->m_rows, 2);
  EXPECT_EQ(record->m_columns, 2);
  TexParser::dispose_tree(root);
}

TEST_F(TexReader, ThePhantomHoldsItsBox) {
  TexParser parser(doc(), "$$\\vphantom{xy}$$");
  ASSERT_EQ(parser.parse(), 0);
  CEq* root = parser.take_result();
  CEq* phantom = root->m_child;
  ASSERT_EQ(phantom->m_type, EQTYPE_VPHANTOM);
  ASSERT_NE(phantom->m_phantom_box, nullptr);
  EXPECT_EQ(ShapeOf(phantom->m_phantom_box), "B[c:x c:y]");
  EXPECT_EQ(phantom->m_phantom_box->m_parent, phantom);
  TexParser::dispose_tree(root);
}
