// The text of each template kind as a list of pieces: fixed words, slots,
// and the words chosen by a symbol child's kind. One row per EQTEMP, plus the
// three rows past 63 that hold the unsupported writer. The pieces name the
// template's children by index, so a test can hold them against the slot
// roles of model/EqTemplateKinds.h.
#pragma once

#include "platform/base/MacTypes.h"

enum class TexPieceKind : UInt8 {
  kEnd,
  kText,         // the text, as it stands
  kSlot,         // child: a box slot, through tex_save_box
  kSign,         // child: an integral sign
  kOperator,     // child: a large operator, written as its symbol name
  kLongArrow,    // child: a stretchy arrow, as a long arrow word
  kUnderArrow,   // child: ... as an under-arrow word
  kOverArrow,    // child: ... as an over-arrow word
  kUnderMark,    // child: a stretchy mark below
  kOverMark,     // child: a stretchy mark above
  kAccentBefore, // child: an accent node whose word stands before its base
  kAccentAfter,  // child: ... after its base
  kWide,         // child: a wide symbol
  kFence,        // child, other: the left and right delimiters (-1 for none), with the body slot 0 between them
  kSeparator,    // child: the bar of a middle fence
  kFractionBar,  // child: the bar of a fraction, "\over" ("\tover" in script size) or "\above0pt"
  kRootWord,     // "\root" ("\sqrt" in the minimum-plain form), "\c..." for alignment mode 1
  kSqrtWord,     // "\sqrt", "\csqrt" for alignment mode 1
  kRootIndex,    // child: the index slot ("[...]" in the minimum-plain form)
  kRootOf,       // "\of" (nothing in the minimum-plain form)
  kMatrix,       // the whole matrix
  kNegation,     // child: the stroke of a negation, as "\not"
  kBracket,      // child: the bracket of a labelled brace template, "\overbrace" and its kin
  kUnsupported,  // "\unsupported_template" and the first slot
};

struct TexPiece {
  TexPieceKind kind = TexPieceKind::kEnd;
  SInt8 child = -1;
  SInt8 other = -1;
  const char* text = nullptr;
};

inline constexpr SInt32 kTexPiecesPerTemplate = 7;
inline constexpr SInt32 kTexTemplateRows = 67;

struct TexTemplateRow {
  const char* writer;  // its name, for messages
  TexPiece pieces[kTexPiecesPerTemplate];
};

// Row 0-66 of the table; null outside.
const TexTemplateRow* tex_save_type_template(SInt32 row);
