// The texts the status line shows for node kinds, sizes, styles and space
// codes. They are the program's own texts and stay exactly as they are.
#pragma once

#include <cstddef>

#include "model/EqKinds.h"

inline constexpr SInt32 kSpaceNameCount = 42;     // codes 0-39, then "???" twice
inline constexpr SInt32 kSizeNameCount = 11;

extern const char* const g_VariableNameTable[kVariableKindCount];
extern const char* const g_SpaceNameTable[kSpaceNameCount];
extern const char* const g_SizeNameTable[kSizeNameCount];

// The status-line text of a template kind (its row's name); "Unknown Template"
// out of range.
const char* eq_template_name(SInt32 kind);
// The text of a stretchy kind; kinds above 94 (and below 0) have none of
// their own.
const char* eq_variable_name(SInt32 kind);
// The text of a size class; "Unknown Size" out of range.
const char* eq_size_name(SInt32 size);
// The text of a space code; "???" beyond the table.
const char* eq_space_name(SInt32 code);
// The text of a style, formatted into out (at most size bytes with its NUL);
// symbol says the node is a symbol character, which names style 0 apart.
// Returns out.
char* eq_style_name(SInt32 style, bool symbol, char* out, size_t size);
