// Small equations written as text, for the editing tests: the same notation
// builds a tree and shows one.
//
//   ab        a box holding the characters a and b
//   {ab|cd}   a multibox of two lines
//   a^        a with an upper accent (one ^ per accent)
//   R(ab)     a square root over ab
//   A(ab)     an upper accent template over ab
//   T17(ab)   (shown only) any other template: its kind and its box slots
//   \plus     the symbol of "+" (also \minus, \equal); shown: any symbol
//             by its name; _ a space
//   <82A0>    a two-byte character
#pragma once

#include <string>

#include "editor/core/CEqEdit.h"

namespace edtest {

// The tree written as text; null for text it cannot read.
CEq* ParseTree(const std::string& text);
// The text of a tree (its root).
std::string ShowTree(const CEq* root);

// The box that holds the n-th line of the root (0: the root itself when it
// is a box), and the k-th node of a box (k -1: none, the box's start).
CEq* Line(CEqEdit& edit, int n);
CEq* NodeAt(CEq* box, int k);

}  // namespace edtest
