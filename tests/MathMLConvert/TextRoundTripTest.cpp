// END-TO-END: every equation fixture written as AsciiMath (or as spoken
// text with every end clause), read back as a document and written again
// gives the same text, but for the fixtures of the tables below, each with
// what is in the way. Each text read opens in the model.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/MathMLConvert/TextImport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace {

struct NotKept {
  const char* file;
  const char* why;
};
#include "tests/MathMLConvert/TextRoundTripExceptions.inc"

bool WriteAsciiMath(const std::string& kvf, std::string& out) { return ExportToAsciiMath(kvf, out, {0, 0}); }

bool WriteSpeech(const std::string& kvf, std::string& out) {
  return ExportToMathSpeech(kvf, out, {0, 0, 0, 1, 0, 0});
}

// As the program speaks by default: no end clause but the last ones.
bool WriteShortSpeech(const std::string& kvf, std::string& out) {
  return ExportToMathSpeech(kvf, out, {0, 0, 0, 0, 0, 0});
}

class TextRoundTrip : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {
 protected:
  template <std::size_t N>
  void Check(bool (*write)(const std::string&, std::string&), texttest::Importer read, const NotKept (&table)[N]) {
    std::set<std::string> listed;
    for (const NotKept& row : table) listed.insert(row.file);
    for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
      SCOPED_TRACE(fixture.file);
      std::string first, again;
      ASSERT_TRUE(write(eqtest::ReadEquationFixture(fixture), first));
      const latextest::Import imported = texttest::ImportWith(read, first);
      CEqn doc;
      const bool loads = imported.ok && eqtest::LoadEquation(doc, imported.kvf);
      if (imported.ok) { EXPECT_TRUE(loads) << first; }
      const bool back = loads && write(eqtest::SaveEquation(doc), again) && again == first;
      if (listed.count(fixture.file))
        EXPECT_FALSE(back) << "comes back now: take it off the table";
      else
        EXPECT_TRUE(back) << first << "\n" << again << "\n" << imported.error << " " << imported.detail;
    }
  }
};

}  // namespace

TEST_F(TextRoundTrip, FixturesComeBackAsTheirAsciiMath) { Check(WriteAsciiMath, ImportFromAsciiMath, kAsciiMathNotKept); }

TEST_F(TextRoundTrip, FixturesComeBackAsTheirSpokenText) { Check(WriteSpeech, ImportFromMathSpeech, kSpeechNotKept); }

TEST_F(TextRoundTrip, FixturesComeBackAsTheirShortSpokenText) {
  Check(WriteShortSpeech, ImportFromMathSpeech, kShortSpeechNotKept);
}
