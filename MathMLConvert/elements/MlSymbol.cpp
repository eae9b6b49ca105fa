#include "MathMLConvert/elements/MlSymbol.h"

#include "MathMLConvert/core/MlContext.h"

std::string CMlSymbol::GenerateKvf(CMlContext& context, const st_import_param& params) {
  if (m_iSymbol > context.m_iMaxSymbolId) {
    m_Attribute.m_uiColor = context.m_uiErrorColor;
    m_Attribute.m_iColorIndex = context.Settings().GetColorIndex(context.m_uiErrorColor, true, params.nPlatform);
    return "\\C" + GenerateKvfAttribute(params, 0, true) + "(?)";
  }
  return "\\S" + GenerateKvfAttribute(params, 0, true) + "(" + std::to_string(m_iSymbol) + ")";
}
