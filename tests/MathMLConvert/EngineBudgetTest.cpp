// What the engine may be asked to convert: every document the program
// writes, however deep, in every format; anything past the model's own
// budget refused with a message that names the limit; and large texts
// converted in time and memory that grow with their size, never faster.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "MathMLConvert/kvf/KvfReader.h"
#include "MathMLConvert/kvf/KvfScan.h"
#include "model/kvf/KvfReader.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/support/RunCost.h"

namespace {

std::string Repeat(std::string_view piece, long times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (long i = 0; i < times; ++i) out += piece;
  return out;
}

// x in n boxes, each in the one around it: n levels.
std::string NestedBoxes(int levels) {
  return KvfDocument(Repeat("\\B{", levels) + "\\C(x)" + std::string(static_cast<std::size_t>(levels), '}'));
}

// x with a subscript with a subscript ... n times: the root box, then each
// template and its box, 1 + 2n levels.
std::string NestedSubscripts(int templates) {
  return KvfDocument("\\B{" + Repeat("\\C(x)\\T(16){\\B{", templates) + "\\C(i)" +
                     Repeat("}}", templates) + "}");
}

}  // namespace

TEST(EngineBudget, IsTheModelsBudget) {
  const KvfReadBudget engine;
  const KvfBudget model;
  EXPECT_EQ(engine.depth, kKvfMaxDepth);
  EXPECT_EQ(engine.nodes, model.nodes);
  EXPECT_EQ(engine.textBytes, static_cast<std::size_t>(model.text_bytes));
}

// Documents as deep as the model reads and writes convert in all nine forms;
// one level more is refused, and the error says by what and where.
TEST(EngineBudget, DocumentsAsDeepAsTheModelsConvertInEveryForm) {
  const struct {
    const char* what;
    std::string text;
    bool converts;
    bool everyForm;  // else MathML and bare LaTeX alone (the sanitizers make deep texts slow)
  } cases[] = {
      {"3000 boxes", NestedBoxes(kKvfMaxDepth), true, true},
      {"3001 boxes", NestedBoxes(kKvfMaxDepth + 1), false, true},
      {"1499 subscripts (2999 levels)", NestedSubscripts((kKvfMaxDepth - 1) / 2), true, false},
      {"1500 subscripts (3001 levels)", NestedSubscripts((kKvfMaxDepth + 1) / 2), false, false},
  };
  // The entry functions give a deep text a stack of its own: the caller's
  // does not matter.
  for (const auto& c : cases)
    for (const exporttest::Format& format : exporttest::kFormats) {
      if (!c.everyForm && format.convert != exporttest::ToMathML && format.convert != exporttest::ToLatex<4>) continue;
      SCOPED_TRACE(std::string(c.what) + " to " + format.name);
      std::string out;
      EXPECT_EQ(format.convert(c.text, out), c.converts) << EngineError().m_strDetail;
      if (c.converts) {
        EXPECT_NE(out.find('x'), std::string::npos);
      } else {
        EXPECT_EQ(EngineError().m_iCode, 3);
        EXPECT_NE(EngineError().m_strDetail.find(": nesting deeper than 3000 levels (at byte "), std::string::npos)
            << EngineError().m_strDetail;
      }
    }
}

// A deep text converts on a deep-stack thread kept for the calling thread:
// threads converting deep texts at once, each more than once, keep their
// own results and reports.
TEST(EngineBudget, DeepTextsConvertAgainAndOnManyThreadsAtOnce) {
  const std::string deep = NestedBoxes(1000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&deep, t] {
      const std::string mine = t % 2 ? deep : NestedBoxes(999);
      for (int round = 0; round < 3; ++round) {
        std::string out;
        EXPECT_TRUE(exporttest::ToLatex<4>(mine, out)) << EngineError().m_strDetail;
        EXPECT_EQ(std::count(out.begin(), out.end(), 'x'), 1);
        EXPECT_FALSE(exporttest::ToLatex<4>(NestedBoxes(kKvfMaxDepth + 1), out));
        EXPECT_EQ(EngineError().m_iCode, 3);
      }
    });
  for (std::thread& t : threads) t.join();
}

// A copy of the process (as the batch's workers are) that converts a deep
// text after its parent did: the parent's deep-stack thread is not in the
// copy, which starts its own.
TEST(EngineBudget, DeepTextsConvertInACopyOfTheProcess) {
  const std::string deep = NestedBoxes(1000);
  std::string out;
  ASSERT_TRUE(exporttest::ToLatex<4>(deep, out));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);  // a copy waiting on a thread it lacks would hang
    std::string text;
    _exit(exporttest::ToLatex<4>(deep, text) && text == out ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Only the content is measured for its nesting (what stands before it is
// read flat), by the reader, once breaks are out: a line break can change
// which "\CONTENT" it takes. Either way a deep content gets its deep stack.
TEST(EngineBudget, DeepContentIsFoundWithOrWithoutLineBreaks) {
  auto oneLine = [](std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
  };
  const std::string deep = Repeat("\\B{", kKvfMaxDepth) + "\\C(x)" + std::string(kKvfMaxDepth, '}');
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"one line", oneLine(NestedBoxes(kKvfMaxDepth))},
      // The settings hold a content keyword cut by a break: the reader takes
      // it for the content, not the shallow one after it.
      {"a keyword cut by a break",
       KvfDocument("\\B{\\C(y)}", "Dezodavov Rire Edition Mac v9.77", "\\ZZ{\\CONT\r\nENT{" + deep + "}}")},
  };
  for (const auto& c : cases)
    for (const auto convert : {exporttest::ToMathML, exporttest::ToLatex<4>}) {
      SCOPED_TRACE(c.what);
      std::string out;
      ASSERT_TRUE(convert(c.text, out)) << EngineError().m_strDetail;
      EXPECT_NE(out.find('x'), std::string::npos);
    }
}

