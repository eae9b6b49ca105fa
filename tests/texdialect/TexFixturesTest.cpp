// Every equation fixture written in both forms of the dialect: each writes
// without fault, and the minimum-plain form of all of them, in a small
// preamble that gives the dialect's own commands a meaning, is typeset by
// plain TeX without an error.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/HString.h"
#include "model/kvf/KvfReader.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/ProgramRun.h"
#include "texdialect/TexCommandTable.h"
#include "texdialect/TexDialect.h"

namespace {

using namespace eqtest;

class TexFixtures : public InFixtureKvfEnvironment<DocumentTest> {
 protected:
  // The text of each fixture in the form asked for, by file name.
  std::vector<std::pair<std::string, std::string>> WriteAll(UInt8 minimum) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const EquationFixture& fixture : ReadEquationIndex()) {
      CEqn doc;
      if (!LoadEquation(doc, ReadEquationFixture(fixture))) {
        ADD_FAILURE() << fixture.file << " does not load";
        continue;
      }
      Handle text = ExportTex(&doc, doc.m_root, minimum);
      if (text == nullptr) {
        ADD_FAILURE() << fixture.file << " wrote no text";
        continue;
      }
      const std::string bytes(*text, size_t(GetHandleSize(text)));
      DisposeHandle(text);
      if (doc.m_root->m_child != nullptr && bytes == std::string("$$$$", 5)) ADD_FAILURE() << fixture.file << " wrote nothing";
      texts.emplace_back(fixture.file, bytes);
    }
    return texts;
  }
};

TEST_F(TexFixtures, EveryFixtureWritesOneNulTerminatedTextInBothForms) {
  for (const UInt8 minimum : {0, 1}) {
    const auto texts = WriteAll(minimum);
    EXPECT_EQ(texts.size(), ReadEquationIndex().size());
    for (const auto& [file, text] : texts) {
      ASSERT_GE(text.size(), 5u) << file;
      EXPECT_EQ(text.find('\0'), text.size() - 1) << file;
      EXPECT_EQ(text.substr(0, 2), "$$") << file;
      EXPECT_EQ(text.substr(text.size() - 3), std::string("$$\0", 3)) << file;
      EXPECT_EQ(text.find("$$", 2), text.size() - 3) << file;
      if (minimum) {
        EXPECT_EQ(text.find("\\size"), std::string::npos) << file;
      }
    }
  }
}

TEST_F(TexFixtures, PlainTexTypesetsTheMinimumPlainFormOfEveryFixture) {
  const std::string tex = dztest::InstalledProgram("tex");
  if (tex.empty()) GTEST_SKIP() << "plain TeX (tex) is not installed";
  const std::filesystem::path dir = std::filesystem::path(DZ_TEST_OUTPUT_DIR) / "tex-fixtures";
  std::filesystem::create_directories(dir);
  std::ifstream preamble(std::filesystem::path(DZ_SOURCE_DIR) / "tests/texdialect/dialect-preamble.tex", std::ios::binary);
  ASSERT_TRUE(preamble) << "the preamble is missing";
  std::ostringstream doc;
  doc << preamble.rdbuf();
  // Names of symbols and functions, and the words the writer makes of
  // other function-style letters, stand for themselves where plain TeX lacks
  // them; the dialect's own commands must all be in the preamble.
  const auto texts = WriteAll(1);
  std::set<std::string> words;
  for (const auto& [file, text] : texts)
    for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
      size_t end = at + 1;
      while (end < text.size() && std::isalpha(UInt8(text[end]))) ++end;
      const std::string word = text.substr(at, end - at);
      if (word.size() > 1 && yy_is_tex_command(word.c_str()) < 0) words.insert(word.substr(1));
    }
  for (const std::string& word : words) doc << "\\dzprovide{" << word << "}\n";
  for (const auto& [file, text] : texts) {
    doc << "\\message{[fixture " << file << "]}\n";
    doc << text.substr(0, text.size() - 1) << "\n\n";
  }
  doc << "\\bye\n";
  const std::filesystem::path source = dir / "fixtures.tex";
  std::ofstream(source, std::ios::binary) << doc.str();
  const int status = dztest::RunWithFiles({tex, "-interaction=nonstopmode", "-output-directory=" + dir.string(), source.string()},
                                          "/dev/null", (dir / "tex.out").string());
  std::ifstream log(dir / "fixtures.log");
  std::string line, errors, fixture;
  while (std::getline(log, line)) {
    if (const size_t at = line.find("[fixture "); at != std::string::npos) fixture = line.substr(at);
    if (!line.empty() && line[0] == '!') errors += fixture + " " + line + "\n";
  }
  EXPECT_EQ(status, 0) << errors << "see " << source;
  EXPECT_EQ(errors, "");
}

}  // namespace
