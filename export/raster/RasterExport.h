// The equation's picture exported as an image file: played into an
// off-screen world of its frame's size and written as PNG, JPEG, TIFF or
// GIF, or its PICT bytes copied. PNG, JPEG and GIF carry the equation's
// packed KVF text, so that the file opens again as an equation; TIFF
// carries none, and PICT only the comments its picture holds.
//
// Each file records the resolution the picture was drawn at (its header's),
// so that a viewer that honours it shows the equation at the scale it was
// exported at: PNG in pHYs, JPEG in the JFIF density, TIFF in its
// resolution tags; GIF has no such field. With "Image resolution info" 0
// none records any.
//
// The text is the block MakeKVFWebData makes ("KVF." ... ".kvf"): its bytes
// up to the first NUL (all of them when it holds none) are carried, byte
// for byte; a null block carries nothing. Each export returns a new block
// owned by the caller, or null on failure. The document argument plays no
// part beyond ExportPict's check that there is one.
#pragma once

#include <string_view>

#include "platform/memory/MacMemory.h"
#include "platform/picture/Pictures.h"

class CEqPortDraw;

// The keyword of the PNG text chunk and the start of the JPEG comment.
inline constexpr char kKvfTextKeyword[] = "Dezodavov";

// PNG of the picture's pixels: opaque with "White Background"; otherwise
// with each pixel's opacity from its lightness, or, should that fail, with
// white transparent. A picture of at most 256 colours (an equation, but for
// colours drawn smooth over each other) is a palette image, one byte a
// pixel and an opacity a colour; any other is truecolour (colour type 2 or
// 6). The text goes into a tEXt chunk right before IEND.
Handle ExportPNG(void* document, PicHandle picture, Handle kvf);
// The same PNG of pixels already drawn: the area of the world (in its
// coordinates) as a bitmap picture of it drawn at dotsPerInch would show
// them, with no picture recorded and played back. Null for no world, or an
// area empty or not inside the world.
Handle ExportPNG(GWorldPtr world, const Rect& area, int dotsPerInch, Handle kvf);
// The PNG of those pixels as truecolour whatever their colours: what
// ExportPNG writes of a picture of more than 256 colours.
Handle ExportTruecolourPNG(GWorldPtr world, const Rect& area, int dotsPerInch, Handle kvf);
// The PNG of the drawer's bitmap picture, its pixels drawn a band of rows
// at a time and indexed as they come (CEqPortDraw::eq_draw_picture_bands),
// never all held at once: the pixels of ExportPNG of the pixels
// eq_can_make_picture_pixels gives. A picture of more than 256 colours is
// drawn whole again, as truecolour. Null, with the drawer's note alert,
// when it has no pixels. A band of 4,000 pixels a row is 4 MB: the world is a
// small part of a large picture's pixels, drawn over as many times as there
// are bands (each time the nodes near the band).
inline constexpr int kBitmapBandRows = 256;
Handle ExportBitmapPNG(CEqPortDraw& drawer, Handle kvf, unsigned short alertIndex, int bandRows = kBitmapBandRows);
// JPEG at quality 100 without chroma subsampling; the text goes into one
// COM segment right after SOI and APP0 when it is longer than 99 bytes.
// A text too long for one segment is left out and *textLeftOut set.
Handle ExportJpeg(void* document, PicHandle picture, Handle kvf, bool* textLeftOut = nullptr);
// TIFF: RGB, LZW.
Handle ExportTIFF(void* document, PicHandle picture);
// GIF of the picture drawn black on white and mapped to the standard 8-bit
// colour table (gif::* in GifEncoder.h for the text's extension). Memory
// running out for its world or pixel map raises MemoryFullError.
Handle ExportGif(void* document, PicHandle picture, Handle kvf);
// An exact copy of the picture's bytes; null without a document, a picture
// or its 10-byte header. *textLeftOut is set when the picture carries no
// equation comment (the text was too long for one).
Handle ExportPict(void* document, PicHandle picture, bool* textLeftOut = nullptr);

// Installs the PNG and JPEG exports as the editor's clipboard images
// (editor/core/EqEditorServices.h), which carry the packed text they are given.
void eq_use_export_images();

// Whether the image encoders are there: they are linked in.
bool hasQuickTimeEngine();

// A new world of the picture's frame size (at least 1 x 1), erased white,
// with the picture drawn into it black on white; null when the picture is
// missing or malformed or the world cannot be had. The caller disposes it.
GWorldPtr pictToGWorld(PicHandle picture);

// ---- The steps, for their tests ----

// The bytes of a text block that are carried: up to its first NUL.
std::string_view CarriedText(Handle kvf);

// The opacity the alpha step gives a pixel: strength / 100 x (255 - its
// luminance), at most 255, for a light gray or a light near-gray colour;
// dark grays and clear colours stay opaque.
UInt8 PngAlpha(UInt8 red, UInt8 green, UInt8 blue, int strength);

// Inserts the tEXt chunk of the text before the PNG's IEND (its last 12
// bytes): length 10 + t, "tEXt", the keyword, 0, the text, CRC-32. False,
// the block unchanged, for an empty text, a block too short to be a PNG or
// no memory.
bool InsertKvfToPNG(Handle png, std::string_view text);
