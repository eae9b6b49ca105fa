#include "MathMLConvert/elements/MlUnicode.h"

std::string CMlUnicode::GenerateKvf(CMlContext&, const st_import_param& params) {
  return "\\u" + GenerateKvfAttribute(params, 0, true) + "(" + std::to_string(m_uiCode) + ")";
}
