// Where text gets its glyph images: the font service's faces, rendered with
// FreeType. The only place the drawing library touches font files.
#pragma once

#include <vector>

#include "platform/draw/Quickdraw.h"
#include "platform/fonts/Fonts.h"

namespace qd {

// An anti-aliased glyph image: coverage 0..255, `rows` rows of `width` bytes,
// placed with its top-left at (pen.h + left, pen.v - top).
struct GlyphImage {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<UInt8> gray;
};

// The glyph that draws a character of text in the port's font (as
// FMGetCharacter reads it) at sizeX by sizeY pixels per em (in 1/64 pixel),
// with the face bits the port's font lacks made here; false when there is
// nothing to draw with.
bool RenderGlyph(const TextState& text, long sizeX64, long sizeY64, const FMCharacter& character, GlyphImage* out);

}  // namespace qd
