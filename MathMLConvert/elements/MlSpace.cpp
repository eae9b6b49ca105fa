#include "MathMLConvert/elements/MlSpace.h"

#include "MathMLConvert/elements/MlSpaceTable.h"

CMlSpace::CMlSpace(int spaceKind) : CMlBase(kMlKindSpace), m_iSpace(spaceKind), m_strWidth(GetSpaceWidth(spaceKind)) {}

std::string CMlSpace::GetSpaceWidth(int spaceKind) {
  const stspace* row = FindSpaceRow(spaceKind);
  return row ? row->width : "";
}

std::string CMlSpace::GenerateKvf(CMlContext&, const st_import_param&) {
  return "\\SP(" + std::to_string(m_iSpace) + ")";
}
