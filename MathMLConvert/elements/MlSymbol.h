// The leaf of one symbol of the engine's symbol table (a "\S" item).
#pragma once

#include "MathMLConvert/core/MlBase.h"

class CMlSymbol : public CMlBase {
 public:
  CMlSymbol(int symbolId, int strutKind) : CMlBase(kMlKindSymbol), m_iSymbol(symbolId), m_iStrut(strutKind) {}

  // A symbol the KVF version being written lacks (above the context's
  // highest id) becomes a "?" in the context's error colour.
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;

  int m_iSymbol;
  int m_iStrut;  // as for the character leaf
};
