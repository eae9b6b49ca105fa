// The classes windows, dialogs and panes are made of, by the class ids their
// layouts name: the framework's first, then the program's own, which take
// precedence (the last registration of an id wins: 'etxt' is the program's
// once its edit field exists; the about box, 'dlog', is the framework's
// dialog itself).
#pragma once

#include "platform/framework/core/URegistrar.h"

struct ClassRegistration {
  enum class Maker { kFramework, kProgram };
  ClassIDT id;
  const char* className;
  Maker maker;
  ClassCreatorFunc creator;  // kProgram only
};

// Every registration, in order.
const ClassRegistration* ApplicationClassRegistrations(size_t* count);

// Registers them in order. A class not built yet is left out: its id keeps
// the framework's class when there is one, else a layout naming it fails
// with kUnknownClassError, naming the id.
void RegisterApplicationClasses();
