// The layout of each template kind: one function per kind, found through one
// table (TemplateLayouts.cpp). A family of kinds keeps its functions in a
// file of its own and lists them there.
#pragma once

#include "layout/CEqnLayout.h"

// Lays out a template whose children are laid out: its children's places,
// its bounds, frame and baseline.
using TemplateLayout = void (*)(CEqnLayout& layout, CEq* temp);

// The layout of a kind. A number that is no kind gets one that throws
// InternalAssertError: such a tree is refused, never laid out wrongly.
TemplateLayout eq_template_layout(SInt32 kind);
