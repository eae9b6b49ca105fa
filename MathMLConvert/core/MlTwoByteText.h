// The East Asian encoding of a two-byte run ("\W"): the run's bytes are those
// of the writing system's legacy encoding, which the document tells by the
// run's font, or else by the user's language, or else by the one encoding
// that reads every pair of bytes as one character.
#pragma once

#include <string>
#include <string_view>

// The iconv name of the run's encoding ("CP932", "CP950", "CP949",
// "CP936"); null when no encoding reads the bytes.
const char* MlTwoByteCharsetOfRun(std::string_view fontName, const std::string& language, std::string_view bytes);
