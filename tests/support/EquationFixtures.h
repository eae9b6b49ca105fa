// The equation fixtures: KVF documents under tests/fixtures/equations/ that
// cover every construct of the model, listed one a line in the folder's INDEX
// as the file's name, a tab and what it covers. tools/equations/ writes them
// in the environment below; tests, fuzz targets (as a seed corpus) and
// benchmarks read them through these functions.
//
// The functions that make or load documents expect the model's class state as
// a new document needs it (UseFactoryDocumentState, or a DocumentTest).
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/CEqn.h"
#include "model/kvf/KvfState.h"

namespace eqtest {

// One entry of the index.
struct EquationFixture {
  std::string file;    // a plain file name in the fixture folder
  std::string covers;  // what the document holds
};

// The committed fixture folder of the source tree.
std::filesystem::path EquationFixtureFolder();
// The committed drawing fixtures (equations the picture exports are compared
// with the screen on), indexed in the same way.
std::filesystem::path DrawingFixtureFolder();

// The entries of an index text, in its order; blank lines are skipped. A line
// without a tab or a description, or whose name is not a plain ".kvf" file
// name of the folder, makes the whole index bad: false, with the line in error.
bool ParseEquationIndex(std::string_view text, std::vector<EquationFixture>& out, std::string& error);

// The entries of the folder's INDEX. Throws std::runtime_error when the
// index is missing, too big or bad.
std::vector<EquationFixture> ReadEquationIndex(const std::filesystem::path& folder = EquationFixtureFolder());

// The text of one fixture. Throws std::runtime_error when it cannot be read.
std::string ReadEquationFixture(const EquationFixture& fixture,
                                const std::filesystem::path& folder = EquationFixtureFolder());

// The entry of the file of the most bytes: the heaviest document, for benchmarks.
EquationFixture LargestEquationFixture(const std::filesystem::path& folder = EquationFixtureFolder());

// Reads KVF text into doc as opening a document does: the text's tree becomes
// doc's content (laid out when layout is true) and its settings doc's tables.
// False, the content left as it was, when the text holds no equation.
bool LoadEquation(CEqn& doc, const std::string& text, bool layout = false);

// The whole text of doc as a save writes it, in the KVF environment in force.
std::string SaveEquation(CEqn& doc);

// Where two texts first differ, with some bytes of each from there (carriage
// returns shown as "\r"); empty when they are equal.
std::string FirstDifference(std::string_view expected, std::string_view actual);

// The clock of that environment, and of the KVF tests: 9 March 2026, 08:05:07.
void FixtureLocalTime(std::tm& now);

// The KVF environment the fixtures are written in: the factory settings, a
// fixed clock, window title and bounds, and no style set; so a document
// written again gives the same bytes on every machine.
const KvfEnvironment& FixtureKvfEnvironment();

// A document test fixture (DocumentTest of EqnTestSupport.h) in that
// environment, for the tests that read and write documents as the fixtures
// are written: InFixtureKvfEnvironment<DocumentTest>.
template <class DocumentFixture>
class InFixtureKvfEnvironment : public DocumentFixture {
 protected:
  void SetUp() override {
    DocumentFixture::SetUp();
    kvf_set_environment(&FixtureKvfEnvironment());
  }
  void TearDown() override {
    kvf_set_environment(nullptr);
    DocumentFixture::TearDown();
  }
};

}  // namespace eqtest
