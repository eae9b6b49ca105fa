// What a mark covers, by the drawing library's rules, as outlines in the
// port's coordinates: the exports (EPS, SVG) fill these shapes.
#pragma once

#include <optional>
#include <vector>

#include "export/marks/Marks.h"
#include "platform/fonts/Fonts.h"

// Whether a rectangle covers nothing.
inline bool mark_rect_empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The drawing layer's size of a glyph in 1/64 pixel per em, truncated as it
// truncates; 0 when the scale is not positive.
inline long mark_glyph_size64(int size, int numer, int denom) {
  if (numer <= 0 || denom <= 0) return 0;
  return long(size) * 64 * numer / denom;
}
// Sizes the layer renders (it refuses larger ones).
inline constexpr long kMarkLargestSize64 = 4096L << 6;
// The layer's synthetic italic: x moves by this much of y.
inline constexpr double kMarkSlant = 0.1875;

struct MarkPoint {
  double h, v;
};

// A shape with the oval size of its corners (0: square corners).
struct MarkBox {
  double left, top, right, bottom, ow = 0, oh = 0;
};

// Whether a line mark is drawn as the library's smooth band: in a port
// that draws smooth shapes, with solid ink in copy or or mode.
bool mark_line_band(const Mark& mark);
// The area a pen line covers, a convex polygon: the area its pen rectangle
// sweeps (the pen hangs right of and below the path), or, with band and a
// slanted line, the library's ideal band as thick as the pen across the
// line's longer axis.
std::vector<MarkPoint> mark_line_outline(Point from, Point to, Point pen, bool band);
// The hole of a framed shape: the shape inset by the pen, its corners
// shrunk with it (an oval stays an oval); none when the pen fills it.
std::optional<MarkBox> mark_frame_hole(const MarkBox& shape, Point pen);

// The wedge an arc mark cuts from its oval: centre, radii, and the angles
// it spans, turning clockwise from 12 o'clock in the oval's own proportions
// (45 degrees points at the rectangle's corner); start + sweep is the end,
// sweep 1 to 360. None for an empty rectangle or an arc of no angle.
struct MarkArc {
  double cx, cy, rx, ry;
  int start, sweep;
};
std::optional<MarkArc> mark_arc(const Mark& mark);

// A text mark in the drawing layer's terms: the font it draws with, the
// face bits it makes itself, its scale and each glyph's pen position.
struct MarkTextRun {
  FMFont font = kInvalidFont;
  SInt16 synthetic = 0;
  long sx = 0, sy = 0;  // 1/64 pixel per em
  std::vector<double> at;
  double width = 0;  // the run's advance, as the layer rounds it
};
// False when the layer draws nothing of the mark (no font, a scale it
// refuses, advances that do not match the text).
bool mark_text_run(const Mark& mark, MarkTextRun& run);

// The characters of a text mark as the layer reads them (one byte each, or
// in a font of a two-byte script one or two): where each begins in the
// text, and the font and glyph that draw it.
struct MarkCharacter {
  size_t at;
  FMCharacter drawn;
};
std::vector<MarkCharacter> mark_characters(const Mark& mark, const MarkTextRun& run);

// One glyph as the layer strikes it: the font and glyph drawn, and the
// matrix from its outline (emUnits to the em, y up) to the port's
// coordinates: h = a x + c y + e, v = d y + f. A face the font lacks is
// made as the layer makes it: slanted, or struck twice half a pixel apart.
struct MarkGlyph {
  FMFont font;
  UInt32 glyph;
  double a, c, d, e, f;
  size_t at;  // where its character begins in the mark's text
};
std::vector<MarkGlyph> mark_glyphs(const Mark& mark, const MarkTextRun& run, double emUnits);
// A glyph outline (FMGetGlyphPath) with each quadratic piece made the cubic
// that traces it, for writers that draw cubics only (PostScript, Cairo).
void mark_cubic_outline(std::vector<GlyphPathOp>& path);

// What a mark inks with, by its transfer mode and pattern: nothing (xor,
// invert, an empty pattern in or mode), one colour, or an 8 x 8 pattern of
// two colours (rows as drawn, one bit a port pixel), whose off bits are
// painted or left alone. Not for pixel marks, which carry their colours.
struct MarkInk {
  enum Kind { kNone, kSolid, kPattern } kind = kNone;
  RGBColor colour{};
  RGBColor on{}, off{};
  bool off_painted = false;
  UInt8 rows[8] = {};
};
MarkInk mark_ink(const Mark& mark);
