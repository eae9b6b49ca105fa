// The LaTeX corpus: formulas as people write them, one a row of
// tests/fixtures/latex-corpus.tsv.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace latextest {

// The formulas of the corpus, in order: the first column of each row. A
// program that is no test names the fixtures' folder itself.
inline std::vector<std::string> LatexCorpus(const std::string& fixtures = DZ_FIXTURES_DIR) {
  std::ifstream in(fixtures + "/latex-corpus.tsv");
  std::vector<std::string> formulas;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') formulas.push_back(line.substr(0, line.find('\t')));
  return formulas;
}

}  // namespace latextest
