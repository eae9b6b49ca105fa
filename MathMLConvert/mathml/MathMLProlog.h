// The text the MathML reader hands to the XML layer: outside MathML made
// UTF-8 and given the bundled MathML DTD, in one forward pass over the
// prolog (everything before the first element).
//
//   - UTF-16 (by its byte-order mark or its first characters) and any
//     encoding an XML declaration names become UTF-8, and the declaration
//     then says so; a UTF-8 byte-order mark goes.
//   - The document type stands after the XML declaration: the text's own
//     when it names the MathML DTD and declares nothing of its own (and the
//     ignore-DTD flag is off), else ours, which the XML layer resolves to the
//     bundled DTD. So the named character entities of MathML always resolve,
//     and a page's own DOCTYPE (XHTML plus MathML with its internal subset)
//     never takes them away.
//   - With the ignore-DTD flag, an "<?xml-stylesheet" instruction of the
//     prolog becomes a comment.
// Comments and processing instructions are passed over whole, so markup in
// a comment is never taken for a declaration.
#pragma once

#include <string>
#include <string_view>

#include "MathMLConvert/core/MlError.h"

enum class MlPrologResult {
  kReady,
  kUnknownEncoding,       // the declared encoding has no converter, or the bytes do not fit it
  kUnterminatedDoctype,   // a "<!DOCTYPE" without its closing ">"
};

// The document type the reader gives a text.
inline constexpr std::string_view kMlMathDoctype = "<!DOCTYPE math SYSTEM \"mathml.dtd\">\n";

// Where the first element starts, in the prepared text and in the text as
// given (lines and columns from 1, in characters), so that a place the XML
// layer finds in the one is told in the other.
struct MlPrologShift {
  long preparedLine = 1, preparedColumn = 1;
  long line = 1, column = 1;

  // The place in the text as given; a place inside the prolog, which the
  // preparation rewrote, stays as found.
  MlXmlBreak Given(MlXmlBreak at) const;
};

MlPrologResult MlPrepareMathMLText(std::string_view text, bool ignoreDTD, std::string& out,
                                   MlPrologShift* shift = nullptr);
