// The words of AsciiMath the tokeniser knows besides the symbol table:
// aliases, commands, fences and font modifiers, each a table searched in
// row order (the first row that matches wins).
#pragma once

#include <string_view>

// A short form and what it stands for: a symbol (by id, with the name the
// large-operator tables know it by), a double-struck letter, or (symbol -1,
// no letter) a character the symbol table lacks, its UTF-8 text.
struct AsciiMathAlias {
  std::string_view from;
  std::string_view to;
  int symbol;    // -1 for a letter
  char letter;   // the double-struck letter, else 0
};
extern const AsciiMathAlias kAsciiMathAliases[62];
// The first short form of the symbol, for a writer; empty for none.
std::string_view AsciiMathAliasOf(int symbol);

struct AsciiMathCommand {
  std::string_view name;
  int arguments;
  int kind;
};
extern const AsciiMathCommand kAsciiMathCommands[90];

// The words whose scripts AsciiMath sets under and over them ("lim_(x->0)").
bool AsciiMathIsUnderOverWord(std::string_view word);

// The upright words that apply to the expression after them ("sin x",
// "log_2 x"): every one of the command table but those that stand alone
// ("lim", "mod", "and").
bool AsciiMathIsFunctionWord(std::string_view word);
// The letters AsciiMath takes as functions where a parenthesis follows
// ("f(x)/g(x)" divides the one application by the other).
bool AsciiMathIsOneLetterFunction(std::string_view word);

// Opening and closing fence names; entry i of one pairs with entry i of
// the other. A longer name comes before the one-character name it begins
// with, so the first match is the longest.
extern const std::string_view g_AsciiMathOpenFence[14];
extern const std::string_view g_AsciiMathCloseFence[14];

struct AsciiMathModifier {
  std::string_view name;
  int style;  // letter alphabet (0x21 double-struck ...), -1 none
  int face;   // face bits, -1 none
};
extern const AsciiMathModifier kAsciiMathModifiers[19];

// The KVF fence variable of a fence name; -1 for an invisible or unknown one.
int AsciiMathFenceVariable(std::string_view fence);
