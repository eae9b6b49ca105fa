// The stylesheet of the XHTML page form: rules that make a browser drawing
// MathML Core alone (no script) draw the markup Core lacks as MathML 3
// means it: the long division's bracket (menclose notation="longdiv"), the
// arrows through the content (notation="rightarrow", "leftarrow" and
// "leftrightarrow") and the rules between a table's rows and columns
// (rowlines, columnlines), the alignment and spacing of its columns
// (columnalign, a columnspacing of zero), the frames and strikes of the
// other notations (box, roundedbox, circle, the sides, the four strikes);
// and rules that draw what Core draws otherwise as the program does: a
// fraction's gaps and its parts' size, a long arrow's reach past its
// labels, and the signs no common math font has, in a font of the page's
// own. The rules are the page's own, in its head: the math markup and what
// any reader reads stay as they are, but for the class that names a long
// arrow and a sign in the page's font.
#pragma once

#include <string>

class CMlXMLNode;

// The "style" element the page's head needs for the math below it, with its
// line break; empty when the math uses none of that markup. Gives the
// tokens of a sign in the page's font the class its rule names.
std::string MlPageStyleSheet(CMlXMLNode& math);
