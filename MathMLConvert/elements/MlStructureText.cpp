#include "MathMLConvert/elements/MlStructureText.h"

#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlError.h"

std::string MlStructureNotConverted(const std::string& construct) {
  SetWarning(kMlEquationNotConverted, construct);
  return {};
}

std::string MlSpokenClosing(const std::string& endClause, const st_export_param_mathspeech& params) {
  return params.nAllEndClause == 1 ? CMlBase::AddDash(endClause, params, 1) : ",";
}

std::string MlEntityReferenceText(const std::string& entity) {
  if (entity.empty() || entity == "?") return "?";
  return "&" + entity + ";";
}
