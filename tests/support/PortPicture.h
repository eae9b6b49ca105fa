// The pixels of a drawing port as a PNG file, for the pictures tests leave in
// the build folder for a person to look at.
#pragma once

#include <string>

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

}  // namespace dztest
