// Small tree builders shared by the tests, the fuzz targets and the
// benchmarks. They link nodes by hand, without the document's child arrays;
// a document that takes the tree (SetContent) rebuilds those.
#pragma once

#include <initializer_list>
#include <string>

#include "foundation/HString.h"
#include "model/CEq.h"
#include "model/EqKinds.h"

namespace eqtest {

// A bare node of a type and subtype; a character gets no function index.
CEq* Node(EQTYPE type, SInt32 subtype = 0);
// Appends child at the end of parent's child list.
void Append(CEq* parent, CEq* child);
CEq* With(CEq* parent, std::initializer_list<CEq*> children);
// Puts replacement in the place of parent's first child (a template's first
// slot), which is disposed of with everything below it.
void ReplaceFirstChild(CEq* parent, CEq* replacement);
CEq* Char(unsigned char code, EQSTYLE style = EQSTYLE_MATH);
CEq* Symbol(UInt32 index, EQSTYLE style = EQSTYLE_MATH);
CEq* Box(std::initializer_list<CEq*> children = {});
CEq* Template(EQTEMP kind, std::initializer_list<CEq*> children);
// Appends one character run per letter of text to box.
void Text(CEq* box, const char* text);
// The n-th child (0-based); null past the last.
CEq* Child(CEq* parent, int n);
// The nodes of a sibling list and everything below it, accents included.
long CountNodes(const CEq* first);
// The shape of a sibling list: every node's type, subtype and value (the
// character, symbol, kind ...), its accents and its children, in order;
// styles are left out.
std::string Shape(const CEq* first);

std::string Str(const HString& s);
std::string Str(const unsigned char* pascal);
void SetPascal(unsigned char* out, const char* text);

}  // namespace eqtest
