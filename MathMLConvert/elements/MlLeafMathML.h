// MathML steps the leaves share: the padded box a math strut asks for, and
// the token of a symbol or code point given by its entity.
#pragma once

#include <string>

#include "MathMLConvert/core/MlBase.h"

// Whether the strut kind widens its leaf with an "mpadded" (4 to 6).
bool MlIsPaddingStrut(int strutKind);

// The element a leaf's token goes into. Struts 4 to 6 ("\MSH(3)" to
// "\MSH(5)") widen the leaf with an "mpadded" in the presentation part,
// and the leaf is then written as presentation markup (contentMarkup
// becomes false); other struts leave the parent.
CMlXMLElement MlStrutTarget(CMlBase& leaf, int strutKind, bool& contentMarkup, CMlXMLDocument& doc,
                            CMlXMLElement& parent);

// The presentation token of a character: "mi" for a letter (Latin, Greek,
// Hebrew, the letterlike and mathematical alphanumeric symbols) and for
// the ordinary symbols written as identifiers (infinity, the empty set),
// "mn" for a digit, "mo" for everything else (operators, fences,
// punctuation), as readers, screen readers and browsers expect.
const char* MlTokenName(char32_t code);

// Whether a character of one-byte text is a sign beyond ASCII that the
// program spaces as an ordinary character (a bullet, a dagger, a section
// sign), which MlTokenName would write as an operator.
bool MlIsOrdinaryOneByteSign(char32_t code);

// The token of a character of one-byte text: as MlTokenName, but "mtext"
// for an ordinary sign, which an "mo" would space as an operator.
const char* MlOneByteTokenName(char32_t code);

// A fence character typed into a run or set as a symbol keeps its size:
// readers stretch an "mo" holding a bracket or bar to the height of its row
// (a typed "(" beside a fraction would grow to the fraction's height), so
// such a token says it does not stretch. Fence templates stretch.
void MlKeepTypedSize(CMlXMLElement& token, const char* name, char32_t code);

// Writes a symbol or code point (the character code, 0 when it has none):
// its token `tokenName` (or "ci" in content markup) holding the entity
// reference, with the leaf's face, size and colour where they differ from
// its surroundings. An entity of "?" is reported with the message and
// number (and a comment when params ask for one) and written as a question
// mark. A combining overlay other than 0 follows the character. The token
// it wrote (the "mi" inside a "ci" that needs one).
CMlXMLElement MlWriteEntityToken(const CMlContext& context, CMlBase& leaf, int strutKind, char32_t code,
                                 const char* tokenName, std::string entity, const std::string& message, int number,
                                 CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                 const st_export_param& params, char32_t overlay = 0);

// The entity mode of a character an overlay follows: numeric, as the
// overlay is (a reader takes a named character and a mark after it apart).
int MlEntityModeBeforeOverlay(const st_export_param& params, char32_t overlay);

// Appends a leaf's combining overlay (0: nothing) to its token after the
// character, as a numeric reference: a reader sees which mark it is.
void MlAppendOverlay(CMlBase& leaf, CMlXMLDocument& doc, CMlXMLElement& token, char32_t overlay);
