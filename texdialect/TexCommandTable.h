// The TeX dialect's fixed command vocabulary, its index by second character,
// and the two lookups over it and over the command names of the model's
// symbol table. The writer asks them whether a run of function-style letters
// would read back as a command or a symbol; the lexer asks them for every
// command word it reads.
#pragma once

#include <array>
#include <span>

#include "platform/base/MacTypes.h"

struct TexCommand {
  const char* name;  // a backslash and the command word
  SInt32 token;      // the parser's terminal
};

// Tokens of the right-hand accent commands (\sphat ... \spdddot), in the
// order hat, check, tilde, acute, dot, double dot, triple dot.
inline constexpr SInt32 kTokenRightAccentFirst = 408;

// Every command, sorted by the byte values of the names (strcmp order).
extern const std::span<const TexCommand> CommandTbl;

// For each byte value c, the first row of CommandTbl whose name has c right
// after the backslash; -1 when none.
using TexCommandIndex = std::array<SInt32, 256>;
extern const TexCommandIndex CommandTblOffset;

// Builds the index of CommandTbl (what CommandTblOffset holds).
TexCommandIndex initial_command_table();

SInt32 get_command_table_count();
// The rows of the symbol table of document; 0 without one.
SInt32 get_symbol_table_count(void* document);

// The row of CommandTbl named exactly name; -1 when none.
SInt32 yy_is_tex_command(const char* name);

// The symbol-table row whose command name is name; failing that, the first
// row in table order whose name begins with name (the lexer reads \al as
// \aleph). -1 when none, and always without a document.
SInt32 yy_is_symbol(void* document, const char* name);
// The row whose name is exactly name; -1 when none.
SInt32 yy_is_symbol_exactly(void* document, const char* name);
