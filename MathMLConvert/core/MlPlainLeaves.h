// The leaves of the AsciiMath and spoken-text readers: characters and
// symbols measured against the style of their class, so that a leaf in its
// class's default look writes no attribute of its own. Text here is ASCII or
// one-byte text of the target's character set: the readers hand every other
// character over as a symbol or a Unicode leaf.
#pragma once

#include <string>
#include <string_view>

#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/core/MlTemplate.h"

// The colour of a set attribute around a leaf is the leaf's.
void MlTakeColour(CMlAttribute& attribute, const CMlAttribute& around);

// The attribute of a character run: the style of its first character's
// class (letters 2, digits 6, others 0; 2 for a letter alphabet of the
// inherited attribute), the inherited face and colour over it; unset when
// it comes to the style's own look. With fontSuffixes a face that the style's font name
// already carries (" Bold", " Italic") is not given again.
CMlAttribute MlPlainCharacterAttribute(const CMlImportReader& reader, std::string_view text,
                                       const CMlAttribute& attribute, bool fontSuffixes);

// A face bit the font name already carries (" Bold", " Italic") is dropped
// from the face; a suffix the face does not carry is dropped from the name.
void MlReduceFontSuffixes(CMlAttribute& attribute);

// Appends a character run of the text (control bytes as blanks; the model
// keeps none as text) with its measured attribute; false past the budget.
bool MlAppendPlainCharacter(CMlImportReader& reader, std::string_view text, const CMlAttribute& attribute,
                            CMlTemplate& parent, bool fontSuffixes);

// Appends a character run of the text (control bytes as blanks) with the
// attribute given; false past the budget.
bool MlAppendCharacterAs(CMlImportReader& reader, std::string_view text, const CMlAttribute& attribute,
                         CMlTemplate& parent);

// Appends a symbol: a Greek letter is upright and measured against its
// Greek style, any other symbol against style 0.
bool MlAppendPlainSymbol(CMlImportReader& reader, int symbolId, int kind, const CMlAttribute& attribute,
                         CMlTemplate& parent);
