// Checks by readers that are not ours: a picture read by ImageMagick, and
// the equation text of a picture's comment unpacked by hand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/MacTypes.h"

namespace dztest {

// Runs a program from an argument vector (never a shell); its exit status
// (-1 when it could not run or did not exit) and, in *err, what it wrote
// to its error output.
int RunProgram(const std::vector<std::string>& args, std::string* err);
// The same with what it writes to its standard output and its error output
// together in *output.
int RunProgramWithOutput(const std::vector<std::string>& args, std::string* output);

// A picture as ImageMagick reads it.
struct OutsideImage {
  int status = -1;   // the converter's exit status
  std::string err;   // what it complained of
  int width = 0, height = 0;
  std::vector<UInt32> pixels;  // 0x00RRGGBB, row by row
  UInt32 at(int h, int v) const { return pixels[size_t(v) * width + h]; }
};
// Writes the PICT bytes as a file (after the 512-byte header files have)
// and has ImageMagick convert it to 8-bit RGB.
OutsideImage ReadPictWithImageMagick(const void* pict, size_t size);

// The KVF text of an equation comment: the magic, the 6-bit packed text of
// a compressed block, ten '#'; a text in parentheses says what is wrong.
std::string EquationTextOf(const std::vector<UInt8>& comment);
// The text of packed KVF data in either form (plain, or the web form framed
// by "KVF." and ".kvf"; spaces and line ends skipped): unpacked 6-bit
// characters, then the compressed block opened; a text in parentheses says
// what is wrong.
std::string UnpackedKvfText(std::string_view packed);

}  // namespace dztest
