// The reader's own tree builders: wrapping and unwrapping boxes, the
// equation and matrix templates, binding the operands of infix and big
// operators, and giving subtrees size classes, styles, math classes and
// fonts. Every walk over a tree is iterative (or bounded by
// kTexMaxTreeDepth), so no text can make them overflow the stack.
#pragma once

#include "model/CEq.h"

class TexParser;

// Reader marks in a node's flag word (the first seven stay in the tree).
inline constexpr UInt32 kTexMarkMathType = 0x1;
inline constexpr UInt32 kTexMarkSize = 0x2;
inline constexpr UInt32 kTexMarkStyle = 0x4;
inline constexpr UInt32 kTexMarkClass = 0x8;
inline constexpr UInt32 kTexMarkFontName = 0x10;
inline constexpr UInt32 kTexMarkFontSize = 0x20;
inline constexpr UInt32 kTexMarkFace = 0x40;
inline constexpr UInt32 kTexMarkAlignGiven = 0x2000;
inline constexpr UInt32 kTexMarkTakesBefore = 0x4000;
inline constexpr UInt32 kTexMarkTakesAfter = 0x8000;
inline constexpr UInt32 kTexMarkOperand = 0x10000;

// The first member of node's sibling list; null for null.
CEq* tex_first(CEq* node);
// The last member of node's sibling list; null for null.
CEq* tex_last(CEq* node);
// Appends the detached list (given by any member) after tail, the last
// member of its own list, without walking tail's list (the model's append
// walks it, which makes long rows quadratic); the new last member.
CEq* tex_splice(CEq* tail, CEq* list);
// The sibling links the three above have stepped over on this thread: the
// parser takes the count of its own parse from it.
long tex_links_walked();

// node when it is a box or multibox; else a new box holding node's sibling
// list (empty for null). Null when the box cannot be made.
CEq* yy_make_box(TexParser& p, CEq* node);
// The first node of node's sibling list after every box of it gave way to
// its children; null when nothing is left.
CEq* yy_eliminate_box(CEq* node);
// A multibox wrapped in a new equation template; a box's children (the box
// freed); anything else unchanged. Null for null or when memory runs out
// (the multibox is then untouched).
CEq* yy_make_eqn(TexParser& p, CEq* node);
// A matrix template made of the rows of node (a multibox, or a box whose
// alignment marks divide cells), which it replaces and frees; null, node
// untouched, when node is no matrix (a box without marks, more than 32 rows
// or columns) or memory runs out.
CEq* yy_make_matrix(TexParser& p, CEq* node);
// Deletes the alignment marks of every row of a multibox.
void yy_noalign(CEq* node);
// The infix operators of a chain take their operands, then the big
// operators; the first node of the result.
CEq* yy_binding(CEq* chain);
CEq* yy_binding_mid(CEq* chain);
CEq* yy_binding_largeop(CEq* chain);

void yy_set_math_type(CEq* node);
void yy_set_box_style(TexParser& p, CEq* node, EQSIZE size);
void yy_set_default(TexParser& p, EQSIZE size, CEq* node);
void yy_set_math_style(CEq* node, SInt32 style);
void yy_set_char_style(CEq* node, UInt16 value);
void yy_fix_math_style(TexParser& p, CEq* box);
// The grammar's style words (a function row in the high byte, 0xFF for a
// command of no list, the style in the low byte) become the model's style
// and function index.
void yy_split_style_words(CEq* root);
