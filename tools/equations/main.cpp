// Writes the equation fixtures: one KVF document per fixture and the INDEX,
// one line per document (its name, a tab, what it covers), into a folder,
// and the drawing fixtures (equations the picture exports are compared with
// the screen on) into a second one:
//
//   equation_fixtures tests/fixtures/equations tests/fixtures/drawings
//
// Run by hand when the set or the KVF writer changes, and commit the result;
// a test runs it into a fresh folder and compares. Files it no longer writes
// are not removed: empty the folder first when fixtures go away.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "model/kvf/KvfState.h"
#include "platform/folders/Folders.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestDocuments.h"
#include "tools/equations/Fixtures.h"

namespace fixtures {

std::string Slug(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += char(std::tolower(static_cast<unsigned char>(c)));
    else if (!out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

std::string Number2(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

namespace {

FixtureList AllFixtures() {
  FixtureList all;
  AddTemplateFixtures(all);
  AddSymbolFixtures(all);
  AddStyleFixtures(all);
  AddStressFixtures(all);
  AddRealisticFixtures(all);
  return all;
}

// The document text of one fixture.
std::string Written(const Fixture& fixture) {
  CEqn doc;
  sketch::Finish(doc, fixture.build(doc));
  return eqtest::SaveEquation(doc);
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  if (WriteFileAtomically(path, bytes) == noErr) return true;
  std::fprintf(stderr, "equation_fixtures: cannot write %s\n", path.c_str());
  return false;
}

// The fixtures and their INDEX into folder; the exit status.
int WriteSet(const std::filesystem::path& folder, const FixtureList& set) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "equation_fixtures: cannot make %s\n", folder.c_str());
    return 1;
  }
  std::string index;
  std::set<std::string> names;
  for (const Fixture& fixture : set) {
    if (!names.insert(fixture.file).second) {
      std::fprintf(stderr, "equation_fixtures: two fixtures named %s\n", fixture.file.c_str());
      return 1;
    }
    if (!Write(folder / fixture.file, Written(fixture))) return 1;
    index += fixture.file + '\t' + fixture.covers + '\n';
  }
  return Write(folder / "INDEX", index) ? 0 : 1;
}

}  // namespace

}  // namespace fixtures

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: equation_fixtures <folder> <drawing-folder>\n");
    return 2;
  }
  eqtest::UseFactoryDocumentState();
  kvf_set_environment(&eqtest::FixtureKvfEnvironment());
  fixtures::FixtureList drawings;
  fixtures::AddDrawingFixtures(drawings);
  if (const int status = fixtures::WriteSet(argv[1], fixtures::AllFixtures())) return status;
  return fixtures::WriteSet(argv[2], drawings);
}
