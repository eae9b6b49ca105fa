// The leaf of a run of one-byte text (a "\C" run) or of two-byte text (a
// "\W" word).
#pragma once

#include <string>

#include "MathMLConvert/core/MlTemplate.h"

class CMlCharacter : public CMlBase {
 public:
  // strutKind: the strut command before the run, 0 none, 1 "\MS", 2 "\MSA",
  // 3 "\MSD", 4 to 6 "\MSH(3)" to "\MSH(5)".
  CMlCharacter(std::string text, bool word, int strutKind)
      : CMlBase(kMlKindCharacter), m_strText(std::move(text)), m_bWord(word), m_iStrut(strutKind) {}

  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;

  // The text with a backslash before every occurrence of the mark.
  static std::string AddEscape(const std::string& text, char mark);

  std::string m_strText;
  bool m_bWord;
  int m_iStrut;
};
