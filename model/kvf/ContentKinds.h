// The stretchy kinds the KVF text carries, and those that carry more than
// their number. What a template's parameter list and body hold is the
// template kind's row (model/EqTemplateKinds.h).
#pragma once

#include "model/EqKinds.h"
#include "model/EqTemplateKinds.h"

// Stretchy kinds 0-95 are written and read (95 was written but never read
// back before); the rest of kVariableKindCount no text carries.
inline constexpr SInt32 kKvfVariableKindCount = EQVARIABLE_DIAMONDLINE + 2;
inline constexpr SInt32 kKvfFrameKind = 38;
// Kinds whose value (the number of integral signs) travels as a second number.
bool kvf_variable_has_value(SInt32 kind);
