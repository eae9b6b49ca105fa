// The framework's own classes in the class registry, by the ids layouts use.
#pragma once

#include "platform/framework/core/FrameworkTypes.h"

// Registers the framework's classes under their ids (the table in
// FrameworkClasses.cpp lists every id; LPrintout's is refused); a later
// registration of the same id, such as the program's own, replaces them.
void RegisterFrameworkClasses();
