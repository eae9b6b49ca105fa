// A length as the tool windows write it: the number with at most `decimals`
// decimals (trailing zeros dropped), then its unit's text ("14.11mm",
// "120%"; one space for an unknown unit).
#pragma once

#include <string>

#include "foundation/HUnit.h"

std::string LengthText(const HUnit& length, unsigned decimals);
