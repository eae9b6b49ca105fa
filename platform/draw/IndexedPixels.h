// Colour tables and 8-bit indexed pixel maps: a drawn world as a 256-colour
// device would hold it, for the image writers that store indexed pixels.
//
// Every world keeps 32-bit pixels; an indexed map is made from one, each
// pixel becoming the index of the table colour nearest its own.
#pragma once

#include "platform/draw/Quickdraw.h"

struct ColorSpec {
  SInt16 value = 0;  // the entry's index
  RGBColor rgb;
};

// Up to 256 colours; ctSize is the number of entries minus one.
struct ColorTable {
  SInt32 ctSeed = 0;
  SInt16 ctFlags = 0;
  SInt16 ctSize = -1;
  ColorSpec ctTable[256];
};

// The system's standard colour table of 8 bits per pixel.
inline constexpr SInt16 kStandard8BitTable = 8;

// A new copy of a standard colour table, owned by the caller (DisposeCTable).
// For kStandard8BitTable: entry 0 white; then the 6 x 6 x 6 cube of the
// levels FF, CC, 99, 66, 33, 00, red slowest, from light to dark without
// black; then ramps of red, green, blue and gray, each at the ten levels
// EE DD BB AA 88 77 55 44 22 11; and black at 255. Null for any other id or
// when memory runs out.
CTabHandle GetCTable(SInt16 id);
void DisposeCTable(CTabHandle table);

// The index of the table's entry nearest to rgb (the smallest sum of squared
// differences of the 8-bit components; the lowest index on a tie); 0 for an
// empty table.
UInt8 NearestColorIndex(const ColorTable& table, UInt8 red, UInt8 green, UInt8 blue);

// A new 8-bit pixel map of the world's pixels: its bounds, rows of whole
// 32-bit words, each pixel the index of the entry of table nearest its
// colour, and a copy of table as its pmTable. Null without a world or a
// table, or when memory runs out. Free it with DisposePixMap.
PixMapHandle NewIndexedPixMap(GWorldPtr world, CTabHandle table);
// Frees an indexed pixel map with its pixels and table; null is ignored.
void DisposePixMap(PixMapHandle map);
