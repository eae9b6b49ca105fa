// The leaf of one fixed space (a "\SP" item) and the space table.
#pragma once

#include <string>

#include "MathMLConvert/core/MlBase.h"

class CMlSpace : public CMlBase {
 public:
  explicit CMlSpace(int spaceKind);

  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;

  // The forms of the first row of the kind; "" when the table has none.
  static std::string GetSpaceWidth(int spaceKind);

  int m_iSpace;
  std::string m_strWidth;  // the MathML width
};
