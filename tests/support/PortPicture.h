// The pixels of a drawing port as a PNG file, for the pictures tests leave in
// the build folder for a person to look at, and as words to compare.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/Quickdraw.h"

namespace dztest {

// Writes the whole port (an off-screen world) as an RGB PNG, replacing path
// (absolute: a path of TestOutputPath) only once the file is complete; false
// when it cannot.
bool WritePortPng(CGrafPtr port, const std::string& path);

// Whether the whole port holds exactly the pixels of the PNG at path; when
// not, why (the file cannot be read, the sizes differ, or the first pixel
// that differs).
bool PortMatchesPng(CGrafPtr port, const std::string& path, std::string& why);

// The port's pixels, row by row from its top-left, as 0x00RRGGBB words.
std::vector<UInt32> PortPixels(CGrafPtr port);

}  // namespace dztest
