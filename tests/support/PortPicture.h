// The pixels of a drawing port as a PNG file, for the pictures tests leave in
// the build folder for a person to look at.
#pragma once

#include <string>

#include "platform/draw/Quickdraw.h"

namespace dztest {

// Writes the whole port (an off-screen world) as an RGB PNG, replacing path
// only once the file is complete; false when it cannot.
bool WritePortPng(CGrafPtr port, const std::string& path);

}  // namespace dztest
