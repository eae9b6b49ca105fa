// Plays arbitrary bytes as picture data into a small world, scaled and not.
#include <cstddef>
#include <cstdint>

#include "platform/picture/Pictures.h"
#include "tests/support/FuzzOptions.h"

namespace {
GWorldPtr gWorld = nullptr;
}

// The world, and the font service set up once for the process before the
// first input, so that its lasting allocations are not taken for a leak.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  Rect r{0, 0, 64, 64};
  NewGWorld(&gWorld, 0, &r, nullptr, nullptr, 0);
  SetGWorld(gWorld, nullptr);
  Str255 name;
  FMGetFontFamilyName(kSystemFontFamily, name);
  FMGetFontFamilyFromName(name);
  MoveTo(2, 20);
  DrawText("Ag", 0, 2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetGWorld(gWorld, nullptr);
  Rect frame{0, 0, 64, 64};
  DrawPictureData(data, size, &frame);
  Rect scaled{-10, 5, 30, 90};
  DrawPictureData(data, size, &scaled);
  return 0;
}
