// The leaf of one character given by its code point (a "\u" item).
#pragma once

#include <cstdint>

#include "MathMLConvert/core/MlBase.h"

class CMlUnicode : public CMlBase {
 public:
  CMlUnicode(uint32_t codePoint, int strutKind) : m_uiCode(codePoint), m_iStrut(strutKind) {}

  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;

  uint32_t m_uiCode;  // 32-bit: characters outside the first plane stay whole
  int m_iStrut;       // as for the character leaf
};
