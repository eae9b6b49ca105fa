// The framework's own classes in the class registry, by the ids layouts use.
#pragma once

#include "platform/framework/core/FrameworkTypes.h"
#include "platform/framework/core/URegistrar.h"

// Registers the framework's classes under their ids (the table in
// FrameworkClasses.cpp lists every id; LPrintout's is refused); a later
// registration of the same id, such as the program's own, replaces them.
void RegisterFrameworkClasses();
// The framework's creator of that id, or null (an id it does not make, or
// a refused one).
ClassCreatorFunc FrameworkClassCreator(ClassIDT id);