// Groups that never close are known as such from the one pass that indexes
// the content: a reader that descends into them level by level does not
// search the rest of the text again at each level. Each is refused or
// converts, having stepped over no more than a few times its bytes.
TEST(EngineBudget, UnclosedGroupsAreNotSearchedAgainAtEachLevel) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"1 MB of unclosed boxes", "\\SETTING{}\\CONTENT{" + Repeat("\\B{", 350000)},
      {"1 MB of letters in 2990 unclosed boxes",
       "\\SETTING{}\\CONTENT{" + Repeat("\\B{", 2990) + "\\C(" + std::string(1 << 20, 'x')},
      {"unclosed runs in 2990 boxes", KvfDocument(Repeat("\\B{\\C(x", 2990))},
  };
  for (const auto& c : cases)
    for (const auto convert : {exporttest::ToMathML, exporttest::ToLatex<4>}) {
      SCOPED_TRACE(c.what);
      const std::size_t before = kvfscan::BytesScanned();
      std::string out;
      convert(c.text, out);
      EXPECT_LE(kvfscan::BytesScanned() - before, 4 * c.text.size());
    }
}

// Past the length or the number of items, a text is refused before any of
// it is converted; the place named is a byte of the text as given (line
// breaks counted).
TEST(EngineBudget, TextsPastTheBudgetAreRefusedNamingTheLimit) {
  const std::string tooLong = KvfDocument("\\B{\\C(" + std::string(16 << 20, 'x') + ")}");
  const std::string tooMany = KvfDocument("\\B{" + Repeat("\\C(x)", 250000) + "}");
  std::string out;
  ASSERT_FALSE(exporttest::ToLatex<4>(tooLong, out));
  EXPECT_EQ(EngineError().m_strDetail,
            "CMlKvfLtx: a text of " + std::to_string(tooLong.size()) + " bytes, above the limit of 16777216 bytes");
  ASSERT_FALSE(exporttest::ToMathML(tooMany, out));
  const std::size_t lastItem = tooMany.rfind("\\C(x)");
  EXPECT_EQ(EngineError().m_strDetail,
            "CMlKvf: more than 250000 items (at byte " + std::to_string(lastItem) + " of the text)");
}

// Large texts within the budget convert, in memory that grows with their
// size (each once took seconds, up to minutes, and hundreds of megabytes).
// The peak is measured coarsely, in a child process, which is stopped past
// its memory allowance or against a hang; the benchmark times them.
TEST(EngineBudget, LargeTextsConvertInMemoryThatGrowsWithThem) {
  const struct {
    const char* what;
    std::string text;
    bool (*convert)(const std::string&, std::string&);
  } cases[] = {
      {"200,000 runs to LaTeX", KvfDocument("\\B{" + Repeat("\\C(x)", 200000) + "}"), exporttest::ToLatex<4>},
      {"a run of 320,000 letters to LaTeX", KvfDocument("\\B{\\C(" + std::string(320000, 'x') + ")}"),
       exporttest::ToLatex<4>},
      {"a run of 1 MB of letters to MathML (a token each)", KvfDocument("\\B{\\C(" + std::string(1 << 20, 'x') + ")}"),
       exporttest::ToMathML},
      {"200,000 references to MathML", KvfDocument("\\B{\\C(" + Repeat("<&", 100000) + ")}"), exporttest::ToMathML},
      {"a multi-line box of 100,000 lines to MathML", KvfDocument("\\M(1,0){" + Repeat("\\B{\\C(x)}", 100000) + "}"),
       exporttest::ToMathML},
      {"20,000 warning comments to MathML", KvfDocument("\\B{" + Repeat("\\C(x)\\HF(1)", 20000) + "}"),
       [](const std::string& kvf, std::string& out) {
         st_export_param p = exporttest::MathMLOptions(0);
         p.nWarningComment = 1;
         return ExportToMathML(kvf, out, p, "", "", "");
       }},
  };
  for (const auto& c : cases) {
    const RunCost cost = CostInChild(
        [&] {
          std::string out;
          return c.convert(c.text, out) && out.size() > c.text.size() / 100;
        },
        3000);
    EXPECT_TRUE(cost.succeeded) << c.what;
    EXPECT_LT(cost.peakGrowthMB, 1500) << c.what;
  }
}
