// The conversion engine's options for each text form, read from the program's
// settings: one place for the copy-as commands, the saved types and the
// command line.
#pragma once

#include <cstdint>

#include "MathMLConvert/core/MlParam.h"

class CPref;

st_export_param MathMLExportOptions(const CPref& settings);
// mode: 0 LaTeX, 1 AMS LaTeX, 2 MediaWiki (which knows no packages).
st_export_param_ltx LatexExportOptions(const CPref& settings, int16_t mode);
// AsciiMath and WolframAlpha input share theirs.
st_export_param_asciimath LinearExportOptions(const CPref& settings);
st_export_param_mathspeech SpeechExportOptions(const CPref& settings);
