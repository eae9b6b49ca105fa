// The text writers put each node's text into one output the whole tree
// shares. Whatever stands in the output before a node's own text is none of
// its business: written after other text, every fixture's content comes out
// exactly as made alone, with the same warnings.
#include <gtest/gtest.h>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/KvfRead.h"
#include "tests/support/EquationFixtures.h"

namespace {

struct TextWriter {
  const char* name;
  const KvfReaderPolicy& policy;
  // Text before the node's: what each format's joins look back at (a
  // control word, a group of upright letters, a short text, a phrase).
  const char* before;
  std::string (*alone)(CMlBase& node, CMlContext& context);
  void (*after)(CMlBase& node, CMlContext& context, MlStringSink& out);
};

const st_export_param_ltx kLatex = exporttest::LatexOptions(4);
const st_export_param_ltx kWiki = exporttest::LatexOptions(2);
constexpr st_export_param_asciimath kAsciiMath{0, 1};
constexpr st_export_param_mathspeech kSpeech{};

const TextWriter kWriters[] = {
    {"LaTeX", kKvfLatexPolicy, "x\\alpha\\mathrm{ab}",
     [](CMlBase& node, CMlContext& context) { return node.GenerateLatex(context, kLatex); },
     [](CMlBase& node, CMlContext& context, MlStringSink& out) { node.WriteLatex(context, kLatex, out); }},
    {"MediaWiki", kKvfLatexPolicy, "\\beta",
     [](CMlBase& node, CMlContext& context) { return node.GenerateLatex(context, kWiki); },
     [](CMlBase& node, CMlContext& context, MlStringSink& out) { node.WriteLatex(context, kWiki, out); }},
    {"AsciiMath", kKvfAsciiMathPolicy, "x",
     [](CMlBase& node, CMlContext& context) { return node.GenerateAsciiMath(context, kAsciiMath); },
     [](CMlBase& node, CMlContext& context, MlStringSink& out) { node.WriteAsciiMath(context, kAsciiMath, out); }},
    {"WolframAlpha", kKvfAsciiMathPolicy, "( d )/",
     [](CMlBase& node, CMlContext& context) { return node.GenerateWolframAlpha(context, kAsciiMath); },
     [](CMlBase& node, CMlContext& context, MlStringSink& out) { node.WriteWolframAlpha(context, kAsciiMath, out); }},
    {"speech", kKvfMathSpeechPolicy, "x over",
     [](CMlBase& node, CMlContext& context) { return node.GenerateMathSpeech(context, kSpeech); },
     [](CMlBase& node, CMlContext& context, MlStringSink& out) { node.WriteMathSpeech(context, kSpeech, out); }},
};

TEST(SharedOutput, EveryFixtureWritesAfterOtherTextAsItIsMadeAlone) {
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    const std::string text = eqtest::ReadEquationFixture(fixture);
    for (const TextWriter& writer : kWriters) {
      // Two readings: writing may change the tree (LaTeX's script sizes).
      KvfRead alone(text, writer.policy), after(text, writer.policy);
      ASSERT_TRUE(alone.ok && after.ok) << fixture.file;
      const int children = alone.reader.Root()->GetNumOfChildren();
      for (int i = 0; i < children; ++i) {
        const std::string expected = writer.alone(*alone.reader.Root()->GetChild(i), alone.context);
        MlStringSink out;
        out.Write(writer.before);
        writer.after(*after.reader.Root()->GetChild(i), after.context, out);
        EXPECT_EQ(out.Text(), writer.before + expected) << writer.name << " " << fixture.file;
      }
      EXPECT_EQ(after.Warnings(), alone.Warnings()) << writer.name << " " << fixture.file;
    }
  }
}

}  // namespace
