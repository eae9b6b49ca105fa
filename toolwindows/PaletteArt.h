// The palettes' pictures: the geometry of the pop-up grids, one palette item
// drawn as a grid cell (what tools/pictures/palette_pictures records into the
// application's grid pictures and icons), pictures stored as one pixel copy,
// and the grid that the preferences load composed with its tear-off strip.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/draw/Quickdraw.h"
#include "platform/picture/Pictures.h"

namespace palette_art {

// Cells are 30 pixels square and 30 apart, after a 1-pixel margin; an item is
// fitted into the middle 26 x 26 of its cell.
inline constexpr SInt16 kCell = 30;
inline constexpr SInt16 kItemRoom = 26;
inline constexpr SInt16 kGridMargin = 1;
// The largest view rate an item is drawn at; the items of the rows whose
// items draw only control marks (spaces, struts, alignment marks) go up to
// twice that.
inline constexpr SInt16 kLargestViewRate = 300;
// The tear-off strip is tiled along the bottom of a grid every 33 pixels.
inline constexpr SInt16 kStripTile = 33;
// The placard background the composed grids are drawn on.
inline constexpr RGBColor kPlacard{0xDCDC, 0xDCDC, 0xDCDC};

// The frame of a grid picture of columns x rows cells, from (0, 0).
Rect GridFrame(SInt16 columns, SInt16 rows);
// Cell (row, column) in a grid picture.
Rect GridCell(SInt16 row, SInt16 column);
// The columns and rows of a grid picture's frame (without its strip).
SInt16 GridColumns(const Rect& frame);
SInt16 GridRows(const Rect& frame);

// Draws palette item (row, item) into the 30 x 30 cell at the top left of the
// current port, black on white: a new document with its empty-box marks
// shown runs the item's entry (a dialog item as its dialog is first set,
// an accent or a stroke on "x"), laid out at the largest view rate up to 300
// that fits, centred. False, the cell left white, for an empty item and one
// that builds nothing on a new document.
bool DrawPaletteItem(SInt32 row, SInt32 item);

// A picture of the world's pixels in frame (one pixel copy, black on white):
// how the palettes' pictures are stored, so that outside readers, which draw
// no text or shapes, read them as we do. Null on failure.
PicHandle PictureOfWorld(GWorldPtr world, const Rect& frame);

// A world of the picture's frame size holding the picture on white; null
// for no picture, an empty frame or memory short.
GWorldPtr WorldOfPicture(PicHandle picture);

// The grid picture on the placard background with the strip tiled every
// 33 pixels in a band of the strip's height under it, 32 bits deep for both
// palettes; null when a picture has no frame or memory runs out.
Handle ComposeGridPicture(Handle grid, Handle strip, bool templates);

}  // namespace palette_art

// Installs ComposeGridPicture as the preferences' composition of the grid
// pictures (preferences/PrefServices.h).
void palette_use_grid_composition();
