// Long arrows in every output format, read from KVF text as the program
// writes it and written through each export: every arrow kind with text
// under it, over it and both; the LaTeX arrows by the packages at hand; the
// reader.
#include "MathMLConvert/elements/MlLongArrow.h"
#include "tests/MathMLConvert/ConversionTable.h"

namespace arrows {

using namespace conversiontable;

// The three long arrows under each template, the stacked pairs, another
// stretchy symbol and one without a sign.
const Case kLongArrowCases[] = {
    {"\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(30)}",
     {"<munderover><mo>&#x2192;</mo><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi></munderover>",
      "", "{\\underset{a}{\\overset{b}\\longrightarrow}}", "underset( a )(stackrel( b )(rarr))", "", "",
      "\\B{\\T(40){\\B{\\C[,,,,,,,4,0,](a)}\\B{\\C[,,,,,,,4,0,](b)}\\V(30)}}",
      "The Equation was not converted : long arrow  Please use AMS-Latex.\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(41){\\B{\\C(a)}\\V(29)}",
     {"<munder><mo>&#x2190;</mo><mi mathvariant=\"italic\">a</mi></munder>", "",
      "{\\underset{a}\\longleftarrow}", "underset( a )(larr)", "", "", "\\B{\\T(41){\\B{\\C[,,,,,,,4,0,](a)}\\V(29)}}",
      "The Equation was not converted : long arrow  Please use AMS-Latex.\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(42){\\B{\\C(b)}\\V(31)}",
     {"<mover><mo>&#x2194;</mo><mi mathvariant=\"italic\">b</mi></mover>",
      "{\\stackrel{\\hbox{\\scriptsize $b$}}\\longleftrightarrow}", "{\\overset{b}\\longleftrightarrow}",
      "stackrel( b )(harr)", "", "", "\\B{\\T(42){\\B{\\C[,,,,,,,4,0,](b)}\\V(31)}}",
      "For better output : LaTeX has no size of 6 pt: written as \\scriptsize\nThe Equation was not converted : long arrow\nThe Equation was not converted : long arrow\n"}},
    {"\\T(42){\\B{\\C(ab)}\\V(30)}",
     {"<mover><mo>&#x2192;</mo><mrow><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi></mrow></mover>",
      "{\\stackrel{\\hbox{\\scriptsize $ab$}}\\longrightarrow}", "{\\overset{ab}\\longrightarrow}",
      "stackrel( ab )(rarr)", "", "", "\\B{\\T(42){\\B{\\C[,,,,,,,4,0,](ab)}\\V(30)}}",
      "For better output : LaTeX has no size of 6 pt: written as \\scriptsize\nThe Equation was not converted : long arrow\nThe Equation was not converted : long arrow\n"}},
    {"\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(45)}",
     {"<munderover><munder><mstyle scriptlevel=\"+1\"><mo>&#x2192;</mo></mstyle><mstyle scriptlevel=\"-1\"><mo>&#x2190;</mo></mstyle></munder><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi></munderover>",
      "", "", "underset( a )(stackrel( b )(harr))", "", "", "\\B{\\T(40){\\B{\\C[,,,,,,,4,0,](a)}\\B{\\C[,,,,,,,4,0,](b)}\\V(45)}}",
      "For better output : MathML has no pair of arrows of unequal length: written as two arrows stacked\n"
      "The Equation was not converted : long arrow  Please use AMS-Latex.\n"
      "For better output : AsciiMath has no pair of right and left arrows: written as harr\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(42){\\B{\\C(b)}\\V(46)}",
     {"<mover><munder><mstyle scriptlevel=\"-1\"><mo>&#x2192;</mo></mstyle><mstyle scriptlevel=\"+1\"><mo>&#x2190;</mo></mstyle></munder><mi mathvariant=\"italic\">b</mi></mover>",
      "", "", "stackrel( b )(harr)", "", "", "\\B{\\T(42){\\B{\\C[,,,,,,,4,0,](b)}\\V(46)}}",
      "For better output : MathML has no pair of arrows of unequal length: written as two arrows stacked\n"
      "The Equation was not converted : long arrow  Please use AMS-Latex.\n"
      "For better output : AsciiMath has no pair of right and left arrows: written as harr\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(41){\\B{\\C(a)}\\V(47)}",
     {"<munder><mo>&#x21c4;</mo><mi mathvariant=\"italic\">a</mi></munder>", "", "",
      "underset( a )(harr)", "", "", "\\B{\\T(41){\\B{\\C[,,,,,,,4,0,](a)}\\V(47)}}",
      "The Equation was not converted : long arrow  Please use AMS-Latex.\n"
      "For better output : AsciiMath has no pair of right and left arrows: written as harr\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(48)}",
     {"<munderover><munder><mstyle scriptlevel=\"+1\"><mo>&#x21c0;</mo></mstyle><mstyle scriptlevel=\"-1\"><mo>&#x21bd;</mo></mstyle></munder><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi></munderover>",
      "\\mathrel{\\mathop{\\rightleftharpoons}\\limits_{a}^{b}}", "\\mathrel{\\mathop{\\rightleftharpoons}\\limits_{a}^{b}}", "underset( a )(stackrel( b )(harr))", "", "", "\\B{\\T(40){\\B{\\C[,,,,,,,4,0,](a)}\\B{\\C[,,,,,,,4,0,](b)}\\V(48)}}",
      "For better output : MathML has no pair of arrows of unequal length: written as two arrows stacked\n"
      "For better output : LaTeX has no pair of harpoons of unequal length: written as \\rightleftharpoons with limits  Please use mathtools.\n"
      "For better output : AsciiMath has no pair of right and left harpoons: written as harr\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(42){\\B{\\C(b)}\\V(50)}",
     {"<mover><mo>&#x21cc;</mo><mi mathvariant=\"italic\">b</mi></mover>", "\\mathrel{\\mathop{\\rightleftharpoons}\\limits^{b}}", "\\mathrel{\\mathop{\\rightleftharpoons}\\limits^{b}}", "stackrel( b )(harr)",
      "", "", "\\B{\\T(42){\\B{\\C[,,,,,,,4,0,](b)}\\V(50)}}",
      "For better output : LaTeX has no stretched harpoon: written as \\rightleftharpoons with limits  Please use mathtools.\n"
      "For better output : AsciiMath has no pair of right and left harpoons: written as harr\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(42){\\B{\\C(b)}\\V(23)}",
     {"<mover><mo>&#x2500;</mo><mi mathvariant=\"italic\">b</mi></mover>", "", "", "stackrel( b )(rarr)",
      "", "", "\\B{\\T(42){\\B{\\C[,,,,,,,4,0,](b)}\\V(23)}}",
      "The Equation was not converted : long arrow\n"
      "For better output : AsciiMath has no long arrow of this sign: written as rarr\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(42){\\B{\\C(b)}\\V(0)}",
     {"<math><semantics><mstyle mathsize=\"12.0pt\"/></semantics></math>", "", "", "stackrel( b )(rarr)", "", "",
      "\\B{\\T(42){\\B{\\C[,,,,,,,4,0,](b)}\\V(0)}}",
      "The Variable is not supported. Ignored. : 0\n"
      "The Equation was not converted : long arrow\n"
      "For better output : AsciiMath has no long arrow of this sign: written as rarr\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
    {"\\T(40){\\B{}\\B{}\\V(30)}",
     {"<munderover><mo>&#x2192;</mo><mspace/><mspace/></munderover>",
      "", "{\\underset{}{\\overset{}\\longrightarrow}}", "underset()(stackrel()(rarr))", "", "", "\\B{\\T(40){\\B{}\\B{}\\V(30)}}",
      "The Equation was not converted : long arrow  Please use AMS-Latex.\n"
      "The Equation was not converted : long arrow\n"
      "The Equation was not converted : long arrow\n"}},
};

TEST(LongArrowNode, EveryFormat) {
  std::string body;
  ExpectTable(kLongArrowCases, body);
  ExpectTypesets("arrows", body);
}

// With amsmath the long arrows and the stacks go under \underset and
// \overset, whatever the template.
TEST(LongArrowNode, AmsLatex) {
  const struct {
    const char* content;
    const char* latex;
  } cases[] = {
      {"\\T(41){\\B{\\C(a)}\\V(29)}", "{\\underset{a}\\longleftarrow}"},
      {"\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(47)}",
       "{\\underset{a}{\\overset{b}{\\mathrel{\\substack{\\textstyle\\longrightarrow\\\\\\textstyle\\longleftarrow}}}}}"},
      {"\\T(42){\\B{\\C(b)}\\V(45)}",
       "{\\overset{b}{\\mathrel{\\substack{\\textstyle\\rightarrow\\\\\\textstyle\\longleftarrow}}}}"},
      {"\\T(42){\\B{\\C(b)}\\V(48)}", "\\mathrel{\\mathop{\\rightleftharpoons}\\limits^{b}}"},
  };
  std::string body;
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(ExportToLatex(KvfDocument("\\B{" + std::string(c.content) + "}"), out, LatexExportParams(4, 0, 0, 0x1),
                              "", "", ""));
    EXPECT_EQ(WithoutNewline(out), c.latex) << c.content;
    body += "\\[" + std::string(c.latex) + "\\]\n";
  }
  ExpectTypesets("amsarrows", body);
}

// The text boxes by template, the arrow's "\V" item last.
TEST(LongArrowReader, BuildsTheNode) {
  auto name = [](const CMlBase& node) {
    auto* arrow = dynamic_cast<const CMlLongArrow*>(&node);
    return arrow
               ? "arrow" + std::to_string(arrow->GetTemplateNumber()) + "/" + std::to_string(arrow->GetArrowVariable())
               : std::string();
  };
  const struct {
    const char* content;
    const char* mathml;
    const char* text;
  } cases[] = {
      {"\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(30)}", "arrow40/30{{{a}} {{b}}}", "arrow40/30{{{a}} {{b}}}"},
      {"\\T(42){\\B{\\C(b)}\\V(31,1)}", "arrow42/31{{} {{b}}}", "arrow42/31{{} {{b}}}"},
      {"\\T(40){\\B{\\C(a)}\\V(30)}", "failed: CMlKvf::ReadLongArrow", "failed: CMlKvfLtx::ReadLongArrow"},
      {"\\T(41){\\B{\\C(a)}\\B{}}", "failed: CMlKvf::ReadLongArrow", "failed: CMlKvfLtx::ReadLongArrow"},
      {"\\T(41){\\B{\\C(a)}\\V()}", "failed: CMlKvf::ReadLongArrow", "failed: CMlKvfLtx::ReadLongArrow"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadBack(c.content, kKvfMathMLPolicy, name), c.mathml) << c.content;
    EXPECT_EQ(ReadBack(c.content, kKvfLatexPolicy, name), c.text) << c.content;
  }
}

}  // namespace arrows
