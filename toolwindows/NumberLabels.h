// The number labels that the palettes and the user toolbar show on their
// buttons while Control is held: 'PICT' 128 holds the 36 labels ("1" to
// "9", "0", "a" to "z") as 10 x 10 cells 9 pixels apart, drawn once into a
// world and copied from there; 'PICT' 11500 is the Shift mark beside one.
#pragma once

#include "platform/draw/Quickdraw.h"

class NumberLabels {
 public:
  static constexpr SInt16 kCount = 36;
  static constexpr SInt16 kSize = 10;

  NumberLabels();
  ~NumberLabels();
  NumberLabels(const NumberLabels&) = delete;
  NumberLabels& operator=(const NumberLabels&) = delete;

  // Label `label` (0 to 35) copied into the focused port's box, black on
  // white; nothing without the picture.
  void Draw(SInt16 label, const Rect& box) const;
  // The Shift mark drawn into box.
  static void DrawShiftMark(const Rect& box);

 private:
  GWorldPtr mWorld = nullptr;
};
