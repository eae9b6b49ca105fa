// What the tool window controls and the shortcut lists draw with: a picture
// centred in a rectangle and scaled down to fit it, a small icon out of an
// icon list, and the rectangle arithmetic beneath them.
#pragma once

#include "platform/fonts/FixedPoint.h"
#include "platform/picture/Pictures.h"

// A rectangle in 16.16 fixed point, in the order left, top, right, bottom.
struct fixedrect {
  Fixed left = 0, top = 0, right = 0, bottom = 0;
};

// inner's size centred in outer: out.top = outer.top + height(outer) / 2 -
// height(inner) / 2, the halves truncated toward zero; the same across.
void center_rect(const Rect* outer, const Rect* inner, Rect* out);
void rect2frect(const Rect* r, fixedrect* f);
// Each coordinate rounded to the nearest whole pixel (Fix2Long).
void frect2rect(const fixedrect* f, Rect* r);

class LPane;
// A rectangle local to the pane, in global coordinates (a drag's item).
Rect GlobalRectOf(const LPane& pane, const Rect& local);

// Draws the picture centred in area, scaled down (never up) to fit it, first
// to its height and then to its width. Alignment 0 puts its left edge on
// the area's, 2 its right edge; with `frame` a one-pixel frame goes around
// it. A block too short for a picture's header, or a picture whose frame
// is empty, draws nothing.
void draw_picture_center(PicHandle picture, const Rect* area, char alignment, bool frame);

// Copies icon `index` (16 x 16, one bit a pixel) of icon list 'SICN' id,
// black on white in the port's text mode, with (h, v) its bottom-left
// corner. A missing list or an index past its end draws nothing.
void draw_sicn(SInt16 id, SInt16 index, SInt16 h, SInt16 v);
