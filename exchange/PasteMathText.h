// Pasted plain text read as linear math: spoken text or AsciiMath, the
// more likely one first. The paste command asks this once its other
// readers (KVF, MathML, LaTeX) have declined the text.
#pragma once

#include <string>

#include "platform/base/MacTypes.h"

// True, with the KVF text, when either reader reads the text. Words of
// spoken arithmetic ("plus", "over", "squared" ...) anywhere in the text,
// in any case, put the spoken-text reader first.
bool ReadPastedMathText(const std::string& text, std::string& kvf);

// A typed character (a code point Mac OS Roman lacks) read as a paste of it
// alone is read: true, with the KVF text, when the readers make it a
// symbol, a two-byte character or a structure; false when they place it
// nowhere and write it as a bare Unicode item ("\u"), which the model
// holds only as '?'.
bool ReadTypedCharacter(UInt32 codePoint, std::string& kvf);
