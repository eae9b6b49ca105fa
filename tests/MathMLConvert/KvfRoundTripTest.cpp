// END-TO-END: the engine's KVF generator against the model. Each fixture is
// the model's own KVF text (it writes back to its bytes); the engine reads
// it and writes its content again, and the model reads that content into a
// tree of the same shape as the fixture's.
#include <gtest/gtest.h>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "model/kvf/KvfReader.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestTrees.h"

namespace {

using namespace eqtest;

class KvfRoundTrip : public InFixtureKvfEnvironment<DocumentTest> {};

// Fixtures whose tree does not come back, with the construct in the way.
// The reader is the one the LaTeX and text exports use: like the engine's
// importers, which write KVF, it leaves a fraction's bar to the node's
// default, unless the bar is no fraction line (a relation sign, or none).
struct NotKept {
  const char* file;
  const char* why;
};
constexpr const char* kFolded = "the reader takes template 60 as its left-hand twin 54";
constexpr NotKept kNotKept[] = {
    {"template-51-multi-lined-box.kvf", "the engine reads the multi-line box the template wraps in its place"},
    {"template-60-left-angle-division.kvf", kFolded},
    {"stretchy-55-angle-division-fixed-height.kvf", kFolded},
    {"stretchy-56-angle-division-variable-height.kvf", kFolded},
    {"attribute-boxes.kvf", "a box inside a box is read into the outer one"},
    {"attribute-colors.kvf", "a box inside a box is read into the outer one"},
    {"struts-and-marks.kvf", "math struts are kept on the leaf after them and tabs are not read: the KVF text has neither"},
};

bool Kept(const std::string& file) {
  for (const NotKept& row : kNotKept)
    if (file == row.file) return false;
  return true;
}

// The content section as the engine writes it from the text's tree, for the
// creator's platform and version; empty, with the error's detail, when the
// engine cannot read the text.
std::string EngineContent(const std::string& text, std::string& failure) {
  CMlContext context;
  CMlKvfReader reader(kKvfLatexPolicy, context, false);
  if (!reader.ReadKvf(text)) {
    failure = context.Error().m_strDetail;
    return {};
  }
  st_import_param params{};
  params.nPlatform = static_cast<int16_t>(reader.Platform());
  params.nVersion = static_cast<int16_t>(reader.Version());
  context.m_iMaxSymbolId = reader.Information().GetMaxSymbolId();
  return reader.Root()->GenerateKvf(context, params);
}

// The text with its content section (the rest of the text from "\CONTENT")
// replaced.
std::string WithContent(const std::string& text, const std::string& content) {
  return text.substr(0, text.find("\\CONTENT")) + content;
}

}  // namespace

TEST_F(KvfRoundTrip, ModelReadsBackTheTreeTheEngineWrites) {
  for (const EquationFixture& fixture : ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    const std::string text = ReadEquationFixture(fixture);
    std::string failure;
    const std::string content = EngineContent(text, failure);
    ASSERT_FALSE(content.empty()) << failure;
    CEqn original, again;
    ASSERT_TRUE(LoadEquation(original, text));
    ASSERT_TRUE(LoadEquation(again, WithContent(text, content)));
    if (Kept(fixture.file))
      EXPECT_EQ(Shape(again.m_root), Shape(original.m_root)) << content;
    else
      EXPECT_NE(Shape(again.m_root), Shape(original.m_root)) << "comes back now: take it off the list";
  }
}
