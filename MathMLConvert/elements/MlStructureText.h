// Text pieces the structure nodes share in the text formats: the warning of
// a construct a format cannot express, and the end of a spoken construct.
#pragma once

#include <string>

#include "MathMLConvert/core/MlParam.h"

// The warning of a structure node that a format cannot express.
inline constexpr char kMlEquationNotConverted[] = "The Equation was not converted";

// Records the warning "The Equation was not converted" with the construct's
// name; the empty text, which stands in the construct's place.
std::string MlStructureNotConverted(const std::string& construct);

// How a spoken construct ends: its end clause after a blank when every end
// clause is asked for, else a comma.
std::string MlSpokenClosing(const std::string& endClause, const st_export_param_mathspeech& params);

// The text of a character given by its entity, for an attribute value or
// element text: "&name;" (which the MathML writer's last pass restores from
// its escaped form), or a bare "?" for a character the tables lack, so that
// no empty or unknown reference reaches the XML.
std::string MlEntityReferenceText(const std::string& entity);
