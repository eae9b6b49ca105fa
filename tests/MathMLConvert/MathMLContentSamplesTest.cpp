// Content MathML from an outside writer (sympy's content printer) and the
// presentation its reference stylesheet makes of it, both committed in
// tests/fixtures/mathml/content by tools/mathml-corpus/content.py: every
// sample imports and opens in the model, and its tree has the shape of the
// reference's, but for the listed samples (a reference the import refuses
// counts as differing).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTrees.h"

namespace {

namespace fs = std::filesystem;

struct ShapeDiffers {
  const char* sample;
  const char* why;
};
#include "tests/MathMLConvert/MathMLContentSamplesExceptions.inc"

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shape of the import of the text, or why there is none.
std::string ShapeOf(const std::string& mathml) {
  const mathmltest::Imported r = mathmltest::Import(mathml);
  if (!r.ok) return "not read: " + std::to_string(r.code) + " " + r.detail;
  CEqn doc;
  return eqtest::LoadEquation(doc, r.kvf) ? eqtest::Shape(doc.m_root) : "the model opens nothing";
}

class MathMLContentSamples : public mathmltest::ImportTest {};

TEST_F(MathMLContentSamples, ImportLikeTheirReferencePresentation) {
  const fs::path folder = fs::path(dztest::kFixturesDir) / "mathml/content";
  const std::string suffix = ".content.mml";
  std::set<std::string> listed;
  for (const ShapeDiffers& row : kShapeDiffers) listed.insert(row.sample);
  int samples = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string name = file.substr(0, file.size() - suffix.size());
    SCOPED_TRACE(name);
    ++samples;
    const std::string content = ShapeOf(ReadText(entry.path()));
    EXPECT_NE(content.rfind("not read", 0), 0u) << content;
    EXPECT_NE(content, "the model opens nothing");
    const std::string reference = ShapeOf(ReadText(folder / (name + ".presentation.mml")));
    if (listed.count(name))
      EXPECT_NE(content, reference) << "the shapes agree now: take it off the table";
    else
      EXPECT_EQ(content, reference);
  }
  EXPECT_GT(samples, 0) << "no samples in " << folder;
}

}  // namespace
