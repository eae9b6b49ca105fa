// GIF files of indexed pixel maps, written by the program's own LZW
// compressor, carrying the equation's packed KVF text in an application
// extension that the program's reader finds again.
#pragma once

#include <string_view>

#include "platform/draw/Quickdraw.h"
#include "platform/memory/MacMemory.h"

namespace gif {

// The application extension that carries the text: its identifier and
// authentication code, then the text in sub-blocks of kTextBlockSize bytes
// (the last padded with spaces). A count byte of 0x20 is a space too, so a
// reader that unpacks everything from the code up to the end, skipping
// spaces, still finds the text.
inline constexpr char kApplicationId[] = "Kestrovi";
inline constexpr char kApplicationCode[] = "KVF";
inline constexpr size_t kTextBlockSize = 32;

// The most pixels a side may have: the file stores 16-bit sizes.
inline constexpr SInt32 kMaxSide = 65535;

}  // namespace gif

// A new block holding a GIF89a file of the pixel map: its colour table
// (or, without one, black for 0 and white for 1) reduced to the distinct
// colours in order of first appearance, the pixels compressed, and kvfText
// in the application extension when it is not empty. Rows are read
// rowBytes apart; a pixel value beyond the table takes the first colour.
// Null when the map is missing, its pixel size is not 1, 2, 4 or 8, a side
// is empty or longer than gif::kMaxSide, or its rows are shorter than its
// width. Memory running out raises MemoryFullError.
Handle pixmap_to_gif(PixMapHandle pixels, std::string_view kvfText);
