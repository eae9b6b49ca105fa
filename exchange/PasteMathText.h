// Pasted plain text read as linear math: spoken text or AsciiMath, the
// more likely one first. The paste command asks this once its other
// readers (KVF, MathML, LaTeX) have declined the text.
#pragma once

#include <string>

// True, with the KVF text, when either reader reads the text. Words of
// spoken arithmetic ("plus", "over", "squared" ...) anywhere in the text,
// in any case, put the spoken-text reader first.
bool ReadPastedMathText(const std::string& text, std::string& kvf);
